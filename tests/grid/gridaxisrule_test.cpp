// The platform grid axis with a hiding rule, as the cross-tab grid uses it for subtotal rows:
// hidden cells take no room without a stored size, a stored size shows them again, and every
// conversion agrees with the same axis whose hidden cells are stored one by one.

#include "ui/gridaxis.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// 30 cells of 20 pixels with 1-pixel lines, 2 fixed, scrolled from cell 5; every fourth cell
// (3, 7, 11 ...) hidden, by the rule or by stored sizes.
TGridAxis MakeAxis(bool ByRule) {
    TGridAxis axis;
    axis.SetCount(30);
    axis.SetDefaultSize(20);
    axis.SetLineWidth(1);
    axis.SetFixedCount(2);
    axis.SetFirst(5);
    auto hidden = [](int Index) { return Index % 4 == 3; };
    if (ByRule)
        axis.SetHiddenRule(hidden);
    else
        for (int i = 0; i < 30; ++i)
            if (hidden(i)) axis.SetSize(i, 0);
    return axis;
}

TEST(PivraGridAxisRule, RuleHiddenCellsConvertLikeStoredHiddenCells) {
    const TGridAxis rule = MakeAxis(true), stored = MakeAxis(false);
    EXPECT_EQ(rule.ExceptionCount(), 0);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(rule.Size(i), stored.Size(i)) << i;
        EXPECT_EQ(rule.Extent(2, i), stored.Extent(2, i)) << i;
        EXPECT_EQ(rule.FirstFitting(i, 100), stored.FirstFitting(i, 100)) << i;
        int64_t a = -1, b = -1;
        const bool shown = stored.CellStart(i, 200, b);
        EXPECT_EQ(rule.CellStart(i, 200, a), shown) << i;
        if (shown) EXPECT_EQ(a, b) << i;
    }
    for (int pixel = 0; pixel < 260; pixel += 7) {
        EXPECT_EQ(rule.CellAtPixel(pixel, 250), stored.CellAtPixel(pixel, 250)) << pixel;
        EXPECT_EQ(rule.CellAtOffset(5, pixel), stored.CellAtOffset(5, pixel)) << pixel;
    }
    EXPECT_EQ(rule.MaxFirst(200), stored.MaxFirst(200));
    EXPECT_EQ(rule.LastVisible(200), stored.LastVisible(200));
    EXPECT_EQ(rule.LastFullyVisible(200), stored.LastFullyVisible(200));
    EXPECT_EQ(rule.NextVisible(7, 1, 0, 29), 8);
    EXPECT_TRUE(rule.CheckConsistency());
}

TEST(PivraGridAxisRule, AStoredSizeShowsARuleHiddenCellUntilTheDefaultChanges) {
    TGridAxis axis = MakeAxis(true);
    axis.SetSize(7, 20); // the default size, kept as the cell's own
    EXPECT_EQ(axis.Size(7), 20);
    EXPECT_EQ(axis.ExceptionCount(), 1);
    EXPECT_TRUE(axis.CheckConsistency());
    axis.SetSize(8, 20); // a shown cell at the default stores nothing
    EXPECT_EQ(axis.ExceptionCount(), 1);
    axis.SetDefaultSize(25);
    EXPECT_EQ(axis.Size(7), 0);
    EXPECT_EQ(axis.Size(8), 25);
    axis.SetHiddenRule({});
    EXPECT_EQ(axis.Size(7), 25);
}

} // namespace

} // namespace pivra
