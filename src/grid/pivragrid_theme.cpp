// TCustomPivraGrid: the colours of a cell as the grid's palette gives them.
//
// System colours (clInfoBk, clBtnFace, clWindowText ...) stand for roles of the palette, and the
// grid looks them up in its own palette, so that a dark theme (or a palette set on the grid alone)
// reaches every cell. The data, label and caption colours may also be clNone: the palette's base,
// button and selection colours then apply.
//
// Two rules keep the theme's colours usable whatever the palette holds:
// - a total (a subtotal or grand total cell or label) drawn in the theme's colours is told from
//   the detail cells: without a total colour of its own, or with a system colour that the palette
//   draws like the detail's, it takes the detail's colour shaded toward the palette's selection
//   colour;
// - text in a system colour reaches 4.5:1 on its background: the palette's text colour for that
//   background when it does, else the text colour moved toward black or white (ui/contrast.h).
// Colours that a form sets as RGB values are drawn exactly as they are set, text included.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "ui/contrast.h"

#include <cstdlib>
#include <optional>

namespace pivra {

namespace {

// How much of the selection colour a total's shade takes.
constexpr double TotalShade = 0.3;
// Two backgrounds closer than this in every channel read as one.
constexpr int DistinctChannels = 24;

bool Distinct(const QColor& A, const QColor& B) {
    return std::abs(A.red() - B.red()) >= DistinctChannels ||
           std::abs(A.green() - B.green()) >= DistinctChannels ||
           std::abs(A.blue() - B.blue()) >= DistinctChannels;
}

// The text role the palette pairs with a background role.
std::optional<QPalette::ColorRole> TextRoleOn(QPalette::ColorRole Background) {
    switch (Background) {
    case QPalette::Base:
    case QPalette::AlternateBase:
        return QPalette::Text;
    case QPalette::Window:
        return QPalette::WindowText;
    case QPalette::Button:
        return QPalette::ButtonText;
    case QPalette::Highlight:
        return QPalette::HighlightedText;
    case QPalette::ToolTipBase:
        return QPalette::ToolTipText;
    default:
        return std::nullopt;
    }
}

} // namespace

bool TCustomPivraGrid::TPrivate::IsThemeColor(TColor Color) {
    return Color == clNone || Color == clDefault || IsSystemColor(Color);
}

QColor TCustomPivraGrid::TPrivate::PaletteColor(TColor Color) const {
    return ColorToQColor(Color, q.palette());
}

TColor TCustomPivraGrid::TPrivate::TotalBackground(TColor Total, TColor Detail) const {
    if (Total == clNone) return IsSystemColor(Detail) ? ShadeOf(Detail) : Detail;
    if (IsSystemColor(Total) && IsSystemColor(Detail) &&
        !Distinct(PaletteColor(Total), PaletteColor(Detail)))
        return ShadeOf(Detail);
    return Total;
}

TColor TCustomPivraGrid::TPrivate::ShadeOf(TColor Detail) const {
    return QColorToColor(MixedColor(PaletteColor(Detail), PaletteColor(clHighlight), TotalShade));
}

QColor TCustomPivraGrid::TPrivate::ReadableText(TColor Text, TColor Background) const {
    const QColor back = PaletteColor(Background);
    const QColor text = PaletteColor(Text == clNone || Text == clDefault ? clWindowText : Text);
    if (!IsThemeColor(Text) || !back.isValid() || ContrastRatio(text, back) >= ReadableContrast)
        return text;
    if (const std::optional<TColorRole> role = SystemColorRole(Background))
        if (const auto textRole = TextRoleOn(role->Role)) {
            const QColor paired = q.palette().color(role->Group, *textRole);
            if (ContrastRatio(paired, back) >= ReadableContrast) return paired;
        }
    return ReadableOn(text, back);
}

void TCustomPivraGrid::TPrivate::MakeTextReadable() {
    TCanvas& canvas = *q.Canvas();
    TFont& font = *canvas.Font();
    if (!IsThemeColor(font.Color())) return;
    const QColor readable = ReadableText(font.Color(), canvas.Brush().Color);
    if (readable.isValid()) font.SetColor(QColorToColor(readable));
}

} // namespace pivra
