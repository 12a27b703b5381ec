// The editor's life with a cube and its first page: loading the cube, the field list, showing and
// storing the shown item.

#include "editor/cubeeditor.h"

#include "cube/pivracube.h"
#include "dimmap/mapderivation.h"
#include "editor/cellestimate.h"
#include "editor/cubeeditormessages.h"
#include "editor/cubesnapshot.h"
#include "engine/database.h"
#include "engine/query.h"
#include "platform/dateformat.h"
#include "platform/exceptions.h"
#include "ui/showingerrors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace pivra {

namespace {

bool IsDateField(const TCubeDim& Item) {
    return Item.FieldType() == ftDate || Item.FieldType() == ftDateTime;
}

// Takes an int so that a combo box index can be passed directly; -1, no selection, matches none of
// the three.
bool IsDateBin(int BinType) {
    return BinType == binYear || BinType == binQuarter || BinType == binMonth;
}

// Selects Index in Combo; an index outside its list leaves no selection.
void SelectIndex(QComboBox* Combo, int Index) {
    Combo->setCurrentIndex(Index >= 0 && Index < Combo->count() ? Index : -1);
}

} // namespace

TQsxCubeEditor::TQsxCubeEditor(QWidget* Parent) : QDialog(Parent) {
    CreateControls();
}

// Defined here and not in the header, which only forward-declares TCubeSnapshot: the unique_ptr
// members need complete types to delete what they own.
TQsxCubeEditor::~TQsxCubeEditor() = default;

// ---- Loading a cube

namespace {

// A query that names its database but has none yet opens that database by its name, and leaves
// it open: the analysis of its statement, a fetch of the cell counts and the build after OK then
// use the one connection instead of each connecting anew.
void OpenQueryDatabase(TDataSet& DataSet) {
    auto* query = qobject_cast<TQuery*>(&DataSet);
    if (query && !query->Database() && !query->DatabaseName().isEmpty())
        Session().OpenDatabase(query->DatabaseName());
}

} // namespace

bool TQsxCubeEditor::LoadCube(QObject* Cube) {
    auto* cube = qobject_cast<TPivraCube*>(Cube);
    if (!cube) return false;
    if (!cube->DataSet()) throw ECubeDesignError(CubeEditorMessages::NoDataSet());
    OpenQueryDatabase(*cube->DataSet());
    // Everything below works on copies, so that a failure leaves the cube as it is. The copy is
    // the dialog's own (no QObject parent), so that it cannot outlive or be freed by the cube.
    auto editMap = std::make_unique<TCubeDims>();
    editMap->Assign(cube->DimensionMap());
    bool fromQuery = false, fieldsMatch = false;
    if (SyncDimensionMap(*cube->DataSet(), editMap.get(), fromQuery, fieldsMatch) == 4)
        throw ECubeDesignError(CubeEditorMessages::BadFilter());

    FCube = cube;
    FDataSet = cube->DataSet();
    FEditMap = std::move(editMap);
    FOpened = std::make_unique<TCubeSnapshot>(*cube);
    FFromQuery = fromQuery;
    FCountsFetched = false;
    {
        const QSignalBlocker blocker(Pager); // no item to store yet
        Pager->setCurrentIndex(0);
    }
    MaxDims->setText(QString::number(cube->MaxDimensions()));
    MaxSums->setText(QString::number(cube->MaxSummaries()));
    MaxCells->setText(QString::number(cube->MaxCells()));
    FillFieldList();
    ShowCounts();
    InitControls();
    return true;
}

// Row i always stands for item i of the working map, which lets FCurrentItem serve as both list
// row and map index. Adding the rows in another order, or skipping an item, would make edits land
// in the wrong item.
void TQsxCubeEditor::FillFieldList() {
    const QSignalBlocker blocker(FieldList); // refilling selects nothing by itself
    FieldList->clear();
    for (int i = 0; i < FEditMap->Count(); ++i) {
        const TCubeDim& item = *FEditMap->Items(i);
        FieldList->addItem(item.Fieldname() + (item.Active() ? QStringLiteral("*") : QString()));
    }
    if (FCurrentItem >= 0 && FCurrentItem < FieldList->count())
        FieldList->setCurrentRow(FCurrentItem);
}

