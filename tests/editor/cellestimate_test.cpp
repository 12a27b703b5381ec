// The editor's cell arithmetic: products that saturate instead of wrapping, and the estimate
// asked before a map is applied.

#include "editor/cellestimate.h"

#include <gtest/gtest.h>
#include <limits>

namespace pivra {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(CellEstimate, ProductsSaturateAtTheLargest64BitValue) {
    struct TCase {
        int64_t A, B, Expected;
    };
    // 2^40 x 2^30 is 2^70, far past the limit of 2^63 - 1, so it is held at kMax. kMax x 1 fits
    // exactly and must come out unchanged, and a zero on either side gives zero.
    const TCase cases[] = {
        {0, 7, 0},
        {7, 0, 0},
        {50, 50, 2500},
        {15'625'000'000, 1, 15'625'000'000},
        {int64_t(1) << 40, int64_t(1) << 30, kMax},
        {kMax, 2, kMax},
        {kMax, 1, kMax},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SaturatingProduct(c.A, c.B), c.Expected) << c.A << " x " << c.B;
}

TEST(CellEstimate, UnknownCountsOfLoadableDimensionsCountAsFifty) {
    TCubeDims map;
    for (int i = 0; i < 6; ++i) {
        TCubeDim& item = *map.Add();
        item.SetDimensionType(dimDimension);
        // A count of 0 stands for unknown, so each of these six enters the product as 50.
        item.SetValueCount(0);
    }
    TCubeDim& known = *map.Add();
    known.SetDimensionType(dimDimension);
    known.SetValueCount(3);
    TCubeDim& inactive = *map.Add();
    inactive.SetDimensionType(dimDimension);
    // Were this dimension not skipped, its unknown count would multiply the estimate by another 50
    // and keep SomeUnknown set in the second estimate.
    inactive.SetActiveFlag(diInactive);
    inactive.SetValueCount(0);
    map.Add()->SetDimensionType(dimSum);

    const TCellEstimate estimate = EstimateCells(map);
    EXPECT_EQ(estimate.Cells, int64_t(15'625'000'000) * 3) << "50^6 x 3, past 32 bits";
    EXPECT_TRUE(estimate.SomeUnknown);

    // Items 0 to 5 are the unknown ones, added first. With 2 values each they give 2^6 = 64, times
    // the known 3.
    for (int i = 0; i < 6; ++i)
        map.Items(i)->SetValueCount(2);
    const TCellEstimate counted = EstimateCells(map);
    EXPECT_EQ(counted.Cells, 64 * 3);
    EXPECT_FALSE(counted.SomeUnknown) << "an inactive dimension is not asked about";
}

} // namespace

} // namespace pivra
