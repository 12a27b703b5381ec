// TPivotButton: state, clicks and the mouse. Dragging is in pivotbutton_drag.cpp, the menus in
// pivotbutton_menus.cpp, painting in pivotbutton_paint.cpp.

#include "pivot/pivotbutton.h"
#include "pivot/pivotbutton_p.h"

#include "pivot/pivotmapitems.h"
#include "platform/classregistry.h"
#include "source/pivrasource.h"
#include "ui/quickmenu.h"
#include "ui/showingerrors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace pivra {

// Turns mouse and keyboard input on one button into pivot calls on its source. UpdateFromSource
// copies the dimension's group, position and state into fields, and the handlers act on those
// copies, so it has to run again after the source changes. A left press, the moves and the release
// share d->DragState, which decides between a click and a drop. A pivot call may free the button,
// so code that follows one either checks a QPointer first or uses only locals.
TPivotButton::TPivotButton(QWidget* Owner)
    : TControlWidget<QToolButton>(Owner), d(std::make_unique<TPrivate>(*this)) {
    // The button decides itself when a release is a click (not at the end of a drag).
    SetClickOnRelease(false);
    // Reachable by Tab and by a click, so that Space, the menu key and Alt+arrows work.
    SetTabStop(true);
    setCheckable(false);
    setAutoRaise(false);
    setEnabled(true);
    resize(64, 24);
}

TPivotButton::~TPivotButton() {
    Destroying();
}

// ---- Properties

void TPivotButton::SetPivraSource(TPivraSource* Source) {
    FPivraSource = Source;
}

void TPivotButton::SetiDim(int Value) {
    // Stored unchecked: UpdateFromSource tests the range, and an index outside the source gives an
    // empty caption with Position and Level -1.
    FDim = Value;
    UpdateFromSource();
}

void TPivotButton::SetKind(TPivotButtonKind Value) {
    // Lasts only while iDim lies outside the source, because UpdateFromSource sets pbDimension
    // again for a valid index. Hint and flatness follow at the next UpdateFromSource.
    FKind = Value;
    update();
}

void TPivotButton::SetGroupIndex(int Value) {
    FGroupIndex = Value;
    // Only a button with a group index stays down.
    setCheckable(Value != 0);
}

void TPivotButton::UpdateFromSource() {
    TPivraSource* source = FPivraSource;
    if (source && FDim >= 0 && FDim < source->DimensionCount()) {
        FGroup = source->GetDimGroup(FDim);
        FMember = source->GetDimMember(FDim);
        FState = source->GetDimState(FDim);
        FFlags = source->GetDimFlags(FDim);
        // FPosition is read with false, and the toggle, move and drill calls that hand it back
        // pass false too; keep the two paired.
        FPosition = source->GetDimPosition(FDim, false);
        FLevel = source->GetDimPosition(FDim, true);
        FKind = pbDimension;
    } else {
        // Kind, group and state keep their values here, so a caption keeps the group that SetGroup
        // gave it.
        setText(QString());
        FPosition = -1;
        FLevel = -1;
    }
    d->UpdateHint();
    const bool flat = FState == psDrilled || FState == psFixed || FKind != pbDimension;
    setAutoRaise(flat);
    const bool down = FKind == pbDimension && FState == psOpen && FGroupIndex != 0;
    // Must precede setChecked, which Qt ignores on a button that is not checkable.
    setCheckable(FGroupIndex != 0);
    setChecked(down);
    // A refresh abandons a running drag. EndDrag has to come before the state is cleared, or the
    // application-wide event filter and the target's marker would stay.
    if (d->DragState == 2) d->EndDrag();
    d->DragState = 0;
    update();
}

// The full name and state, for a tooltip and for assistive tools: the face may show only part.
void TPivotButton::TPrivate::UpdateHint() {
    QString text;
    TPivraSource* source = q.FPivraSource;
    ShowingErrors([&] {
        if (!source) return;
        if (q.FKind == pbSummary) {
            source->GetSummaryName(source->CurrentSummary(), text);
        } else if (q.FKind == pbDimension && q.FDim >= 0 && q.FDim < source->DimensionCount()) {
            source->GetDimensionName(q.FDim, text);
            if (q.FState == psFixed) {
                text += QStringLiteral("=") + FixedValueText(*source, q.FDim);
            } else if (q.FState == psDrilled) {
                QString member;
                // A negative member stands for all values, the same -1 that the menu's drill
                // command passes.
                if (q.FMember >= 0) source->GetMemberName(q.FDim, q.FMember, member);
                text += QStringLiteral("=") + (q.FMember < 0 ? TPivotButton::tr("所有值") : member);
            }
            const int32_t members = source->GetMemberCount(q.FDim);
            const int32_t kept = source->GetKeptCount(q.FDim);
            if (kept < members)
                text += TPivotButton::tr(" (filter: %1 of %2 kept)").arg(kept).arg(members);
        } else if (q.FKind == pbInactive) {
            text = TPivotButton::tr("未啟用之統計軸");
        }
    });
    q.SetHint(text);
    q.SetShowHint(!text.isEmpty());
    q.setAccessibleName(text);
}

bool TPivotButton::DesignHitTest(int X, int Y) const {
    const int w = width(), h = height();
    // At the initial 64 x 24 this accepts X from 17 to 47 and Y from 7 to 17.
    return X > w / 4 && X < w - w / 4 && Y > h / 4 && Y < h - h / 4;
}

// ---- Click

