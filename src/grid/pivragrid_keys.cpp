// TCustomPivraGrid and the keyboard: the grid's shortcuts (the keys its menus show beside their
// commands), the menu key, and the header cells, which take the keyboard from the current cell.
//
// The platform grid moves its current cell over the data cells only. Left from the first data
// column, or Up from the first data row, hands the keyboard to the header cell beside it (a label,
// a caption or an outliner cell), drawn focused; the arrows then move from header cell to header
// cell, skipping hidden ones, and back into the data, where the current cell takes the keyboard
// again. On a header cell Enter (or Space) opens or closes what it stands for, the menu key opens
// its menu, and its menu's keys run its commands; Esc, Home, End and the page keys return to the
// current cell.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"

#include "ui/showingerrors.h"

#include <QAction>

namespace pivra {

using namespace GridMenuIds;

namespace {

// The caption and label menus' commands (their ids) run by a key on the header cell.
constexpr int CaptionSubtotalsOn = 0;
constexpr int CaptionSubtotalsOff = 1;
constexpr int LabelDrill = 0;

QKeySequence PressedKey(int Key, TShiftState Shift) {
    Qt::KeyboardModifiers modifiers;
    if (Shift.testFlag(ssCtrl)) modifiers |= Qt::ControlModifier;
    if (Shift.testFlag(ssShift)) modifiers |= Qt::ShiftModifier;
    if (Shift.testFlag(ssAlt)) modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(Key)));
}

} // namespace

// ---- The keys the menus show

QKeySequence TCustomPivraGrid::TPrivate::MenuKey(TMenuKind Menu, int Command) {
    if (Command >= cmdSummary && Command < cmdSummary + 9)
        return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + Command - cmdSummary));
    if (Command >= cmdDimension && Command < cmdDimension + 9)
        return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + Command - cmdDimension));
    switch (Menu) {
    case mkGrid:
        switch (Command) {
        case cmdTotals:
            return QKeySequence(Qt::CTRL | Qt::Key_T);
        case cmdCubeEditor:
            return QKeySequence(Qt::CTRL | Qt::Key_E);
        case cmdCopyAll:
            return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
        case cmdFitColumns:
            return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
        }
        break;
    case mkCaption:
        if (Command == CaptionSubtotalsOn) return QKeySequence(Qt::Key_1);
        if (Command == CaptionSubtotalsOff) return QKeySequence(Qt::Key_2);
        break;
    case mkLabel:
        if (Command >= 1 && Command <= 3) return QKeySequence(Qt::Key(Qt::Key_0 + Command));
        if (Command == LabelDrill) return QKeySequence(Qt::Key_D);
        break;
    }
    return QKeySequence();
}

QKeySequence TCustomPivraGrid::TPrivate::RecordsKey() {
    return QKeySequence(Qt::Key_R);
}

// With the menu closed the grid runs the keys itself (RunShortcut).
void TCustomPivraGrid::TPrivate::ShowMenuKeys(TMenuKind Menu) {
    for (int i = 0; i < q.FMenu->Count(); ++i)
        if (auto* item = qobject_cast<TQuickMenuItem*>(q.FMenu->Items(i)))
            ShowMenuKey(*item, MenuKey(Menu, item->Command()));
}

// ---- Keys

void TCustomPivraGrid::KeyDown(int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Escape && d->DragState == 1) {
        CancelDrag();
        Key = 0;
        return;
    }
    if (Key == Qt::Key_C && Shift == TShiftState(ssCtrl)) {
        Key = 0;
        ShowingErrors([this] { CopyToClipboard(); });
        return;
    }
    if (Key == Qt::Key_Menu || (Key == Qt::Key_F10 && Shift.testFlag(ssShift))) {
        Key = 0;
        ShowingErrors([this] { d->ShowKeyboardCellMenu(); });
        return;
    }
    if (d->RunShortcut(Key, Shift)) {
        Key = 0;
        return;
    }
    const bool plain =
        !Shift.testFlag(ssShift) && !Shift.testFlag(ssCtrl) && !Shift.testFlag(ssAlt);
    if (plain && (d->HeaderHasKeyboard() ? d->HeaderKey(Key) : d->EnterHeader(Key))) {
        Key = 0;
        return;
    }
    d->LeaveHeader();
    TCustomGrid::KeyDown(Key, Shift);
}

