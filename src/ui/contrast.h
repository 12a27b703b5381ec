#pragma once
// Contrast of text on a background, measured as the accessibility guidelines measure it: by the
// relative luminance of the two sRGB colours, a ratio from 1 (the same luminance) to 21 (black on
// white). Normal text is readable from 4.5:1 on (level AA).
//
// The controls draw the theme's colours (system colours, which stand for roles of the palette)
// through ReadableOn, so that a palette whose roles do not go together (light tooltip colours in a
// dark theme, white on a mid-blue selection) still gives readable text; colours a form sets
// itself are drawn as they are.

#include "pivra/widgets_export.h"

#include <QColor>

namespace pivra {

// The ratio normal text needs on its background (WCAG level AA).
inline constexpr double ReadableContrast = 4.5;

// The relative luminance of Color: 0 for black, 1 for white (alpha is ignored).
PIVRA_WIDGETS_EXPORT double RelativeLuminance(const QColor& Color);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two luminances: 1 .. 21.
PIVRA_WIDGETS_EXPORT double ContrastRatio(const QColor& A, const QColor& B);

// Text itself when it has Ratio on Background; otherwise Text moved toward black or white,
// whichever reaches the higher contrast on Background, just far enough to have Ratio (black or
// white themselves when Ratio is beyond what the move reaches). Any background reaches 4.5:1
// with black or with white.
PIVRA_WIDGETS_EXPORT QColor ReadableOn(const QColor& Text, const QColor& Background,
                                       double Ratio = ReadableContrast);

// A and B mixed: Amount 0 gives A, 1 gives B.
PIVRA_WIDGETS_EXPORT QColor MixedColor(const QColor& A, const QColor& B, double Amount);

} // namespace pivra
