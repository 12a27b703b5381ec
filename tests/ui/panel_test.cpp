// TCustomPanel / TPanel: defaults, the client area of borders and bevels, the layout of aligned
// children, what the panel draws (bevels, caption, Chinese text) and panels in a form file.

#include "platform/classregistry.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "ui/panel.h"
#include "widgetsupport/grabcheck.h"
#include "widgetsupport/qtprinters.h"

#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <tuple>

namespace pivra {

namespace {

// Later tests lean on these values: the raised outer bevel of width 1 insets the children of an
// untouched panel by one pixel, and the height of 41 is what a panel read from a form file keeps
// when the text gives none.
TEST(Panel, DefaultsAreThoseOfThePlatformPanel) {
    TPanel panel;
    EXPECT_EQ(panel.Width(), 185);
    EXPECT_EQ(panel.Height(), 41);
    EXPECT_EQ(panel.Alignment(), taCenter);
    EXPECT_EQ(panel.BevelOuter(), bvRaised);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.BevelWidth(), 1);
    EXPECT_EQ(panel.BorderWidth(), 0);
    EXPECT_EQ(panel.BorderStyle(), bsNone);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_FALSE(panel.ParentColor());
    EXPECT_EQ(panel.Align(), alNone);
    EXPECT_TRUE(panel.Caption().isEmpty());
}

TEST(Panel, TheClientAreaLiesInsideBorderBevelsAndBorderWidth) {
    struct TCase {
        TBorderStyle Border;
        bool Ctl3D;
        int BorderWidth;
        TBevelCut Outer;
        TBevelCut Inner;
        int BevelWidth;
        // The expected distance from each edge of the panel to its client area, the same on all
        // four sides.
        int Inset;
    };
    // Inset is the sum of the border, each bevel that is not bvNone, and BorderWidth. A single
    // border counts 2 with Ctl3D and 1 without; each bevel counts BevelWidth, bvSpace too although
    // it is only a gap. So the third case is 2 + 2 + 3 = 7, and the last is 2 + 3 + 1 = 6.
    const TCase cases[] = {
        {bsNone, true, 0, bvRaised, bvNone, 1, 1},    {bsNone, true, 0, bvNone, bvNone, 1, 0},
        {bsNone, true, 3, bvRaised, bvLowered, 2, 7}, {bsSingle, true, 0, bvNone, bvNone, 1, 2},
        {bsSingle, false, 0, bvNone, bvNone, 1, 1},   {bsSingle, true, 1, bvSpace, bvNone, 3, 6},
    };
    for (const TCase& c : cases) {
        // A new panel for each case, so that no setting of the case before carries over.
        TPanel panel;
        panel.SetBounds(0, 0, 100, 50);
        panel.SetBorderStyle(c.Border);
        panel.SetCtl3D(c.Ctl3D);
        panel.SetBorderWidth(c.BorderWidth);
        panel.SetBevelOuter(c.Outer);
        panel.SetBevelInner(c.Inner);
        panel.SetBevelWidth(c.BevelWidth);
        // The inset comes off both sides: 7 in a panel of 100 by 50 leaves QRect(7, 7, 86, 36).
        EXPECT_EQ(panel.ClientRect(), QRect(c.Inset, c.Inset, 100 - 2 * c.Inset, 50 - 2 * c.Inset))
            << "border " << c.Border << " width " << c.BorderWidth << " bevels " << c.Outer << "/"
            << c.Inner << " x " << c.BevelWidth;
    }
}

// The setters must return normally, since an exception would fail the test, and the getters must
// still give the defaults of 0 and 1.
TEST(Panel, BadWidthsWarnAndChangeNothing) {
    TPanel panel;
    panel.SetBorderWidth(-1);
    panel.SetBevelWidth(0);
    EXPECT_EQ(panel.BorderWidth(), 0);
    EXPECT_EQ(panel.BevelWidth(), 1);
}

// ---- Aligned children

// A form-sized panel with no bevel, so that the client area is the whole panel.
std::unique_ptr<TPanel> FlatPanel(int Width, int Height) {
    auto panel = std::make_unique<TPanel>();
    // The default raised bevel would inset the client area by 1 and shift every expected rectangle
    // of the tests that use this helper.
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, Width, Height);
    return panel;
}

