// TCustomPivraGrid: the three popup menus. The grid menu (outside captions and labels) toggles
// the subtotals and offers the cube editor (and Copy All, when asked for); the caption menu shows
// or hides a dimension's subtotals; the label menu drills to a member or shows and hides a run's
// detail and subtotal. The grid and caption menus end with the pivot items: every dimension
// (checked when open) and every summary (checked when shown).
//
// The menu is rebuilt on every right press and records the pressed caption's or label's group,
// level and position; a command whose recorded level or position has gone meanwhile does nothing.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"

#include "grid/recordswindow.h"

#include "ui/analysismenu.h"
#include "ui/flagscope.h"
#include "ui/showingerrors.h"

#include <QTimer>

namespace pivra {

namespace {

// Item ids.
constexpr int cmdTotals = 0;
constexpr int cmdCubeEditor = 1;
constexpr int cmdCopyAll = 2;     // offered with ShowCopyAll
constexpr int cmdFitColumns = 3;  // offered with ShowFitColumns
constexpr int cmdDimension = 100; // + dimension index
constexpr int cmdSummary = 200;   // + summary index
constexpr int cmdSeparator = -1;

// Marks of TQuickMenu::AddItem (named apart from QFrame's Plain, which the grid inherits).
constexpr int MarkChecked = TQuickMenu::ckChecked;
constexpr int MarkRadio = TQuickMenu::ckCheckedRadio;
constexpr int MarkPlain = TQuickMenu::ckPlain;

const QString SubtotalsItem = QStringLiteral("小計 開/關");
const QString CubeEditorItem = QStringLiteral("統計表格式設定..");
const QString CopyAllItem = QStringLiteral("Copy All");
const QString FitColumnsItem = QStringLiteral("Fit columns");
const QString DetailAndSubtotalItem = QStringLiteral("顯示原始資料及小計");
const QString DetailOnlyItem = QStringLiteral("只顯示原始資料");
const QString SubtotalOnlyItem = QStringLiteral("只顯示小計");
const QString DrillItem = QStringLiteral("只看這個資料");

} // namespace

// ---- Building the menus

void TCustomPivraGrid::AddPivotItems() {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FOptions.testFlag(cgPivotable)) return;
    const int dims = source->DimensionCount();
    const int sums = source->SummaryCount();
    if (dims + sums > 0) FMenu->AddItem(QStringLiteral("-"), MarkPlain, cmdSeparator);
    QString name;
    for (int d = 0; d < dims; ++d) {
        source->GetDimensionName(d, name);
        FMenu->AddItem(name, source->GetDimState(d) == psOpen ? MarkChecked : MarkPlain,
                       cmdDimension + d);
    }
    for (int s = 0; s < sums; ++s) {
        source->GetSummaryName(s, name);
        FMenu->AddItem(name, s == source->CurrentSummary() ? MarkChecked : MarkPlain,
                       cmdSummary + s);
    }
}

void TCustomPivraGrid::ShowGridMenu(int X, int Y) {
    FMenu->Clear();
    FMenu->AddItem(SubtotalsItem, MarkPlain, cmdTotals);
    if (FShowCubeEditor) FMenu->AddItem(CubeEditorItem, MarkPlain, cmdCubeEditor);
    if (FShowCopyAll) FMenu->AddItem(CopyAllItem, MarkPlain, cmdCopyAll);
    if (FShowFitColumns) FMenu->AddItem(FitColumnsItem, MarkPlain, cmdFitColumns);
    AddPivotItems();
    FMenu->OnCommand = [this](QObject* Sender) { GridMenuClick(Sender); };
    FMenu->PopupAt(this, X, Y);
}

