/*
 * Keeps six font values and turns them into what Qt draws with. Each setter compares before it
 * stores, so the change callback runs only for a real change. Size has no field: it is worked out
 * from the height and written back through SetHeight. Assign takes over all six values and reports
 * once.
 */
#include "ui/font.h"

#include <QGuiApplication>
#include <cmath>

namespace pivra {

TFont::TFont(QObject* Owner) : QObject(Owner) {}

void TFont::Changed() {
    // An empty std::function throws when called, so a font without a listener must skip the call.
    if (OnChange) OnChange(this);
}

void TFont::SetCharset(TFontCharset Value) {
    if (FCharset == Value) return;
    FCharset = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    if (FHeight == Value) return;
    FHeight = Value;
    Changed();
}

void TFont::SetName(const QString& Value) {
    if (FName == Value) return;
    FName = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (FPitch == Value) return;
    FPitch = Value;
    Changed();
}

int TFont::Size() const {
    // Height -11 gives 8.25, which rounds to 8.
    return int(std::lround(-double(FHeight) * 72 / FormPixelsPerInch));
}

void TFont::SetSize(int Value) {
    // Size 8 gives 10.67 pixels, rounded to 11 and stored as -11, so reading Size returns 8 again.
    SetHeight(-int(std::lround(double(Value) * FormPixelsPerInch / 72)));
}

void TFont::SetStyle(TFontStyles Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

bool TFont::SameAs(const TFont& Other) const {
    return FCharset == Other.FCharset && FColor == Other.FColor && FHeight == Other.FHeight &&
           FName == Other.FName && FPitch == Other.FPitch && FStyle == Other.FStyle;
}

void TFont::Assign(const TPersistent* Source) {
    const auto* other = dynamic_cast<const TFont*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Also covers assigning a font to itself.
    if (SameAs(*other)) return;
    FCharset = other->FCharset;
    FColor = other->FColor;
    FHeight = other->FHeight;
    FName = other->FName;
    FPitch = other->FPitch;
    FStyle = other->FStyle;
    Changed();
}

QFont TFont::ToQFont() const {
    QFont font;
    font.setFamilies({FName, QGuiApplication::font().family()});
    // The sign is dropped, and the point size stays unrounded, unlike Size(): -11 draws at 8.25
    // points. Height 0 takes the application font's size.
    const int pixels = std::abs(FHeight);
    font.setPointSizeF(pixels > 0 ? double(pixels) * 72 / FormPixelsPerInch
                                  : QGuiApplication::font().pointSizeF());
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    if (FPitch == fpFixed) {
        font.setFixedPitch(true);
        // The hint steers Qt to a monospaced substitute when the named family is missing.
        font.setStyleHint(QFont::TypeWriter);
    }
    return font;
}

QColor TFont::TextColor() const {
    const QColor color = ColorToQColor(FColor);
    return color.isValid() ? color : QColor(Qt::black);
}

QColor TFont::TextColor(const QPalette& Palette) const {
    const QColor color = ColorToQColor(FColor, Palette);
    return color.isValid() ? color : QColor(Qt::black);
}

} // namespace pivra
