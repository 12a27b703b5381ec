#pragma once
// TForm: a top-level window that a form file describes. Its block sets the window's place and
// size, its caption, colour and font, and binds OnCreate to a method of the form's own class; the
// blocks inside it create the form's controls and components, owned by the form.
//
//     class TForm1 : public TForm {
//         Q_OBJECT
//     public:
//         Q_INVOKABLE void FormCreate(QObject* Sender);
//     };
//     TForm1 form;
//     form.ReadForm(text);  // reads the controls, binds the handlers; runs none of them
//     form.DoCreate();      // OnCreate
//
// Left, Top, Width and Height are the window's outer rectangle, as a form file stores it; the
// controls are laid out in the client area, which is smaller by the frame the form was laid out
// with (FrameWidth across, FrameHeight down). A menu bar given in code sits above the client area
// and makes the window taller by its height, so the controls keep the sizes the form gives them.

#include "ui/control.h"

#include "pivra/widgets_export.h"
#include <QString>
#include <QWidget>

class QMenuBar;

namespace pivra {

class PIVRA_WIDGETS_EXPORT TForm : public QWidget, public TControl {
    Q_OBJECT
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_PROPERTY(int Left READ FormLeft WRITE SetFormLeft)
    Q_PROPERTY(int Top READ FormTop WRITE SetFormTop)
    Q_PROPERTY(int Width READ FormWidth WRITE SetFormWidth)
    Q_PROPERTY(int Height READ FormHeight WRITE SetFormHeight)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font)

public:
    // The frame around the client area of a form file's window: borders and the title bar.
    static constexpr int FrameWidth = 8;
    static constexpr int FrameHeight = 27;

    explicit TForm(QWidget* Parent = nullptr);
    ~TForm() override;

    int FormLeft() const { return FLeft; }
    void SetFormLeft(int Value);
    int FormTop() const { return FTop; }
    void SetFormTop(int Value);
    int FormWidth() const { return FWidth; }
    void SetFormWidth(int Value);
    int FormHeight() const { return FHeight; }
    void SetFormHeight(int Value);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }

    // Fired by DoCreate, once the form has been read.
    TNotifyEvent OnCreate;

    // Reads Text (a form file whose root block names this form's class) into the form: its
    // settings, its controls and components, its handlers bound by name. Runs no handler. Raises
    // EReadError "Line N: ..." (or EClassNotFound) and leaves no component of the text behind
    // when the text is wrong.
    void ReadForm(const QString& Text);
    // Fires OnCreate. What the handler raises is shown by the message service and ends the
    // handler, as the platform does with errors in a create event; false then.
    bool DoCreate();

    bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) override;
    QList<TEventBinding> EventBindings() const override;

    // The menu bar along the top (owned by the form once set); nullptr when there is none.
    QMenuBar* MenuBar() const { return FMenuBar; }
    void SetMenuBar(QMenuBar* Bar);

protected:
    void AdjustClientRect(QRect& Rect) const override;
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void ApplyGeometry();
    int MenuBarHeight() const;

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 320;
    int FHeight = 240;
    QString FOnCreateMethod;      // the form method OnCreate is bound to; empty when none
    QMenuBar* FMenuBar = nullptr; // a child of the form
};

// Registers TForm with the class registry.
PIVRA_WIDGETS_EXPORT void RegisterFormClasses();

} // namespace pivra
