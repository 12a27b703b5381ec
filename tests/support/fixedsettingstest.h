#pragma once
// TFixedSettingsTest: a fixture that installs TFormatSettings::Fixed() as the process-wide
// settings for the test and puts the previous settings back afterwards, so that a test which
// changes the settings leaves the next one as it found them.

#include "platform/formatsettings.h"

#include <gtest/gtest.h>

namespace pivra {

class TFixedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = FormatSettings();
        SetFormatSettings(TFormatSettings::Fixed());
    }
    void TearDown() override { SetFormatSettings(FSaved); }

private:
    TFormatSettings FSaved;
};

} // namespace pivra
