/*
 * Carries out the core's UI requests with Qt: message boxes, the wait cursor, help pages and event
 * processing. InstallQtUiServices hands the registry pointers to function-local statics, so the
 * services outlive the call and a repeated call passes the same objects. Only the cursor service
 * defined here keeps state between calls.
 */
#include "ui/qtuiservices.h"

#include "ui/progresswindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

// The help pages are a Qt resource compiled into the widgets library. A static library drops an
// object that nothing refers to, its resource's registration with it: naming the initializer
// here keeps the pages. (Qt's macro must stand outside any namespace.)
static void RegisterHelpPages() {
    Q_INIT_RESOURCE(pivra_help);
}

namespace pivra {

namespace {

QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Pivra") : name;
}

} // namespace

// ---- Messages and confirmation

void TQtMessageService::ShowMessage(const QString& Text) {
    QMessageBox::information(QApplication::activeWindow(), ApplicationTitle(), Text);
}

bool TQtMessageService::ConfirmYesNo(const QString& Text) {
    // Any result other than Yes counts as a refusal.
    return QMessageBox::question(QApplication::activeWindow(), ApplicationTitle(), Text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// ---- The screen cursor

void TQtCursorService::SetScreenCursor(TCursor Cursor) {
    if (Cursor == FCursor) return;
    FCursor = Cursor;
    // Qt stacks override cursors, so the one set here is popped before another is pushed. Going
    // from crDefault to crHourGlass makes FOverrides 1, and going back makes it 0; any other
    // cursor is recorded but sets no override.
    while (FOverrides > 0) {
        QGuiApplication::restoreOverrideCursor();
        --FOverrides;
    }
    if (Cursor == crHourGlass) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++FOverrides;
    }
}

// ---- Help

QString TQtHelpService::HelpPage(int32_t Context) {
    // The static's initializer registers the pages once, on the first call, before any page is
    // opened.
    static const bool registered = (RegisterHelpPages(), true);
    (void)registered;
    QFile page(QStringLiteral(":/pivra/help/%1.html").arg(Context));
    if (!page.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(page.readAll());
}

bool TQtHelpService::HelpContext(int32_t Context) {
    const QString page = HelpPage(Context);
    // A missing page and an empty one both end here, so the caller learns that nothing was shown.
    if (page.isEmpty()) return false;
    // Lives on the stack while exec() blocks; the layout, text and buttons are its children and go
    // with it.
    QDialog window(QApplication::activeWindow());
    window.setObjectName(QStringLiteral("HelpWindow"));
    window.setWindowTitle(QCoreApplication::translate("pivra::Ui", "Help"));
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QTextBrowser(&window);
    text->setHtml(page);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    // The Close button has the reject role, so it arrives as rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.resize(420, 300);
    window.exec();
    return true;
}

// ---- The event queue

void TQtEventService::ProcessMessages() {
    // Handlers of pending events run inside this call, so callers must be ready for re-entry.
    QCoreApplication::processEvents();
}

// ---- Installing

namespace {

template <UiServiceKind Service>
void Install(Service* Implementation, bool KeepInstalled) {
    // Checked for each service on its own, so a program can keep its own message service and still
    // get the Qt cursor.
    if (KeepInstalled && UiServiceRegistry::Installed<Service>) return;
    InstallUiService<Service>(Implementation);
}

} // namespace

void InstallQtUiServices(bool KeepInstalled) {
    static TQtMessageService messages;
    static TQtCursorService cursor;
    static TQtHelpService help;
    static TQtEventService events;
    static TQtProgressWindowService progress;
    Install<TMessageService>(&messages, KeepInstalled);
    Install<TCursorService>(&cursor, KeepInstalled);
    Install<THelpService>(&help, KeepInstalled);
    Install<TEventService>(&events, KeepInstalled);
    Install<TProgressWindowService>(&progress, KeepInstalled);
}

} // namespace pivra