// The new panel belongs to Parent through Qt's parent and child ownership, so callers hold a plain
// pointer and need not delete it.
TPanel* Child(TPanel* Parent, int Left, int Top, int Width, int Height, TAlign Align) {
    auto* child = new TPanel(Parent);
    child->SetBounds(Left, Top, Width, Height);
    // The alignment is set after the bounds because it may move the control at once. The bounds
    // given are its starting point: Top decides the place in a stack of alTop controls, and the
    // height (or the width, for alLeft and alRight) is the thickness of the strip.
    child->SetAlign(Align);
    return child;
}

TEST(PanelAlign, TopControlsStackByTheirTopAndTheClientControlFillsTheRest) {
    // The demo form's arrangement: created as splitter, pivot panel, grid, radio group, chart
    // panel, but stacked by where each one stands.
    auto form = FlatPanel(688, 453);
    // Aligning is held back until all the children exist. Otherwise the splitter, created first,
    // would be moved from 161 to the top of the empty form and lose the Top that places it below
    // the pivot panel and the grid.
    form->DisableAlign();
    TPanel* splitter = Child(form.get(), 0, 161, 688, 3, alTop);
    TPanel* pivot = Child(form.get(), 0, 0, 688, 41, alTop);
    TPanel* grid = Child(form.get(), 0, 41, 688, 120, alTop);
    TPanel* radio = Child(form.get(), 0, 164, 688, 48, alTop);
    TPanel* chart = Child(form.get(), 0, 212, 688, 241, alClient);
    form->EnableAlign();
    EXPECT_EQ(grid->geometry(), QRect(0, 41, 688, 120));
    EXPECT_EQ(chart->geometry(), QRect(0, 212, 688, 241));
    // Growing the form gives the alTop controls the new width but leaves their heights alone. The
    // client control takes the rest: 500 - (41 + 120 + 3 + 48) = 288.
    form->SetBounds(0, 0, 700, 500);
    EXPECT_EQ(pivot->geometry(), QRect(0, 0, 700, 41));
    EXPECT_EQ(grid->geometry(), QRect(0, 41, 700, 120));
    EXPECT_EQ(splitter->geometry(), QRect(0, 161, 700, 3));
    EXPECT_EQ(radio->geometry(), QRect(0, 164, 700, 48));
    EXPECT_EQ(chart->geometry(), QRect(0, 212, 700, 288));
}

// Top and bottom strips are cut first and span the full width, then left and right share the
// height between them, and the client control gets what remains. Here 300 - 30 - 40 = 230 high and
// 400 - 50 - 60 = 290 wide. Only the thickness of each strip survives from the bounds given.
TEST(PanelAlign, EachSideTakesItsStripInOrder) {
    auto panel = FlatPanel(400, 300);
    TPanel* top = Child(panel.get(), 5, 5, 10, 30, alTop);
    TPanel* bottom = Child(panel.get(), 5, 200, 10, 40, alBottom);
    TPanel* left = Child(panel.get(), 5, 50, 50, 10, alLeft);
    TPanel* right = Child(panel.get(), 300, 50, 60, 10, alRight);
    TPanel* client = Child(panel.get(), 100, 100, 10, 10, alClient);
    TPanel* free = Child(panel.get(), 7, 8, 9, 10, alNone);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 260, 400, 40));
    EXPECT_EQ(left->geometry(), QRect(0, 30, 50, 230));
    EXPECT_EQ(right->geometry(), QRect(340, 30, 60, 230));
    EXPECT_EQ(client->geometry(), QRect(50, 30, 290, 230));
    EXPECT_EQ(free->geometry(), QRect(7, 8, 9, 10)) << "alNone stays where it is";
}

TEST(PanelAlign, TheClientAreaOfBevelsAndBordersIsKept) {
    TPanel panel;
    panel.SetBounds(0, 0, 200, 100);
    panel.SetBorderWidth(4); // plus the raised bevel: 5 pixels
    TPanel* client = Child(&panel, 0, 0, 1, 1, alClient);
    EXPECT_EQ(client->geometry(), QRect(5, 5, 190, 90));
    // No Realign call follows: the setter itself must lay the children out. With the bevel gone
    // the inset falls from 5 to 4, so the child grows by 2 each way.
    panel.SetBevelOuter(bvNone);
    EXPECT_EQ(client->geometry(), QRect(4, 4, 192, 92)) << "a change of the client area realigns";
}

