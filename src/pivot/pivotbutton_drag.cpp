// TPivotButton: dragging a dimension button onto another pivot button, without QDrag. The pressed
// button keeps the mouse (Qt grabs it on the press), looks for the pivot button under the pointer
// on every move and shows the cursor of what a drop there would do; the release drops, Esc
// cancels.

#include "pivot/pivotbutton.h"
#include "pivot/pivotbutton_p.h"

#include "source/pivrasource.h"
#include "ui/showingerrors.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace pivra {

namespace {

// A 32 x 32 cursor with its hot spot at the top left corner: an arrow, and below it a box (move)
// or an insertion bar between two small arrow heads (insert).
QCursor MakeDimCursor(bool Insert) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon arrow({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16),
                          QPoint(6, 10), QPoint(11, 10)});
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    if (Insert) {
        painter.fillRect(QRect(15, 12, 3, 16), Qt::black);
        painter.drawPolygon(QPolygon({QPoint(9, 16), QPoint(13, 20), QPoint(9, 24)}));
        painter.drawPolygon(QPolygon({QPoint(23, 16), QPoint(19, 20), QPoint(23, 24)}));
    } else {
        painter.drawRect(QRect(10, 18, 14, 9));
        painter.fillRect(QRect(12, 20, 10, 1), Qt::white);
    }
    painter.end();
    return QCursor(pixmap, 0, 0);
}

} // namespace

const QCursor& TPivotButton::DimMoveCursor() {
    static const QCursor cursor = MakeDimCursor(false);
    return cursor;
}

const QCursor& TPivotButton::DimInsCursor() {
    static const QCursor cursor = MakeDimCursor(true);
    return cursor;
}

// ---- Zones

TPivotDropZone TPivotButton::DropZone(const TPivotButton* Dragged, int X) const {
    // The on-demand button has no dimension to swap with and no place in a group.
    if (FKind == pbSummary || FKind == pbInactive) return dzRefused;
    if (!Dragged || Dragged->FKind != pbDimension) return dzRefused;
    if (Dragged->FPivraSource != FPivraSource || !FPivraSource) return dzRefused;
    // A fixed dimension is pinned by the cube's map; pivots leave it where it is.
    if (Dragged->FGroup == dgFixed || (FKind == pbDimension && FGroup == dgFixed)) return dzRefused;
    const int w8 = width() / 8;
    const bool sameGroup = Dragged->FGroup == FGroup;
    if (FKind == pbCaption || X > width() - w8) {
        if (sameGroup && (Dragged->FPosition == FPosition || Dragged->FPosition == FPosition + 1))
            return dzRefused;
        return dzAfter;
    }
    if (X < w8) {
        if (sameGroup && Dragged->FPosition == FPosition - 1) return dzRefused;
        return dzBefore;
    }
    return dzSwap;
}

int TPivotButton::DragOverCursor(const TPivotButton* Dragged, int X) const {
    switch (DropZone(Dragged, X)) {
    case dzRefused:
        return crNoDrop;
    case dzSwap:
        return crDimMove;
    default:
        return crDimIns;
    }
}

void TPivotButton::DropButton(TPivotButton* Dragged, int X) {
    const TPivotDropZone zone = DropZone(Dragged, X);
    if (zone == dzRefused) return;
    if (Dragged->FGroup == FGroup && Dragged->FPosition == FPosition) return;
    TPivraSource* source = FPivraSource;
    const TDimGroup fromGroup = Dragged->FGroup, toGroup = FGroup;
    const int32_t fromIndex = Dragged->FPosition;
    // A caption has Position -1: after it is the first place of its group.
    const int32_t toIndex = zone == dzAfter ? FPosition + 1 : FPosition;
    ShowingErrors([&] {
        if (zone == dzSwap)
            source->SwapDimensions(fromGroup, toGroup, false, toIndex, fromIndex);
        else
            source->MoveDimension(fromGroup, toGroup, false, toIndex, fromIndex);
    });
}

void TPivotButton::TPrivate::SetDropMarker(TPivotDropZone Value) {
    if (DropMarker == Value) return;
    DropMarker = Value;
    q.update();
}

// ---- The drag

void TPivotButton::TPrivate::StartDrag() {
    DragState = 2;
    DragTarget = nullptr;
    DragCursor = crNoDrop;
    // Esc must reach the dragged button wherever the keyboard focus is.
    qApp->installEventFilter(&q);
}

void TPivotButton::TPrivate::EndDrag() {
    qApp->removeEventFilter(&q);
    q.unsetCursor();
    if (DragTarget) DragTarget->d->SetDropMarker(dzRefused);
    DragTarget = nullptr;
    DragCursor = 0;
}

void TPivotButton::CancelDrag() {
    if (d->DragState == 2) d->EndDrag();
    d->DragState = 0;
}

bool TPivotButton::eventFilter(QObject* Watched, QEvent* Event) {
    if (d->DragState == 2 && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
        CancelDrag();
        return true;
    }
    return QToolButton::eventFilter(Watched, Event);
}

TPivotButton* TPivotButton::TPrivate::ButtonAt(const QPoint& Global) const {
    QList<QWidget*> windows{q.window()};
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != q.window() && top->isVisible()) windows << top;
    for (QWidget* top : windows) {
        const QPoint local = top->mapFromGlobal(Global);
        if (!top->rect().contains(local)) continue;
        for (QWidget* widget = top->childAt(local); widget; widget = widget->parentWidget())
            if (auto* button = qobject_cast<TPivotButton*>(widget)) return button;
        return nullptr;
    }
    return nullptr;
}

void TPivotButton::TPrivate::TrackDrag(const QPoint& Global) {
    TPivotButton* target = ButtonAt(Global);
    if (DragTarget && DragTarget != target) DragTarget->d->SetDropMarker(dzRefused);
    DragTarget = target;
    const TPivotDropZone zone =
        target ? target->DropZone(&q, target->mapFromGlobal(Global).x()) : dzRefused;
    if (target) target->d->SetDropMarker(zone);
    DragCursor = target ? target->DragOverCursor(&q, target->mapFromGlobal(Global).x()) : crNoDrop;
    switch (DragCursor) {
    case crDimMove:
        q.setCursor(DimMoveCursor());
        break;
    case crDimIns:
        q.setCursor(DimInsCursor());
        break;
    default:
        q.setCursor(Qt::ForbiddenCursor);
        break;
    }
}

void TPivotButton::TPrivate::Drop(const QPoint& Global) {
    TPivotButton* target = ButtonAt(Global);
    EndDrag();
    if (target) target->DropButton(&q, target->mapFromGlobal(Global).x());
}

} // namespace pivra
