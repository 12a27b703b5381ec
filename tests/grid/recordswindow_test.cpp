// The records window of a grid cell: the records behind it in sortable columns, their count, the
// sum of the summary's field beside the cell's value, Export CSV; opened by a double-click on a
// data cell where the application asks for it, and by the label menu's "Show records".

#include "grid/gridtesting.h"
#include "grid/recordswindow.h"
#include "support/qstringprinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

namespace pivra {

namespace {

class RecordsWindowTest : public PivraGridFixture {
public:
    void SetUp() override {
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }
    void TearDown() override {
        for (TRecordsWindow* window : Grid->findChildren<TRecordsWindow*>())
            delete window;
        Grid->GridMenu()->hide();
    }
    QList<TRecordsWindow*> Windows() const { return Grid->findChildren<TRecordsWindow*>(); }
};

TEST_F(RecordsWindowTest, ACellsRecordsTheirCountAndTheirSum) {
    // Rows Year, columns Region: 2021 x East holds one order (30), 2020 x East two (10, 20).
    TRecordsWindow* window = Grid->ShowRecords(0, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Table()->rowCount(), 2);
    EXPECT_EQ(window->Table()->columnCount(), 5);
    EXPECT_EQ(window->Summary()->text(), "2 of 2 records · sum of Amount: 30 · cell: 30");
    // Sorted by Amount, descending, through the header.
    window->Table()->sortItems(3, Qt::DescendingOrder);
    EXPECT_EQ(window->Table()->item(0, 3)->text(), "20");
    EXPECT_TRUE(window->CsvText().startsWith("Region,Year,Product,Amount,Qty\nEast,2020,Pear,20,"))
        << window->CsvText().toStdString();
    QTemporaryDir folder;
    QString error;
    const QString file = folder.filePath("records.csv");
    ASSERT_TRUE(window->ExportTo(file, error)) << error.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), window->CsvText());
    EXPECT_FALSE(window->ExportTo(folder.filePath("no/such/folder.csv"), error));
    EXPECT_TRUE(error.contains("folder.csv")) << error.toStdString();
    // Shown as shares, the window still sets the records' sum beside the cell's own value.
    Source.SetShowValuesAs(svColumnTotal);
    TRecordsWindow* shares = Grid->ShowRecords(0, 0);
    ASSERT_NE(shares, nullptr);
    EXPECT_EQ(shares->Summary()->text(), "2 of 2 records · sum of Amount: 30 · cell: 30");
}

TEST_F(RecordsWindowTest, ADoubleClickOpensTheRecordsOnlyWhereAsked) {
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, PointIn(2, 1));
    EXPECT_TRUE(Windows().isEmpty()) << "off by default: a double-click only fires OnDblClick";
    Grid->RecordsOnDoubleClick = true;
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, PointIn(2, 1)); // 2021 x West
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->Records().Count, 1);
    EXPECT_EQ(Windows()[0]->Table()->item(0, 3)->text(), "50");
}

TEST_F(RecordsWindowTest, TheLabelMenuShowsTheRecordsOfItsPosition) {
    Click(PointIn(-1, 1), Qt::RightButton); // the 2021 row label
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid->GridMenu()));
    QAction* show = nullptr;
    for (QAction* action : Grid->GridMenu()->actions())
        if (action->text() == TRecordsWindow::kCaption) show = action;
    ASSERT_NE(show, nullptr);
    show->trigger();
    Grid->GridMenu()->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->Records().Count, 3) << "2021 across every region";
    EXPECT_EQ(Windows()[0]->Summary()->text(), "3 of 3 records · sum of Amount: 140 · cell: 140");
}

} // namespace

} // namespace pivra