TEST(PanelAlign, ChangesOfAChildLayTheSiblingsOutAgain) {
    auto panel = FlatPanel(300, 200);
    TPanel* header = Child(panel.get(), 0, 0, 300, 40, alTop);
    TPanel* body = Child(panel.get(), 0, 40, 300, 160, alClient);
    // The sibling follows without a call on the parent: 200 - 60 leaves the body 140 high.
    header->SetHeight(60);
    EXPECT_EQ(body->geometry(), QRect(0, 60, 300, 140));
    // The parent is never shown in this test, so no child is on the screen. The layout therefore
    // has to go by the control's own visible setting, not by whether it can be seen.
    header->SetVisible(false);
    EXPECT_EQ(body->geometry(), QRect(0, 0, 300, 200)) << "a hidden control takes no room";
    header->SetVisible(true);
    // The header keeps its height of 60 when it changes sides, so it starts at 200 - 60 = 140 and
    // the body moves up to 0.
    header->SetAlign(alBottom);
    EXPECT_EQ(header->geometry(), QRect(0, 140, 300, 60));
    EXPECT_EQ(body->geometry(), QRect(0, 0, 300, 140));
    // Deleting a child by hand is allowed under Qt's ownership: it leaves its parent's list first,
    // so the panel does not delete it again.
    delete header;
    EXPECT_EQ(body->geometry(), QRect(0, 0, 300, 200)) << "a removed control gives its room back";
}

TEST(PanelAlign, ConstraintsLimitTheSizeOfAnAlignedControl) {
    auto panel = FlatPanel(300, 200);
    TPanel* side = Child(panel.get(), 0, 0, 50, 10, alRight);
    side->Constraints()->SetMaxHeight(120);
    TPanel* top = Child(panel.get(), 0, 0, 50, 10, alTop);
    top->Constraints()->SetMinHeight(25);
    // The layout is asked for explicitly, so the test does not depend on whether a change of
    // constraints starts one by itself.
    panel->Realign();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 25));
    // The strip at the right is 200 - 25 = 175 high, but the maximum stops the control at 120. It
    // stays at the top of the strip and against the right edge, at 300 - 50 = 250.
    EXPECT_EQ(side->geometry(), QRect(250, 25, 50, 120));
}

// A height below 0 shows as 0 high and reads back as given; the controls after it stand where
// it starts. A stacked control without height keeps its place before one at the same top (the
// demo's grid with Height -3 went from Top 41 to 44 on each read and write).
TEST(PanelAlign, ANegativeHeightIsKeptAndItsPlaceInTheStackStays) {
    auto form = FlatPanel(688, 453);
    form->DisableAlign();
    TPanel* splitter = Child(form.get(), 0, 161, 688, 3, alTop);
    TPanel* pivot = Child(form.get(), 0, 0, 688, 41, alTop);
    TPanel* grid = Child(form.get(), 0, 41, 688, -3, alTop);
    TPanel* radio = Child(form.get(), 0, 164, 688, 48, alTop);
    form->EnableAlign();
    // The first pass checks the layout made by EnableAlign, the other two those made by Realign.
    // The repeats matter because the first layout leaves grid and splitter both at Top 41: from
    // then on Top alone can't order them, and the splitter, created first, must still not go ahead
    // of the grid.
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(grid->Height(), -3);
        EXPECT_EQ(grid->geometry(), QRect(0, 41, 688, 0));
        EXPECT_EQ(pivot->geometry(), QRect(0, 0, 688, 41));
        EXPECT_EQ(splitter->geometry(), QRect(0, 41, 688, 3));
        // The splitter's 3 pixels count and the grid's -3 does not: 41 + 0 + 3 = 44.
        EXPECT_EQ(radio->geometry(), QRect(0, 44, 688, 48));
        form->Realign();
    }
}

