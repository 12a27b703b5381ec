#pragma once
// The cube editor as the cube-editor UI service: TPivraCube::ShowCubeEditor opens a
// TQsxCubeEditor on the cube, centred on the active window, and returns once it was closed.
//
// An application installs it once its QApplication exists:
//
//     InstallCubeEditorService();
//
// tests install their own instance for a scope (TUiServiceScope<TCubeEditorService>).

#include "pivra/widgets_export.h"
#include "platform/uiservices.h"

class QWidget;

namespace pivra {

class TQsxCubeEditor;

class PIVRA_WIDGETS_EXPORT TQsxCubeEditorService : public TCubeEditorService {
public:
    // Creates the dialog over the active window, loads Cube into it and shows it modally. A cube
    // the dialog refuses (no dataset, a map that cannot be aligned) gets its message through the
    // message service, and no dialog is shown.
    void ShowCubeEditor(QObject* Cube) override;
};

// Installs the process-wide TQsxCubeEditorService; a second call changes nothing. The editor's
// help contexts (30170, 30171, 30172) reach whatever help service the application installed
// (ui/qtuiservices.h bundles a page for each).
PIVRA_WIDGETS_EXPORT void InstallCubeEditorService();

// Places Dialog at the centre of Over (the screen when Over is nullptr), kept on the screen.
PIVRA_WIDGETS_EXPORT void CentreDialog(TQsxCubeEditor& Dialog, const QWidget* Over);

} // namespace pivra
