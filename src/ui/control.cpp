/*
 * Stores a control's settings and carries their effects to the QWidget behind it and to its
 * relatives. Geometry, alignment and visibility go upward: a change asks the parent control to lay
 * out its aligned children again, and that layout comes back down through SetBounds. Colour and
 * font go downward: children that take their parent's value adopt it and hand it on to their own
 * children. Flags such as FAligning and FAdoptingFont keep these paths from feeding back into
 * themselves, and layout waits while a form is loading or alignment is disabled.
 */
#include "ui/control.h"

#include "platform/exceptions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace pivra {

// ---- TSizeConstraints

TSizeConstraints::TSizeConstraints(QWidget* Control) : QObject(Control), FControl(Control) {}

// Here and in the other setters a negative value becomes 0, which means no limit.
void TSizeConstraints::SetMaxHeight(int Value) {
    FMaxHeight = std::max(0, Value);
    Apply();
}

void TSizeConstraints::SetMaxWidth(int Value) {
    FMaxWidth = std::max(0, Value);
    Apply();
}

void TSizeConstraints::SetMinHeight(int Value) {
    FMinHeight = std::max(0, Value);
    Apply();
}

void TSizeConstraints::SetMinWidth(int Value) {
    FMinWidth = std::max(0, Value);
    Apply();
}

QSize TSizeConstraints::Constrained(int Width, int Height) const {
    // A limit of 0 is none: without a minimum, a size below 0 stays as it is.
    int width = FMinWidth > 0 ? std::max(Width, FMinWidth) : Width;
    int height = FMinHeight > 0 ? std::max(Height, FMinHeight) : Height;
    // The minimum wins over a smaller maximum: with FMinWidth 50 and FMaxWidth 30 the upper bound
    // becomes 50, so a Width of 10 and one of 80 both give 50.
    if (FMaxWidth > 0) width = std::min(width, std::max(FMaxWidth, FMinWidth));
    if (FMaxHeight > 0) height = std::min(height, std::max(FMaxHeight, FMinHeight));
    return QSize(width, height);
}

// Qt keeps to these limits also when something other than SetBounds sizes the widget. The maximum
// is raised to the minimum as in Constrained, so that both follow the same limits.
void TSizeConstraints::Apply() {
    FControl->setMinimumSize(FMinWidth, FMinHeight);
    FControl->setMaximumSize(FMaxWidth > 0 ? std::max(FMaxWidth, FMinWidth) : QWIDGETSIZE_MAX,
                             FMaxHeight > 0 ? std::max(FMaxHeight, FMinHeight) : QWIDGETSIZE_MAX);
}

// ---- TControl: construction

TControl::TControl(QWidget* Self)
    : FWidget(Self), FConstraints(new TSizeConstraints(Self)), FFont(new TFont(Self)) {
    // Set before the parent's font is adopted below, because OwnFontChanged is what puts an
    // adopted font on the widget.
    FFont->OnChange = [this](QObject*) { OwnFontChanged(); };
    FWidget->setFont(FFont->ToQFont());
    AdoptParentColor();
    AdoptParentFont();
    ApplyFocusPolicy();
}

TControl::~TControl() {
    // The font outlives this part of the control (it is a QObject child of the widget); it must
    // not call back into it.
    FFont->OnChange = nullptr;
}

// Casts across from the QObject side of a control to its TControl side. A null Object gives
// nullptr too, so callers can pass parentWidget() unchecked.
TControl* AsControl(QObject* Object) {
    return dynamic_cast<TControl*>(Object);
}

// ---- Geometry

int TControl::Left() const {
    return FWidget->x();
}

void TControl::SetLeft(int Value) {
    SetBounds(Value, Top(), Width(), Height());
}

int TControl::Top() const {
    return FWidget->y();
}

void TControl::SetTop(int Value) {
    SetBounds(Left(), Value, Width(), Height());
}

int TControl::Width() const {
    // While the widget still has the width SetBounds gave it, the requested width is reported:
    // after SetWidth(-5) without constraints the widget is 0 wide and this returns -5; once Qt
    // sizes it to 40, this returns 40. FShownSize starts at -1, which no widget's width equals, so
    // before the first SetBounds the widget's own width counts.
    return FWidget->width() == FShownSize.width() ? FGivenSize.width() : FWidget->width();
}

