/*
 * Runs a top-level window from the outer rectangle a form file stores. The four geometry setters
 * only record a number and call ApplyGeometry, which derives the real window from all of them and
 * the menu bar. ReadForm fills the form and binds OnCreate by method name, and DoCreate fires it
 * afterwards as a separate step.
 */
#include "ui/form.h"

#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/uiservices.h"
#include "ui/showingerrors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cstdint>

namespace pivra {

TForm::TForm(QWidget* Parent) : QWidget(Parent, Qt::Window), TControl(this) {
    SetIsForm(true);
    SetColor(clBtnFace);
    ApplyGeometry();
}

TForm::~TForm() {
    // Must run in this body, while the form's members and both base classes are still whole.
    Destroying();
}

void TForm::SetFormLeft(int Value) {
    FLeft = Value;
    ApplyGeometry();
}

void TForm::SetFormTop(int Value) {
    FTop = Value;
    ApplyGeometry();
}

void TForm::SetFormWidth(int Value) {
    FWidth = Value;
    ApplyGeometry();
}

void TForm::SetFormHeight(int Value) {
    FHeight = Value;
    ApplyGeometry();
}

void TForm::ApplyGeometry() {
    // The form's values as given (a form file holds them within the coordinate limit; code may
    // give any), the window within the limit.
    auto coordinate = [](int64_t Value) {
        // The sums are done in 64 bits because subtracting the frame from an extreme int would
        // overflow.
        return int(std::clamp<int64_t>(Value, -kCoordinateLimit, kCoordinateLimit));
    };
    move(coordinate(FLeft), coordinate(FTop));
    // The default 320 x 240 gives a window of 312 x 213; a menu bar 20 pixels high makes it 312 x
    // 233.
    resize(coordinate(std::max<int64_t>(int64_t(FWidth) - FrameWidth, 0)),
           coordinate(std::max<int64_t>(int64_t(FHeight) - FrameHeight, 0) + MenuBarHeight()));
}

int TForm::MenuBarHeight() const {
    return FMenuBar ? FMenuBar->sizeHint().height() : 0;
}

void TForm::SetMenuBar(QMenuBar* Bar) {
    delete FMenuBar;
    FMenuBar = Bar;
    if (Bar) {
        Bar->setParent(this);
        // Qt hides a widget when its parent changes, so the bar has to be shown again.
        Bar->show();
    }
    // The window takes its new height first, so that Realign works with the final client area.
    ApplyGeometry();
    Realign();
}

void TForm::AdjustClientRect(QRect& Rect) const {
    TControl::AdjustClientRect(Rect);
    // Only the top edge moves, which is why ApplyGeometry adds the same height to the window.
    Rect.setTop(Rect.top() + MenuBarHeight());
}

void TForm::ReadForm(const QString& Text) {
    // The controls stack by the positions the text gives them, once all are in place.
    DisableAlign();
    try {
        ReadComponentFromText(Text, this);
    } catch (...) {
        // Each DisableAlign needs its EnableAlign, also when the text is wrong.
        EnableAlign();
        throw;
    }
    EnableAlign();
}

bool TForm::DoCreate() {
    return !OnCreate || ShowingErrors([this] { OnCreate(this); });
}

bool TForm::ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) {
    if (Name != QLatin1String("OnCreate"))
        return TControl::ReadEventProperty(Name, MethodName, Root);
    const QMetaMethod method = RequireFormMethod(Root, MethodName);
    // The handler is invoked with exactly one QObject* argument, so another signature is refused
    // while reading instead of failing when the event fires.
    if (method.parameterCount() != 1 || method.parameterType(0) != QMetaType::QObjectStar)
        throw EReadError(
            FormatMessage(QCoreApplication::translate(
                              "pivra::Ui", "method '%s' does not take the parameters of %s"),
                          {MethodName, Name}));
    QPointer<QObject> root(Root);
    // The QPointer turns null when the root is destroyed, and the event then does nothing. The
    // direct connection finishes the handler before OnCreate returns.
    OnCreate = [root, method](QObject* Sender) {
        if (root) method.invoke(root.data(), Qt::DirectConnection, Q_ARG(QObject*, Sender));
    };
    // The name can't be recovered from the lambda, and EventBindings needs it.
    FOnCreateMethod = MethodName;
    return true;
}

QList<TEventBinding> TForm::EventBindings() const {
    QList<TEventBinding> bindings = TControl::EventBindings();
    if (!FOnCreateMethod.isEmpty())
        bindings.push_back({QStringLiteral("OnCreate"), FOnCreateMethod});
    return bindings;
}

bool TForm::event(QEvent* Event) {
    // No layout holds the bar, so it is stretched by hand, before a dispatch that may end the
    // method early.
    if (Event->type() == QEvent::Resize && FMenuBar)
        FMenuBar->setGeometry(0, 0, width(), MenuBarHeight());
    if (DispatchControlEvent(Event)) return true;
    return QWidget::event(Event);
}

void TForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(Color(), palette()));
}

void RegisterFormClasses() {
    RegisterControlClass<TForm>();
}

} // namespace pivra
