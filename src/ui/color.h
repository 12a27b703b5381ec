#pragma once
// TColor: the colour of a control, a font, a pen or a brush. A value is either
// - an RGB colour, 0x00BBGGRR (red in the low byte), such as clMaroon = 0x000080;
// - a system colour, 0xFF000000 + the index of a system colour (clBtnFace, clWindowText ...),
//   which stands for a role of the application's palette and so follows the user's theme;
// - clNone (no colour: the caller's own colour applies) or clDefault (the control's default).
//
// The named values are a Q_ENUM so that a form file holds them by identifier
// ("Color = clBtnFace"). Any other 32-bit value is still a valid TColor: the enumeration is
// marked as taking integers, so a form holds a value without a name as its signed decimal
// integer ("Color = 12615744" for 0x00C08040, "Color = -16777191" for an unnamed system colour)
// and reads a TColor property from an identifier, a decimal integer or a hexadecimal one
// ("$00C08040", "$FF00000F"). A value with a name is always written by its name.

#include "pivra/widgets_export.h"
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <optional>

namespace pivra {

namespace PivraColors {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)
// Only some colours have a name; the form streaming writes and reads the others as integers.
Q_CLASSINFO("integerValues:TColor", "true")

enum TColor : int32_t {
    // RGB colours, 0x00BBGGRR. Where two names share a value, the first one is the name written.
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clWhite = 0xFFFFFF,
    clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF,
    clMedGray = 0xA4A0A0,
    clLtGray = 0xC0C0C0,
    clDkGray = 0x808080,

    // System colours: 0xFF000000 + the system colour index; color.cpp maps each onto a
    // palette role.
    clScrollBar = int32_t(0xFF000000),
    clBackground = int32_t(0xFF000001),
    clActiveCaption = int32_t(0xFF000002),
    clInactiveCaption = int32_t(0xFF000003),
    clMenu = int32_t(0xFF000004),
    clWindow = int32_t(0xFF000005),
    clWindowFrame = int32_t(0xFF000006),
    clMenuText = int32_t(0xFF000007),
    clWindowText = int32_t(0xFF000008),
    clCaptionText = int32_t(0xFF000009),
    clActiveBorder = int32_t(0xFF00000A),
    clInactiveBorder = int32_t(0xFF00000B),
    clAppWorkSpace = int32_t(0xFF00000C),
    clHighlight = int32_t(0xFF00000D),
    clHighlightText = int32_t(0xFF00000E),
    clBtnFace = int32_t(0xFF00000F),
    clBtnShadow = int32_t(0xFF000010),
    clGrayText = int32_t(0xFF000011),
    clBtnText = int32_t(0xFF000012),
    clInactiveCaptionText = int32_t(0xFF000013),
    clBtnHighlight = int32_t(0xFF000014),
    cl3DDkShadow = int32_t(0xFF000015),
    cl3DLight = int32_t(0xFF000016),
    clInfoText = int32_t(0xFF000017),
    clInfoBk = int32_t(0xFF000018),
    clHotLight = int32_t(0xFF00001A),
    clGradientActiveCaption = int32_t(0xFF00001B),
    clGradientInactiveCaption = int32_t(0xFF00001C),
    clMenuHighlight = int32_t(0xFF00001D),
    clMenuBar = int32_t(0xFF00001E),

    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,
};
Q_ENUM_NS(TColor)

} // namespace PivraColors

using PivraColors::TColor;
using enum PivraColors::TColor;

// True for a system colour (a palette role rather than an RGB value).
PIVRA_WIDGETS_EXPORT bool IsSystemColor(TColor Color);

// The RGB colour Color stands for now: a system colour through the role it maps to in Palette
// (the application's palette by default), an RGB colour as it is. clNone and clDefault have no
// colour: the result is an invalid QColor, and the caller uses its own.
PIVRA_WIDGETS_EXPORT QColor ColorToQColor(TColor Color);
PIVRA_WIDGETS_EXPORT QColor ColorToQColor(TColor Color, const QPalette& Palette);

// The RGB value (0x00BBGGRR) of ColorToQColor; clNone and clDefault give themselves.
PIVRA_WIDGETS_EXPORT int32_t ColorToRGB(TColor Color);
PIVRA_WIDGETS_EXPORT TColor RGBToColor(uint8_t Red, uint8_t Green, uint8_t Blue);
// An opaque QColor as an RGB TColor (its alpha is dropped).
PIVRA_WIDGETS_EXPORT TColor QColorToColor(const QColor& Color);

// The identifier of a named colour ("clBtnFace"), or nothing for an unnamed RGB value.
PIVRA_WIDGETS_EXPORT std::optional<QString> ColorToIdent(TColor Color);
// The colour named Ident (case ignored), or nothing.
PIVRA_WIDGETS_EXPORT std::optional<TColor> IdentToColor(const QString& Ident);

// The palette role and colour group a system colour maps to (the one table in color.cpp);
// nothing for a value that is not a known system colour.
struct PIVRA_WIDGETS_EXPORT TColorRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};
PIVRA_WIDGETS_EXPORT std::optional<TColorRole> SystemColorRole(TColor Color);

} // namespace pivra
