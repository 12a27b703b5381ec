/*
 * Paints a bevelled box with a caption and lays its children out again when the frame around them
 * changes. Setters for the border and bevels go through ClientAreaChanged, while those for the
 * caption and its alignment only repaint. Paint shrinks one rectangle from the outside in, and
 * AdjustClientRect adds up the same widths, so a change to one needs the matching change in the
 * other.
 */
#include "ui/panel.h"

#include "ui/widgetservices.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pivra {

TCustomPanel::TCustomPanel(QWidget* Owner) : TControlWidget<QWidget>(Owner) {
    EnsureWidgetServices();
    resize(185, 41);
    SetColor(clBtnFace);
    // Qt does not clear the background of an opaque widget, so Paint has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCustomPanel::~TCustomPanel() {
    Destroying();
}

// ---- Properties

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    update();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    ClientAreaChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    ClientAreaChanged();
}

void TCustomPanel::SetBevelWidth(int Value) {
    // Zero is refused: a bevel is taken away with bvNone, not with its width.
    if (Value < 1) {
        qWarning("TCustomPanel::SetBevelWidth: %d is less than 1", Value);
        return;
    }
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    ClientAreaChanged();
}

void TCustomPanel::SetBorderWidth(int Value) {
    if (Value < 0) {
        qWarning("TCustomPanel::SetBorderWidth: %d is negative", Value);
        return;
    }
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    ClientAreaChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    ClientAreaChanged();
}

void TCustomPanel::SetCaption(const QString& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    update();
}

void TCustomPanel::ClientAreaChanged() {
    Realign();
    update();
}

int TCustomPanel::BorderStyleWidth() const {
    if (FBorderStyle == bsNone) return 0;
    // Must match the number of one-pixel frames Paint draws for bsSingle.
    return Ctl3D() ? 2 : 1;
}

void TCustomPanel::AdjustClientRect(QRect& Rect) const {
    // With bsSingle, Ctl3D, BorderWidth 3 and both bevels at BevelWidth 2, each side loses 2 + 3 +
    // 2 + 2 = 9 pixels.
    int inset = BorderStyleWidth() + FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    Rect.adjust(inset, inset, -inset, -inset);
}

// ---- Painting

// Width nested frames, each one pixel inside the last: TopLeft colours the top and left sides,
// BottomRight the bottom and right. Rect shrinks by Width.
void TCustomPanel::DrawFrame(QRect& Rect, TColor TopLeft, TColor BottomRight, int Width) {
    QPainter* painter = FCanvas.Painter();
    const QColor light = ColorToQColor(TopLeft);
    const QColor dark = ColorToQColor(BottomRight);
    // Stops early once the rectangle is used up: a height of 5 goes 3, 1, -1, so at most three
    // frames are drawn.
    for (int i = 0; i < Width && Rect.width() > 0 && Rect.height() > 0; ++i) {
        painter->fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), 1), light);
        painter->fillRect(QRect(Rect.left(), Rect.top(), 1, Rect.height()), light);
        // Drawn after the light sides, so the bottom-left and top-right corner pixels end up in
        // the BottomRight colour.
        painter->fillRect(QRect(Rect.left(), Rect.bottom(), Rect.width(), 1), dark);
        painter->fillRect(QRect(Rect.right(), Rect.top(), 1, Rect.height()), dark);
        Rect.adjust(1, 1, -1, -1);
    }
}

void TCustomPanel::DrawBevel(QRect& Rect, TBevelCut Cut) {
    switch (Cut) {
    case bvNone:
        return;
    case bvRaised:
        DrawFrame(Rect, clBtnHighlight, clBtnShadow, FBevelWidth);
        return;
    case bvLowered:
        DrawFrame(Rect, clBtnShadow, clBtnHighlight, FBevelWidth);
        return;
    case bvSpace:
        // No edge shows, but the width is still used up, as AdjustClientRect counts it.
        DrawFrame(Rect, Color(), Color(), FBevelWidth);
        return;
    }
}

void TCustomPanel::Paint() {
    QRect rect = this->rect();
    if (FBorderStyle == bsSingle) {
        if (Ctl3D()) {
            DrawFrame(rect, clBtnShadow, clBtnHighlight, 1);
            DrawFrame(rect, cl3DDkShadow, cl3DLight, 1);
        } else {
            DrawFrame(rect, clWindowFrame, clWindowFrame, 1);
        }
    }
    DrawBevel(rect, FBevelOuter);
    DrawFrame(rect, Color(), Color(), FBorderWidth);
    DrawBevel(rect, FBevelInner);
    FCanvas.Brush().Color = Color();
    FCanvas.FillRect(rect);
    if (FCaption.isEmpty()) return;

    FCanvas.Font()->Assign(Font());
    // One line of text, centred vertically on the height of a capital.
    const int textHeight = FCanvas.TextHeight(QStringLiteral("W"));
    // A default panel is 41 high and its bevel leaves 39; a text height of 13 then starts the line
    // (39 - 13) / 2 = 13 pixels below rect.top().
    const QRect line(rect.left(), rect.top() + (rect.height() - textHeight) / 2, rect.width(),
                     textHeight);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    flags |= FAlignment == taLeftJustify    ? Qt::AlignLeft
             : FAlignment == taRightJustify ? Qt::AlignRight
                                            : Qt::AlignHCenter;
    FCanvas.DrawText(line, FCaption, flags);
}

void TCustomPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The painter lives only in this call, so drawing on the canvas has to stay between Begin and
    // End.
    FCanvas.Begin(&painter);
    Paint();
    FCanvas.End();
}

// ---- Events

void RegisterPanelClasses() {
    RegisterControlClass<TPanel>();
}

} // namespace pivra
