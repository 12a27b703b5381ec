/*
 * Answers help requests for the cube editor by turning a help context into one of three built-in
 * HTML pages and showing it in a text browser window. The contexts come from the editor's Help
 * button and from F1, which picks one by the focused control. One window is reused while it
 * exists, and a new one is built after it has been closed or has gone with its dialog. A context
 * without a page here is passed to the next help service, or to the headless default if there is
 * none.
 */
#include "editor/cubeeditorhelp.h"

#include "editor/cubeeditor.h"

#include <QApplication>
#include <QTextBrowser>

namespace {

const char* const kFormPage = R"(<h2>Pivra Cube Editor</h2>
<p>The cube editor changes which fields of the dataset a cube reads as dimensions and summaries,
what they are called and how they are loaded, and the cube's limits. It works on a copy of the
cube's dimension map: <b>OK</b> hands the copy to the cube, <b>Cancel</b> discards it.</p>
<p>If OK cannot apply the map (a limit below the items to load, a map the cube cannot build), the
message says why and the dialog stays open with your changes.</p>)";

// The bold names repeat the captions set in CreateDimensionPage, so a renamed control needs the
// same change here.
const char* const kDimensionPage = R"(<h2>Dimension Settings</h2>
<p>Pick a field in <b>Available Fields</b> (a * marks the fields loaded now) and set:</p>
<ul>
<li><b>Display Name</b>: the name shown in grids and charts.</li>
<li><b>Type</b>: a dimension, or the kind of summary (Sum, Count, Average, Min, Max).</li>
<li><b>Active Type</b>: Active loads the field always, As Needed when a view asks for it,
Inactive never.</li>
<li><b>Format</b>: the display format of the values.</li>
<li><b>Grouping</b>: dates by Year, Quarter or Month (date fields only), or one Single Value
against all others.</li>
<li><b>Initial Value</b>: the first day of the year for date groupings, or the single value.</li>
<li><b>Base Field</b>: the field a summary is computed from.</li>
</ul>)";

// Describes what ShowCounts displays and must change with it; a negative cell count is what
// appears there as not available.
const char* const kMemoryPage = R"(<h2>Memory Control</h2>
<p><b>Cube Maximums</b> limit how many dimensions, summaries and storage cells are loaded at one
time (0 cells: no limit). The rows below show the counts loaded now, those of the Active and As
Needed fields, and those of the Active fields; "Not Available" means a value count is not known
yet. <b>Get Cell Counts</b> builds the cube once to learn every count.</p>
<p><b>Designer Data Options</b> choose how much of the cube is loaded while the form is being
designed.</p>)";

} // namespace

// If the window has already gone, the pointer is null and the delete does nothing.
TCubeEditorHelpService::~TCubeEditorHelpService() {
    // A service kept to the end of the program may outlive the application and its windows.
    if (QCoreApplication::instance()) delete FWindow.data();
}

// An empty result means that there is no page for the context; HelpContext relies on this to pass
// the request on.
QString TCubeEditorHelpService::Page(int32_t Context) {
    switch (Context) {
    case TQsxCubeEditor::kFormHelpContext:
    case TQsxCubeEditor::kHelpButtonHelpContext:
        return QString::fromUtf8(kFormPage);
    case TQsxCubeEditor::kDimensionPageHelpContext:
        return QString::fromUtf8(kDimensionPage);
    case TQsxCubeEditor::kMemoryPageHelpContext:
        return QString::fromUtf8(kMemoryPage);
    default:
        return {};
    }
}

bool TCubeEditorHelpService::HelpContext(int32_t Context) {
    const QString page = Page(Context);
    if (page.isEmpty())
        return FNext ? FNext->HelpContext(Context)
                     : UiServiceRegistry::HeadlessDefault<THelpService>().HelpContext(Context);
    if (!FWindow) {
        // A window of the modal dialog that asked, so that the dialog's modality does not block
        // it; it goes with that dialog.
        FWindow = new QTextBrowser(QApplication::activeModalWidget());
        // A widget with a parent would otherwise be embedded in the dialog; this flag makes it a
        // window of its own while the parent still owns it.
        FWindow->setWindowFlag(Qt::Window);
        FWindow->setObjectName(QStringLiteral("CubeEditorHelp"));
        // Closing destroys the window instead of hiding it, so FWindow must read as null
        // afterwards for the test above to build a new one.
        FWindow->setAttribute(Qt::WA_DeleteOnClose);
        FWindow->setWindowTitle(QStringLiteral("Pivra Cube Editor Help"));
        const QFontMetrics metrics(FWindow->font());
        // Room for about 70 characters by 24 lines in the window's own font.
        FWindow->resize(metrics.averageCharWidth() * 70, metrics.height() * 24);
    }
    // Replaces the page in a window that is already open; raise then brings it forward if it was
    // covered.
    FWindow->setHtml(page);
    FWindow->show();
    FWindow->raise();
    return true;
}