void TControl::SetWidth(int Value) {
    SetBounds(Left(), Top(), Value, Height());
}

int TControl::Height() const {
    return FWidget->height() == FShownSize.height() ? FGivenSize.height() : FWidget->height();
}

void TControl::SetHeight(int Value) {
    SetBounds(Left(), Top(), Width(), Value);
}

namespace {

int WithinCoordinateLimit(int Value) {
    return std::clamp(Value, -TControl::kCoordinateLimit, TControl::kCoordinateLimit);
}

} // namespace

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const QSize given =
        FConstraints->Constrained(WithinCoordinateLimit(AWidth), WithinCoordinateLimit(AHeight));
    // Limited a second time because a minimum constraint larger than kCoordinateLimit may have
    // pushed the size out again.
    FGivenSize = QSize(WithinCoordinateLimit(given.width()), WithinCoordinateLimit(given.height()));
    FShownSize = QSize(std::max(0, FGivenSize.width()), std::max(0, FGivenSize.height()));
    const QRect bounds(QPoint(WithinCoordinateLimit(ALeft), WithinCoordinateLimit(ATop)),
                       FShownSize);
    if (bounds != FWidget->geometry()) {
        // FGivenSize and FShownSize must be set by now: a visible widget gets its resize event
        // inside this call, and handlers may read Width and Height there.
        FWidget->setGeometry(bounds);
        // A hidden widget hears of its new size only when it is shown; the children and the
        // handlers hear of it now.
        SizeMayHaveChanged();
    }
    // When the parent's own layout made this call, its FAligning flag turns the request into
    // nothing.
    RequestParentAlign();
}

std::optional<TComponent::TIntegerRange> TControl::IntegerPropertyRange(const char* Name) const {
    for (const char* geometry : {"Left", "Top", "Width", "Height"})
        if (qstrcmp(Name, geometry) == 0) return TIntegerRange{-kCoordinateLimit, kCoordinateLimit};
    return TComponent::IntegerPropertyRange(Name);
}

void TControl::SizeMayHaveChanged() {
    // SetBounds and Qt's resize event both lead here, and the remembered size lets only the first
    // of them through. It is stored before the calls below, so a handler that sizes the control
    // again gets a separate notification for the new size.
    if (FWidget->size() == FNotifiedSize) return;
    FNotifiedSize = FWidget->size();
    Realign();
    Resize();
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    RequestParentAlign();
}

QRect TControl::ClientRect() const {
    QRect rect = FWidget->rect();
    AdjustClientRect(rect);
    return rect;
}

void TControl::AdjustClientRect(QRect&) const {}

void TControl::Realign() {
    const TComponentState state = ComponentState();
    // A refused request is not queued. EnableAlign and Loaded make up for it with one layout of
    // their own.
    if (FAligning || FAlignDisabled > 0 || state.Contains(csDestroying) ||
        state.Contains(csLoading))
        return;
    FAligning = true;
    AlignControls(FWidget, ClientRect());
    FAligning = false;
}

void TControl::DisableAlign() {
    ++FAlignDisabled;
}

void TControl::EnableAlign() {
    // The count must not fall below 0: from -1, the next DisableAlign would only reach 0 and
    // suspend nothing.
    if (FAlignDisabled == 0) {
        qWarning("TControl::EnableAlign: alignment was not disabled");
        return;
    }
    if (--FAlignDisabled == 0) Realign();
}

void TControl::Loaded() {
    TComponent::Loaded();
    Realign();
}

void TControl::RequestParentAlign() {
    if (TControl* parent = AsControl(FWidget->parentWidget())) parent->Realign();
}

// ---- Colour and font

void TControl::SetColor(TColor Value) {
    const bool changed = FColor != Value;
    FColor = Value;
    // Cleared even when the colour is the same, since setting a colour makes it the control's own.
    FParentColor = false;
    if (!changed) return;
    ColorChanged();
    HandOnToChildren(true, false);
}

void TControl::SetParentColor(bool Value) {
    FParentColor = Value;
    if (Value) AdoptParentColor();
}

void TControl::AdoptParentColor() {
    TControl* parent = AsControl(FWidget->parentWidget());
    // An equal colour also ends the descent, so this control's children are not asked.
    // FParentColor stays True here, unlike in SetColor.
    if (!FParentColor || !parent || parent->FColor == FColor) return;
    FColor = parent->FColor;
    ColorChanged();
    HandOnToChildren(true, false);
}

