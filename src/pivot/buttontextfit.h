#pragma once
// How a pivot button fits its texts into its face: a main line, an optional top line above it and
// an optional glyph (a small down triangle) after the main line. A long main line is split in two
// when the button is high enough, texts too wide are cut at the end, and everything is centred.
// Texts are cut and split on whole characters (a Chinese character or a surrogate pair is never
// halved).

#include "pivra/widgets_export.h"
#include <QString>
#include <functional>

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TButtonTextLayout {
    QString Top;    // the top line as drawn (empty: none)
    QString Main;   // the main line as drawn
    int TopX = 0;   // left edge of the top line
    int TopY = 0;   // top edge of the top line
    int MainX = 0;  // left edge of the main line
    int MainY = 0;  // top edge of the main line (the glyph shares it)
    int GlyphX = 0; // left edge of the glyph
    bool Glyph = false;
};

// Measures a text: its width in pixels.
using TTextWidth = std::function<int(const QString& Text)>;

// Lays the texts out on a face Width x Height; LineHeight is the height of a text line ("XXX"),
// GlyphWidth the glyph's width.
PIVRA_WIDGETS_EXPORT TButtonTextLayout FitButtonText(const QString& Top, const QString& Main,
                                                     bool Glyph, int Width, int Height,
                                                     int LineHeight, int GlyphWidth,
                                                     const TTextWidth& TextWidth);

// The first Count characters of Text (all of it when shorter), whole characters only.
PIVRA_WIDGETS_EXPORT QString FirstCharacters(const QString& Text, int Count);

// Where a main line that is too wide splits into a top and a main line: the 0-based index of the
// first character of the second line, or -1 when there is no break. A non-letter nearest the
// middle comes first, else a capital that follows a small letter.
PIVRA_WIDGETS_EXPORT int SplitPoint(const QString& Text);

} // namespace pivra
