#include "chart/chartpalette.h"

#include <array>

namespace pivra {

namespace {

// Strong colours first, neighbours far apart in hue; white and black are left out because they
// vanish against the plot or the text.
constexpr std::array<TColor, DefaultColorCount> DefaultColors{
    clRed,  clGreen, clYellow, clBlue,   clFuchsia, clTeal, clNavy,    clMaroon,
    clLime, clOlive, clPurple, clSilver, clAqua,    clGray, clSkyBlue, clMoneyGreen,
};

} // namespace

TColor GetDefaultColor(int Index) {
    const int slot = ((Index % DefaultColorCount) + DefaultColorCount) % DefaultColorCount;
    return DefaultColors[size_t(slot)];
}

} // namespace pivra
