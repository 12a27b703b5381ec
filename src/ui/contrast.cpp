#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace pivra {

namespace {

// An sRGB channel (0 .. 1) in linear light.
double Linear(double Channel) {
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& Color) {
    const QColor rgb = Color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& A, const QColor& B) {
    const double a = RelativeLuminance(A);
    const double b = RelativeLuminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor MixedColor(const QColor& A, const QColor& B, double Amount) {
    const QColor a = A.toRgb();
    const QColor b = B.toRgb();
    auto mix = [Amount](int From, int To) {
        return int(std::lround(From + (To - From) * std::clamp(Amount, 0.0, 1.0)));
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QColor ReadableOn(const QColor& Text, const QColor& Background, double Ratio) {
    if (ContrastRatio(Text, Background) >= Ratio) return Text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor pole =
        ContrastRatio(black, Background) >= ContrastRatio(white, Background) ? black : white;
    // Moving toward the pole, the luminance passes the background's (contrast 1) before it
    // rises again; the steps find the first colour past that point which has Ratio.
    constexpr int Steps = 32;
    for (int i = 1; i < Steps; ++i) {
        const QColor moved = MixedColor(Text, pole, double(i) / Steps);
        const bool beyond =
            (RelativeLuminance(moved) < RelativeLuminance(Background)) == (pole == black);
        if (beyond && ContrastRatio(moved, Background) >= Ratio) return moved;
    }
    return pole;
}

} // namespace pivra
