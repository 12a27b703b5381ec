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

// The items' texts, read each time a menu is built, so that they are in the language in force.
QString SubtotalsItem() {
    return TCustomPivraGrid::tr("小計 開/關");
}
QString CubeEditorItem() {
    return TCustomPivraGrid::tr("統計表格式設定..");
}
QString CopyAllItem() {
    return TCustomPivraGrid::tr("Copy All");
}
QString FitColumnsItem() {
    return TCustomPivraGrid::tr("Fit columns");
}
QString DetailAndSubtotalItem() {
    return TCustomPivraGrid::tr("顯示原始資料及小計");
}
QString DetailOnlyItem() {
    return TCustomPivraGrid::tr("只顯示原始資料");
}
QString SubtotalOnlyItem() {
    return TCustomPivraGrid::tr("只顯示小計");
}
QString DrillItem() {
    return TCustomPivraGrid::tr("只看這個資料");
}

} // namespace

// ---- Building the menus

void TCustomPivraGrid::TPrivate::AddPivotItems() {
    TPivraSource* source = q.PivraSource();
    if (!source || !source->Active() || !q.FOptions.testFlag(cgPivotable)) return;
    const int dims = source->DimensionCount();
    const int sums = source->SummaryCount();
    if (dims + sums > 0) q.FMenu->AddItem(QStringLiteral("-"), MarkPlain, cmdSeparator);
    QString name;
    for (int d = 0; d < dims; ++d) {
        source->GetDimensionName(d, name);
        q.FMenu->AddItem(name, source->GetDimState(d) == psOpen ? MarkChecked : MarkPlain,
                         cmdDimension + d);
    }
    for (int s = 0; s < sums; ++s) {
        source->GetSummaryName(s, name);
        q.FMenu->AddItem(name, s == source->CurrentSummary() ? MarkChecked : MarkPlain,
                         cmdSummary + s);
    }
}

void TCustomPivraGrid::TPrivate::ShowGridMenu(int X, int Y) {
    q.FMenu->Clear();
    q.FMenu->AddItem(SubtotalsItem(), MarkPlain, cmdTotals);
    if (q.FShowCubeEditor) q.FMenu->AddItem(CubeEditorItem(), MarkPlain, cmdCubeEditor);
    if (q.FShowCopyAll) q.FMenu->AddItem(CopyAllItem(), MarkPlain, cmdCopyAll);
    if (q.FShowFitColumns) q.FMenu->AddItem(FitColumnsItem(), MarkPlain, cmdFitColumns);
    AddPivotItems();
    q.FMenu->OnCommand = [this](QObject* Sender) { q.GridMenuClick(Sender); };
    q.FMenu->PopupAt(&q, X, Y);
}

void TCustomPivraGrid::TPrivate::ShowCaptionMenu(TPivraCellKind Kind, int, int) {
    q.FMenu->Clear();
    MenuGroup = Kind == gkRowCaption ? dgRows : dgColumns;
    MenuLevel = Kind == gkRowCaption ? DownCell.X + q.FOpenRowDims : DownCell.X;
    const bool subtotals = q.LevelSettings(MenuGroup, MenuLevel).Subtotals;
    q.FMenu->AddItem(DetailAndSubtotalItem(), subtotals ? MarkRadio : MarkPlain, 0);
    q.FMenu->AddItem(DetailOnlyItem(), subtotals ? MarkPlain : MarkRadio, 1);
    AddPivotItems();
    AddAnalysisItemsAt(MenuLevel);
    q.FMenu->OnCommand = [this](QObject* Sender) { q.CaptionMenuClick(Sender); };
    PopupBelowDownCell();
}

void TCustomPivraGrid::TPrivate::ShowLabelMenu(TPivraCellKind Kind, int, int) {
    const bool columns = Kind == gkColLabel;
    MenuGroup = columns ? dgColumns : dgRows;
    MenuLevel = columns ? DownCell.Y + q.FOpenColDims : DownCell.X + q.FOpenRowDims;
    MenuPosition = columns ? DownCell.X : DownCell.Y;
    q.FMenu->Clear();
    const int openDims = columns ? q.FOpenColDims : q.FOpenRowDims;
    if (MenuLevel < openDims - 1) {
        const auto [first, last] = GridRunOf(MenuGroup, MenuLevel, MenuPosition);
        // The run's last position is its subtotal: 1 detail and subtotal shown, 2 the subtotal
        // hidden, 3 the detail hidden.
        const int mode = IsHidden(MenuGroup, first) ? 3 : !IsHidden(MenuGroup, last) ? 1 : 2;
        q.FMenu->AddItem(DetailAndSubtotalItem(), mode == 1 ? MarkRadio : MarkPlain, 1);
        q.FMenu->AddItem(DetailOnlyItem(), mode == 2 ? MarkRadio : MarkPlain, 2);
        q.FMenu->AddItem(SubtotalOnlyItem(), mode == 3 ? MarkRadio : MarkPlain, 3);
        q.FMenu->AddItem(QStringLiteral("-"), MarkPlain, cmdSeparator);
    }
    q.FMenu->AddItem(DrillItem(), MarkPlain, 0);
    AddAnalysisItemsAt(MenuLevel);
    // The records of the label's position, across the other axis' total.
    const int row = columns ? q.PivraSource()->RowCount() - 1 : MenuPosition;
    const int col = columns ? MenuPosition : q.PivraSource()->ColCount() - 1;
    QObject::connect(q.FMenu->addAction(TRecordsWindow::Caption()), &QAction::triggered, &q,
                     [this, row, col] {
                         QTimer::singleShot(0, &q, [this, row, col] { q.ShowRecords(row, col); });
                     });
    q.FMenu->OnCommand = [this](QObject* Sender) { q.LabelMenuClick(Sender); };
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
void TCustomPivraGrid::TPrivate::AddAnalysisItemsAt(int Level) {
    TPivraSource* source = q.PivraSource();
    if (!source || !source->Active() || Level < 0) return;
    const int dim = source->FindDimension(MenuGroup, Level, true);
    if (dim >= 0) AddAnalysisItems(*q.FMenu, *source, dim);
}

// At the top left corner of the cell below the pressed one.
void TCustomPivraGrid::TPrivate::PopupBelowDownCell() {
    const QRect rect = q.CellRect(q.GridColOf(DownCell.X), q.GridRowOf(DownCell.Y));
    q.FMenu->PopupAt(&q, rect.left(), rect.top() + rect.height() + q.RowAxis().LineWidth());
}

std::array<int, 2> TCustomPivraGrid::TPrivate::GridRunOf(TDimGroup Group, int Level,
                                                         int Position) const {
    std::array<int32_t, 2> range{Position, Position};
    q.PivraSource()->GetHeaderSpan(Group, Level, range, Position);
    if (Group == dgRows) return {q.GridRowOf(range[0]), q.GridRowOf(range[1])};
    return {q.GridColOf(range[0]), q.GridColOf(range[1])};
}

// ---- Commands

void TCustomPivraGrid::TPrivate::PivotItemClick(int Command) {
    TPivraSource* source = q.PivraSource();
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
            d->PivotItemClick(command);
        }
    });
}

void TCustomPivraGrid::CaptionMenuClick(QObject*) {
    ShowingErrors([this] {
        const int command = FMenu->SelectedCommand();
        if (command >= cmdDimension) {
            d->PivotItemClick(command);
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
        const auto [first, last] = d->GridRunOf(d->MenuGroup, d->MenuLevel, d->MenuPosition);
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
