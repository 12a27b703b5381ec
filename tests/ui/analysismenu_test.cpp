// The member checklist of a filter: the members and their checks, the search box, All and None
// over the members shown, the count kept and OK only while something is kept.

#include "cube/cubetesting.h"
#include "source/pivrasource.h"
#include "support/qstringprinter.h"
#include "support/salescube.h"
#include "ui/analysismenu.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace pivra {

namespace {

class MemberFilterDialog : public TFixedSettingsTest {
protected:
    void SetUp() override {
        // The base fixture comes first, so the cube is built under the settings it installs.
        TFixedSettingsTest::SetUp();
        Sales.Open();
        Source.SetPivraCube(&Sales.Cube);
    }
    static QStringList Shown(const TMemberFilterDialog& Dialog) {
        QStringList shown;
        // A search hides rows but leaves them in the list, so count() covers them too and each
        // row's hidden flag decides.
        for (int i = 0; i < Dialog.List()->count(); ++i)
            if (!Dialog.List()->item(i)->isHidden()) shown << Dialog.List()->item(i)->text();
        return shown;
    }
    TSalesCube Sales;
    // Declared after Sales, so it is destroyed first, while the cube it was given still exists.
    TPivraSource Source;
};

TEST_F(MemberFilterDialog, SearchAllNoneAndTheCountKept) {
    // Dimension 0 is Region, with members East, North and West; leaving North out gives the 2 of 3
    // below.
    Source.SetDimFilter(0, {"East", "West"});
    TMemberFilterDialog dialog(Source, 0);
    EXPECT_EQ(dialog.Kept(), (QStringList{"East", "West"})) << "checked as the view keeps them";
    EXPECT_EQ(dialog.CountLabel()->text(), "2 of 3 kept");

    // "ST" occurs in East and West but not in North, whose row gets hidden.
    QTest::keyClicks(dialog.SearchBox(), "ST");
    EXPECT_EQ(Shown(dialog), (QStringList{"East", "West"})) << "any case";
    // None clears the two shown rows; North was unchecked already, so the count drops to 0.
    QTest::mouseClick(dialog.NoneButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.Kept().isEmpty());
    EXPECT_EQ(dialog.CountLabel()->text(), "0 of 3 kept");
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "a filter keeps at least one member";

    dialog.SetSearch("nor");
    EXPECT_EQ(Shown(dialog), QStringList{"North"});
    // East and West are hidden here and stay unchecked, so North alone is kept.
    QTest::mouseClick(dialog.AllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Kept(), QStringList{"North"}) << "All checks only what the search shows";
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.SetSearch("");
    EXPECT_EQ(Shown(dialog).size(), 3);
}

} // namespace

} // namespace pivra
