// TPivraPivot: the size of the buttons and their places in the three arrangements.
//
// Three placement cursors walk the panel: the summary area (summary button, on-demand button,
// fixed dimensions), the rows (caption, then the row dimensions) and the columns (caption, then
// the column dimensions). Buttons of a group that is not shown stay, out of sight at left 10000.

#include "pivot/pivotpanel.h"
#include "pivot/pivotpanel_p.h"

#include <algorithm>

namespace pivra {

namespace {

constexpr int kOutOfSight = 10000;

struct TCursor {
    QPoint At;
    QPoint Step;
    void Advance() { At += Step; }
};

} // namespace

TPivraPivot::TPrivate::TShown TPivraPivot::TPrivate::Shown() const {
    const TPivraPivotOptions groups = q.Groups();
    TShown shown;
    shown.Rows = groups.testFlag(xtRows);
    shown.Cols = groups.testFlag(xtColumns);
    shown.Sums = groups.testFlag(xtSummaries);
    shown.R = shown.Rows ? RowButtonCount : 0;
    shown.C = shown.Cols ? ColButtonCount : 0;
    shown.S = shown.Sums ? FixedButtonCount + SummaryAreaButtons : 0;
    shown.B = q.BorderWidth();
    shown.BS = q.ButtonSpacing();
    shown.GS = q.GroupSpacing();
    return shown;
}

void TPivraPivot::GetButtonSize(int& Width, int& Height) const {
    Width = FButtonWidth;
    Height = FButtonHeight;
    if (!FButtonAutoSize || FGroupLayout == xtLeftTop) return;
    const TPrivate::TShown shown = d->Shown();
    const bool rows = shown.Rows, cols = shown.Cols, sums = shown.Sums;
    const int r = shown.R, c = shown.C, s = shown.S;
    const int b = shown.B, bs = shown.BS, gs = shown.GS, cs = d->CaptionSize;
    const bool horizontal = FGroupLayout == xtHorizontal;
    int length = (horizontal ? width() : height()) - 2 * b;
    if (sums && r + c > 0) length -= gs;
    if (s > 1) length -= (s - 1) * bs;
    const int rowPlaces = r + (rows ? 1 : 0), colPlaces = c + (cols ? 1 : 0);
    if (rowPlaces > 1) length -= (rowPlaces - 1) * bs;
    if (colPlaces > 1) length -= (colPlaces - 1) * bs;
    if (rows) length -= cs;
    if (cols) length -= cs;
    if (rows && cols) length -= gs;
    const int size = r + c + s > 1 ? length / (r + c + s) : length;
    if (horizontal) {
        Height = height() - 2 * b;
        Width = size;
    } else {
        Width = width() - 2 * b;
        Height = size;
    }
}

QSize TPivraPivot::sizeHint() const {
    const TPrivate::TShown shown = d->Shown();
    const int b = shown.B, bs = shown.BS, gs = shown.GS, cs = d->CaptionSize;
    const int w = FButtonWidth, h = FButtonHeight;
    // The length of places buttons of Size in a line, with Captions captions before them.
    auto line = [&](int places, int captions, int Size) {
        const int items = places + captions;
        return places * Size + captions * cs + std::max(items - 1, 0) * bs;
    };
    switch (FGroupLayout) {
    case xtHorizontal:
    case xtVertical: {
        const bool horizontal = FGroupLayout == xtHorizontal;
        const int size = horizontal ? w : h;
        int length = line(shown.S + shown.R + shown.C, int(shown.Rows) + int(shown.Cols), size);
        if (shown.Sums && shown.R + shown.C > 0) length += gs;
        if (shown.Rows && shown.Cols) length += gs;
        length = std::max(length, size) + 2 * b;
        return horizontal ? QSize(length, h + 2 * b) : QSize(w + 2 * b, length);
    }
    case xtLeftTop:
        // The summary area in the corner, the rows down the left, the columns along the top.
        return QSize(2 * b + w + gs + line(shown.C, int(shown.Cols), w),
                     2 * b + h + gs + line(shown.R, int(shown.Rows), h));
    }
    return QSize(w + 2 * b, h + 2 * b);
}

QSize TPivraPivot::minimumSizeHint() const {
    const int b = BorderWidth();
    return QSize(FButtonWidth + 2 * b, FButtonHeight + 2 * b);
}

void TPivraPivot::LayoutButtons() {
    if (!FPivraSource || !FPivraSource->Active()) return;
    int w = 0, h = 0;
    GetButtonSize(w, h);
    const TPrivate::TShown shown = d->Shown();
    const bool rows = shown.Rows, cols = shown.Cols, sums = shown.Sums;
    const int r = shown.R, c = shown.C, s = shown.S;
    const int b = shown.B, bs = shown.BS, gs = shown.GS, cs = d->CaptionSize;

    TCursor summary{QPoint(b, b), QPoint(w + bs, 0)};
    TCursor rowCursor, colCursor;
    QSize rowsCaption, colsCaption;
    switch (FGroupLayout) {
    case xtHorizontal: {
        const int rx = sums ? b + (w + bs) * s + gs - bs : b;
        rowCursor = {QPoint(rx, b), QPoint(w + bs, 0)};
        const int cx = rows ? rx + gs + (w + bs) * r + cs : rx;
        colCursor = {QPoint(cx, b), QPoint(w + bs, 0)};
        rowsCaption = colsCaption = QSize(cs, h);
        break;
    }
    case xtVertical: {
        summary.Step = QPoint(0, h + bs);
        const int ry = sums ? b + (h + bs) * s + gs - bs : b;
        rowCursor = {QPoint(b, ry), QPoint(0, h + bs)};
        const int cy = rows ? ry + (h + bs) * r + gs + cs : ry;
        colCursor = {QPoint(b, cy), QPoint(0, h + bs)};
        rowsCaption = colsCaption = QSize(w, cs);
        break;
    }
    case xtLeftTop: {
        int ry = sums ? h + b : b;
        const int m = (height() - r * (h + bs) - cs - ry - b) / 2;
        if (m > 0) ry += m;
        rowCursor = {QPoint(b, ry), QPoint(0, h + bs)};
        int cx = sums ? w + b : b;
        const int n = (width() - c * (w + bs) - cs - cx - b) / 2;
        if (n >= 0) cx += n;
        // The summary area may hold more than one button: the columns never start left of its
        // end.
        if (s > 0) cx = std::max(cx, b + s * (w + bs) - bs);
        colCursor = {QPoint(cx, b), QPoint(w + bs, 0)};
        rowsCaption = QSize(w, cs);
        colsCaption = QSize(cs, h);
        break;
    }
    }

    auto place = [](TPivotButton* Button, QPoint At, QSize Size, bool Shown) {
        if (Button)
            Button->setGeometry(Shown ? At.x() : kOutOfSight, At.y(), Size.width(), Size.height());
    };
    place(d->RowsCaption, rowCursor.At, rowsCaption, rows);
    place(d->ColsCaption, colCursor.At, colsCaption, cols);
    if (FGroupLayout == xtHorizontal)
        rowCursor.At.rx() += cs + bs;
    else
        rowCursor.At.ry() += cs + bs;
    if (FGroupLayout == xtVertical)
        colCursor.At.ry() += cs + bs;
    else
        colCursor.At.rx() += cs + bs;

    for (TPivotButton* button : {d->SummaryButton.data(), d->InactiveButton.data()}) {
        if (!button) continue;
        place(button, summary.At, QSize(w, h), true);
        summary.Advance();
    }
    auto placeGroup = [&](TDimGroup Group, TCursor& Cursor, bool Shown) {
        for (int dim : d->GroupDimensions(Group)) {
            EnsureButton(dim);
            place(DimensionButton(dim), Cursor.At, QSize(w, h), Shown);
            Cursor.Advance();
        }
    };
    placeGroup(dgFixed, summary, sums);
    placeGroup(dgRows, rowCursor, rows);
    placeGroup(dgColumns, colCursor, cols);
    // A dimension that left the three groups has no place on the panel any more.
    for (int dim = 0; dim < int(d->Buttons.size()); ++dim) {
        const TDimGroup group =
            dim < FPivraSource->DimensionCount() ? FPivraSource->GetDimGroup(dim) : dgNone;
        if (group != dgRows && group != dgColumns && group != dgFixed)
            d->DestroyButton(d->Buttons[size_t(dim)]);
    }

    for (QObject* child : children())
        if (auto* button = qobject_cast<TPivotButton*>(child)) {
            button->SetPivraSource(FPivraSource);
            button->UpdateFromSource();
        }
    ChainTabOrder();
}

// Tab walks the buttons in sight in their visual order (top down, then left to right) from the
// panel's own place among the window's controls; buttons made after the rest of the form would
// otherwise come after all of it.
void TPivraPivot::ChainTabOrder() {
    QList<QWidget*> buttons;
    for (QObject* child : children())
        if (auto* button = qobject_cast<TPivotButton*>(child); button && button->x() < kOutOfSight)
            buttons << button;
    std::sort(buttons.begin(), buttons.end(), [](const QWidget* A, const QWidget* B) {
        return std::pair(A->y(), A->x()) < std::pair(B->y(), B->x());
    });
    QWidget* previous = this;
    for (QWidget* button : buttons) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

} // namespace pivra