void TCustomPivraGrid::ShowCaptionMenu(TPivraCellKind Kind, int, int) {
    FMenu->Clear();
    d->MenuGroup = Kind == gkRowCaption ? dgRows : dgColumns;
    d->MenuLevel = Kind == gkRowCaption ? d->DownCell.X + FOpenRowDims : d->DownCell.X;
    const bool subtotals = LevelSettings(d->MenuGroup, d->MenuLevel).Subtotals;
    FMenu->AddItem(DetailAndSubtotalItem, subtotals ? MarkRadio : MarkPlain, 0);
    FMenu->AddItem(DetailOnlyItem, subtotals ? MarkPlain : MarkRadio, 1);
    AddPivotItems();
    AddAnalysisItemsAt(d->MenuLevel);
    FMenu->OnCommand = [this](QObject* Sender) { CaptionMenuClick(Sender); };
    PopupBelowDownCell();
}

void TCustomPivraGrid::ShowLabelMenu(TPivraCellKind Kind, int, int) {
    const bool columns = Kind == gkColLabel;
    d->MenuGroup = columns ? dgColumns : dgRows;
    d->MenuLevel = columns ? d->DownCell.Y + FOpenColDims : d->DownCell.X + FOpenRowDims;
    d->MenuPosition = columns ? d->DownCell.X : d->DownCell.Y;
    FMenu->Clear();
    const int openDims = columns ? FOpenColDims : FOpenRowDims;
    if (d->MenuLevel < openDims - 1) {
        const auto [first, last] = GridRunOf(d->MenuGroup, d->MenuLevel, d->MenuPosition);
        // The run's last position is its subtotal: 1 detail and subtotal shown, 2 the subtotal
        // hidden, 3 the detail hidden.
        const int mode = IsHidden(d->MenuGroup, first) ? 3 : !IsHidden(d->MenuGroup, last) ? 1 : 2;
        FMenu->AddItem(DetailAndSubtotalItem, mode == 1 ? MarkRadio : MarkPlain, 1);
        FMenu->AddItem(DetailOnlyItem, mode == 2 ? MarkRadio : MarkPlain, 2);
        FMenu->AddItem(SubtotalOnlyItem, mode == 3 ? MarkRadio : MarkPlain, 3);
        FMenu->AddItem(QStringLiteral("-"), MarkPlain, cmdSeparator);
    }
    FMenu->AddItem(DrillItem, MarkPlain, 0);
    AddAnalysisItemsAt(d->MenuLevel);
    // The records of the label's position, across the other axis' total.
    const int row = columns ? PivraSource()->RowCount() - 1 : d->MenuPosition;
    const int col = columns ? d->MenuPosition : PivraSource()->ColCount() - 1;
    QObject::connect(FMenu->addAction(TRecordsWindow::kCaption), &QAction::triggered, this,
                     [this, row, col] {
                         QTimer::singleShot(0, this, [this, row, col] { ShowRecords(row, col); });
                     });
    FMenu->OnCommand = [this](QObject* Sender) { LabelMenuClick(Sender); };
    PopupBelowDownCell();
}

TRecordsWindow* TCustomPivraGrid::ShowRecords(int ViewRow, int ViewCol) {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || ViewRow < 0 || ViewCol < 0 ||
        ViewRow >= source->RowCount() || ViewCol >= source->ColCount())
        return nullptr;
    auto* window = new TRecordsWindow(*source, ViewRow, ViewCol, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void TCustomPivraGrid::DblClick() {
    TCustomGrid::DblClick();
    if (RecordsOnDoubleClick && CellKindAt(d->DownCell.Y, d->DownCell.X) == gkData)
        ShowRecords(d->DownCell.Y, d->DownCell.X);
}

// The analyst's items for the dimension at Level of the menu's axis.
void TCustomPivraGrid::AddAnalysisItemsAt(int Level) {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || Level < 0) return;
    const int dim = source->FindDimension(d->MenuGroup, Level, true);
    if (dim >= 0) AddAnalysisItems(*FMenu, *source, dim);
}

// At the top left corner of the cell below the pressed one.
void TCustomPivraGrid::PopupBelowDownCell() {
    const QRect rect = CellRect(GridColOf(d->DownCell.X), GridRowOf(d->DownCell.Y));
    FMenu->PopupAt(this, rect.left(), rect.top() + rect.height() + RowAxis().LineWidth());
}

