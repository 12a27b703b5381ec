/*
 * Opens the cube editor as a modal dialog and places it on the screen. ShowCubeEditor loads the
 * cube first and shows nothing if loading fails, then sizes, centres and runs the dialog.
 * CentreDialog uses the size the dialog has at the call, so it must follow adjustSize.
 */
#include "editor/cubeeditorservice.h"

#include "editor/cubeeditor.h"
#include "platform/exceptions.h"
#include "ui/showingerrors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace pivra {

void TQsxCubeEditorService::ShowCubeEditor(QObject* Cube) {
    QWidget* over = QApplication::activeWindow();
    auto dialog = std::make_unique<TQsxCubeEditor>(over);
    bool loaded = false;
    if (!ShowingErrors([&] { loaded = dialog->LoadCube(Cube); }) || !loaded) return;
    dialog->adjustSize();
    CentreDialog(*dialog, over);
    dialog->exec();
}

void CentreDialog(TQsxCubeEditor& Dialog, const QWidget* Over) {
    const QScreen* screen = Over ? Over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect around = Over ? Over->frameGeometry() : area;
    const QSize size = Dialog.frameGeometry().size().expandedTo(Dialog.size());
    int left = around.left() + (around.width() - size.width()) / 2;
    int top = around.top() + (around.height() - size.height()) / 2;
    if (!area.isEmpty()) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the dialog is wider than the screen. With an area from 0 to 1919, a width
        // of 800 and a computed left of 1300, left becomes 1119.
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() - size.width()));
        top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - size.height()));
    }
    Dialog.move(std::max(0, left), std::max(0, top));
}

void InstallCubeEditorService() {
    static TQsxCubeEditorService Service;
    InstallUiService<TCubeEditorService>(&Service);
}

} // namespace pivra
