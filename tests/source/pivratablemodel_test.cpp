// The table model over a pivot source: Qt's model tester while the source pivots, the header
// labels, values and raw values of the sales cube, and what the model does when the source, the
// summary or the cube change under it.

#include "support/qstringprinter.h"
#include "support/salescube.h"

#include "source/pivratablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace pivra {

namespace {

// Collects every warning while installed: the model tester reports its failures as warnings.
class TWarningCollector {
public:
    TWarningCollector() {
        Current = this;
        FPrevious = qInstallMessageHandler(&Collect);
    }
    ~TWarningCollector() {
        qInstallMessageHandler(FPrevious);
        Current = nullptr;
    }
    QStringList Warnings;

private:
    static void Collect(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
        if (Type != QtDebugMsg && Type != QtInfoMsg && Current) Current->Warnings << Text;
    }
    static inline TWarningCollector* Current = nullptr;
    QtMessageHandler FPrevious = nullptr;
};

// The sales cube built, a source over it and the model over the source. The source's first
// layout: Region open on the columns; Year open on the rows, Product closed after it.
class TableModel : public ::testing::Test {
protected:
    TableModel() {
        Sales.Open();
        Source.SetPivraCube(&Sales.Cube);
        Model = std::make_unique<TPivraTableModel>(&Source);
    }
    QString Header(Qt::Orientation Orientation, int Section, int Role = Qt::DisplayRole) {
        return Model->headerData(Section, Orientation, Role).toString();
    }
    QStringList Headers(Qt::Orientation Orientation) {
        QStringList labels;
        const int count = Orientation == Qt::Vertical ? Model->rowCount() : Model->columnCount();
        for (int s = 0; s < count; ++s)
            labels << Header(Orientation, s);
        return labels;
    }
    QVariant Cell(int Row, int Col, int Role = Qt::DisplayRole) {
        return Model->data(Model->index(Row, Col), Role);
    }
    // Opens Product, which stands after Year on the rows.
    void OpenProduct() { Source.ToggleDimension(dgRows, 1, false); }

