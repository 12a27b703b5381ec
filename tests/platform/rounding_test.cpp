// Rounding to even inline gives what std::nearbyint gives in the default rounding mode.

#include "platform/rounding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pivra {

namespace {

TEST(Rounding, RoundToEvenIsNearbyintForTiesSignsAndTheEnds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each of the harder rows aims at one way to go wrong: 2.5 must fall to 2 while 1.5 rises to
    // 2, 43731000.49999999 sits just below a tie and must stay at 43731000, and 4503599627370495.5
    // lies between an odd and an even integer, so it goes up to 2^52.
    const double values[] = {0.0,
                             -0.0,
                             0.4,
                             -0.4,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             43731000.49999999,
                             12345.5000001,
                             -99999999.5,
                             4503599627370495.5, // 2^52 - 0.5: the last ties with fractions
                             -4503599627370495.5,
                             4503599627370497.0, // past 2^52: integers already
                             9.2233720368547758e18,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min()};
    for (const double value : values) {
        const double expected = std::nearbyint(value);
        const double rounded = RoundToEven(value);
        EXPECT_EQ(rounded, expected) << value;
        // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check: -0.4 and -0.5
        // must both round to -0.0, not to 0.0.
        EXPECT_EQ(std::signbit(rounded), std::signbit(expected)) << value;
    }
    // NaN equals nothing, itself included, so it can't go through the loop's EXPECT_EQ.
    EXPECT_TRUE(std::isnan(RoundToEven(nan)));
}

} // namespace

} // namespace pivra
