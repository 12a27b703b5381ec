#pragma once
// The chart kit's default series colours: sixteen named colours, so that a series coloured from
// them can be written to a form (only named colours have a form text, color.h).

#include "pivra/widgets_export.h"
#include "ui/color.h"

namespace pivra {

inline constexpr int DefaultColorCount = 16;

// The default colour Index (taken modulo DefaultColorCount; negative indexes count from the end).
PIVRA_WIDGETS_EXPORT TColor GetDefaultColor(int Index);

} // namespace pivra
