// The editor's buttons and keys, its help, the design-time options and the way its handlers
// report failures.

#include "editor/cubeeditor.h"

#include "editor/cubeeditormessages.h"
#include "editor/cubesnapshot.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "ui/showingerrors.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace pivra {

// ---- Buttons and keys

void TQsxCubeEditor::OKButtonClick() {
    // A failed OK keeps the dialog, and its working copy, open.
    if (ShowingErrors([this] { ApplyChanges(); })) accept();
}

void TQsxCubeEditor::CancelButtonClick() {
    reject();
}

// Unlike a failed OK, a failed restore does not keep the dialog open: RestoreMap hands back the
// failure as text, the message shows it, and QDialog::reject runs in every case. Without a fetch
// the cube's map is left alone.
void TQsxCubeEditor::reject() {
    if (FCountsFetched && FCube && FOpened) {
        const QString failure = FOpened->RestoreMap(*FCube);
        // Cleared before the message appears, so that a further Cancel does not restore the map a
        // second time.
        FCountsFetched = false;
        if (!failure.isEmpty()) ShowMessage(CubeEditorMessages::CubeClosed() + ": " + failure);
    }
    QDialog::reject();
}

void TQsxCubeEditor::HelpButtonClick() {
    UiService<THelpService>().HelpContext(kFormHelpContext);
}

// With the memory page shown, focus in MaxDims gives 30172; focus on OKButton, or none at all,
// gives 30170.
int32_t TQsxCubeEditor::HelpContextFor(const QWidget* Focus) const {
    if (Focus == HelpButton) return kHelpButtonHelpContext;
    if (Focus && Pager->isAncestorOf(Focus))
        return Pager->currentWidget() == MemoryControl ? kMemoryPageHelpContext
                                                       : kDimensionPageHelpContext;
    return kFormHelpContext;
}

void TQsxCubeEditor::FormKeyPress(char16_t Key) {
    if (Key == 13) OKButtonClick();
    if (Key == 27) CancelButtonClick();
}

// Return and the keypad's Enter both become 13. True tells the callers that the key is used up and
// must go no further.
bool TQsxCubeEditor::DialogKey(int Key, const QWidget* Focus) {
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FormKeyPress(13);
        return true;
    case Qt::Key_Escape:
        FormKeyPress(27);
        return true;
    case Qt::Key_F1:
        UiService<THelpService>().HelpContext(HelpContextFor(Focus));
        return true;
    default:
        return false;
    }
}

bool TQsxCubeEditor::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress) return QDialog::eventFilter(Watched, Event);
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Keys typed in a popup, which is a window of its own, keep their usual meaning there.
    if (!widget || widget->window() != this) return QDialog::eventFilter(Watched, Event);
    return DialogKey(static_cast<QKeyEvent*>(Event)->key(), widget) ||
           QDialog::eventFilter(Watched, Event);
}

// Catches keys that reach the dialog itself, which the filter does not watch. DialogKey goes first
// because QDialog has its own handling of Enter and Escape.
void TQsxCubeEditor::keyPressEvent(QKeyEvent* Event) {
    if (!DialogKey(Event->key(), focusWidget())) QDialog::keyPressEvent(Event);
}

// ---- Design-time options: written to the cube at once; Cancel does not take them back.

void TQsxCubeEditor::SetDesignDataLevel(int Level) {
    // FetchCellCounts reads this level back from the cube and restores it after its build.
    if (FCube) FCube->SetDesignDataLevel(TCubeDataLevel(Level));
}

void TQsxCubeEditor::RadioNoDataClick() {
    SetDesignDataLevel(dlNone);
}

void TQsxCubeEditor::RadioMetaDataClick() {
    SetDesignDataLevel(dlNames);
}

void TQsxCubeEditor::RadioDimensionDataClick() {
    SetDesignDataLevel(dlValues);
}

void TQsxCubeEditor::RadioAllDataClick() {
    SetDesignDataLevel(dlTotals);
}

// ---- Messages

void TQsxCubeEditor::ShowMessage(const QString& Text) {
    UiService<TMessageService>().ShowMessage(Text);
}

} // namespace pivra