// Sizes and places from code that leave a widget's range (or would overflow its edges) are
// brought within the coordinate limit.
TEST(PanelAlign, BoundsPastTheCoordinateLimitAreBroughtWithinIt) {
    constexpr int limit = TControl::kCoordinateLimit;
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    TPanel panel;
    panel.SetBounds(most, least, most, least);
    EXPECT_EQ(std::make_tuple(panel.Left(), panel.Top(), panel.Width(), panel.Height()),
              std::make_tuple(limit, -limit, limit, -limit));
    // The negative height is kept as a property, but the widget itself gets a height of 0.
    EXPECT_EQ(panel.geometry(), QRect(limit, -limit, limit, 0));
    auto parent = FlatPanel(300, 200);
    // Each height is cut to the limit first, so the second control starts exactly at the limit.
    // The third would start at twice the limit; its top is held at the limit and no height is left
    // for it.
    TPanel* first = Child(parent.get(), 0, 0, 300, most, alTop);
    TPanel* second = Child(parent.get(), 0, 1, 300, most, alTop);
    TPanel* rest = Child(parent.get(), 0, 2, 300, 10, alClient);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 300, limit));
    EXPECT_EQ(second->geometry(), QRect(0, limit, 300, limit));
    EXPECT_EQ(rest->geometry(), QRect(0, limit, 300, 0));
}

// ---- Drawing

TEST(PanelPaint, BevelsUseTheButtonColoursAndTheInsideTheFaceColour) {
    TPanel panel;
    panel.SetBounds(0, 0, 60, 30);
    // With the default raised outer bevel this makes two rings of one pixel each: the outer at
    // columns 0 and 59 and rows 0 and 29, the inner one pixel further in. Lowered swaps the light
    // and shadow sides.
    panel.SetBevelInner(bvLowered);
    const QImage image = GrabImage(&panel);
    const QColor light = Rgb8(ColorToQColor(clBtnHighlight));
    const QColor shadow = Rgb8(ColorToQColor(clBtnShadow));
    EXPECT_EQ(PixelAt(image, 0, 0), light) << "outer raised: light top left";
    EXPECT_EQ(PixelAt(image, 59, 29), shadow) << "outer raised: shadow bottom right";
    EXPECT_EQ(PixelAt(image, 1, 1), shadow) << "inner lowered: shadow top left";
    EXPECT_EQ(PixelAt(image, 58, 28), light) << "inner lowered: light bottom right";
    // The panel has no caption, so its middle shows nothing but the face colour.
    EXPECT_EQ(PixelAt(image, 30, 15), Rgb8(ColorToQColor(clBtnFace)));
}

// The columns of Image (within Rows) that hold pixels other than Background.
std::pair<int, int> InkColumns(const QImage& Image, const QColor& Background) {
    // If no column holds ink, these starting values are returned as they are, so first is greater
    // than last and callers can tell an empty result. The top and bottom two rows are not looked
    // at, which needs an image higher than 4 pixels.
    int first = Image.width(), last = -1;
    for (int x = 0; x < Image.width(); ++x)
        if (CountPixelsUnlike(Image, QRect(x, 2, 1, Image.height() - 4), Background) > 0) {
            first = std::min(first, x);
            last = x;
        }
    return {first, last};
}

TEST(PanelPaint, TheCaptionIsPlacedByAlignment) {
    TPanel panel;
    panel.SetBounds(0, 0, 300, 40);
    // The side edges of a bevel would count as ink in the first and last columns and hide where
    // the caption really stands.
    panel.SetBevelOuter(bvNone);
    panel.SetCaption(QStringLiteral("[Pivra Graph]"));
    panel.Font()->SetColor(clBlack);
    const QColor face = ColorToQColor(clBtnFace);
    const auto [centreFirst, centreLast] = InkColumns(GrabImage(&panel), face);
    ASSERT_LT(centreFirst, centreLast) << "the caption is drawn";
    EXPECT_NEAR((centreFirst + centreLast) / 2, 150, 3);
    panel.SetAlignment(taLeftJustify);
    EXPECT_LE(InkColumns(GrabImage(&panel), face).first, 2);
    panel.SetAlignment(taRightJustify);
    // The last column of the panel is 299, so the text may end at most 3 pixels short of it.
    EXPECT_GE(InkColumns(GrabImage(&panel), face).second, 296);
}

