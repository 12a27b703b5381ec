#pragma once
// TControl: what every control of the suite carries beyond QWidget, as a mixin on top of
// TComponent (a control class derives from its QWidget class first and from TControl second,
// and passes itself to the TControl constructor):
//
//     class TCustomPanel : public QWidget, public TControl { Q_OBJECT ... };
//
// - geometry as Left, Top, Width and Height, the parent-relative alignment Align (laid out by
//   AlignControls) and size Constraints;
// - Color and Font, each either the control's own or its parent's (ParentColor, ParentFont);
// - the plain settings Hint / ShowHint (the tooltip), Enabled, Visible, TabStop (keyboard focus),
//   PopupMenu (shown on a right click);
// - settings that a form file keeps but that have no effect in Qt: Anchors, Ctl3D / ParentCtl3D
//   (read by controls that draw a raised look), ParentShowHint, DragMode, DragCursor, TabOrder;
// - the events, each one assignable handler: OnClick, OnDblClick, OnEnter, OnExit, OnResize,
//   OnMouseDown, OnMouseMove, OnMouseUp, OnKeyDown, OnKeyPress, OnKeyUp, and the drag events
//   OnDragDrop, OnDragOver, OnStartDrag, OnEndDrag, which are kept but never fired: the controls
//   here have no drag-and-drop machinery of their own.
//
// The Qt event handlers of a control class forward to the Dispatch... functions below, which call
// the virtual hooks (MouseDown, Click, KeyDown ...); a derived control overrides a hook, does its
// own work and calls the inherited hook, which fires the event.
//
// A form file binds the notify events and the mouse events to the form's methods by name
// ("OnClick = PivraGrid1Click"); the method takes (QObject* Sender), or for mouse events
// (QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) / (QObject* Sender,
// TShiftState Shift, int X, int Y). Key and drag events are assigned in code only.

#include "platform/classregistry.h"
#include "platform/component.h"
#include "ui/color.h"
#include "ui/controlenums.h"
#include "ui/font.h"
#include "ui/quickmenu.h"

#include "pivra/widgets_export.h"
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <type_traits>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace pivra {

using TMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;
using TDragOverEvent =
    std::function<void(QObject* Sender, QObject* Source, int X, int Y, bool& Accept)>;
using TStartDragEvent = std::function<void(QObject* Sender)>;
using TEndDragEvent = std::function<void(QObject* Sender, QObject* Target, int X, int Y)>;

// Minimum and maximum width and height of a control; 0 means no limit. Applied as the widget's
// minimum and maximum size.
class PIVRA_WIDGETS_EXPORT TSizeConstraints : public QObject {
    Q_OBJECT
    Q_CLASSINFO("default:MaxHeight", "0")
    Q_CLASSINFO("default:MaxWidth", "0")
    Q_CLASSINFO("default:MinHeight", "0")
    Q_CLASSINFO("default:MinWidth", "0")
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)

public:
    explicit TSizeConstraints(QWidget* Control);

    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);

    // The size Width x Height within the limits.
    QSize Constrained(int Width, int Height) const;

private:
    void Apply();

    QWidget* FControl; // the constrained control, which owns this object
    int FMaxHeight = 0;
    int FMaxWidth = 0;
    int FMinHeight = 0;
    int FMinWidth = 0;
};

class PIVRA_WIDGETS_EXPORT TControl : public TComponent {
public:
    // Self is the control's own widget (the class deriving from TControl).
    explicit TControl(QWidget* Self);
    ~TControl() override;

    QWidget* Widget() const { return FWidget; }

    // ---- Geometry (parent-relative, in pixels)
    // Each of Left, Top, Width and Height lies within -kCoordinateLimit .. kCoordinateLimit (the
    // largest size a widget can have), so that no edge or sum of them leaves an int: a form
    // giving another value is a read error, and SetBounds brings one from code within.
    static constexpr int kCoordinateLimit = 16777215;
    int Left() const;
    void SetLeft(int Value);
    int Top() const;
    void SetTop(int Value);
    // A width or height below 0 shows as 0 and reads back as given (so a form writes what it
    // read) until the widget is sized otherwise.
    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);
    // Moves and sizes the control (within its Constraints); the parent realigns its children.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    std::optional<TIntegerRange> IntegerPropertyRange(const char* Name) const override;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TSizeConstraints* Constraints() const { return FConstraints; }

    // The area of the control in which its aligned children are laid out, in the control's own
    // coordinates: its rectangle, made smaller by AdjustClientRect.
    QRect ClientRect() const;
    // Lays out the aligned children again (AlignControls over ClientRect); nothing while it runs,
    // while alignment is disabled or while the control is being read from a form.
    void Realign();
    // Suspends Realign until the matching EnableAlign, which realigns: children added meanwhile
    // are stacked by the positions they were given, not one by one as they arrive.
    void DisableAlign();
    void EnableAlign();

    // ---- Appearance
    TColor Color() const { return FColor; }
    // Sets the control's own colour (ParentColor becomes False) and hands it to the children that
    // take their parent's colour.
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // The control's font; changing it (also through Assign) repaints the control, makes
    // ParentFont False and is handed to the children that take their parent's font.
    TFont* Font() const { return FFont; }
    void SetFont(const TFont* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);

    // ---- Behaviour
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    bool Enabled() const;
    void SetEnabled(bool Value);
    // The control's own visibility: a control without a parent is never shown as a window of
    // its own, it only remembers the value for when it gets one.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    int DragCursor() const { return FDragCursor; }
    void SetDragCursor(int Value) { FDragCursor = Value; }
    // A popup menu shown at the mouse on a right click (when its AutoPopup is True); the
    // reference is cleared when the menu is destroyed.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* Value);

    // ---- Events
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

    bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) override;
    QList<TEventBinding> EventBindings() const override;

    // The shift state of Qt's modifiers and buttons.
    static TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

