#pragma once
// TControlWidget<QtBase>: a control (control.h) on the Qt widget class QtBase. It forwards the
// widget's mouse and key events and the control events (resize, focus, parent changes) to the
// control's hooks, so that a control class derives from TControlWidget<QWidget>,
// TControlWidget<QToolButton> ... instead of writing the same forwarders again.

#include "ui/control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace pivra {

template <typename QtBase>
class TControlWidget : public QtBase, public TControl {
public:
    explicit TControlWidget(QWidget* Owner = nullptr) : QtBase(Owner), TControl(this) {}

protected:
    bool event(QEvent* Event) override {
        if (DispatchControlEvent(Event)) return true;
        return QtBase::event(Event);
    }
    void mousePressEvent(QMouseEvent* Event) override { DispatchMousePress(Event); }
    void mouseMoveEvent(QMouseEvent* Event) override { DispatchMouseMove(Event); }
    void mouseReleaseEvent(QMouseEvent* Event) override { DispatchMouseRelease(Event); }
    void mouseDoubleClickEvent(QMouseEvent* Event) override { DispatchMouseDoubleClick(Event); }
    void keyPressEvent(QKeyEvent* Event) override { DispatchKeyPress(Event); }
    void keyReleaseEvent(QKeyEvent* Event) override { DispatchKeyRelease(Event); }
};

} // namespace pivra