std::array<int, 2> TCustomPivraGrid::GridRunOf(TDimGroup Group, int Level, int Position) const {
    std::array<int32_t, 2> range{Position, Position};
    PivraSource()->GetHeaderSpan(Group, Level, range, Position);
    if (Group == dgRows) return {GridRowOf(range[0]), GridRowOf(range[1])};
    return {GridColOf(range[0]), GridColOf(range[1])};
}

// ---- Commands

void TCustomPivraGrid::PivotItemClick(int Command) {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active()) return;
    const int dim = Command - cmdDimension;
    const int sum = Command - cmdSummary;
    if (dim >= 0 && dim < source->DimensionCount())
        source->ToggleDimension(source->GetDimGroup(dim), source->GetDimPosition(dim, false),
                                false);
    else if (sum >= 0 && sum < source->SummaryCount())
        source->SetCurrentSummary(sum);
}

void TCustomPivraGrid::GridMenuClick(QObject*) {
    ShowingErrors([this] {
        const int command = FMenu->SelectedCommand();
        if (command == cmdTotals) {
            SetTotals(!Totals());
        } else if (command == cmdCubeEditor) {
            TPivraSource* source = PivraSource();
            if (source && source->PivraCube()) source->PivraCube()->ShowCubeEditor();
        } else if (command == cmdCopyAll) {
            CopyAllToClipboard();
        } else if (command == cmdFitColumns) {
            FitColumns();
        } else {
            PivotItemClick(command);
        }
    });
}

void TCustomPivraGrid::CaptionMenuClick(QObject*) {
    ShowingErrors([this] {
        const int command = FMenu->SelectedCommand();
        if (command >= cmdDimension) {
            PivotItemClick(command);
            return;
        }
        TPivraSource* source = PivraSource();
        if (!source || d->MenuLevel < 0) return;
        const int dim = source->FindDimension(d->MenuGroup, d->MenuLevel, true);
        if (dim < 0 || dim >= FDimensions->Count()) return;
        // The item's change resynchronises the grid, which shows or hides the subtotals.
        FDimensions->Items(dim)->SetSubtotals(command == 0);
    });
}

void TCustomPivraGrid::LabelMenuClick(QObject*) {
    ShowingErrors([this] {
        TPivraSource* source = PivraSource();
        if (!source || !source->Active()) return;
        const bool rows = d->MenuGroup == dgRows;
        const int openDims = rows ? FOpenRowDims : FOpenColDims;
        const int positions = rows ? source->RowCount() : source->ColCount();
        if (openDims == 0 || d->MenuLevel < 0 || d->MenuLevel >= openDims || d->MenuPosition < 0 ||
            d->MenuPosition >= positions)
            return;
        const int command = FMenu->SelectedCommand();
        if (command == 0) {
            bool isTotal = false, isGroupStart = false;
            const int member = source->GetHeaderMember(d->MenuGroup, d->MenuLevel, d->MenuPosition,
                                                       isTotal, isGroupStart);
            // "其他" of a top N stands for several members: there is no one member to drill to.
            if (source->IsOthersMember(source->FindDimension(d->MenuGroup, d->MenuLevel, true),
                                       member))
                return;
            source->DrillDimensionAt(d->MenuGroup, d->MenuLevel, true, member);
            return;
        }
        if (command < 1 || command > 3) return;
        const auto [first, last] = GridRunOf(d->MenuGroup, d->MenuLevel, d->MenuPosition);
        if (first == last) return;
        const int shown = rows ? FDefaultRowHeight : FDefaultColWidth;
        std::vector<int> detail;
        for (int i = first; i < last; ++i)
            detail.push_back(i);
        // The sizes hold until the next ApplySizes; no source operation is called.
        TFlagScope sizing(FSizing);
        const int detailSize = command == 3 ? 0 : shown;
        const int subtotalSize = command == 2 ? 0 : shown;
        if (rows) {
            SetRowHeightsOf(detail, detailSize);
            SetRowHeights(last, subtotalSize);
        } else {
            SetColWidthsOf(detail, detailSize);
            SetColWidths(last, subtotalSize);
        }
    });
}

} // namespace pivra
