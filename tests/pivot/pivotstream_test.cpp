// The pivot panel in a form file: the demo's block is read (the source found by name) and written
// back as it was; the buttons the panel makes are not part of the form.

#include "pivottesting.h"

#include "platform/reader.h"
#include "platform/writer.h"
#include "source/sourceclasses.h"
#include "ui/panel.h"

namespace pivra {

namespace {

// The source block stands before the panel that names it, and the panel's values are mostly ones a
// form would carry anyway. The round trip below does not compare its output with this text, so the
// spelling and order of properties here may differ from what the writer gives.
const QString kDemoForm = QStringLiteral("object Form1: TPanel\n"
                                         "  Left = 0\n"
                                         "  Top = 0\n"
                                         "  Width = 688\n"
                                         "  Height = 453\n"
                                         "  BevelOuter = bvNone\n"
                                         "  object PivraSource1: TPivraSource\n"
                                         "  end\n"
                                         "  object PivraPivot1: TPivraPivot\n"
                                         "    Left = 0\n"
                                         "    Top = 0\n"
                                         "    Width = 688\n"
                                         "    Height = 41\n"
                                         "    Align = alTop\n"
                                         "    ButtonAutoSize = True\n"
                                         "    PivraSource = PivraSource1\n"
                                         "    GroupLayout = xtHorizontal\n"
                                         "    Groups = [xtRows, xtColumns, xtSummaries]\n"
                                         "    ButtonSpacing = 0\n"
                                         "    ButtonWidth = 64\n"
                                         "    ButtonHeight = 24\n"
                                         "    GroupSpacing = 10\n"
                                         "    BorderWidth = 0\n"
                                         "    BorderStyle = bsNone\n"
                                         "  end\n"
                                         "end\n");

// Each test builds or reads a TPanel as the form, so a fresh form on the stack owns the source and
// the panel as its children and frees them at the end of the test.
class PivotStreamTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        // The reader makes its objects from the class names in the text, so the panel, source and
        // pivot classes must be registered before any form is read. SetUp runs before each test,
        // so these calls may be repeated within one process and have to bear that.
        RegisterPanelClasses();
        RegisterSourceClasses();
        RegisterPivotClasses();
    }
};

TEST_F(PivotStreamTest, TheDemoPanelIsReadAndWrittenBack) {
    TPanel form;
    ReadComponentFromText(kDemoForm, &form);
    // The lookup goes by object name, so it also shows that the name after the word object became
    // the child's objectName.
    auto* panel = form.findChild<TPivraPivot*>(QStringLiteral("PivraPivot1"));
    auto* source = form.findChild<TPivraSource*>(QStringLiteral("PivraSource1"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(panel->PivraSource(), source);
    // The property and the link are checked apart, because the panel could hold the right pointer
    // while its link had not followed it.
    EXPECT_EQ(panel->Link()->PivraSource(), source) << "the link joined the source";
    EXPECT_EQ(panel->Align(), alTop);
    // The rectangle has to hold both as the stored bounds and as the result of alTop: the form is
    // 688 wide, so a panel aligned to its top at height 41 fills 0, 0, 688, 41 either way.
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 688, 41));
    EXPECT_EQ(panel->Groups(), xtRows | xtColumns | xtSummaries);

    const QString written = WriteComponentToText(&form);
    // The leading spaces are part of the check: two for an object directly in the form, four for a
    // property of that object.
    EXPECT_TRUE(written.contains(QStringLiteral("    PivraSource = PivraSource1\n")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("  object PivraPivot1: TPivraPivot\n")));
    // The second writing is compared with the first, not with kDemoForm. One pass may reorder or
    // drop properties, but after that reading and writing must change nothing more.
    TPanel again;
    ReadComponentFromText(written, &again);
    EXPECT_EQ(WriteComponentToText(&again), written);
}

TEST_F(PivotStreamTest, SettingsOtherThanTheDefaultsSurviveARoundTripAndButtonsAreNotWritten) {
    TSalesCube sales;
    sales.Open();
    TPanel form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* source = new TPivraSource(&form);
    source->setObjectName(QStringLiteral("PivraSource1"));
    // The open cube makes the source active, so that the panel has dimension and summary buttons
    // when it is written.
    source->SetPivraCube(&sales.Cube);
    auto* panel = new TPivraPivot(&form);
    panel->setObjectName(QStringLiteral("PivraPivot1"));
    panel->SetPivraSource(source);
    // Each value set from here to the border width differs from the one in kDemoForm, for example
    // spacing 3 against 0 and width 80 against 64, so a property the writer or reader skips shows
    // up as a wrong value in the copy.
    panel->SetGroupLayout(xtLeftTop);
    panel->SetGroups(xtRows | xtSummaries);
    panel->SetButtonAutoSize(false);
    panel->SetButtonSpacing(3);
    panel->SetButtonWidth(80);
    panel->SetButtonHeight(20);
    panel->SetGroupSpacing(6);
    panel->SetBorderWidth(2);
    // Without any button the next check would pass for nothing: the text could not hold
    // TPivotButton anyway.
    ASSERT_GT(ChildPivotButtons(panel).size(), 0);
    const QString text = WriteComponentToText(&form);
    EXPECT_FALSE(text.contains(QStringLiteral("TPivotButton"))) << text.toStdString();

    // The cube lives outside the form: the copy reads the panel without it.
    QString withoutCube = text;
    // QString::remove changes the string in place, hence the copy. The assertion after it stops
    // the test if the cube's line was not there in just this form, since the reading would then
    // meet a name it cannot find in the form.
    withoutCube.remove(QStringLiteral("    PivraCube = Cube\n"));
    ASSERT_NE(withoutCube, text);
    TPanel read;
    ReadComponentFromText(withoutCube, &read);
    auto* copy = read.findChild<TPivraPivot*>(QStringLiteral("PivraPivot1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GroupLayout(), xtLeftTop);
    EXPECT_EQ(copy->Groups(), xtRows | xtSummaries);
    EXPECT_FALSE(copy->ButtonAutoSize());
    EXPECT_EQ(copy->ButtonSpacing(), 3);
    EXPECT_EQ(copy->ButtonWidth(), 80);
    EXPECT_EQ(copy->ButtonHeight(), 20);
    EXPECT_EQ(copy->GroupSpacing(), 6);
    EXPECT_EQ(copy->BorderWidth(), 2);
    // Without an active source the panel shows its name, and that caption is written too.
    QString readBack = WriteComponentToText(&read);
    // The count comes before the removal because remove takes out every match. Exactly one caption
    // line may be extra, and without it the two texts must be equal.
    EXPECT_EQ(readBack.count(QStringLiteral("    Caption = 'PivraPivot1'\n")), 1);
    readBack.remove(QStringLiteral("    Caption = 'PivraPivot1'\n"));
    EXPECT_EQ(readBack, withoutCube);
}

} // namespace

} // namespace pivra
