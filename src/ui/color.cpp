/*
 * Converts TColor values to and from QColor, plain RGB integers and identifiers. System colours go
 * through one table to a palette role and are looked up on each conversion, so the result depends
 * on the palette at that moment. Names come from the enumeration's Qt meta data, so a constant
 * added to the enum is readable by name at once, but a new system colour also needs a row in the
 * table.
 */
#include "ui/color.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <array>

namespace pivra {

namespace {

constexpr uint32_t SystemColorFlag = 0xFF000000u;

struct TSystemColorEntry {
    TColor Color;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The one table of system colours: each stands for a role of the palette. Captions have no role
// of their own in Qt: the active caption is drawn like a selection (a strong colour with light
// text), the inactive one like a disabled selection (grey), as the classic desktop showed them.
constexpr std::array<TSystemColorEntry, 30> SystemColors{{
    {clScrollBar, QPalette::Active, QPalette::Button},
    {clBackground, QPalette::Active, QPalette::Dark},
    {clActiveCaption, QPalette::Active, QPalette::Highlight},
    {clInactiveCaption, QPalette::Disabled, QPalette::Highlight},
    {clMenu, QPalette::Active, QPalette::Window},
    {clWindow, QPalette::Active, QPalette::Base},
    {clWindowFrame, QPalette::Active, QPalette::WindowText},
    {clMenuText, QPalette::Active, QPalette::WindowText},
    {clWindowText, QPalette::Active, QPalette::Text},
    {clCaptionText, QPalette::Active, QPalette::HighlightedText},
    {clActiveBorder, QPalette::Active, QPalette::Window},
    {clInactiveBorder, QPalette::Inactive, QPalette::Window},
    {clAppWorkSpace, QPalette::Active, QPalette::Dark},
    {clHighlight, QPalette::Active, QPalette::Highlight},
    {clHighlightText, QPalette::Active, QPalette::HighlightedText},
    {clBtnFace, QPalette::Active, QPalette::Button},
    {clBtnShadow, QPalette::Active, QPalette::Dark},
    {clGrayText, QPalette::Disabled, QPalette::Text},
    {clBtnText, QPalette::Active, QPalette::ButtonText},
    {clInactiveCaptionText, QPalette::Active, QPalette::Midlight},
    {clBtnHighlight, QPalette::Active, QPalette::Light},
    {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
    {cl3DLight, QPalette::Active, QPalette::Midlight},
    {clInfoText, QPalette::Active, QPalette::ToolTipText},
    {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
    {clHotLight, QPalette::Active, QPalette::Link},
    {clGradientActiveCaption, QPalette::Active, QPalette::Highlight},
    {clGradientInactiveCaption, QPalette::Disabled, QPalette::Highlight},
    {clMenuHighlight, QPalette::Active, QPalette::Highlight},
    {clMenuBar, QPalette::Active, QPalette::Window},
}};

QMetaEnum ColorEnum() {
    return QMetaEnum::fromType<TColor>();
}

} // namespace

// The whole top byte must match: clDefault (0x20000000) shares a bit with the flag, so a test for
// any common bit would take it for a system colour.
bool IsSystemColor(TColor Color) {
    return (uint32_t(Color) & SystemColorFlag) == SystemColorFlag;
}

// Gives nothing for RGB values and for system indexes without a row, such as 0xFF000019.
std::optional<TColorRole> SystemColorRole(TColor Color) {
    for (const TSystemColorEntry& entry : SystemColors)
        if (entry.Color == Color) return TColorRole{entry.Group, entry.Role};
    return std::nullopt;
}

QColor ColorToQColor(TColor Color) {
    return ColorToQColor(Color, QGuiApplication::palette());
}

QColor ColorToQColor(TColor Color, const QPalette& Palette) {
    // Has to come first: neither value carries the system flag, so clNone would otherwise be read
    // as RGB white and clDefault as black.
    if (Color == clNone || Color == clDefault) return QColor();
    if (IsSystemColor(Color)) {
        const std::optional<TColorRole> role = SystemColorRole(Color);
        // An unknown system colour index has nothing to stand for; black, as the system gives.
        return role ? Palette.color(role->Group, role->Role) : QColor(Qt::black);
    }
    // Red sits in the low byte: clSkyBlue, 0xF0CAA6, gives red 166, green 202, blue 240. The top
    // byte is ignored.
    const uint32_t rgb = uint32_t(Color);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// For a system colour the result is a snapshot of the application's palette and no longer follows
// a theme change. The two colourless values return early because an invalid QColor has no RGB
// value to convert.
int32_t ColorToRGB(TColor Color) {
    if (Color == clNone || Color == clDefault) return Color;
    return QColorToColor(ColorToQColor(Color));
}

TColor RGBToColor(uint8_t Red, uint8_t Green, uint8_t Blue) {
    // The top byte stays zero, so the result can never be a system colour, clNone or clDefault.
    return TColor(int32_t(Red) | int32_t(Green) << 8 | int32_t(Blue) << 16);
}

TColor QColorToColor(const QColor& Color) {
    const QColor rgb = Color.toRgb();
    return RGBToColor(uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue()));
}

std::optional<QString> ColorToIdent(TColor Color) {
    // Where names share a value, the first declared is found: clDkGray comes back as "clGray". A
    // value without a name yields a null key.
    const char* key = ColorEnum().valueToKey(Color);
    if (!key) return std::nullopt;
    return QString::fromLatin1(key);
}

std::optional<TColor> IdentToColor(const QString& Ident) {
    // Goes through the keys by index because the meta enum's own lookup is case sensitive. Second
    // names are accepted too, so "cldkgray" gives 0x808080.
    const QMetaEnum colors = ColorEnum();
    for (int i = 0; i < colors.keyCount(); ++i)
        if (Ident.compare(QLatin1String(colors.key(i)), Qt::CaseInsensitive) == 0)
            return TColor(colors.value(i));
    return std::nullopt;
}

} // namespace pivra
