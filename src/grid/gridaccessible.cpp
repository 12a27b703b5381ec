// Accessibility of the cross-tab grid: a table of the data cells whose column headers are the
// column labels and whose row headers are the row labels (full labels on every position, as a
// screen reader reads one cell at a time), captioned by the open dimensions' names. Cells read
// the grid when asked, so they follow every relayout.

#include "grid/gridaccessible.h"

#include "grid/pivragrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace pivra {

namespace {

// One view cell: a data cell, or a label cell that heads a row or a column.
class TGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Negative coordinates mean labels: with two open column dimensions, the column headers sit in
    // view rows -2 and -1, and data starts at row 0.
    TGridCellAccessible(TCustomPivraGrid* Grid, int ViewRow, int ViewCol)
        : FGrid(Grid), FRow(ViewRow), FCol(ViewCol) {}

    // A cell object outlives relayouts, so its position may have dropped out of the view since it
    // was made. The bounds are therefore taken from the source and the grid at each call, and
    // text() and rect() answer empty when this fails.
    bool isValid() const override {
        TPivraSource* source = FGrid ? FGrid->PivraSource() : nullptr;
        return source && source->Active() && FGrid->LaidOut() && FRow < source->RowCount() &&
               FCol < source->ColCount() && FRow >= -FGrid->OpenColDims() &&
               FCol >= -FGrid->OpenRowDims();
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        // Asks Qt for the grid's interface each time instead of storing the table, so the cell
        // holds no pointer to it.
        return QAccessible::queryAccessibleInterface(FGrid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override {
        if (Kind != QAccessible::Name && Kind != QAccessible::Value) return {};
        if (!isValid()) return {};
        // Turns the negative view row back into a level: with two open dimensions, row -2 is level
        // 0 and row -1 is level 1.
        if (FRow < 0) return FGrid->FullLabel(dgColumns, FRow + FGrid->OpenColDims(), FCol);
        if (FCol < 0) return FGrid->FullLabel(dgRows, FCol + FGrid->OpenRowDims(), FRow);
        QString text;
        // GetCellText also fills in alignment and state; only the text is used here.
        TAlignment alignment;
        TPivraDrawState state = 0;
        FGrid->GetCellText(FRow, FCol, text, alignment, state);
        return text;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        // CellRect takes column before row and works in grid coordinates, while the cell holds
        // view coordinates, so both are converted. The result is relative to the viewport and is
        // mapped to the screen, as accessibility clients expect.
        const QRect r = FGrid->CellRect(FGrid->GridColOf(FCol), FGrid->GridRowOf(FRow));
        return r.isEmpty() ? QRect() : QRect(FGrid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        if (FRow < 0) return QAccessible::ColumnHeader;
        if (FCol < 0) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        // Covers a cell that is no longer valid as well as one the grid gives no area, since
        // rect() is empty for both.
        state.invisible = rect().isEmpty();
        return state;
    }
    // The cast to the exact base matters: with two base classes the table-cell part has its own
    // address, and void* keeps no type by which a caller could correct it.
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // Labels have negative coordinates and never count as selected. The selection is held in grid
    // coordinates, hence the conversion.
    bool isSelected() const override {
        return FRow >= 0 && FCol >= 0 &&
               FGrid->Selection().Contains(FGrid->GridColOf(FCol), FGrid->GridRowOf(FRow));
    }
    // Defined after TPivraGridAccessible, because the body needs that class complete.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return FCol; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Becomes null when the grid is destroyed, which makes isValid() false for a cell still held
    // by a client.
    QPointer<TCustomPivraGrid> FGrid;
    int FRow, FCol; // view coordinates
};

// Hands out cell interfaces on demand and answers for the grid as a table. Rows and columns here
// count data positions only; headers are reached through a data cell's header lists.
class TPivraGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TPivraGridAccessible(TCustomPivraGrid* Grid)
        : QAccessibleWidget(Grid, QAccessible::Table), FGrid(Grid) {}
    // The cells are registered with Qt without a QObject behind them, so no object's destruction
    // removes them. Deleting them by id here frees them with their table.
    ~TPivraGridAccessible() override {
        for (const auto& [cell, id] : FCells)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The interface of a view cell, made once and kept.
    QAccessibleInterface* Cell(int ViewRow, int ViewCol) const {
        // A new map entry starts with id 0, which stands for "not registered yet"; the reference
        // lets the new id be stored in place. No bounds are checked, so that header cells with
        // negative coordinates can be made too.
        auto& id = FCells[{ViewRow, ViewCol}];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new TGridCellAccessible(FGrid, ViewRow, ViewCol));
        return QAccessible::accessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int Index) const override {
        const int cols = columnCount();
        if (Index < 0 || cols == 0 || Index >= childCount()) return nullptr;
        // Children run row by row: with 4 columns, index 6 is row 1, column 2.
        return Cell(Index / cols, Index % cols);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override {
        if (Row < 0 || Column < 0 || Row >= rowCount() || Column >= columnCount()) return nullptr;
        return Cell(Row, Column);
    }
    // Counts by building the list, so asking for the number also creates the interfaces of the
    // selected cells.
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (columnCount() == 0) return cells;
        // The selection's corners are inclusive and in grid coordinates. Any part of it outside
        // the data cells yields null from cellAt and is left out.
        const TGridRect s = FGrid->Selection();
        for (int r = FGrid->ViewRowOf(s.Top); r <= FGrid->ViewRowOf(s.Bottom); ++r)
            for (int c = FGrid->ViewColOf(s.Left); c <= FGrid->ViewColOf(s.Right); ++c)
                if (QAccessibleInterface* cell = cellAt(r, c)) cells << cell;
        return cells;
    }
    // Joins the labels from level 0 inwards, so levels "2023" and "Q1" read "2023 / Q1".
    QString columnDescription(int Column) const override {
        QStringList labels;
        for (int level = 0; level < FGrid->OpenColDims(); ++level)
            labels << FGrid->FullLabel(dgColumns, level, Column);
        return labels.join(QStringLiteral(" / "));
    }
    QString rowDescription(int Row) const override {
        QStringList labels;
        for (int level = 0; level < FGrid->OpenRowDims(); ++level)
            labels << FGrid->FullLabel(dgRows, level, Row);
        return labels.join(QStringLiteral(" / "));
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    // Zero until the source is active and the grid laid out. With rowCount() it guards the other
    // queries: child(), cellAt() and selectedCells() then return nothing.
    int columnCount() const override {
        TPivraSource* source = FGrid->PivraSource();
        return source && source->Active() && FGrid->LaidOut() ? source->ColCount() : 0;
    }
    int rowCount() const override {
        TPivraSource* source = FGrid->PivraSource();
        return source && source->Active() && FGrid->LaidOut() ? source->RowCount() : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TCustomPivraGrid* FGrid;
    // Mutable because the const queries fill it on demand. Entries stay until the table is
    // destroyed, even when the view shrinks.
    mutable std::map<std::pair<int, int>, QAccessible::Id> FCells; // view cell -> interface
};

QList<QAccessibleInterface*> TGridCellAccessible::columnHeaderCells() const {
    QList<QAccessibleInterface*> cells;
    // The static cast relies on the grid's interface being the one GridAccessibleFactory makes. A
    // null parent or a header cell gives an empty list.
    auto* table = static_cast<TPivraGridAccessible*>(parent());
    if (!table || FRow < 0 || FCol < 0) return cells;
    // The reverse of the step in text(): level 0 of two open dimensions becomes view row -2, so
    // the outermost header comes first.
    for (int level = 0; level < FGrid->OpenColDims(); ++level)
        cells << table->Cell(level - FGrid->OpenColDims(), FCol);
    return cells;
}

QList<QAccessibleInterface*> TGridCellAccessible::rowHeaderCells() const {
    QList<QAccessibleInterface*> cells;
    auto* table = static_cast<TPivraGridAccessible*>(parent());
    if (!table || FRow < 0 || FCol < 0) return cells;
    // Same scheme to the left of the data: three open row dimensions give view columns -3, -2 and
    // -1.
    for (int level = 0; level < FGrid->OpenRowDims(); ++level)
        cells << table->Cell(FRow, level - FGrid->OpenRowDims());
    return cells;
}

// Returning null for other objects lets Qt go on to its other factories. Classes derived from the
// grid are accepted too.
QAccessibleInterface* GridAccessibleFactory(const QString&, QObject* Object) {
    if (auto* grid = qobject_cast<TCustomPivraGrid*>(Object)) return new TPivraGridAccessible(grid);
    return nullptr;
}

} // namespace

void InstallPivraGridAccessibility() {
    // The initialiser of a local static runs once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(GridAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace pivra
