// TCustomPivraGrid: painting one cell (look, text, the lines that merge runs and frame totals,
// raised frames, buttons and drop markers) and the lines that close the table.
//
// Rectangle edges follow the platform's drawing model: Right = left + width and Bottom = top +
// height lie just outside the cell, and LineTo leaves out its end point. With the platform grid
// drawing no lines, a cell's right and bottom edges are the first pixels of its neighbours, which
// draw over them; only the outermost cells' closing edges stay.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "ui/blankmember.h"
#include "ui/contrast.h"

#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "ui/showingerrors.h"

#include <QMetaObject>
#include <QPainter>

namespace pivra {

namespace {

constexpr int MarkerLineWidth = 2;

struct TEdges {
    int Left, Top, Right, Bottom;
    explicit TEdges(const QRect& R)
        : Left(R.left()), Top(R.top()), Right(R.left() + R.width()), Bottom(R.top() + R.height()) {}
};

// Writes Text (Width pixels wide) in Rect on the canvas, opaque with the brush and clipped to
// Rect: from Offset at the left, 3 pixels from the right, or centred; TopOffset below the top.
void DrawCellText(TCanvas& Canvas, const QRect& Rect, int Offset, TAlignment Alignment,
                  const QString& Text, int Width, int TopOffset) {
    const int width = Width;
    const TEdges e(Rect);
    int x = e.Left + Offset;
    if (Alignment == taRightJustify)
        x = e.Right - width - 3;
    else if (Alignment == taCenter)
        x = e.Left + (e.Right - e.Left) / 2 - width / 2;
    Canvas.TextRect(Rect, x, e.Top + TopOffset, Text);
}

// A raised frame around Rect: the edge sits on the pixels just outside it.
void DrawRaisedFrame(TCanvas& Canvas, const QRect& Rect) {
    Canvas.DrawRaisedEdge(Rect.adjusted(-1, -1, 1, 1), true, true);
}

} // namespace

void TCustomPivraGrid::Paint() {
    d->PaintFailed = false;
    TCustomGrid::Paint();
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FLaidOut) return;
    TCanvas& canvas = *Canvas();
    const TEdges r(BoxRect(0, 0, ColCount(), RowCount()));
    if (FOptions.testFlag(cgGridLines) && FGridLineWidth > 0) {
        canvas.Pen() = {FGridLineColor, FGridLineWidth};
        canvas.MoveTo(r.Right, r.Top - 1);
        canvas.LineTo(r.Right, r.Bottom);
        canvas.LineTo(r.Left - 1, r.Bottom);
    }
    if (BorderStyle() == bsNone && !FOptions.testFlag(cgOutliner)) {
        canvas.Pen() = {FGridLineColor, FGridLineWidth};
        canvas.MoveTo(r.Left, r.Bottom);
        canvas.LineTo(r.Left, r.Top);
    }
    d->DrawSelectionFrame();
}

// A range of more than one cell gets a frame in the highlight colour around its shown part.
void TCustomPivraGrid::TPrivate::DrawSelectionFrame() {
    const TGridRect s = q.Selection();
    if (s.Left == s.Right && s.Top == s.Bottom) return;
    const QRect box = q.BoxRect(s.Left, s.Top, s.Right, s.Bottom);
    if (box.isEmpty()) return;
    QPainter& painter = *q.Canvas()->Painter();
    const QColor color = q.Canvas()->DrawnColor(clHighlight);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 2), color);
    painter.fillRect(QRect(box.left(), box.bottom() - 1, box.width(), 2), color);
    painter.fillRect(QRect(box.left(), box.top(), 2, box.height()), color);
    painter.fillRect(QRect(box.right() - 1, box.top(), 2, box.height()), color);
}

QRect TCustomPivraGrid::DrawCellRect() const {
    return d->DrawCellRect;
}

void TCustomPivraGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FLaidOut) return;
    if (ComponentState().Contains(csLoading)) {
        Canvas()->Brush().Color = Color();
        Canvas()->FillRect(ARect);
        return;
    }
    if (ARect.width() <= 0 || ARect.height() <= 0) return;
    try {
        d->DrawViewCell({ViewColOf(ACol), ViewRowOf(ARow)}, ARect, AState);
    } catch (...) {
        d->DrawCellRect = QRect();
        // One message per paint, shown once the paint is over.
        if (d->PaintFailed) return;
        d->PaintFailed = true;
        const QString message = CurrentErrorMessage();
        QMetaObject::invokeMethod(
            this, [message] { UiService<TMessageService>().ShowMessage(message); },
            Qt::QueuedConnection);
    }
}

void TCustomPivraGrid::TPrivate::DrawViewCell(const TViewCell& Cell, const QRect& ARect,
                                              TGridDrawState AState) {
    TCanvas& canvas = *q.Canvas();
    QString text;
    TAlignment alignment = taCenter;
    TPivraDrawState drawState = 0;
    q.GetCellText(Cell.Y, Cell.X, text, alignment, drawState);
    const bool raised = AState.testFlag(gdFixed) && q.FOptions.testFlag(cgGridLines) &&
                        (drawState & (dsRowCaption | dsColCaption | dsOutliner | dsRowOutliner |
                                      dsColOutliner | dsBlank));
    ChooseLook(Cell, AState, drawState, alignment);
    // A raised cell keeps its outer pixels for the frame.
    QRect rect = raised ? ARect.adjusted(1, 1, -1, -1) : ARect;
    const int offset = raised ? 1 : 2;
    if (q.OnPivraDrawCell) {
        TFont* font = canvas.Font();
        TColor color = canvas.Brush().Color;
        DrawCellRect = ARect;
        q.OnPivraDrawCell(&q, Cell.X, Cell.Y, text, font, color, AState, drawState);
        DrawCellRect = QRect();
        if (font && font != canvas.Font()) canvas.Font()->Assign(font);
        canvas.Brush().Color = color;
        if (!q.DefaultDrawing()) return; // the handler drew the cell
    }
    if (text.isEmpty()) text = LabelInView(Cell, drawState);
    const bool blankMember = text.isEmpty() && (drawState & dsGroupStart) &&
                             (drawState & (dsRowLabel | dsColLabel)) && !(drawState & dsTotal);
    if (blankMember) {
        // A member whose text is empty says so in grey (as grey as stays readable); the cell's
        // text stays empty.
        TFont& font = *canvas.Font();
        const TColor color = font.Color();
        const QColor back = PaletteColor(canvas.Brush().Color);
        const QColor grey = PaletteColor(BlankMemberColor);
        font.SetColor(back.isValid() ? QColorToColor(ReadableOn(grey, back)) : BlankMemberColor);
        DrawTextOf(rect, offset, alignment, BlankMemberText(), drawState);
        font.SetColor(color);
    } else {
        MakeTextReadable();
        DrawTextOf(rect, offset, alignment, text, drawState);
    }
    DrawGridLines(ARect, Cell, drawState);
    if (drawState & (dsRowOutliner | dsColOutliner)) {
        // The button takes the last 16 pixels, in the caption colour.
        if (raised && rect.width() > OutlinerButtonWidth)
            DrawRaisedFrame(canvas, rect.adjusted(0, 0, -OutlinerButtonWidth, 0));
        rect.setLeft(rect.left() + rect.width() - OutlinerButtonWidth);
        canvas.Font()->Assign(q.FCaptionFont);
        canvas.Brush().Color = ThemeBackground(q.FCaptionColor, clActiveCaption);
        canvas.FillRect(rect);
    }
    if (raised) DrawRaisedFrame(canvas, rect);
    const int marker = DropMarkerAt(Cell.Y, Cell.X);
    if ((drawState & (dsExpandable | dsCollapsible | dsRowOutliner | dsColOutliner)) || marker != 0)
        DrawCellImages(rect, marker, drawState);
}

