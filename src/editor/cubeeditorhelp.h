#pragma once
// The cube editor's help: a short page bundled with the suite for each of the editor's help
// contexts (the form, its two pages, its Help button), shown in one help window that stays open
// beside the dialog. Other contexts go to the help service that was installed before.

#include "platform/uiservices.h"

#include <QPointer>
#include <QString>
#include <QTextBrowser>

class TCubeEditorHelpService : public THelpService {
public:
    // Next answers the contexts this service does not know (nullptr: the headless default).
    explicit TCubeEditorHelpService(THelpService* Next = nullptr) : FNext(Next) {}
    ~TCubeEditorHelpService() override;

    // Shows the editor's page of Context and returns true; another context goes to Next.
    bool HelpContext(int32_t Context) override;

    // The page bundled for Context, empty when the editor has none.
    static QString Page(int32_t Context);
    // The help window, once a page was shown (nullptr before, or after it was closed).
    QTextBrowser* Window() const { return FWindow; }

private:
    THelpService* FNext;            // the service installed before this one, or nullptr
    QPointer<QTextBrowser> FWindow; // the help window; deletes itself when closed
};