protected:
    // After a form was read: the children, all in place now, are aligned.
    void Loaded() override;

    // ---- Hooks; the inherited versions fire the events.
    virtual void Click();
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Resize();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(int& Key, TShiftState Shift);
    // Shrinks Rect, the control's whole rectangle, to the area of its aligned children.
    virtual void AdjustClientRect(QRect& Rect) const;
    // The parent's colour or font changed and this control takes it; repaints by default.
    virtual void ColorChanged();
    virtual void FontChanged();
    // The platform raises click events on a release over the control after a press on it.
    void SetClickOnRelease(bool Value) { FClickOnRelease = Value; }
    // The focus policy the control has when TabStop is False (reachable by clicking or not).
    void SetNoTabFocusPolicy(Qt::FocusPolicy Value);

    // ---- Forwarding from the widget's Qt event handlers. Positions are in the coordinates of
    // Surface, the widget that received the event (a scroll area's viewport, say).
    void DispatchMousePress(QMouseEvent* Event);
    void DispatchMouseMove(QMouseEvent* Event);
    void DispatchMouseRelease(QMouseEvent* Event);
    void DispatchMouseDoubleClick(QMouseEvent* Event);
    void DispatchKeyPress(QKeyEvent* Event);
    void DispatchKeyRelease(QKeyEvent* Event);
    // Resize, focus, parent changes and layout requests; returns true when Event was consumed.
    bool DispatchControlEvent(QEvent* Event);

private:
    void RequestParentAlign();
    void AdoptParentColor();
    void AdoptParentFont();
    void HandOnToChildren(bool ColorChange, bool FontChange);
    void ApplyToolTip();
    void ApplyFocusPolicy();
    void OwnFontChanged();
    void SizeMayHaveChanged();

    QWidget* FWidget; // the control itself
    TAlign FAlign = alNone;
    TAnchors FAnchors = TAnchors(akLeft | akTop);
    TSizeConstraints* FConstraints; // owned (a QObject child)
    TColor FColor = clWindow;
    bool FParentColor = true;
    TFont* FFont; // owned (a QObject child)
    bool FParentFont = true;
    bool FAdoptingFont = false; // the font changes because the parent's did
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    QString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FVisible = true;
    bool FTabStop = false;
    int FTabOrder = -1;
    TDragMode FDragMode = dmManual;
    int FDragCursor = crDrag;
    QPointer<TPopupMenu> FPopupMenu; // not owned
    bool FAligning = false;          // Realign is laying out the children
    int FAlignDisabled = 0;          // DisableAlign calls not yet matched by EnableAlign
    bool FClickOnRelease = true;
    bool FPressed = false; // a left press on the control awaits its release
    QSize FNotifiedSize;   // the size Resize was last called for
    // The size SetBounds was last given (within the constraints, but perhaps below 0) and the
    // size it gave the widget (at least 0).
    QSize FGivenSize;
    QSize FShownSize{-1, -1};
    Qt::FocusPolicy FNoTabFocusPolicy = Qt::NoFocus;
    std::map<QString, QString> FEventMethods; // event name -> the form method bound to it
};

// The control that Object carries, or nullptr when it is none.
PIVRA_WIDGETS_EXPORT TControl* AsControl(QObject* Object);

// Lays out the children of Parent that have an Align other than alNone and are Visible, within
// ClientRect (Parent's coordinates): first the alTop controls, top down in the order of their
// current Top, each as wide as the remaining area and as high as it is; then alBottom, bottom up
// by their current bottom edge; then alLeft (by Left) and alRight (right to left); finally
// alClient controls fill what is left. Each control keeps its own height (top, bottom) or width
// (left, right), within its Constraints.
PIVRA_WIDGETS_EXPORT void AlignControls(QWidget* Parent, const QRect& ClientRect);

// Registers the control class T (constructed as new T(QWidget* Parent)) with the class registry.
// A form creates a control owned by the block around it: its parent widget, or, for an owner
// that is no widget, a control without a parent that its owner frees.
template <typename T>
void RegisterControlClass() {
    static_assert(std::is_base_of_v<QWidget, T> && std::is_base_of_v<TControl, T>,
                  "a registered control is a QWidget carrying TControl");
    RegisterComponentClass(&T::staticMetaObject, [](QObject* Owner) -> QObject* {
        auto* parent = Owner && Owner->isWidgetType() ? static_cast<QWidget*>(Owner) : nullptr;
        T* control = new T(parent);
        if (Owner && !parent)
            QObject::connect(Owner, &QObject::destroyed, control, [control] { delete control; });
        return control;
    });
}

} // namespace pivra