void TControl::SetFont(const TFont* Value) {
    if (!Value) {
        qWarning("TControl::SetFont: no font");
        return;
    }
    FFont->Assign(Value);
}

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    if (Value) AdoptParentFont();
}

void TControl::AdoptParentFont() {
    TControl* parent = AsControl(FWidget->parentWidget());
    if (!FParentFont || !parent) return;
    // Assign reaches OwnFontChanged through OnChange. The flag tells it that the change comes from
    // the parent, so FParentFont stays True and the control goes on following.
    FAdoptingFont = true;
    FFont->Assign(parent->FFont);
    FAdoptingFont = false;
}

void TControl::OwnFontChanged() {
    if (!FAdoptingFont) FParentFont = false;
    FWidget->setFont(FFont->ToQFont());
    FontChanged();
    HandOnToChildren(false, true);
}

void TControl::HandOnToChildren(bool ColorChange, bool FontChange) {
    for (QObject* child : FWidget->children()) {
        // Only direct children are asked; they pass the change on themselves. A plain widget in
        // between ends the chain.
        TControl* control = child->isWidgetType() ? AsControl(child) : nullptr;
        if (!control || control->ComponentState().Contains(csDestroying)) continue;
        if (ColorChange) control->AdoptParentColor();
        if (FontChange) control->AdoptParentFont();
    }
}

void TControl::ColorChanged() {
    FWidget->update();
}

void TControl::FontChanged() {
    FWidget->update();
}

void TControl::SetCtl3D(bool Value) {
    FCtl3D = Value;
    FParentCtl3D = false;
    FWidget->update();
}

void TControl::SetParentCtl3D(bool Value) {
    FParentCtl3D = Value;
    TControl* parent = AsControl(FWidget->parentWidget());
    if (Value && parent) FCtl3D = parent->FCtl3D;
    FWidget->update();
}

// ---- Behaviour

void TControl::SetHint(const QString& Value) {
    FHint = Value;
    ApplyToolTip();
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
    ApplyToolTip();
}

void TControl::ApplyToolTip() {
    FWidget->setToolTip(FShowHint ? FHint : QString());
}

bool TControl::Enabled() const {
    // Reads the control's own setting: isEnabled() would also be False for an enabled control
    // inside a disabled parent.
    return !FWidget->testAttribute(Qt::WA_ForceDisabled);
}

void TControl::SetEnabled(bool Value) {
    FWidget->setEnabled(Value);
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    // Without a parent, showing the widget would open it as a window; DispatchControlEvent applies
    // FVisible once a parent is set.
    if (FWidget->parentWidget()) FWidget->setVisible(Value);
    RequestParentAlign();
}

void TControl::SetTabStop(bool Value) {
    FTabStop = Value;
    ApplyFocusPolicy();
}

void TControl::SetNoTabFocusPolicy(Qt::FocusPolicy Value) {
    FNoTabFocusPolicy = Value;
    ApplyFocusPolicy();
}

void TControl::ApplyFocusPolicy() {
    FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : FNoTabFocusPolicy);
}

TPopupMenu* TControl::PopupMenu() const {
    return FPopupMenu;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
}

// ---- Hooks

void TControl::Click() {
    // The sender is the widget, since TControl itself is no QObject.
    if (OnClick) OnClick(FWidget);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(FWidget);
}

void TControl::DoEnter() {
    if (OnEnter) OnEnter(FWidget);
}

void TControl::DoExit() {
    if (OnExit) OnExit(FWidget);
}

void TControl::Resize() {
    if (OnResize) OnResize(FWidget);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(FWidget, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(FWidget, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(FWidget, Button, Shift, X, Y);
}

void TControl::KeyDown(int& Key, TShiftState Shift) {
    // A handler that sets Key to 0 takes the key: DispatchKeyPress then calls no KeyPress for it.
    if (OnKeyDown) OnKeyDown(FWidget, Key, Shift);
}

void TControl::KeyPress(QChar& Key) {
    if (OnKeyPress) OnKeyPress(FWidget, Key);
}

void TControl::KeyUp(int& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(FWidget, Key, Shift);
}

} // namespace pivra