bool TCustomPivraGrid::TPrivate::RunShortcut(int Key, TShiftState Shift) {
    const QKeySequence pressed = PressedKey(Key, Shift);
    TPivraSource* source = q.PivraSource();
    const bool pivot = source && source->Active() && q.FOptions.testFlag(cgPivotable);
    auto offered = [&](int Command) {
        switch (Command) {
        case cmdTotals:
            return true;
        case cmdCubeEditor:
            return q.FShowCubeEditor;
        case cmdCopyAll:
            return q.FShowCopyAll;
        case cmdFitColumns:
            return q.FShowFitColumns;
        default:
            return pivot;
        }
    };
    std::vector<int> commands{cmdTotals, cmdCubeEditor, cmdCopyAll, cmdFitColumns};
    for (int i = 0; i < 9; ++i) {
        commands.push_back(cmdDimension + i);
        commands.push_back(cmdSummary + i);
    }
    for (int command : commands)
        if (MenuKey(mkGrid, command) == pressed && offered(command)) {
            ShowingErrors([&] {
                if (command == cmdTotals)
                    q.SetTotals(!q.Totals());
                else if (command == cmdCubeEditor && source && source->PivraCube())
                    source->PivraCube()->ShowCubeEditor();
                else if (command == cmdCopyAll)
                    q.CopyAllToClipboard();
                else if (command == cmdFitColumns)
                    q.FitColumns();
                else
                    PivotItemClick(command);
            });
            return true;
        }
    if (!HeaderHasKeyboard() || Shift != TShiftState()) return false;
    // The caption's and the label's own commands, on the header cell that has the keyboard.
    const TViewCell cell{q.ViewColOf(HeaderCell.X), q.ViewRowOf(HeaderCell.Y)};
    const TPivraCellKind kind = q.CellKindAt(cell.Y, cell.X);
    const TMenuKind menu = kind == gkRowCaption || kind == gkColCaption ? mkCaption
                           : kind == gkRowLabel || kind == gkColLabel   ? mkLabel
                                                                        : mkGrid;
    if (menu == mkGrid) return false;
    RecordMenuCell(kind, cell);
    if (menu == mkLabel && pressed == RecordsKey()) {
        const bool columns = kind == gkColLabel;
        ShowingErrors([&] {
            q.ShowRecords(columns ? source->RowCount() - 1 : MenuPosition,
                          columns ? MenuPosition : source->ColCount() - 1);
        });
        return true;
    }
    for (int command = 0; command <= 3; ++command)
        if (MenuKey(menu, command) == pressed) {
            if (menu == mkCaption)
                CaptionCommand(command);
            else
                LabelCommand(command);
            return true;
        }
    return false;
}

void TCustomPivraGrid::TPrivate::ShowKeyboardCellMenu() {
    if (!HeaderHasKeyboard()) {
        const QRect rect = q.CellRect(q.Col(), q.Row());
        ShowGridMenu(rect.left(), rect.top() + rect.height());
        return;
    }
    DownCell = {q.ViewColOf(HeaderCell.X), q.ViewRowOf(HeaderCell.Y)};
    const TPivraCellKind kind = q.CellKindAt(DownCell.Y, DownCell.X);
    const QRect rect = q.CellRect(HeaderCell.X, HeaderCell.Y);
    if (kind == gkRowCaption || kind == gkColCaption)
        ShowCaptionMenu(kind, rect.left(), rect.bottom());
    else if (kind == gkRowLabel || kind == gkColLabel)
        ShowLabelMenu(kind, rect.left(), rect.bottom());
    else
        ShowGridMenu(rect.left(), rect.top() + rect.height());
}

// ---- The header cells

TGridCoord TCustomPivraGrid::KeyboardCell() const {
    return d->HeaderHasKeyboard() ? d->HeaderCell : TCustomGrid::KeyboardCell();
}

bool TCustomPivraGrid::TPrivate::HeaderHasKeyboard() const {
    const TGridCoord c = HeaderCell;
    // A layout may have taken the cell away, or made it a data cell.
    return HeaderKeys && c.X >= 0 && c.Y >= 0 && c.X < q.ColCount() && c.Y < q.RowCount() &&
           (c.X < q.FixedCols() || c.Y < q.FixedRows());
}

