#pragma once
// TFont: the font of a control, a canvas or a setting such as a grid's caption font. It is an
// owned sub-object of its component, so a form file holds it in place:
//
//     CaptionFont.Charset = DEFAULT_CHARSET
//     CaptionFont.Color = clCaptionText
//     CaptionFont.Height = -11
//     CaptionFont.Name = 'MS Sans Serif'
//     CaptionFont.Style = []
//
// Height is the character height in pixels of a form laid out at 96 pixels per inch, negative as
// form files write it (-11 is an 8-point font); Size is the same in points and is not stored.
// The Qt font takes the point size, so text scales with the screen's resolution like the rest
// of a form. A positive Height (a cell height) is taken as a character height too.
// Charset is kept for the form file and has no effect: Qt text is Unicode, and a missing glyph
// comes from a fallback font whatever the charset says.
//
// Every change of a value calls OnChange once; Assign copies every value and calls it once.

#include "platform/persistent.h"
#include "ui/color.h"

#include "pivra/widgets_export.h"
#include <QFont>
#include <QObject>
#include <QString>
#include <functional>

namespace pivra {

namespace PivraFonts {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)

enum TFontStyle {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

enum TFontPitch { fpDefault, fpVariable, fpFixed };
Q_ENUM_NS(TFontPitch)

// The character sets a form file may name.
enum TFontCharset : int32_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    JOHAB_CHARSET = 130,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};
Q_ENUM_NS(TFontCharset)

} // namespace PivraFonts

PIVRA_WIDGETS_EXPORT Q_DECLARE_OPERATORS_FOR_FLAGS(PivraFonts::TFontStyles)

    using PivraFonts::TFontCharset;
using PivraFonts::TFontPitch;
using PivraFonts::TFontStyle;
using PivraFonts::TFontStyles;
using enum PivraFonts::TFontStyle;
using enum PivraFonts::TFontPitch;
using enum PivraFonts::TFontCharset;

// The resolution form files are laid out at: Height and Size convert through it.
inline constexpr int FormPixelsPerInch = 96;

class PIVRA_WIDGETS_EXPORT TFont : public QObject, public TPersistent {
    Q_OBJECT
    Q_CLASSINFO("default:Pitch", "fpDefault")
    Q_PROPERTY(pivra::PivraFonts::TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(pivra::PivraFonts::TFontPitch Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(pivra::PivraFonts::TFontStyles Style READ Style WRITE SetStyle)

public:
    // The platform's default font: "MS Sans Serif", Height -11, clWindowText, DEFAULT_CHARSET.
    explicit TFont(QObject* Owner = nullptr);

    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    QString Name() const { return FName; }
    void SetName(const QString& Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // Points: -Height * 72 / 96, rounded; setting it sets Height.
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    // Copies every value of another TFont; anything else raises the assignment error.
    void Assign(const TPersistent* Source) override;
    bool SameAs(const TFont& Other) const;
    QString ClassName() const override { return QStringLiteral("TFont"); }

    // The Qt font for drawing: family Name, falling back to the application font's family when
    // the system has no font of that name (so that "MS Sans Serif" draws in the system's sans).
    QFont ToQFont() const;
    // The text colour for drawing (ColorToQColor of Color; black for clNone / clDefault).
    QColor TextColor() const;
    // The same with system colours looked up in Palette.
    QColor TextColor(const QPalette& Palette) const;

    // Called after every change, with this font as the sender.
    std::function<void(QObject* Sender)> OnChange;

private:
    void Changed();

    TFontCharset FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    int FHeight = -11; // pixels at 96 per inch; negative: character height
    QString FName = QStringLiteral("MS Sans Serif");
    TFontPitch FPitch = fpDefault;
    TFontStyles FStyle;
};

} // namespace pivra