void TPivotButton::Click() {
    switch (FKind) {
    case pbCaption:
        break;
    case pbSummary:
    case pbInactive:
        ShowListMenu();
        break;
    case pbDimension:
        // Drilled and fixed dimensions offer a list; the others toggle. MouseUp clears DragState
        // before it calls this, so the test for 2 below stops a toggle by Space during a drag.
        if (FState == psDrilled || FState == psFixed) {
            ShowListMenu();
        } else if (d->DragState != 2 && FPivraSource) {
            const QPointer<TPivotButton> self(this);
            ShowingErrors([&] { FPivraSource->ToggleDimension(FGroup, FPosition, false); });
            if (!self) return; // the source rebuilt the buttons
        }
        break;
    }
    TControl::Click();
}

// ---- Mouse

void TPivotButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A caption never leaves state 0, so it gets neither click nor drag. Summary and on-demand
    // buttons reach 1 and can be clicked, but MouseMove drags only dimensions.
    if (Button == mbLeft && FKind != pbCaption) {
        d->DragState = 1;
        d->DownX = X;
        d->DownY = Y;
    }
    TControl::MouseDown(Button, Shift, X, Y);
}

void TPivotButton::MouseMove(TShiftState Shift, int X, int Y) {
    TControl::MouseMove(Shift, X, Y);
    if (d->DragState == 1 && FKind == pbDimension) {
        // Pressed at X 10, the pointer at 15 is still a click; at 16 the drag starts. Touching the
        // edge starts it at any distance.
        const bool far = std::abs(X - d->DownX) > 5 || std::abs(Y - d->DownY) > 5;
        const bool onEdge = X == 0 || X == width() || Y == 0 || Y == height();
        if (far || onEdge) d->StartDrag();
    }
    // Not an else: the move that starts the drag also sets its cursor and the target's marker.
    if (d->DragState == 2) d->TrackDrag(mapToGlobal(QPoint(X, Y)));
}

void TPivotButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Drop and Click can make the source rebuild its buttons, so this guards the lines after them.
    const QPointer<TPivotButton> self(this);
    const int dragState = d->DragState;
    // Cleared before acting, so that Click and any refresh during the call no longer see a drag;
    // the local copy picks the branch.
    d->DragState = 0;
    if (dragState == 2 && Button == mbLeft) {
        d->Drop(mapToGlobal(QPoint(X, Y)));
    } else if (Button == mbRight && FKind == pbDimension) {
        ShowQuickMenu();
    } else if (Button == mbLeft && FKind != pbCaption && dragState == 1) {
        Click();
    }
    if (!self) return;
    d->DragState = 0;
    TControl::MouseUp(Button, Shift, X, Y);
}

void TPivotButton::KeyDown(int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Escape && d->DragState == 2) {
        CancelDrag();
        Key = 0;
        return;
    }
    // The tests below use the key as it was pressed, even if the handler changes Key.
    const int key = Key;
    TControl::KeyDown(Key, Shift);
    if (Key == 0) return; // the OnKeyDown handler took it
    if (key == Qt::Key_Space && FKind != pbCaption) {
        Key = 0;
        Click();
    } else if (key == Qt::Key_Menu && FKind != pbCaption) {
        Key = 0;
        if (FKind == pbDimension && FState != psDrilled && FState != psFixed)
            ShowQuickMenu();
        else
            ShowListMenu();
    } else if (Shift.testFlag(ssAlt) && FKind == pbDimension) {
        if (d->KeyboardMove(key)) Key = 0;
    } else if (Shift == TShiftState() && FKind == pbDimension &&
               (FGroup == dgRows || FGroup == dgColumns) &&
               (QKeySequence(Qt::Key(key)) == QuickCommandKey(QuickMoveCommand) ||
                (QKeySequence(Qt::Key(key)) == QuickCommandKey(QuickDrillCommand) &&
                 FState != psFixed))) {
        // The quick menu's keys, with the menu closed.
        Key = 0;
        // The quick menu leaves out the drill for a fixed dimension, so the condition above
        // refuses that key too, while the move key still works.
        d->QuickCommand(QKeySequence(Qt::Key(key)) == QuickCommandKey(QuickMoveCommand)
                            ? QuickMoveCommand
                            : QuickDrillCommand);
    }
}

bool TPivotButton::TPrivate::KeyboardMove(int Key) {
    TPivraSource* source = q.FPivraSource;
    if (!source || (q.FGroup != dgRows && q.FGroup != dgColumns)) return false;
    const TDimGroup group = q.FGroup;
    const TDimGroup other = group == dgRows ? dgColumns : dgRows;
    const int32_t position = q.FPosition;
    const int32_t last = source->GetGroupDimCount(group, false) - 1;
    // Left and right: one place along the group (in front of the previous dimension, behind
    // the next one); up and down: the first place of the other axis.
    const bool back = Key == Qt::Key_Left;
    const bool along = Key == Qt::Key_Left || Key == Qt::Key_Right;
    const bool across = Key == Qt::Key_Up || Key == Qt::Key_Down;
    // At either end there is nothing to do, but true still consumes the key.
    if (along && ((back && position <= 0) || (!back && position >= last))) return true;
    // Target indexes count the places before the move: from position 1, Left passes 0 and Right
    // passes 3, behind the dimension at 2.
    ShowingErrors([&] {
        if (across)
            source->MoveDimension(group, other, false, 0, position);
        else if (along)
            source->MoveDimension(group, group, false, back ? position - 1 : position + 2,
                                  position);
    });
    // Reads only locals, as the move may have freed the button. It is true even when the move
    // failed and its error was shown; other Alt keys give false and stay unconsumed.
    return along || across;
}

void RegisterPivotButtonClass() {
    RegisterControlClass<TPivotButton>();
}

} // namespace pivra
