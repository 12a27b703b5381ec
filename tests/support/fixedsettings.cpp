// Every test of the core runs with the same fixed format settings, whatever the machine's locale
// is, so that a test which reads or writes dates and numbers through the process-wide settings
// does not depend on the machine or on which tests ran before it. Tests that need other settings
// set them and restore these afterwards.

#include "platform/formatsettings.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

class TFixedSettingsEnvironment : public testing::Environment {
public:
    void SetUp() override { SetFormatSettings(TFormatSettings::Fixed()); }
};

// Registered before main runs; gtest owns the environment.
[[maybe_unused]] testing::Environment* const FixedSettings =
    testing::AddGlobalTestEnvironment(new TFixedSettingsEnvironment);

} // namespace

} // namespace pivra