TEST(PanelPaint, ChineseCaptionsAreDrawn) {
    TPanel panel;
    panel.SetBounds(0, 0, 200, 40);
    panel.SetCaption(QString::fromUtf8("統計表格式設定"));
    panel.Font()->SetHeight(-16);
    panel.Font()->SetColor(clBlack);
    const QImage image = GrabImage(&panel);
    KeepGrab(image, QStringLiteral("panel_chinese_caption"));
    const QColor face = ColorToQColor(clBtnFace);
    const auto [first, last] = InkColumns(image, face);
    // Seven full-width characters of a 12-point font: far wider than missing-glyph boxes would
    // be thin, and dense with strokes.
    EXPECT_GT(last - first, 7 * 12);
    EXPECT_GT(CountPixelsUnlike(image, QRect(first, 0, last - first + 1, 40), face, 80), 150);
}

// ---- Form files

class PanelForm : public ::testing::Test {
protected:
    // Registers the classes before each test so that the reader can create the child panels which
    // the text names as TPanel. It runs again for every test of the fixture, so registering must
    // bear being repeated.
    void SetUp() override { RegisterPanelClasses(); }
};

TEST_F(PanelForm, APanelAndItsChildrenRoundTrip) {
    TPanel form;
    form.setObjectName(QStringLiteral("Form1"));
    form.SetBevelOuter(bvNone);
    form.SetBounds(0, 0, 688, 453);
    TPanel* graph = Child(&form, 0, 212, 688, 241, alClient);
    graph->setObjectName(QStringLiteral("Panel1"));
    graph->SetCaption(QStringLiteral("[Pivra Graph]"));
    const QString text = WriteComponentToText(&form);
    // The bounds written are those after aligning, not the 0, 212, 688, 241 given to Child: as the
    // only child of a form without bevel, the panel fills all of it.
    EXPECT_TRUE(text.contains(QStringLiteral("  object Panel1: TPanel\n"
                                             "    Left = 0\n"
                                             "    Top = 0\n"
                                             "    Width = 688\n"
                                             "    Height = 453\n"
                                             "    Align = alClient\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("    Caption = '[Pivra Graph]'\n")));
    // This differs from the default bvRaised, so it has to be written; if it were lost, the form
    // read back would have an inset of 1 and the child would be smaller.
    EXPECT_TRUE(text.contains(QStringLiteral("  BevelOuter = bvNone\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("BevelWidth"))) << "defaults are not written";

    TPanel read;
    ReadComponentFromText(text, &read);
    auto* panel = read.findChild<TPanel*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Caption(), QStringLiteral("[Pivra Graph]"));
    EXPECT_EQ(panel->Align(), alClient);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 688, 453));
    // Writing the copy again must give the same text, which also catches differences in properties
    // not checked one by one above.
    EXPECT_EQ(WriteComponentToText(&read), text);
}

TEST_F(PanelForm, AChildKeepsTakingItsParentsFontAndColourAfterARoundTrip) {
    TPanel form;
    form.setObjectName(QStringLiteral("Form1"));
    form.Font()->SetHeight(-13);
    form.SetColor(clInfoBk);
    auto* child = new TPanel(&form);
    child->setObjectName(QStringLiteral("Panel2"));
    // A panel starts with ParentColor off, so following the parent's colour has to be asked for;
    // the font is followed from the start.
    child->SetParentColor(true);
    auto* own = new TPanel(&form);
    own->setObjectName(QStringLiteral("Panel3"));
    // Changing one attribute gives the panel a font of its own. The rest, such as the height of
    // -13, is copied from the parent's font as it is at that moment, so the form's font is set
    // before this.
    own->Font()->SetStyle(fsBold);
    const QString text = WriteComponentToText(&form);

    TPanel read;
    ReadComponentFromText(text, &read);
    auto* readChild = read.findChild<TPanel*>(QStringLiteral("Panel2"));
    auto* readOwn = read.findChild<TPanel*>(QStringLiteral("Panel3"));
    ASSERT_TRUE(readChild && readOwn);
    EXPECT_TRUE(readChild->ParentFont());
    EXPECT_TRUE(readChild->ParentColor());
    EXPECT_EQ(readChild->Color(), clInfoBk);
    // Changing the parent after the read tells a child that still follows it from one that merely
    // got the same values: Panel2 goes to -16, while Panel3 stays at -13.
    read.Font()->SetHeight(-16);
    EXPECT_EQ(readChild->Font()->Height(), -16) << "still the parent's font";
    EXPECT_FALSE(readOwn->ParentFont());
    EXPECT_EQ(readOwn->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(readOwn->Font()->Height(), -13) << "its own copy, as it was written";
    // One line for each of the three panels, whether it follows its parent's font or has its own.
    EXPECT_EQ(WriteComponentToText(&read).count(QStringLiteral("ParentFont = ")), 3);
}

// Left, Top, Width and Height past the coordinate limit (which a widget's edges would overflow
// at) are read errors naming their line, and the read leaves nothing behind.
TEST_F(PanelForm, GeometryPastTheCoordinateLimitIsAReadErrorNamingTheLine) {
    // The cases take both ends of the int range, a value near the top, and 16777216 with either
    // sign, which is just one past the limit.
    const struct {
        const char* Entry; // on line 2 (the form's) or line 4 (its child's)
        bool Child;
        const char* Message;
    } cases[] = {
        {"Height = -2147483648", false,
         "Line 2: -2147483648 is out of range for property 'Height'"},
        {"Width = 2147483647", false, "Line 2: 2147483647 is out of range for property 'Width'"},
        {"Left = 2147483600", true, "Line 4: 2147483600 is out of range for property 'Left'"},
        {"Top = -16777216", true, "Line 4: -16777216 is out of range for property 'Top'"},
        {"Width = 16777216", true, "Line 4: 16777216 is out of range for property 'Width'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        const QString entry = QString::fromUtf8(c.Entry);
        const QString text =
            c.Child
                ? "object Form1: TPanel\n  Caption = 'x'\n  object Panel2: TPanel\n    " + entry +
                      "\n  end\nend\n"
                : "object Form1: TPanel\n  " + entry + "\n  object Panel2: TPanel\n  end\nend\n";
        TPanel form;
        // Bounds unlike the defaults and unlike any value in the texts, so that a failed read
        // which changed the form's geometry would show below.
        form.SetBounds(1, 2, 30, 40);
        try {
            ReadComponentFromText(text, &form);
            // Reached only if the read succeeds. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
        EXPECT_TRUE(form.findChildren<TPanel*>().isEmpty()) << "the child is gone again";
        EXPECT_EQ(form.geometry(), QRect(1, 2, 30, 40));
    }
    // The limit is inclusive on both sides: 16777215 and -16777215 are accepted, and a negative
    // height reads back with its sign.
    TPanel form;
    ReadComponentFromText(QStringLiteral("object Form1: TPanel\n  Left = -16777215\n  Width = "
                                         "16777215\n  Height = -16777215\nend\n"),
                          &form);
    EXPECT_EQ(std::make_tuple(form.Left(), form.Width(), form.Height()),
              std::make_tuple(-16777215, 16777215, -16777215))
        << "the limit itself reads";
}

TEST_F(PanelForm, AFormSetsBevelsBordersAndTheFont) {
    TPanel form;
    ReadComponentFromText(QStringLiteral("object Form1: TPanel\n"
                                         "  Width = 300\n"
                                         "  Height = 100\n"
                                         "  object Panel2: TPanel\n"
                                         "    Align = alTop\n"
                                         "    BevelInner = bvLowered\n"
                                         "    BorderWidth = 2\n"
                                         "    BorderStyle = bsSingle\n"
                                         "    Color = clInfoBk\n"
                                         "    Font.Height = -13\n"
                                         "    Font.Style = [fsBold]\n"
                                         "  end\n"
                                         "end\n"),
                          &form);
    auto* panel = form.findChild<TPanel*>(QStringLiteral("Panel2"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BevelInner(), bvLowered);
    EXPECT_EQ(panel->BorderStyle(), bsSingle);
    EXPECT_EQ(panel->Color(), clInfoBk);
    EXPECT_EQ(panel->Font()->Height(), -13);
    // The text has no ParentFont entry: reading Font.Height and Font.Style is enough to stop the
    // panel from following the form's font.
    EXPECT_FALSE(panel->ParentFont()) << "a font of its own";
    // The form's default bevel leaves 300 - 2 = 298 of width from (1, 1). The text gives Panel2 no
    // Height, so it keeps the default 41; its own border and bevels only reduce its inside, not
    // its outer size.
    EXPECT_EQ(panel->geometry(), QRect(1, 1, 298, 41)) << "aligned inside the form's bevel";
}

} // namespace

} // namespace pivra