void TCustomPivraGrid::TPrivate::SetHeaderKeyboardCell(const TGridCoord& Cell) {
    const TGridCoord old = q.KeyboardCell();
    HeaderKeys = true;
    HeaderCell = Cell;
    q.ClampInView(Cell);
    q.InvalidateCell(old.X, old.Y);
    q.InvalidateCell(Cell.X, Cell.Y);
}

void TCustomPivraGrid::TPrivate::LeaveHeader() {
    if (!HeaderKeys) return;
    const TGridCoord old = HeaderCell;
    HeaderKeys = false;
    q.InvalidateCell(old.X, old.Y);
    q.InvalidateCell(q.Col(), q.Row());
}

// Left from the first data column and Up from the first data row go to the header beside it.
bool TCustomPivraGrid::TPrivate::EnterHeader(int Key) {
    if (!q.FLaidOut || (Key != Qt::Key_Left && Key != Qt::Key_Up)) return false;
    const bool left = Key == Qt::Key_Left;
    const TGridAxis& axis = left ? q.ColAxis() : q.RowAxis();
    const int from = left ? q.Col() : q.Row();
    if (axis.NextVisible(from - 1, -1, axis.FixedCount(), axis.Count() - 1) >= 0) return false;
    const int header = axis.NextVisible(axis.FixedCount() - 1, -1, 0, axis.Count() - 1);
    if (header < 0) return false;
    SetHeaderKeyboardCell(left ? TGridCoord{header, q.Row()} : TGridCoord{q.Col(), header});
    return true;
}

bool TCustomPivraGrid::TPrivate::HeaderKey(int Key) {
    TGridCoord to = HeaderCell;
    auto step = [&](const TGridAxis& Axis, int& Index, int Step) {
        const int next = Axis.NextVisible(Index + Step, Step, 0, Axis.Count() - 1);
        if (next >= 0) Index = next;
    };
    switch (Key) {
    case Qt::Key_Left:
        step(q.ColAxis(), to.X, -1);
        break;
    case Qt::Key_Right:
        step(q.ColAxis(), to.X, 1);
        break;
    case Qt::Key_Up:
        step(q.RowAxis(), to.Y, -1);
        break;
    case Qt::Key_Down:
        step(q.RowAxis(), to.Y, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        ShowingErrors([this] {
            ActivateHeaderCell({q.ViewColOf(HeaderCell.X), q.ViewRowOf(HeaderCell.Y)});
        });
        return true;
    case Qt::Key_Escape:
        LeaveHeader();
        return true;
    default:
        return false;
    }
    if (to.X >= q.FixedCols() && to.Y >= q.FixedRows()) {
        LeaveHeader();
        q.FocusCell(to.X, to.Y, true); // back into the data
    } else if (!(to == HeaderCell)) {
        SetHeaderKeyboardCell(to);
    }
    return true;
}

void TCustomPivraGrid::TPrivate::ActivateHeaderCell(const TViewCell& Cell) {
    TPivraSource* source = q.PivraSource();
    if (!source || !source->Active()) return;
    TPivraCellKind kind;
    TPivraDrawState drawState = 0;
    int member = -1;
    q.GetCellInfo(Cell.Y, Cell.X, kind, drawState, member);
    switch (kind) {
    case gkRowOutliner:
        PressOutliner(dgRows, drawState);
        return;
    case gkColOutliner:
        PressOutliner(dgColumns, drawState);
        return;
    case gkRowCaption:
    case gkColCaption:
        StepCaption(kind, Cell.X);
        return;
    case gkRowLabel:
    case gkColLabel: {
        if (drawState & dsTotal) return; // a total stands for no member to open
        RecordMenuCell(kind, Cell);
        const int openDims = kind == gkRowLabel ? q.FOpenRowDims : q.FOpenColDims;
        if (MenuLevel < openDims - 1) {
            // Open when its detail is hidden, closed to its subtotal otherwise.
            const int first = GridRunOf(MenuGroup, MenuLevel, MenuPosition)[0];
            ShowRun(MenuGroup, MenuLevel, MenuPosition, IsHidden(MenuGroup, first) ? 1 : 3);
        } else {
            source->OpenNextDimension(MenuGroup, MenuLevel, true);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace pivra
