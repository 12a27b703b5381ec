// TPivraTableModel::sort sorts the rows by value through the source (no proxy), and the header
// of the column it sorted by says so.

#include "sourcetesting.h"

#include "source/pivratablemodel.h"

#include <QSignalSpy>

namespace pivra {

namespace {

using TableModelSort = SalesSourceTest;

TEST_F(TableModelSort, SortOrdersTheRowsByValueAndTheHeaderSaysHow) {
    Source.SwapDimensions(dgRows, dgColumns, false, 0, 0); // rows Region, columns Year
    TPivraTableModel model(&Source);
    const int total = model.columnCount() - 1;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto rows = [&] {
        QStringList labels;
        for (int r = 0; r < model.rowCount(); ++r)
            labels << model.headerData(r, Qt::Vertical).toString();
        return labels;
    };
    EXPECT_FALSE(
        model.headerData(total, Qt::Horizontal, TPivraTableModel::SortOrderRole).isValid());

    // By the records: East 60, North 60, West 90 (a tie keeps member order).
    const struct {
        Qt::SortOrder Order;
        QStringList Rows;
    } cases[] = {{Qt::DescendingOrder, {"West", "East", "North"}},
                 {Qt::AscendingOrder, {"East", "North", "West"}}};
    for (const auto& c : cases) {
        model.sort(0, c.Order);
        EXPECT_EQ(rows(), c.Rows + QStringList{TPivraTableModel::kTotalLabel});
        EXPECT_EQ(model.headerData(total, Qt::Horizontal, TPivraTableModel::SortOrderRole),
                  QVariant(int(c.Order)));
        EXPECT_FALSE(
            model.headerData(0, Qt::Horizontal, TPivraTableModel::SortOrderRole).isValid());
        EXPECT_EQ(model.data(model.index(0, total), Qt::UserRole).toDouble(),
                  c.Order == Qt::DescendingOrder ? 90 : 60);
    }
    EXPECT_EQ(resets.count(), 2);
    model.sort(99, Qt::AscendingOrder); // no such column
    EXPECT_EQ(resets.count(), 2);
}

} // namespace

} // namespace pivra