void TQsxCubeEditor::InitControls() {
    if (FieldList->count() > 0) SelectListRow(0);
    // Read back from the list, so an empty list gives -1 and ShowItem clears the controls.
    // SelectListRow emits no signal, hence the explicit ShowItem call.
    FCurrentItem = FieldList->currentRow();
    ShowItem();
    const bool designing = FCube->ComponentState().Contains(csDesigning);
    if (designing) {
        // The array order is the numeric order of the design data level: level 2 checks
        // RadioDimensionData. The level must lie in 0 to 3.
        QRadioButton* const byLevel[] = {RadioNoData, RadioMetaData, RadioDimensionData,
                                         RadioAllData};
        byLevel[FCube->DesignDataLevel()]->setChecked(true);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{RadioMetaData, RadioDimensionData, RadioAllData,
                                         RadioNoData, MaxDims, MaxSums, MaxCells})
        control->setEnabled(designing);
    GetCellCounts->setVisible(designing);
}

// Moves only the highlight; FCurrentItem stays as it was, so a caller that wants another item
// shown must set it and call ShowItem.
void TQsxCubeEditor::SelectListRow(int32_t Row) {
    const QSignalBlocker blocker(FieldList);
    FieldList->setCurrentRow(Row);
}

// Returns a pointer into the working map, valid only while that map and its items stay in place.
// Before a cube is loaded there is no map, and the result is nullptr.
TCubeDim* TQsxCubeEditor::ShownItem() const {
    if (!FEditMap || FCurrentItem < 0 || FCurrentItem >= FEditMap->Count()) return nullptr;
    return FEditMap->Items(FCurrentItem);
}

// When true, each field's type and base field come from the analysed statement, so ShowItem locks
// or hides their controls and StoreItem does not write the base name.
bool TQsxCubeEditor::QueryDerived() const {
    return FFromQuery && FDataSet && FDataSet->IsSQLQuery();
}

// ---- The shown item

void TQsxCubeEditor::ShowItem() {
    FShowing = true; // the assignments below are no edits
    const TCubeDim* item = ShownItem();
    if (!item) {
        for (QLineEdit* edit : {CaptionEdit, FormatEdit, StartEdit, BaseNameEdit})
            edit->clear();
        ValueCount->clear();
        for (QComboBox* combo : {TypeEdit, ActiveEdit, BinEdit})
            combo->setCurrentIndex(-1);
    } else {
        ValueCount->setText(QString::number(item->ValueCount()));
        // The combo boxes must list their entries in the order of the enumerations, because the
        // enum value is used as the index here and StoreItem casts the index back.
        SelectIndex(ActiveEdit, item->ActiveFlag());
        SelectIndex(TypeEdit, item->DimensionType());
        TypeEdit->setEnabled(!QueryDerived());
        CaptionEdit->setText(item->Name());
        // The comparison ignores case, so "CountAll" is locked against renaming, too.
        CaptionEdit->setEnabled(item->Name().toUpper() != QLatin1String("COUNTALL"));
        BaseNameEdit->setText(item->BaseName());
        BaseNameEdit->setVisible(!QueryDerived());
        BaseNameLabel->setVisible(!QueryDerived());
        FormatEdit->setText(item->Format());
        SelectIndex(BinEdit, item->BinType());
        if (item->DimensionType() != dimDimension) {
            BinEdit->setEnabled(false);
            BinLabel->setEnabled(false);
            ShowStart(*item, false);
        } else {
            BinEdit->setEnabled(true);
            BinLabel->setEnabled(true);
            // An initial value has meaning in two cases: a year, quarter or month grouping on a
            // date field, and a set grouping on a field of any type.
            const bool withStart =
                (IsDateField(*item) && IsDateBin(item->BinType())) || item->BinType() == binSet;
            ShowStart(*item, withStart);
        }
    }
    FShowing = false;
    // Showing an item drops whatever edit was pending, so callers that want to keep it must run
    // StoreItem first.
    FItemModified = false;
    FBinModified = false;
}

// Shows the item's initial value, enabled with its label, or empties and disables both.
void TQsxCubeEditor::ShowStart(const TCubeDim& Item, bool Show) {
    StartEdit->setText(Show ? Item.StartValue() : QString());
    StartEdit->setEnabled(Show);
    StartLabel->setEnabled(Show);
}

