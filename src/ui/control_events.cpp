// TControl, the event side: Qt's events turned into the control's hooks, the layout of aligned
// children, and the binding of events to a form's methods.

#include "platform/classname.h"
#include "platform/exceptions.h"
#include "ui/control.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace pivra {

namespace {

// Buttons other than these three, such as the back and forward buttons, give nullopt, and the
// dispatch functions then return without calling a hook.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace

// Buttons are those held after the event, as Qt reports them: a left press carries ssLeft, while
// the release of that button does not.
TShiftState TControl::ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState shift;
    if (Modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (Modifiers & Qt::AltModifier) shift |= ssAlt;
    if (Modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (Buttons & Qt::LeftButton) shift |= ssLeft;
    if (Buttons & Qt::RightButton) shift |= ssRight;
    if (Buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

// ---- Mouse

void TControl::DispatchMousePress(QMouseEvent* Event) {
    const std::optional<TMouseButton> button = MouseButtonOf(Event->button());
    if (!button) return;
    const QPoint at = Event->position().toPoint();
    // Only the left button arms a click, and it does so before the hook runs.
    if (*button == mbLeft) FPressed = true;
    MouseDown(*button, ShiftStateOf(Event->modifiers(), Event->buttons()), at.x(), at.y());
}

void TControl::DispatchMouseDoubleClick(QMouseEvent* Event) {
    const std::optional<TMouseButton> button = MouseButtonOf(Event->button());
    if (!button) return;
    const QPoint at = Event->position().toPoint();
    // Qt sends this event in place of the second press, and FPressed is not set here. A double
    // click therefore runs as MouseDown, Click, MouseUp, then DblClick, MouseDown with ssDouble,
    // MouseUp: the second release raises no further Click.
    if (*button == mbLeft) DblClick();
    MouseDown(*button, ShiftStateOf(Event->modifiers(), Event->buttons()) | ssDouble, at.x(),
              at.y());
}

void TControl::DispatchMouseMove(QMouseEvent* Event) {
    const QPoint at = Event->position().toPoint();
    MouseMove(ShiftStateOf(Event->modifiers(), Event->buttons()), at.x(), at.y());
}

void TControl::DispatchMouseRelease(QMouseEvent* Event) {
    const std::optional<TMouseButton> button = MouseButtonOf(Event->button());
    if (!button) return;
    const QPoint at = Event->position().toPoint();
    const TShiftState shift = ShiftStateOf(Event->modifiers(), Event->buttons());
    // Like the platform: the click of a press and release over the control comes before the
    // release's own event.
    if (*button == mbLeft && FPressed) {
        // Cleared before Click runs and also when the release lies outside the control, so one
        // press gives at most one click.
        FPressed = false;
        // Event may come from a child surface (a scroll area's viewport): compare in the
        // control's own coordinates.
        const QPoint global = Event->globalPosition().toPoint();
        // Dragging off the control before releasing cancels the click, but MouseUp below is still
        // called.
        if (FClickOnRelease && FWidget->rect().contains(FWidget->mapFromGlobal(global))) Click();
    }
    MouseUp(*button, shift, at.x(), at.y());
    // The menu comes after MouseUp, so a handler can still exchange it or switch its AutoPopup.
    // FPopupMenu is a QPointer and tests as null if the menu has been destroyed meanwhile.
    if (*button == mbRight && FPopupMenu && FPopupMenu->AutoPopup()) {
        const QPoint global = Event->globalPosition().toPoint();
        FPopupMenu->Popup(global.x(), global.y());
    }
}

// ---- Keys

void TControl::DispatchKeyPress(QKeyEvent* Event) {
    // A local copy that the hook may change. Only a change to 0 has an effect here: the characters
    // below come from the event's text, not from this key code.
    int key = Event->key();
    KeyDown(key, ShiftStateOf(Event->modifiers(), Qt::NoButton));
    if (key == 0) return; // a handler took the key
    for (QChar character : Event->text()) {
        // Control characters are dropped except Return and Escape, so Tab and Backspace reach
        // KeyDown but not KeyPress. A text of several characters gives one KeyPress for each that
        // passes.
        if (!character.isPrint() && character != u'\r' && character != u'\x1b') continue;
        KeyPress(character);
    }
}

void TControl::DispatchKeyRelease(QKeyEvent* Event) {
    int key = Event->key();
    // What a handler writes into key is not read afterwards.
    KeyUp(key, ShiftStateOf(Event->modifiers(), Qt::NoButton));
}

// ---- Other events

bool TControl::DispatchControlEvent(QEvent* Event) {
    // The events are only observed: each case returns false, which leaves Qt's usual handling to
    // the caller.
    switch (Event->type()) {
    case QEvent::Resize:
        // Catches sizes set by Qt itself, for instance by a layout. After SetBounds has already
        // reported the same size this does nothing.
        SizeMayHaveChanged();
        return false;
    case QEvent::FocusIn:
        DoEnter();
        return false;
    case QEvent::FocusOut:
        DoExit();
        return false;
    case QEvent::ParentChange:
        // Colour and font are taken from the new parent only where ParentColor and ParentFont are
        // True.
        AdoptParentColor();
        AdoptParentFont();
        // Qt hides a widget that changes its parent; the control shows itself again as it was.
        if (FWidget->parentWidget() && FVisible) FWidget->setVisible(true);
        RequestParentAlign();
        return false;
    case QEvent::ChildRemoved:
        // The remaining children take over the room of the one that left.
        Realign();
        return false;
    default:
        return false;
    }
}

// ---- Aligned children

namespace {

// The same object seen from both sides, kept together so that the layout needs no further casts.
struct TAligned {
    TControl* Control;
    QWidget* Widget;
};

// The visible aligned children of Parent with alignment Align, in child order.
std::vector<TAligned> AlignedChildren(QWidget* Parent, TAlign Align) {
    // Collected into a list of its own, because SetBounds runs handlers during the layout and
    // these may change the parent's child list.
    std::vector<TAligned> result;
    for (QObject* child : Parent->children()) {
        if (!child->isWidgetType()) continue;
        TControl* control = AsControl(child);
        // Visible() is the control's own setting, not whether it is on screen, so a form can be
        // laid out before it is shown.
        if (!control || control->Align() != Align || !control->Visible()) continue;
        if (control->ComponentState().Contains(csDestroying)) continue;
        result.push_back({control, static_cast<QWidget*>(child)});
    }
    return result;
}

// Controls sorted by Key (a pair: a control without extent stands before one at the same place
// with some, as the layout put it there, so that laying out again keeps their order).
template <typename Key>
std::vector<TAligned> Sorted(std::vector<TAligned> Controls, Key KeyOf) {
    // Stable, so controls with equal keys stay in child order: two new alTop controls of the same
    // height, both still at 0, stack in the order they were added.
    std::stable_sort(Controls.begin(), Controls.end(), [&](const TAligned& a, const TAligned& b) {
        return KeyOf(a.Widget) < KeyOf(b.Widget);
    });
    return Controls;
}

using TAlignKey = std::pair<int64_t, int64_t>;

} // namespace

// Each group takes its strip from the free area before the next is placed. In a 100 x 80 area, an
// alTop control 20 high moves top to 20 and an alBottom one 10 high moves bottom to 70. An alLeft
// one 30 wide, now 50 high, moves left to 30, and an alRight one 15 wide moves right to 85. An
// alClient control then gets 55 x 50 at (30, 20).
void AlignControls(QWidget* Parent, const QRect& ClientRect) {
    if (!Parent) return;
    // The free area, as exclusive edges; 64 bits, as many controls may stack past an int.
    int64_t left = ClientRect.left();
    int64_t top = ClientRect.top();
    // Computed from the width, as QRect::right() would give the last pixel inside, one less than
    // the exclusive edge.
    int64_t right = left + ClientRect.width();
    int64_t bottom = top + ClientRect.height();
    auto coordinate = [](int64_t Value) {
        return int(
            std::clamp<int64_t>(Value, -TControl::kCoordinateLimit, TControl::kCoordinateLimit));
    };
    // Once controls have used more than there is, the edges cross and the extent is 0: two alTop
    // controls of 60 in a height of 100 leave top at 120 and height() at 0.
    auto width = [&] { return coordinate(std::max<int64_t>(0, right - left)); };
    auto height = [&] { return coordinate(std::max<int64_t>(0, bottom - top)); };

    // Each control keeps the height (or width) it was given, also one below 0, which shows as 0
    // high: the free area shrinks by what it shows.
    for (const TAligned& c : Sorted(AlignedChildren(Parent, alTop), [](QWidget* w) {
             // At the same y of 20, a control 0 high has the key (20, 20) and one 30 high has (20,
             // 50), so the empty one stays first.
             return TAlignKey(w->y(), w->y() + w->height());
         })) {
        // Control->Height() is the height as given and Widget->height() the one shown after
        // constraints. A Height of -5 is thus kept, while top advances by 0.
        c.Control->SetBounds(coordinate(left), coordinate(top), width(), c.Control->Height());
        top += c.Widget->height();
    }
    for (const TAligned& c : Sorted(AlignedChildren(Parent, alBottom), [](QWidget* w) {
             // Negated to sort from the bottom up: bottom edges 80 and 60 give -80 and -60, so the
             // control at 80 is placed first and stays lowest.
             return TAlignKey(-(w->y() + w->height()), -w->y());
         })) {
        // The position depends on the final height, so the constraints are applied before
        // SetBounds does it again. With a Height of 10 and a MinHeight of 25 the control must
        // start 25 above bottom; starting 10 above, it would reach 15 past the free area.
        const int h = c.Control->Constraints()->Constrained(width(), c.Control->Height()).height();
        c.Control->SetBounds(coordinate(left), coordinate(bottom - std::max(0, h)), width(), h);
        bottom -= c.Widget->height();
    }
    for (const TAligned& c : Sorted(AlignedChildren(Parent, alLeft), [](QWidget* w) {
             return TAlignKey(w->x(), w->x() + w->width());
         })) {
        c.Control->SetBounds(coordinate(left), coordinate(top), c.Control->Width(), height());
        left += c.Widget->width();
    }
    for (const TAligned& c : Sorted(AlignedChildren(Parent, alRight), [](QWidget* w) {
             return TAlignKey(-(w->x() + w->width()), -w->x());
         })) {
        // As for alBottom, the constrained width must be known before the left edge can be
        // computed.
        const int w = c.Control->Constraints()->Constrained(c.Control->Width(), height()).width();
        c.Control->SetBounds(coordinate(right - std::max(0, w)), coordinate(top), w, height());
        right -= c.Widget->width();
    }
    // The free area does not shrink here, so several alClient controls all get the same rectangle
    // and lie on top of each other.
    for (const TAligned& c : AlignedChildren(Parent, alClient))
        c.Control->SetBounds(coordinate(left), coordinate(top), width(), height());
}

// ---- Events bound by a form

namespace {

// Groups the events by handler signature; ParameterTypes and ReadEventProperty both choose by it.
enum class TEventShape { Notify, Mouse, MouseMove };

struct TEventSlot {
    const char* Name;
    TEventShape Shape;
};

// A new entry also needs its own branch in ReadEventProperty: there the last Notify branch assigns
// OnResize and a Mouse name other than OnMouseDown goes to OnMouseUp.
constexpr TEventSlot BindableEvents[] = {
    {"OnClick", TEventShape::Notify},    {"OnDblClick", TEventShape::Notify},
    {"OnEnter", TEventShape::Notify},    {"OnExit", TEventShape::Notify},
    {"OnMouseDown", TEventShape::Mouse}, {"OnMouseMove", TEventShape::MouseMove},
    {"OnMouseUp", TEventShape::Mouse},   {"OnResize", TEventShape::Notify},
};

// Listed so that a form naming one of them gets an error of its own instead of going to the
// inherited lookup.
constexpr const char* CodeOnlyEvents[] = {"OnKeyDown",  "OnKeyPress",  "OnKeyUp",  "OnDragDrop",
                                          "OnDragOver", "OnStartDrag", "OnEndDrag"};

// The parameter types a form method must take to handle an event of Shape.
QList<QMetaType> ParameterTypes(TEventShape Shape) {
    const QMetaType sender = QMetaType::fromType<QObject*>();
    const QMetaType shift = QMetaType::fromType<TShiftState>();
    const QMetaType integer = QMetaType::fromType<int>();
    switch (Shape) {
    case TEventShape::Notify:
        return {sender};
    case TEventShape::Mouse:
        return {sender, QMetaType::fromType<TMouseButton>(), shift, integer, integer};
    case TEventShape::MouseMove:
        return {sender, shift, integer, integer};
    }
    return {};
}

// The types must match exactly and in number, without conversions: a method taking an int where
// TShiftState is expected is refused. The return type is not looked at.
bool TakesParameters(const QMetaMethod& Method, const QList<QMetaType>& Types) {
    if (Method.parameterCount() != Types.size()) return false;
    for (int i = 0; i < Types.size(); ++i)
        if (Method.parameterMetaType(i) != Types[i]) return false;
    return true;
}

} // namespace

// Finds the event, checks the form's method and only then assigns the handler, so an EReadError
// leaves the earlier handler and its recorded name in place.
bool TControl::ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) {
    const TEventSlot* slot = nullptr;
    for (const TEventSlot& candidate : BindableEvents)
        if (Name == QLatin1String(candidate.Name)) slot = &candidate;
    if (!slot) {
        for (const char* codeOnly : CodeOnlyEvents)
            if (Name == QLatin1String(codeOnly))
                throw EReadError(FormatMessage(
                    QCoreApplication::translate("pivra::Ui",
                                                "event '%s' of %s cannot be bound in a form"),
                    {Name, QString::fromLatin1(ShortClassName(FWidget->metaObject()))}));
        return TComponent::ReadEventProperty(Name, MethodName, Root);
    }
    const QMetaMethod method = RequireFormMethod(Root, MethodName);
    // Checked while the form is read, because a mismatch would otherwise show only when the event
    // fires.
    if (!TakesParameters(method, ParameterTypes(slot->Shape)))
        throw EReadError(
            FormatMessage(QCoreApplication::translate(
                              "pivra::Ui", "method '%s' does not take the parameters of %s"),
                          {MethodName, Name}));

    // The handler may outlive the form object it calls; once Root is destroyed, the event does
    // nothing.
    QPointer<QObject> root(Root);
    auto call = [root, method](auto... Arguments) {
        // A direct call runs the method before invoke returns, while the arguments it refers to
        // still exist.
        if (root) method.invoke(root.data(), Qt::DirectConnection, Arguments...);
    };
    switch (slot->Shape) {
    case TEventShape::Notify: {
        TNotifyEvent handler = [call](QObject* Sender) { call(Q_ARG(QObject*, Sender)); };
        if (Name == QLatin1String("OnClick"))
            OnClick = handler;
        else if (Name == QLatin1String("OnDblClick"))
            OnDblClick = handler;
        else if (Name == QLatin1String("OnEnter"))
            OnEnter = handler;
        else if (Name == QLatin1String("OnExit"))
            OnExit = handler;
        else
            OnResize = handler;
        break;
    }
    case TEventShape::Mouse: {
        TMouseEvent handler = [call](QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y) {
            call(Q_ARG(QObject*, Sender), Q_ARG(TMouseButton, Button), Q_ARG(TShiftState, Shift),
                 Q_ARG(int, X), Q_ARG(int, Y));
        };
        (Name == QLatin1String("OnMouseDown") ? OnMouseDown : OnMouseUp) = handler;
        break;
    }
    case TEventShape::MouseMove:
        OnMouseMove = [call](QObject* Sender, TShiftState Shift, int X, int Y) {
            call(Q_ARG(QObject*, Sender), Q_ARG(TShiftState, Shift), Q_ARG(int, X), Q_ARG(int, Y));
        };
        break;
    }
    // The handler itself cannot tell which method it calls, so the name is kept for EventBindings.
    // Binding the event again replaces both.
    FEventMethods[Name] = MethodName;
    return true;
}

// Reports the bindings made by ReadEventProperty, after the inherited ones. A handler assigned in
// code has no entry in FEventMethods and does not appear.
QList<TEventBinding> TControl::EventBindings() const {
    QList<TEventBinding> bindings = TComponent::EventBindings();
    for (const TEventSlot& slot : BindableEvents) {
        const auto bound = FEventMethods.find(QString::fromLatin1(slot.Name));
        if (bound != FEventMethods.end()) bindings.push_back({bound->first, bound->second});
    }
    return bindings;
}

} // namespace pivra
