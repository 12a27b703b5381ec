/*
 * Fits a button's texts into its face by splitting, trimming and then centring them. FitButtonText
 * may first split a wide main line at SplitPoint, then trims both lines, and computes positions
 * last because they depend on the final widths. Widths come from the caller's TextWidth function,
 * so nothing here needs a font or a widget. Splitting and trimming both work on the clusters that
 * Characters returns.
 */
#include "pivot/buttontextfit.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pivra {

namespace {

// The characters of Text (grapheme clusters), each as its own string.
std::vector<QString> Characters(const QString& Text) {
    std::vector<QString> characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Text);
    qsizetype start = 0;
    // Boundaries are UTF-16 offsets, and toNextBoundary gives -1 past the end, which ends the
    // loop; an empty text yields no characters.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        characters.push_back(Text.mid(start, end - start));
        start = end;
    }
    return characters;
}

QString Joined(const std::vector<QString>& Characters, size_t From, size_t To) {
    QString text;
    for (size_t i = From; i < To && i < Characters.size(); ++i)
        text += Characters[i];
    return text;
}

bool IsAsciiLetter(const QString& Character) {
    // A cluster of several UTF-16 units, such as a surrogate pair, counts as a non-letter and so
    // as a possible break.
    if (Character.size() != 1) return false;
    const char16_t c = Character[0].unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// At most "Z" in code order (a capital, a digit, punctuation).
bool AtMostZ(const QString& Character) {
    return Character.size() == 1 && Character[0].unicode() <= u'Z';
}

// The candidate position (1-based, from the end down to 2) nearest Mid; ties keep the first met.
template <typename Test>
int NearestCandidate(const std::vector<QString>& Characters, int Mid, Test IsCandidate) {
    int best = 0;
    for (int i = int(Characters.size()); i >= 2; --i) {
        if (!IsCandidate(i)) continue;
        // The strict comparison makes the later position win a tie: with Mid 3 and candidates 4
        // and 2, the result is 4.
        if (best == 0 || std::abs(i - Mid) < std::abs(best - Mid)) best = i;
    }
    return best;
}

// Removes whole characters from the end of Text while Wider says it does not fit.
QString Trimmed(const QString& Text, const std::function<bool(const QString&)>& TooWide) {
    std::vector<QString> characters = Characters(Text);
    QString text = Text;
    while (!text.isEmpty() && TooWide(text)) {
        text.chop(characters.back().size());
        characters.pop_back();
    }
    return text;
}

} // namespace

QString FirstCharacters(const QString& Text, int Count) {
    const std::vector<QString> characters = Characters(Text);
    // Clamped before the cast, since a negative Count would become a huge size_t and return the
    // whole text.
    return Joined(characters, 0, size_t(std::max(0, Count)));
}

int SplitPoint(const QString& Text) {
    const std::vector<QString> characters = Characters(Text);
    // "Order Date" has 10 characters, so mid is 5; the space at position 6 is nearest and the
    // result is 5. "OrderDate" has no non-letter, so the second search finds the D at position 6,
    // also giving 5.
    const int mid = int(characters.size()) / 2;
    // Positions are 1-based as the rule counts them; character i is characters[i - 1].
    int b = NearestCandidate(characters, mid,
                             [&](int i) { return !IsAsciiLetter(characters[size_t(i - 1)]); });
    if (b == 0)
        b = NearestCandidate(characters, mid, [&](int i) {
            return AtMostZ(characters[size_t(i - 1)]) && !AtMostZ(characters[size_t(i - 2)]);
        });
    // Candidates start at position 2, so a split is at least 1 and the top line gets at least one
    // character.
    return b == 0 ? -1 : b - 1;
}

TButtonTextLayout FitButtonText(const QString& Top, const QString& Main, bool Glyph, int Width,
                                int Height, int LineHeight, int GlyphWidth,
                                const TTextWidth& TextWidth) {
    TButtonTextLayout layout;
    layout.Top = Top;
    layout.Main = Main;
    layout.Glyph = Glyph;
    const int glyph = Glyph ? GlyphWidth : 0;
    const int room = Width - 4;
    auto mainTooWide = [&](const QString& Text) { return TextWidth(Text) + glyph > room; };
    if (mainTooWide(Main) && Top.isEmpty() && Height > LineHeight * 3 / 2) {
        const int split = SplitPoint(Main);
        if (split >= 0) {
            const std::vector<QString> characters = Characters(Main);
            layout.Top = Joined(characters, 0, size_t(split));
            size_t rest = size_t(split);
            // Only a space is dropped at the break: "Order-Date" becomes "Order" and "-Date".
            if (characters[rest] == QStringLiteral(" ")) ++rest;
            layout.Main = Joined(characters, rest, characters.size());
        }
    }
    layout.Main = Trimmed(layout.Main, mainTooWide);
    layout.Top = Trimmed(layout.Top, [&](const QString& Text) { return TextWidth(Text) > room; });

    const int w = TextWidth(layout.Main) + glyph;
    // Text and glyph are centred as one block: with Width 100, text 50 and glyph 10, MainX is 20
    // and GlyphX 70.
    layout.MainX = w < Width ? (Width - w) / 2 : 0;
    layout.GlyphX = layout.MainX + TextWidth(layout.Main);
    // The space left by two lines, halved: Height 40 and LineHeight 16 give d = 4, so the top line
    // starts at 4 and the main line at 20.
    const int d = (Height - 2 * LineHeight) / 2;
    if (d >= 0 && !layout.Top.isEmpty()) {
        layout.MainY = Height - LineHeight - d;
        const int topWidth = TextWidth(layout.Top);
        layout.TopX = topWidth < Width ? (Width - topWidth) / 2 : 0;
        layout.TopY = d;
    } else {
        // Without room for two lines the top line is dropped, also one the caller passed in, and
        // the main line is centred alone.
        layout.Top.clear();
        layout.MainY = std::max(0, (Height - LineHeight) / 2);
    }
    return layout;
}

} // namespace pivra