// A run of labels whose first rows (columns) are scrolled out of view shows its label in its
// first row (column) in view, so that the rows shown say what they belong to. Empty for every
// other cell.
QString TCustomPivraGrid::TPrivate::LabelInView(const TViewCell& Cell, TPivraDrawState DrawState) {
    if ((DrawState & dsGroupStart) || !(DrawState & (dsRowLabel | dsColLabel))) return {};
    const bool rows = DrawState & dsRowLabel;
    const TGridAxis& axis = rows ? q.RowAxis() : q.ColAxis();
    const int index = rows ? q.GridRowOf(Cell.Y) : q.GridColOf(Cell.X);
    if (index != axis.NextVisible(axis.First(), 1, axis.FixedCount(), axis.Count() - 1)) return {};
    return rows ? q.FullLabel(dgRows, Cell.X + q.FOpenRowDims, Cell.Y)
                : q.FullLabel(dgColumns, Cell.Y + q.FOpenColDims, Cell.X);
}

// The cell's background and text. A caption offering to open, or any cell offering to close,
// keeps the image's room at its right; a text wider than its room starts at the left.
void TCustomPivraGrid::TPrivate::DrawTextOf(const QRect& Rect, int Offset, TAlignment Alignment,
                                            const QString& Text, TPivraDrawState DrawState) {
    TCanvas& canvas = *q.Canvas();
    if (Text.isEmpty()) {
        canvas.FillRect(Rect);
        return;
    }
    QRect room = Rect;
    const bool button =
        ((DrawState & (dsRowCaption | dsColCaption)) && (DrawState & dsExpandable)) ||
        (DrawState & dsCollapsible);
    if (button) {
        canvas.FillRect(Rect);
        room.setRight(room.right() - ImageSize);
    }
    int width = canvas.TextWidth(Text);
    // Right-justified text keeps 3 pixels at the right, left-justified Offset at the left.
    const int margin = Alignment == taRightJustify ? 3 : Alignment == taLeftJustify ? Offset : 0;
    if ((DrawState & dsData) && width + margin > room.width()) {
        // A number cut short would read as a different number: it shows "###" instead.
        const QString hashes = QStringLiteral("###");
        width = canvas.TextWidth(hashes);
        DrawCellText(canvas, room, Offset, width > room.width() ? taLeftJustify : Alignment, hashes,
                     width, Offset);
        return;
    }
    if (width > room.width()) Alignment = taLeftJustify;
    DrawCellText(canvas, room, Offset, Alignment, Text, width, Offset);
}

// Font, brush and alignment of a cell, by the first matching case.
void TCustomPivraGrid::TPrivate::ChooseLook(const TViewCell& Cell, TGridDrawState AState,
                                            TPivraDrawState DrawState, TAlignment& Alignment) {
    TCanvas& canvas = *q.Canvas();
    if (AState.testFlag(gdFocused)) {
        Alignment = taCenter;
        canvas.Font()->Assign(q.Font());
        canvas.Font()->SetColor(clHighlightText);
        canvas.Brush().Color = clHighlight;
        return;
    }
    const TCellLook look = CellLook(Cell, AState.testFlag(gdFixed), DrawState);
    if (look.Font) canvas.Font()->Assign(look.Font);
    canvas.Brush().Color = look.Background;
    Alignment = look.Alignment;
}

