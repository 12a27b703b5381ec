// The texts of values in the command-line listings: currency values as exact decimals, their
// trailing zeros left out.

#include "source/outputtext.h"

#include "platform/variant.h"

#include <climits>
#include <gtest/gtest.h>

namespace pivra {

namespace {

TEST(OutputText, CurrencyValuesReadAsExactDecimalsWithoutTrailingZeros) {
    const struct {
        int64_t TenThousandths;
        const char* Text;
    } cases[] = {
        {0, "0"},
        {10000, "1"},
        {123400, "12.34"},
        {-123400, "-12.34"},
        {1, "0.0001"},
        {-5, "-0.0005"},
        {10, "0.001"},
        {43731000, "4373.1"},
        {-10000, "-1"},
        {-9999, "-0.9999"},
        {12345678901230000, "1234567890123"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        const Variant value = Variant::FromCurrency(c.TenThousandths);
        EXPECT_EQ(ValueText(value, true), QString::fromLatin1(c.Text)) << c.TenThousandths;
        EXPECT_EQ(ValueText(value, false), QString::fromLatin1(c.Text)) << c.TenThousandths;
    }
}

} // namespace

} // namespace pivra