    TSalesCube Sales;
    TPivraSource Source;
    std::unique_ptr<TPivraTableModel> Model;
};

TEST_F(TableModel, PassesQtsModelTesterWhilePivotOperationsRun) {
    TWarningCollector collector;
    QAbstractItemModelTester tester(Model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(Model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(Model.get(), &QAbstractItemModel::dataChanged);
    // Every step resets the model but the choice of a summary, which changes the cells.
    const struct {
        const char* Name;
        std::function<void()> Run;
        bool CellsOnly = false;
    } steps[] = {
        {"open Product", [&] { OpenProduct(); }},
        {"swap the axes' first dimensions",
         [&] { Source.SwapDimensions(dgRows, dgColumns, true, 0, 0); }},
        {"move Product to the columns",
         [&] { Source.MoveDimension(dgRows, dgColumns, false, 0, 1); }},
        {"drill Region to West", [&] { Source.DrillDimension(0, 2); }},
        {"collapse the columns", [&] { Source.CollapseAfter(dgColumns, -1, true); }},
        {"open the next column", [&] { Source.OpenNextDimension(dgColumns, -1, true); }},
        {"keep empty rows", [&] { Source.SetSparseRows(true); }},
        {"show Qty", [&] { Source.SetCurrentSummary(1); }, true},
        {"close the cube", [&] { Sales.Close(); }},
        {"open the cube", [&] { Sales.Open(); }},
        {"detach the cube", [&] { Source.SetPivraCube(nullptr); }},
        {"attach the cube", [&] { Source.SetPivraCube(&Sales.Cube); }},
    };
    for (const auto& step : steps) {
        resets.clear();
        changes.clear();
        step.Run();
        EXPECT_EQ(resets.isEmpty(), step.CellsOnly) << step.Name;
        EXPECT_EQ(changes.isEmpty(), !step.CellsOnly) << step.Name;
        EXPECT_TRUE(collector.Warnings.isEmpty())
            << step.Name << ": " << collector.Warnings.join('\n').toStdString();
        EXPECT_EQ(Model->rowCount(), Source.Active() ? Source.RowCount() : 0) << step.Name;
        EXPECT_EQ(Model->columnCount(), Source.Active() ? Source.ColCount() : 0) << step.Name;
        collector.Warnings.clear();
    }
}

TEST_F(TableModel, HeadersLabelMembersAndTotalsOutermostFirst) {
    EXPECT_EQ(Headers(Qt::Horizontal), (QStringList{"East", "North", "West", "小計/總計"}));
    EXPECT_EQ(Headers(Qt::Vertical), (QStringList{"2020", "2021", "小計/總計"}));
    OpenProduct(); // every year has orders of both products
    EXPECT_EQ(Headers(Qt::Vertical),
              (QStringList{"2020 / Apple", "2020 / Pear", "2020 / 小計/總計", "2021 / Apple",
                           "2021 / Pear", "2021 / 小計/總計", "小計/總計"}));
    const auto levels = [&](int Section) {
        return Model->headerData(Section, Qt::Vertical, Qt::UserRole).toStringList();
    };
    EXPECT_EQ(levels(0), (QStringList{"2020", "Apple"}));
    EXPECT_EQ(levels(2), (QStringList{"2020", "小計/總計"}));
    EXPECT_EQ(levels(6), (QStringList{"小計/總計", "小計/總計"}));
    const auto totals = [&](int Section) {
        return Model->headerData(Section, Qt::Vertical, TPivraTableModel::TotalCountRole).toInt();
    };
    EXPECT_EQ(totals(1), 0);
    EXPECT_EQ(totals(2), 1);
    EXPECT_EQ(totals(6), 2);
    // An axis without open dimensions has its one total position.
    Source.CollapseAfter(dgColumns, -1, true);
    EXPECT_EQ(Headers(Qt::Horizontal), (QStringList{"小計/總計"}));
    EXPECT_EQ(Model->headerData(0, Qt::Horizontal, Qt::UserRole).toStringList(), QStringList());
    EXPECT_FALSE(Model->headerData(1, Qt::Horizontal).isValid()) << "past the last column";
}

TEST_F(TableModel, CellsShowTheSummarysTextAndRawValue) {
    // Rows 2020, 2021, total; columns East, North, West, total; Amount.
    const struct {
        int Row, Col;
        double Amount;
    } cells[] = {{0, 0, 30}, {1, 0, 30},  {1, 1, 60}, {0, 2, 40},
                 {2, 2, 90}, {1, 3, 140}, {2, 3, 210}};
    for (const auto& c : cells) {
        const QVariant raw = Cell(c.Row, c.Col, Qt::UserRole);
        EXPECT_EQ(raw.toDouble(), c.Amount) << c.Row << "," << c.Col;
        EXPECT_EQ(Cell(c.Row, c.Col).toString(), QString::number(c.Amount))
            << c.Row << "," << c.Col;
        EXPECT_EQ(Cell(c.Row, c.Col, Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignRight | Qt::AlignVCenter));
    }
    EXPECT_EQ(Cell(0, 0, TPivraTableModel::TotalCountRole).toInt(), 0);
    EXPECT_EQ(Cell(2, 0, TPivraTableModel::TotalCountRole).toInt(), 1);
    EXPECT_EQ(Cell(2, 3, TPivraTableModel::TotalCountRole).toInt(), 2);
    // North has no 2020: an empty cell has no raw value and no text.
    EXPECT_FALSE(Cell(0, 1, Qt::UserRole).isValid());
    EXPECT_EQ(Cell(0, 1).toString(), QString());
    EXPECT_FALSE(Cell(3, 0).isValid()) << "past the last row";
}

TEST_F(TableModel, ANewSummaryChangesEveryCellWithoutAReset) {
    QSignalSpy resets(Model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(Model.get(), &QAbstractItemModel::dataChanged);
    Source.SetCurrentSummary(1); // Qty
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex(), Model->index(0, 0));
    EXPECT_EQ(changes[0][1].toModelIndex(), Model->index(2, 3));
    EXPECT_EQ(Cell(0, 0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(Cell(2, 3, Qt::UserRole).toInt(), 21);
}

TEST_F(TableModel, FollowsTheSourceBeingSetClearedAndDestroyed) {
    TPivraTableModel unattached;
    EXPECT_EQ(unattached.rowCount(), 0);
    EXPECT_EQ(unattached.columnCount(), 0);
    EXPECT_FALSE(unattached.headerData(0, Qt::Vertical).isValid());
    QSignalSpy resets(&unattached, &QAbstractItemModel::modelReset);
    unattached.SetSource(&Source);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(unattached.rowCount(), 3);
    EXPECT_EQ(Source.LinkCount(), 2);
    unattached.SetSource(nullptr);
    EXPECT_EQ(unattached.rowCount(), 0);
    EXPECT_EQ(Source.LinkCount(), 1);

    // A model destroyed first leaves the source.
    Model.reset();
    EXPECT_EQ(Source.LinkCount(), 0);

    // A source destroyed first leaves the model empty and unattached.
    auto source = std::make_unique<TPivraSource>();
    source->SetPivraCube(&Sales.Cube);
    TPivraTableModel model(source.get());
    EXPECT_EQ(model.columnCount(), 4);
    source.reset();
    EXPECT_EQ(model.Source(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(TableModel, ACubeThatClosesEmptiesTheModel) {
    Sales.Close();
    EXPECT_EQ(Model->rowCount(), 0);
    EXPECT_EQ(Model->columnCount(), 0);
    Sales.Open();
    EXPECT_EQ(Model->rowCount(), 3);
    EXPECT_EQ(Model->columnCount(), 4);
}

// A view that pivots the source while it takes in a reset: the second change is not lost.
TEST_F(TableModel, APivotDuringTheModelsResetIsFollowedByAnotherReset) {
    bool pivoted = false;
    QObject::connect(Model.get(), &QAbstractItemModel::modelReset, [&] {
        if (pivoted) return;
        pivoted = true;
        OpenProduct();
    });
    Source.CollapseAfter(dgColumns, -1, true);
    ASSERT_TRUE(pivoted);
    EXPECT_EQ(Source.RowCount(), 7);
    EXPECT_EQ(Model->rowCount(), Source.RowCount());
    EXPECT_EQ(Model->columnCount(), 1);
}

} // namespace

} // namespace pivra
