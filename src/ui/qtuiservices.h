#pragma once
// The Qt implementations of the UI services (platform/uiservices.h): message boxes, the Yes/No
// question, the wait cursor as an application override cursor, help pages bundled as Qt
// resources, the Qt event queue and the progress window (progresswindow.h).
//
// A program calls InstallQtUiServices() once, after it has created its QApplication; from then
// on the core's requests reach the screen. The cube editor service is installed by the editor's
// own InstallCubeEditorService.

#include "platform/uiservices.h"

#include "pivra/widgets_export.h"
#include <QString>

class QWidget;

namespace pivra {

class PIVRA_WIDGETS_EXPORT TQtMessageService : public TMessageService {
public:
    // A message box over the active window.
    void ShowMessage(const QString& Text) override;
    // A question box with Yes and No; No is the default button.
    bool ConfirmYesNo(const QString& Text) override;
};

// The wait cursor is an override cursor over every window of the application; crDefault takes
// back every override this service has set, so each window shows its own cursor again.
class PIVRA_WIDGETS_EXPORT TQtCursorService : public TCursorService {
public:
    TCursor ScreenCursor() const override { return FCursor; }
    void SetScreenCursor(TCursor Cursor) override;

private:
    TCursor FCursor = crDefault;
    int FOverrides = 0; // override cursors this service has pushed and not restored
};

// Help by context: a small window with the page bundled for the context, modal over the active
// window. Contexts without a page show nothing.
class PIVRA_WIDGETS_EXPORT TQtHelpService : public THelpService {
public:
    bool HelpContext(int32_t Context) override;
    // The bundled page of Context (HTML), or an empty string when there is none.
    static QString HelpPage(int32_t Context);
};

class PIVRA_WIDGETS_EXPORT TQtEventService : public TEventService {
public:
    void ProcessMessages() override;
};

// Installs the Qt message, cursor, help, event queue and progress window services for the rest
// of the program. Needs a QApplication; a second call changes nothing. With KeepInstalled a
// service that has an implementation installed already keeps it.
PIVRA_WIDGETS_EXPORT void InstallQtUiServices(bool KeepInstalled = false);

} // namespace pivra
