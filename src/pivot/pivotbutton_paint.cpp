// TPivotButton: painting. Qt draws the button face (flat or raised, down or up); the button then
// draws the rows or columns icon of a caption, or its texts.

#include "pivot/pivotbutton.h"
#include "pivot/pivotbutton_p.h"

#include "pivot/buttontextfit.h"
#include "pivot/pivotmapitems.h"
#include "source/pivrasource.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace pivra {

namespace {

// A 16 x 16 icon of a table whose rows (or columns) are marked: a frame, a header band and three
// lines along the marked direction. Drawn in place in logical pixels, so that it stays sharp at
// any device pixel ratio.
constexpr int GroupIconSize = 16;

void DrawGroupIcon(QPainter& Painter, int X, int Y, bool Columns) {
    Painter.save();
    Painter.translate(X, Y);
    Painter.setPen(QColor(0, 0, 128));
    Painter.setBrush(Qt::white);
    Painter.drawRect(1, 1, 13, 13);
    Painter.setBrush(QColor(0, 0, 128));
    if (Columns) {
        Painter.drawRect(1, 1, 13, 3);
        for (int x : {5, 9})
            Painter.drawLine(x, 4, x, 14);
    } else {
        Painter.drawRect(1, 1, 3, 13);
        for (int y : {5, 9})
            Painter.drawLine(4, y, 14, y);
    }
    Painter.restore();
}

// The texts of a button that is not a caption.
struct TButtonTexts {
    QString Top;
    QString Main;
    bool Glyph = false;
};

TButtonTexts ButtonTexts(const TPivraSource& Source, TPivotButtonKind Kind, int Dim,
                         TDimState State, int32_t Member) {
    TButtonTexts texts;
    if (Kind == pbInactive) {
        texts.Main = TPivotButton::tr("未啟用之統計軸");
        texts.Glyph = true;
    } else if (Kind == pbSummary) {
        Source.GetSummaryName(Source.CurrentSummary(), texts.Main);
        texts.Glyph = true;
    } else if (Dim >= 0 && Dim < Source.DimensionCount()) {
        QString name;
        Source.GetDimensionName(Dim, name);
        if (State == psFixed) {
            texts.Top = name + QStringLiteral("=");
            texts.Main = FixedValueText(Source, Dim);
        } else if (State == psDrilled) {
            texts.Top = name + QStringLiteral("=");
            if (Member < 0)
                texts.Main = TPivotButton::tr("所有值");
            else
                Source.GetMemberName(Dim, Member, texts.Main);
            texts.Glyph = true;
        } else {
            texts.Main = name;
        }
    }
    // Each text is at most 255 characters.
    texts.Top = FirstCharacters(texts.Top, 255);
    texts.Main = FirstCharacters(texts.Main, 255);
    return texts;
}

// A small triangle pointing down, filling the middle of a glyph box of width Width and height
// Height at (X, Y).
void DrawDownTriangle(QPainter& Painter, int X, int Y, int Width, int Height, const QColor& Color) {
    const int half = std::max(2, Width / 3);
    const int cx = X + Width / 2;
    const int top = Y + (Height - half) / 2;
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Color);
    Painter.drawPolygon(
        QPolygon({QPoint(cx - half, top), QPoint(cx + half + 1, top), QPoint(cx, top + half + 1)}));
}

// Where a dragged button would go: a bar on the left or right edge, or a frame for a swap.
void DrawDropMarker(QPainter& Painter, TPivotDropZone Zone, const QRect& Face,
                    const QColor& Color) {
    switch (Zone) {
    case dzBefore:
        Painter.fillRect(QRect(Face.left(), Face.top(), 3, Face.height()), Color);
        break;
    case dzAfter:
        Painter.fillRect(QRect(Face.right() - 2, Face.top(), 3, Face.height()), Color);
        break;
    case dzSwap:
        Painter.setPen(QPen(Color, 2));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(Face.adjusted(1, 1, -1, -1));
        break;
    case dzRefused:
        break;
    }
}

// A filter keeps only some of the dimension's members.
bool IsFiltered(const TPivraSource& Source, int32_t Dim) {
    return Dim >= 0 && Dim < Source.DimensionCount() &&
           Source.GetKeptCount(Dim) < Source.GetMemberCount(Dim);
}

// The mark of a filtered dimension: a small funnel in the button's top right corner.
void DrawFilterMark(QPainter& Painter, const QRect& Button) {
    const int size = std::max(6, Button.height() / 4);
    const int right = Button.right() - 2, top = Button.top() + 2;
    const QPolygon funnel(
        {QPoint(right - size, top), QPoint(right, top),
         QPoint(right - size / 2 + 1, top + size / 2), QPoint(right - size / 2 + 1, top + size),
         QPoint(right - size / 2 - 1, top + size), QPoint(right - size / 2 - 1, top + size / 2)});
    Painter.setBrush(QColor(0x1f, 0x6f, 0xd0));
    Painter.setPen(Qt::NoPen);
    Painter.drawPolygon(funnel);
}

} // namespace

void TPivotButton::paintEvent(QPaintEvent* Event) {
    QToolButton::paintEvent(Event);
    TPivraSource* source = FPivraSource;
    if (!source) return;
    QPainter painter(this);
    DrawDropMarker(painter, d->DropMarker, rect(), palette().color(QPalette::Highlight));
    if (FKind == pbCaption) {
        DrawGroupIcon(painter, (width() - GroupIconSize) / 2, (height() - GroupIconSize) / 2,
                      FGroup == dgColumns);
        return;
    }
    TButtonTexts texts;
    try {
        texts = ButtonTexts(*source, FKind, FDim, FState, FMember);
    } catch (const Exception&) {
        return; // a source out of step with the button: it is repainted once it has updated
    }
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.boundingRect(QStringLiteral("XXX")).height();
    const int glyphWidth = lineHeight * 3 / 4;
    const TButtonTextLayout layout =
        FitButtonText(texts.Top, texts.Main, texts.Glyph, width(), height(), lineHeight, glyphWidth,
                      [&metrics](const QString& Text) { return metrics.horizontalAdvance(Text); });
    const QColor color =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(color);
    painter.setFont(font());
    if (!layout.Top.isEmpty())
        painter.drawText(layout.TopX, layout.TopY + metrics.ascent(), layout.Top);
    painter.drawText(layout.MainX, layout.MainY + metrics.ascent(), layout.Main);
    if (layout.Glyph)
        DrawDownTriangle(painter, layout.GlyphX, layout.MainY, glyphWidth, lineHeight, color);
    if (FKind == pbDimension && IsFiltered(*source, FDim)) DrawFilterMark(painter, rect());
}

} // namespace pivra