// Records two levels of change: any edit marks the item, but only the grouping and the initial
// value set FBinModified. StoreItem recomputes the value count only in the second case, so
// changing just a caption keeps a known count.
void TQsxCubeEditor::HandleFieldEdit(QObject* Sender) {
    if (FShowing) return;
    FItemModified = true;
    if (Sender == StartEdit) FBinModified = true;
    if (Sender != BinEdit) return;
    FBinModified = true;
    const TCubeDim* item = ShownItem();
    const int grouping = BinEdit->currentIndex();
    if (!item || grouping == item->BinType()) return;
    if (IsDateBin(grouping)) {
        if (IsDateField(*item)) {
            StartEdit->setText(item->StartValue());
            StartEdit->setEnabled(true);
            StartLabel->setEnabled(true);
        } else {
            ShowMessage(CubeEditorMessages::DateGroupingRefused());
            // The nested call takes the last branch and empties the initial value, unless the
            // item's own grouping is binNone already; then it returns early and leaves StartEdit
            // alone.
            BinEdit->setCurrentIndex(binNone); // comes back here with "None"
        }
    } else if (grouping == binSet) {
        StartEdit->clear();
        StartEdit->setEnabled(true);
        StartLabel->setEnabled(true);
    } else {
        // Reached for binNone, binCustom and an empty selection (-1), none of which uses an
        // initial value.
        StartEdit->clear();
        StartEdit->setEnabled(false);
        StartLabel->setEnabled(false);
    }
}

// Writes the controls into the shown item. The item is changed only when everything could be
// stored: the work is done on a copy, so that a refused initial value leaves no half-stored item.
void TQsxCubeEditor::StoreItem() {
    TCubeDim* item = ShownItem();
    if (!FItemModified || !item) return;
    TCubeDims scratch;
    TCubeDim& work = *scratch.Add();
    work.Assign(item);
    // A combo box without a selection has index -1, which is no enum value; the item then keeps
    // what it had.
    if (TypeEdit->currentIndex() >= 0) work.SetDimensionType(TDimFlags(TypeEdit->currentIndex()));
    if (ActiveEdit->currentIndex() >= 0)
        work.SetActiveFlag(TActiveFlags(ActiveEdit->currentIndex()));
    work.SetName(CaptionEdit->text());
    if (!QueryDerived()) work.SetBaseName(BaseNameEdit->text());
    work.SetFormat(FormatEdit->text());
    if (FBinModified) StoreBinning(work);
    // If StoreBinning raises, this line and the flag resets are skipped: the working map is
    // untouched and the edit stays pending, so the next attempt stores it again.
    item->Assign(&work);
    FBinModified = false;
    FItemModified = false;
}

// Estimates the new value count from the item the cube last loaded, not from the edited one, so
// that repeated regrouping does not pile up rounding. From 30 loaded months, years give 30 / 12 =
// 2, and going back to months gives 30 again; estimating from the edited item would give 2 * 12 =
// 24.
void TQsxCubeEditor::StoreBinning(TCubeDim& Item) {
    const int chosen = BinEdit->currentIndex();
    const TBinType grouping = chosen >= 0 ? TBinType(chosen) : Item.BinType();
    const TCubeDims* cubeMap = FCube ? FCube->DimensionMap() : nullptr;
    const TCubeDim* loaded =
        cubeMap && FCurrentItem < cubeMap->Count() ? cubeMap->Items(FCurrentItem) : nullptr;
    const int32_t valueCount = RegroupedValueCount(loaded, grouping);
    try {
        Item.SetBinType(grouping);
        // A date goes through StrToDate and back, which rejects text that is no date and stores
        // the rest in one uniform form. An empty date text sets no initial value, while a set
        // takes its text as typed, even when empty.
        if (IsDateField(Item) && IsDateBin(grouping)) {
            if (!StartEdit->text().isEmpty())
                Item.SetStartValue(DateToStr(StrToDate(StartEdit->text())));
        } else if (grouping == binSet) {
            Item.SetStartValue(StartEdit->text());
        }
    } catch (const Exception&) {
        // The list may already highlight the row the user clicked; this returns it to the item
        // that the message is about.
        SelectListRow(FCurrentItem);
        throw ECubeDesignError(CubeEditorMessages::BadInitialValue());
    }
    // Written after the grouping and initial value, so nothing their setters do to the count can
    // outlast the estimate. A 0 stands for unknown.
    Item.SetValueCount(valueCount);
}

void TQsxCubeEditor::FieldListClick() {
    const bool stored = ShowingErrors([this] { StoreItem(); });
    if (!stored) {
        // The unsaved item stays selected and shown.
        SelectListRow(FCurrentItem);
        return;
    }
    FCurrentItem = FieldList->currentRow();
    ShowItem();
}

void TQsxCubeEditor::PagerChange() {
    const bool stored = ShowingErrors([this] { StoreItem(); });
    if (!stored) {
        // Back to the item the message is about, with the user's edits.
        const QSignalBlocker blocker(Pager);
        Pager->setCurrentWidget(DimensionInfo);
        return;
    }
    if (Pager->currentWidget() == MemoryControl) ShowCounts();
}

} // namespace pivra
