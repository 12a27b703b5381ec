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

using namespace GridMenuIds;

namespace {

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
    ShowMenuKeys(mkGrid);
    q.FMenu->OnCommand = [this](QObject* Sender) { q.GridMenuClick(Sender); };
    q.FMenu->PopupAt(&q, X, Y);
}

void TCustomPivraGrid::TPrivate::RecordMenuCell(TPivraCellKind Kind, const TViewCell& Cell) {
    const bool columns = Kind == gkColCaption || Kind == gkColLabel;
    MenuGroup = columns ? dgColumns : dgRows;
    MenuLevel =
        columns ? (Kind == gkColLabel ? Cell.Y + q.FOpenColDims : Cell.X) : Cell.X + q.FOpenRowDims;
    MenuPosition = columns ? Cell.X : Cell.Y;
}

void TCustomPivraGrid::TPrivate::ShowCaptionMenu(TPivraCellKind Kind, int, int) {
    q.FMenu->Clear();
    RecordMenuCell(Kind, DownCell);
    const bool subtotals = q.LevelSettings(MenuGroup, MenuLevel).Subtotals;
    q.FMenu->AddItem(DetailAndSubtotalItem(), subtotals ? MarkRadio : MarkPlain, 0);
    q.FMenu->AddItem(DetailOnlyItem(), subtotals ? MarkPlain : MarkRadio, 1);
    AddPivotItems();
    AddAnalysisItemsAt(MenuLevel);
    ShowMenuKeys(mkCaption);
    q.FMenu->OnCommand = [this](QObject* Sender) { q.CaptionMenuClick(Sender); };
    PopupBelowDownCell();
}

void TCustomPivraGrid::TPrivate::ShowLabelMenu(TPivraCellKind Kind, int, int) {
    const bool columns = Kind == gkColLabel;
    RecordMenuCell(Kind, DownCell);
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
    QAction* records = q.FMenu->addAction(TRecordsWindow::Caption());
    QObject::connect(records, &QAction::triggered, &q, [this, row, col] {
        QTimer::singleShot(0, &q, [this, row, col] { q.ShowRecords(row, col); });
    });
    ShowMenuKeys(mkLabel);
    ShowMenuKey(*records, RecordsKey());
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
    d->CaptionCommand(FMenu->SelectedCommand());
}

void TCustomPivraGrid::TPrivate::CaptionCommand(int Command) {
    ShowingErrors([this, Command] {
        const int command = Command;
        if (command >= cmdDimension) {
            PivotItemClick(command);
            return;
        }
        TPivraSource* source = q.PivraSource();
        if (!source || MenuLevel < 0) return;
        const int dim = source->FindDimension(MenuGroup, MenuLevel, true);
        if (dim < 0 || dim >= q.FDimensions->Count()) return;
        // The item's change resynchronises the grid, which shows or hides the subtotals.
        q.FDimensions->Items(dim)->SetSubtotals(command == 0);
    });
}

void TCustomPivraGrid::LabelMenuClick(QObject*) {
    d->LabelCommand(FMenu->SelectedCommand());
}

void TCustomPivraGrid::TPrivate::LabelCommand(int Command) {
    ShowingErrors([this, Command] {
        TPivraSource* source = q.PivraSource();
        if (!source || !source->Active()) return;
        const bool rows = MenuGroup == dgRows;
        const int openDims = rows ? q.FOpenRowDims : q.FOpenColDims;
        const int positions = rows ? source->RowCount() : source->ColCount();
        if (openDims == 0 || MenuLevel < 0 || MenuLevel >= openDims || MenuPosition < 0 ||
            MenuPosition >= positions)
            return;
        const int command = Command;
        if (command == 0) {
            bool isTotal = false, isGroupStart = false;
            const int member =
                source->GetHeaderMember(MenuGroup, MenuLevel, MenuPosition, isTotal, isGroupStart);
            // "其他" of a top N stands for several members: there is no one member to drill to.
            if (source->IsOthersMember(source->FindDimension(MenuGroup, MenuLevel, true), member))
                return;
            source->DrillDimensionAt(MenuGroup, MenuLevel, true, member);
            return;
        }
        if (command < 1 || command > 3) return;
        ShowRun(MenuGroup, MenuLevel, MenuPosition, command);
    });
}

// Mode 1 shows the run's detail and subtotal, 2 its detail alone, 3 its subtotal alone.
void TCustomPivraGrid::TPrivate::ShowRun(TDimGroup Group, int Level, int Position, int Mode) {
    const auto [first, last] = GridRunOf(Group, Level, Position);
    if (first == last) return;
    const bool rows = Group == dgRows;
    const int shown = rows ? q.FDefaultRowHeight : q.FDefaultColWidth;
    std::vector<int> detail;
    for (int i = first; i < last; ++i)
        detail.push_back(i);
    // The sizes hold until the next ApplySizes; no source operation is called.
    TFlagScope sizing(q.FSizing);
    const int detailSize = Mode == 3 ? 0 : shown;
    const int subtotalSize = Mode == 2 ? 0 : shown;
    if (rows) {
        q.SetRowHeightsOf(detail, detailSize);
        q.SetRowHeights(last, subtotalSize);
    } else {
        q.SetColWidthsOf(detail, detailSize);
        q.SetColWidths(last, subtotalSize);
    }
}

} // namespace pivra