TCustomPivraGrid::TPrivate::TCellLook
TCustomPivraGrid::TPrivate::CellLook(const TViewCell& Cell, bool Fixed,
                                     TPivraDrawState DrawState) const {
    if (!Fixed) {
        const TDisplaySettings& summary = q.SummarySettings();
        const TColor data = ThemeBackground(q.FDataColor, clWindow);
        TCellLook look{q.FDataFont, data, summary.Alignment};
        if (DrawState & dsTotal) {
            look.Background = TotalBackground(q.FDataSumColor, data);
        } else if (summary.Color != clNone) {
            look.Background = summary.Color;
        }
        return look;
    }
    if (DrawState & (dsBlank | dsColOutliner | dsOutliner | 4096)) return {nullptr, q.Color()};
    if (DrawState & (dsRowCaption | dsColCaption))
        return {q.FCaptionFont, ThemeBackground(q.FCaptionColor, clActiveCaption)};
    if (DrawState & (dsRowLabel | dsColLabel)) {
        const TDisplaySettings& item = DrawState & dsRowLabel
                                           ? q.LevelSettings(dgRows, Cell.X + q.FOpenRowDims)
                                           : q.LevelSettings(dgColumns, Cell.Y + q.FOpenColDims);
        TCellLook look{q.FLabelFont, ThemeBackground(q.FLabelColor, clBtnFace), item.Alignment};
        if (item.Color != clNone) look.Background = item.Color;
        if (DrawState & dsTotal)
            look.Background = TotalBackground(q.FLabelSumColor, look.Background);
        return look;
    }
    return {q.Font(), q.Color()};
}

// Every cell draws its left and top edges; the last column and row close the table; totals and
// run starts are framed on all sides; a label continuing a run leaves out the edge that would
// separate it from the run (top for row labels, left for column labels).
void TCustomPivraGrid::TPrivate::DrawGridLines(const QRect& R, const TViewCell& Cell,
                                               TPivraDrawState DrawState) {
    if (!(DrawState & (dsTotal | dsRowLabel | dsColLabel | dsData)) || q.FGridLineWidth <= 0 ||
        !q.FOptions.testFlag(cgGridLines))
        return;
    TCanvas& canvas = *q.Canvas();
    canvas.Pen() = {q.FGridLineColor, q.FGridLineWidth};
    const TEdges e(R);
    const bool closed = DrawState & (dsGroupStart | dsTotal);
    const bool openColLabel = (DrawState & dsColLabel) && !closed;
    const bool openRowLabel = (DrawState & dsRowLabel) && !closed;
    canvas.MoveTo(e.Left, e.Bottom);
    if (Cell.X != -q.FOpenRowDims && !openColLabel) canvas.LineTo(e.Left, e.Top - 1);
    canvas.MoveTo(e.Left, e.Top);
    if (openRowLabel)
        canvas.MoveTo(e.Right, e.Top);
    else
        canvas.LineTo(e.Right, e.Top);
    if (Cell.X == q.ColCount() - q.FixedCols() - 1 || closed) {
        canvas.MoveTo(e.Right, e.Top - 1);
        canvas.LineTo(e.Right, e.Bottom);
    } else {
        canvas.MoveTo(e.Right, e.Bottom);
    }
    if (Cell.Y == q.RowCount() - q.FixedRows() - 1 || closed) canvas.LineTo(e.Left, e.Bottom);
}

void TCustomPivraGrid::TPrivate::DrawCellImages(const QRect& R, int Marker,
                                                TPivraDrawState DrawState) {
    TCanvas& canvas = *q.Canvas();
    QPainter& painter = *canvas.Painter();
    const TEdges e(R);
    const int y = (e.Top + e.Bottom - ImageSize) / 2;
    if (DrawState & dsExpandable) DrawGridImage(painter, giDOpen, e.Right - ImageSize, y);
    if (DrawState & dsCollapsible) DrawGridImage(painter, giDClose, e.Right - ImageSize, y);
    canvas.Pen() = {clRed, MarkerLineWidth};
    switch (Marker) {
    case 1:
        DrawGridImage(painter, giLeftArrow, e.Left, y);
        canvas.MoveTo(e.Left, e.Top);
        canvas.LineTo(e.Left, e.Bottom);
        break;
    case 3:
        DrawGridImage(painter, giRightArrow, e.Right - ImageSize, y);
        break;
    case 2:
        DrawGridImage(painter, giPivot, (e.Left + e.Right - ImageSize) / 2, y);
        break;
    case 4:
        canvas.MoveTo(e.Left, e.Top + 1);
        canvas.LineTo(e.Right, e.Top + 1);
        break;
    default:
        break;
    }
}

} // namespace pivra
