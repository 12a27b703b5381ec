// How a pivot button fits its texts: the split of a long name in two lines, the cut at the end,
// whole characters only, the glyph after the main line, and faces too small for anything.

#include "pivot/buttontextfit.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Latin characters 7 pixels wide, all others 14 (a Chinese character is twice as wide).
int FakeWidth(const QString& Text) {
    int width = 0;
    // A surrogate pair counts once, through its high half, so it is 14 wide and not 28.
    for (const QChar c : Text)
        if (!c.isLowSurrogate()) width += c.unicode() < 0x80 ? 7 : 14;
    return width;
}

constexpr int kLine = 13; // the line height
constexpr int kGlyph = 9; // the glyph's width

// Top to Height are the input, FitTop to TopY the expected layout.
struct FitCase {
    const char* Name;
    QString Top, Main;
    bool Glyph;
    int Width, Height;
    QString FitTop, FitMain;
    int MainX, MainY, TopY;
};

// Positions come from centring with whole-number division. Split "SaleYear" in 40 x 40: "Year" is
// 28 wide, so MainX is (40 - 28) / 2 = 6; two lines take 26, so TopY is (40 - 26) / 2 = 7 and
// MainY 7 + 13 = 20. With the glyph, "Qty" takes 21 + 9 = 30 of 100, so MainX is 35.
TEST(ButtonTextFit, SplitsCutsAndCentresTheTexts) {
    const FitCase cases[] = {
        {"a capital after a small letter splits SaleYear", "", "SaleYear", false, 40, 40, "Sale",
         "Year", 6, 20, 7},
        {"a blank at the break is dropped", "", "Sale Year", false, 40, 40, "Sale", "Year", 6, 20,
         7},
        {"too low to split: cut at the end", "", "SaleYear", false, 40, 19, "", "SaleY", 2, 3, 0},
        {"no break in the name: cut", "", "Product", false, 30, 40, "", "Pro", 4, 13, 0},
        {"fits: centred on one line", "", "Qty", false, 100, 24, "", "Qty", 39, 5, 0},
        {"the glyph counts in the width", "", "Qty", true, 100, 24, "", "Qty", 35, 5, 0},
        {"a top line from the caller stays and is cut to the room", "Region=", "East", true, 40, 40,
         "Regio", "Eas", 5, 20, 7},
        {"Chinese characters are cut whole", "", "未啟用之統計軸", true, 60, 19, "", "未啟用", 4, 3,
         0},
        {"narrower than the margins: nothing left, no endless cut", "", "Year", true, 3, 40, "", "",
         0, 13, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TButtonTextLayout layout =
            FitButtonText(c.Top, c.Main, c.Glyph, c.Width, c.Height, kLine, kGlyph, FakeWidth);
        EXPECT_EQ(layout.Top, c.FitTop);
        EXPECT_EQ(layout.Main, c.FitMain);
        EXPECT_EQ(layout.MainX, c.MainX);
        EXPECT_EQ(layout.MainY, c.MainY);
        // Without a top line, the 0 in the table is only a filler and TopY is not compared.
        if (!c.FitTop.isEmpty()) {
            EXPECT_EQ(layout.TopY, c.TopY);
        }
        EXPECT_EQ(layout.Glyph, c.Glyph);
        // The glyph starts where the cut text ends, so its place is measured on layout.Main, not
        // on the text passed in.
        if (c.Glyph) {
            EXPECT_EQ(layout.GlyphX, layout.MainX + FakeWidth(layout.Main));
        }
    }
}

TEST(ButtonTextFit, APairOfSurrogatesIsOneCharacter) {
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x8B\xF0\xA0\x80\x8B\xF0\xA0\x80\x8B");
    // Three characters of two QChars each. A third would need 42 pixels of the 34, and a cut by
    // single QChars could leave half a pair.
    ASSERT_EQ(wide.size(), 6);
    const TButtonTextLayout layout =
        FitButtonText("", wide, false, 34, 19, kLine, kGlyph, FakeWidth);
    EXPECT_EQ(layout.Main, wide.left(4)) << "two whole characters, 28 pixels";
}

TEST(ButtonTextFit, ALongTextIsShortenedOnWholeCharacters) {
    const QString pair = QString::fromUtf8("\xF0\xA0\x80\x8B");
    // The limit counts characters: 2 of them keep three QChars here.
    EXPECT_EQ(FirstCharacters(QStringLiteral("a") + pair + QStringLiteral("b"), 2),
              QStringLiteral("a") + pair);
    EXPECT_EQ(FirstCharacters(QStringLiteral("Year"), 255), QStringLiteral("Year"));
    EXPECT_EQ(FirstCharacters(QString(300, QChar(u'x')), 255).size(), 255);
}

// The result is the index of the break, or -1 for none. The expected values fit a middle of
// (length - 1) / 2, rounded down: in "ab-c-efg" that is 3, one away from both hyphens at 2 and 4,
// and the later wins.
TEST(ButtonTextFit, TheBreakNearestTheMiddleWins) {
    EXPECT_EQ(SplitPoint("SaleYear"), 4);
    EXPECT_EQ(SplitPoint("Order Date Year"), 5) << "the blank nearer the middle";
    EXPECT_EQ(SplitPoint("ab-c-efg"), 4) << "ties go to the later position";
    EXPECT_EQ(SplitPoint("Product"), -1);
    EXPECT_EQ(SplitPoint("銷售年度"), 1) << "each Chinese character is a non-letter";
}

} // namespace

} // namespace pivra
