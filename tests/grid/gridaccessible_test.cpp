// The cross-tab grid for assistive technology: a table of the data cells with the column and row
// labels as headers, following the layout.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"

#include <QAccessible>

namespace pivra {

namespace {

class PivraGridAccessible : public PivraGridFixture {
public:
    // A function that returns a value cannot use ASSERT_NE, so a missing interface is recorded as
    // a failure and null is returned. Each test then stops on its own ASSERT_NE.
    QAccessibleTableInterface* Table() {
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid.get());
        EXPECT_NE(grid, nullptr);
        return grid ? grid->tableInterface() : nullptr;
    }
    static QStringList Texts(const QList<QAccessibleInterface*>& Cells) {
        QStringList texts;
        for (QAccessibleInterface* cell : Cells)
            texts << cell->text(QAccessible::Name);
        return texts;
    }
};

TEST_F(PivraGridAccessible, DataCellsFormATableWithTheLabelsAsHeaders) {
    PivotYearRegionByProduct();
    QAccessibleTableInterface* table = Table();
    ASSERT_NE(table, nullptr);
    // 2020 has East, West and a subtotal (3), 2021 has East, North, West and a subtotal (4), and
    // the grand total makes 8.
    EXPECT_EQ(table->rowCount(), 8);
    EXPECT_EQ(table->columnCount(), 3);
    // The row comes first here: row 0 is 2020 East, so row 1 is 2020 West.
    QAccessibleInterface* cell = table->cellAt(1, 0); // 2020 West, Apple
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "40");
    QAccessibleTableCellInterface* cellTable = cell->tableCellInterface();
    ASSERT_NE(cellTable, nullptr);
    EXPECT_EQ(Texts(cellTable->columnHeaderCells()), QStringList{"Apple"});
    // Headers run from the outer level to the inner one.
    EXPECT_EQ(Texts(cellTable->rowHeaderCells()), (QStringList{"2020", "West"}));
    EXPECT_EQ(cellTable->rowHeaderCells()[0]->role(), QAccessible::RowHeader);
    EXPECT_EQ(table->rowDescription(2), "2020 / 小計/總計");
    EXPECT_EQ(table->columnDescription(2), "小計/總計");
    // Rows run from 0 to 7, so row 8 is one past the end and gives null.
    EXPECT_EQ(table->cellAt(8, 0), nullptr);
}

TEST_F(PivraGridAccessible, CellsFollowTheLayoutAndAnEmptyGridHasNone) {
    QAccessibleTableInterface* table = Table();
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* cell = table->cellAt(0, 1); // North, 2020: empty
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "");
    // The table fetched at the start is used again, so it has to read the current summary at each
    // call.
    Source.SetCurrentSummary(1);
    EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name), "4");
    Grid->SetPivraSource(nullptr);
    EXPECT_EQ(table->rowCount(), 0);
    // The cell was fetched while the source was attached; once the grid has none, it must report
    // itself invalid.
    EXPECT_FALSE(cell->isValid());
}

} // namespace

} // namespace pivra
