// The cube component: its lifecycle and events, the build driver's messages, the limits, and
// cubes built end to end from a dataset by the scan and by the grouping path.

#include "cubetesting.h"

#include "cube/pivracube.h"
#include "platform/datetime.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace pivra {

namespace {

// The build appends this to its messages about missing dimensions and summaries. Those messages
// end in a space and another is added when joining, so the expected texts have two spaces before
// it.
const QString kDataSetHint = QStringLiteral(
    "The dataset may be incorrectly defined, or you may need to map its fields to active "
    "dimensions or summaries with the Pivra Cube Editor");

// Region (string), Year (integer), Amount (float), SaleDate (date); a cube over it whose map
// makes Region and Year dimensions and Amount a sum; events are recorded in order.
class CubeTest : public TFixedSettingsTest {
protected:
    // Everything is attached while the dataset is closed, so no cube is built until a test opens
    // Data. Tests can still add records, replace the map or set limits before that.
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        Data.setObjectName("Data");
        Data.AddField("Region", ftString, 10);
        Data.AddField("Year", ftInteger);
        Data.AddField("Amount", ftFloat);
        // Tests that cancel or act in the middle of a build turn the dialog back on, because their
        // event service is run through it.
        Cube.SetShowProgressDialog(false);
        Cube.BeforeOpen = [this](TCustomDataStore*) { Events << "BeforeOpen"; };
        Cube.AfterOpen = [this](TCustomDataStore*) { Events << "AfterOpen"; };
        Cube.BeforeClose = [this](TCustomDataStore*) { Events << "BeforeClose"; };
        Cube.AfterClose = [this](TCustomDataStore*) { Events << "AfterClose"; };
        Cube.OnRefresh = [this](TCustomDataStore*, TCubeDims*) { Events << "Refresh"; };
        // The map is a local that ends with SetUp; the cube works from its own copy, which the
        // tests reach through DimensionMap().
        TCubeDims map;
        AddItem(map, "Region", dimDimension);
        AddItem(map, "Year", dimDimension);
        AddItem(map, "Amount", dimSum);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Data);
    }
    // The arguments follow the order in which SetUp added the fields.
    void Append(const Variant& Region, const Variant& Year, const Variant& Amount) {
        Data.AppendRecord({Region, Year, Amount});
    }
    // The current summary at Coord as text ("" when empty).
    QString Cell(std::initializer_list<int> Coord) {
        QString text;
        Cube.GetSummaryAsString(TCoord(Coord), text);
        return text;
    }
    // Lists a dimension's values by index. The position of a text in the list is the coordinate
    // that Cell takes for it.
    QStringList Members(int Dim) {
        QStringList members;
        for (int v = 0; v < Cube.GetValueCount(Dim); ++v) {
            QString text;
            Cube.GetValueAsString(Dim, v, text);
            members << text;
        }
        return members;
    }
    // Members are destroyed in reverse order, so Cube goes while Data still exists. Events goes
    // before Cube, and since the handlers write to it, they must not fire from the cube's
    // destructor; FreeingAnOpenCubeFiresNoEvent checks that.
    TMemoryDataSet Data;
    TPivraCube Cube;
    QStringList Events;
};

TEST_F(CubeTest, OpeningTheDataSetBuildsTheCubeAndFiresTheOpenEvents) {
    // B comes before A, so the sorted member lists below show that the cube orders the values
    // itself.
    Append("B", 2001, 10.0);
    Append("A", 2001, 5.0);
    Append("A", 2002, 7.0);
    Data.Open();
    EXPECT_TRUE(Cube.Active());
    EXPECT_EQ(Cube.DataLevel(), dlTotals);
    EXPECT_EQ(Events, QStringList({"BeforeOpen", "AfterOpen"}));
    ASSERT_EQ(Cube.DimensionCount(), 2);
    ASSERT_EQ(Cube.SummaryCount(), 1);
    EXPECT_EQ(Members(0), QStringList({"A", "B"}));
    EXPECT_EQ(Members(1), QStringList({"2001", "2002"}));
    QString name;
    Cube.GetDimensionName(1, name);
    EXPECT_EQ(name, QString("Year"));
    Cube.GetSummaryName(0, name);
    EXPECT_EQ(name, QString("Amount"));
    EXPECT_EQ(Cube.DimensionMap()->Items(0)->ValueCount(), 2) << "value counts told to the map";
    // The notified level follows the data level: dlTotals once the cube is open, dlNone again
    // after it closes.
    EXPECT_EQ(Cube.NotifiedLevel(), dlTotals);
}

// Rows of a scan that are neither grouped nor ordered are aggregated: no record is lost.
TEST_F(CubeTest, UnorderedAndRepeatedRowsOfAScanAreAggregated) {
    // B/2001 appears at both ends of the middle rows and A/2002 twice, with amounts that binary
    // floating point holds exactly: 10 + 1.5 = 11.5 and 7 + 0.25 = 7.25, so the texts can be
    // compared as they are.
    Append("B", 2001, 10.0);
    Append("A", 2002, 7.0);
    Append("B", 2001, 1.5);
    Append("A", 2001, 5.0);
    Append("A", 2002, 0.25);
    Data.Open();
    ASSERT_TRUE(Cube.Active());
    EXPECT_FALSE(Cube.UseGrouping()) << "nothing binned, every item loaded: the scan path";
    struct Expected {
        int Region, Year;
        const char* Text;
    };
    // Region A/B/all x Year 2001/2002/all, totals included.
    const Expected cells[] = {
        {0, 0, "5"},     {0, 1, "7.25"},  {0, -1, "12.25"}, {1, 0, "11.5"},    {1, 1, ""},
        {1, -1, "11.5"}, {-1, 0, "16.5"}, {-1, 1, "7.25"},  {-1, -1, "23.75"},
    };
    // A coordinate of -1 stands for all values of that dimension. B has no record in 2002, so cell
    // (1,1) is an empty text and not 0, and the total of B equals its 2001 cell.
    for (const Expected& c : cells)
        EXPECT_EQ(Cell({c.Region, c.Year}), QString(c.Text))
            << "cell (" << c.Region << "," << c.Year << ")";
}

// A sum whose records are all null stays all null whether the scan's rows came one per
// combination in order or had to be aggregated, so that the view suppresses nothing for it; its
// cells read the same both ways.
TEST_F(CubeTest, AggregatedRowsOfNullsStayNull) {
    const Variant null = Variant::Null();
    // Keyed by ordered, so that the nine cells of the two passes can be compared at the end.
    std::map<bool, QStringList> cells;
    for (const bool ordered : {true, false}) {
        SCOPED_TRACE(ordered ? "one row per combination" : "aggregated");
        // The second pass must not see the rows of the first, and closing the dataset also closes
        // the cube, so the next open builds from nothing.
        Data.Close();
        Data.EmptyDataSet();
        if (ordered) {
            Append("A", 2001, null);
            Append("B", 2001, null);
            Append("B", 2002, null);
        } else {
            // The same three combinations as above, but out of order and with B/2002 twice, which
            // forces the aggregation.
            Append("B", 2002, null);
            Append("A", 2001, null);
            Append("B", 2002, null);
            Append("B", 2001, null);
        }
        Data.Open();
        ASSERT_TRUE(Cube.Active());
        EXPECT_TRUE(Cube.DataCache().Summaries(0)->AllValuesNull());
        for (const int region : {0, 1, -1})
            for (const int year : {0, 1, -1})
                cells[ordered] << Cell({region, year});
    }
    EXPECT_EQ(cells[false], cells[true]);
}

TEST_F(CubeTest, ClosingTheDataSetClosesTheCubeWithItsEventsOnce) {
    Append("A", 2001, 1.0);
    Data.Open();
    // Drops the entries of the open, so the list compared below holds the close events alone and
    // would show a repeated one.
    Events.clear();
    Data.Close();
    EXPECT_FALSE(Cube.Active());
    EXPECT_EQ(Cube.DimensionCount(), 0) << "the cache is cleared";
    EXPECT_EQ(Events, QStringList({"BeforeClose", "AfterClose"}));
    EXPECT_EQ(Cube.NotifiedLevel(), dlNone);
}

TEST_F(CubeTest, FreeingAnOpenCubeFiresNoEvent) {
    Append("A", 2001, 1.0);
    // A list of its own, because the fixture's cube is attached to the same dataset and logs its
    // own opening to Events.
    QStringList events;
    {
        // The cube lives only in the inner block and is destroyed while the dataset is still open,
        // so its destructor meets an active cube.
        TPivraCube cube;
        cube.SetShowProgressDialog(false);
        TCubeDims map;
        AddItem(map, "Region", dimDimension);
        AddItem(map, "Year", dimDimension);
        AddItem(map, "Amount", dimSum);
        cube.SetDimensionMap(&map);
        cube.SetDataSet(&Data);
        Data.Open();
        ASSERT_TRUE(cube.Active());
        cube.BeforeClose = [&](TCustomDataStore*) { events << "BeforeClose"; };
        cube.AfterClose = [&](TCustomDataStore*) { events << "AfterClose"; };
    }
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CubeTest, AnEmptyDataSetIsRefusedAndLeavesTheCubeClosed) {
    // The dataset has fields but no records; the refusal of the cube comes out of the call that
    // opened the dataset.
    EXPECT_TRUE(Raises<ECacheError>([&] { Data.Open(); }, QStringLiteral("沒有資料可顯示")));
    EXPECT_FALSE(Cube.Active());
    EXPECT_EQ(Cube.DataLevel(), dlNone);
    EXPECT_EQ(Events, QStringList({"BeforeOpen"})) << "no AfterOpen after a failed build";
}

TEST_F(CubeTest, ADataSetOfOneRecordBuilds) {
    Append("A", 2001, 4.0);
    Data.Open();
    // With one record each total is built from that cell alone, so both coordinates read the same
    // value.
    EXPECT_EQ(Cell({0, 0}), QString("4"));
    EXPECT_EQ(Cell({-1, -1}), QString("4"));
}

// The map failures of the build, each with its message.
TEST_F(CubeTest, MapFailuresRaiseTheirMessages) {
    struct Case {
        const char* What;
        // Changes a valid map or the limits of a new cube so that exactly one condition of the
        // build fails.
        std::function<void(TCubeDims&, TPivraCube&)> Setup;
        QString Message;
    };
    const Case cases[] = {
        {"no dimension that may be loaded",
         [](TCubeDims& Map, TPivraCube&) {
             Map.Items(0)->SetActiveFlag(diInactive);
             Map.Items(1)->SetActiveFlag(diInactive);
         },
         QStringLiteral("統計軸未定義. ") + " " + kDataSetHint},
        {"an item of unknown kind",
         [](TCubeDims& Map, TPivraCube&) { Map.Items(1)->SetDimensionType(dimUnknown); },
         QStringLiteral("統計軸與彙總欄無法自行決定.  請自行設定統計表格式")},
        {"more loaded dimensions than MaxDimensions",
         [](TCubeDims&, TPivraCube& Cube) { Cube.SetMaxDimensions(1); },
         QStringLiteral("統計軸總數超過 1.")},
        {"more loaded summaries than MaxSummaries",
         [](TCubeDims&, TPivraCube& Cube) { Cube.SetMaxSummaries(0); },
         QStringLiteral("The maximum allowed summaries of 0 has been exceeded.")},
        {"no summary that may be loaded",
         [](TCubeDims& Map, TPivraCube&) { Map.Items(2)->SetDimensionType(dimDimension); },
         QStringLiteral("彙總欄未定義. ") + " " + kDataSetHint},
    };
    // With a record present a failure cannot come from the lack of data, which has its own message
    // and exception type.
    Append("A", 2001, 1.0);
    for (const Case& c : cases) {
        // A new cube for each case, since Setup may leave changed limits behind.
        TPivraCube cube;
        cube.SetShowProgressDialog(false);
        TCubeDims map;
        AddItem(map, "Region", dimDimension);
        AddItem(map, "Year", dimDimension);
        AddItem(map, "Amount", dimSum);
        c.Setup(map, cube);
        cube.SetDimensionMap(&map);
        // The fixture's cube is detached, otherwise opening Data would build it as well, next to
        // the cube under test.
        Cube.SetDataSet(nullptr);
        cube.SetDataSet(&Data);
        EXPECT_TRUE(Raises<EDimensionMapError>([&] { Data.Open(); }, c.Message)) << c.What;
        EXPECT_FALSE(cube.Active()) << c.What;
        // Closed again so that the Open of the next case is a real opening.
        Data.Close();
    }
}

TEST_F(CubeTest, MaxDimensionsStoresAtMostSixteen) {
    // A larger number is cut to 16 without an error; a smaller one, such as the 3 below, is stored
    // as given.
    Cube.SetMaxDimensions(20);
    EXPECT_EQ(Cube.MaxDimensions(), 16);
    Cube.SetMaxDimensions(3);
    EXPECT_EQ(Cube.MaxDimensions(), 3);
}

// A build that fails with an empty message is still a failure.
TEST_F(CubeTest, ABuildFailingWithAnEmptyMessageLeavesTheCubeClosed) {
    Append("A", 2001, 1.0);
    // The records read well until the build reads them.
    bool building = false;
    Cube.BeforeOpen = [&](TCustomDataStore*) {
        Events << "BeforeOpen";
        building = true;
    };
    // The handler stays quiet until BeforeOpen has set the flag, so the exception falls in the
    // build's own reading and not in the opening of the dataset.
    Data.OnCalcFields = [&](TDataSet*) {
        if (building) throw Exception(QString());
    };
    Cube.SetShowProgressDialog(true);
    // The handler throws a plain Exception, and the opener receives an ECacheError with the same
    // empty text. A check that took an empty message for success would let this build pass.
    EXPECT_TRUE(Raises<ECacheError>([&] { Data.Open(); }, QString()));
    EXPECT_FALSE(Cube.Active());
    EXPECT_EQ(Cube.DimensionCount(), 0);
    EXPECT_EQ(Events, QStringList({"BeforeOpen"}));
}

TEST_F(CubeTest, ACancelDuringTheScanClosesTheCube) {
    // Thirty distinct years give the scan enough records for the fourth event run to come before
    // it is finished.
    for (int i = 0; i < 30; ++i)
        Append(QString::number(i % 3), 2000 + i, double(i));
    Cube.SetShowProgressDialog(true);
    TCancellingEvents events;
    events.CancelAtRun = 4;
    TUiServiceScope<TEventService> scope(events);
    EXPECT_TRUE(Raises<ECacheError>([&] { Data.Open(); }, kUserCanceled));
    EXPECT_FALSE(Cube.Active());
    EXPECT_EQ(Cube.DimensionCount(), 0);
}

// An event queue that runs Action at its Run-th run (one run per poll, the clock stepping past
// the interval each time), as a timer firing during the build would.
class TActingEvents : public TEventService {
public:
    void ProcessMessages() override {
        // The counter is raised first and compared for equality, so Action runs exactly once:
        // neither later polls, nor a second build, nor a poll caused by Action itself can start it
        // again.
        if (++Runs == AtRun && Action) Action();
    }
    std::chrono::milliseconds Now() const override {
        // Each reading of the clock moves it on by a whole interval, so the time between two polls
        // has always passed and no test has to wait.
        FTime += TProgressDialog::EventInterval;
        return FTime;
    }
    int Runs = 0;
    int AtRun = 3;
    std::function<void()> Action;

private:
    mutable std::chrono::milliseconds FTime{0};
};

// Regression: an event during the build that closed the dataset cleared the cache under the
// record scan. The close cancels the build instead and takes effect once it has unwound: the
// opener sees no error, and the cube is closed.
TEST_F(CubeTest, ClosingTheDataSetDuringTheBuildCancelsItAndLeavesTheCubeClosed) {
    for (int i = 0; i < 30; ++i)
        Append(QString::number(i % 3), 2000 + i, double(i));
    Cube.SetShowProgressDialog(true);
    TActingEvents events;
    // Closes the dataset from inside the build that its own Open started.
    events.Action = [&] { Data.Close(); };
    TUiServiceScope<TEventService> scope(events);
    // No exception may come out here: unlike a cancel by the user, a close during the build ends
    // the open quietly.
    Data.Open();
    EXPECT_EQ(events.Runs, 3) << "the build stopped at the poll that let the close through";
    EXPECT_FALSE(Data.Active());
    EXPECT_FALSE(Cube.Active());
    EXPECT_FALSE(Cube.Building());
    EXPECT_EQ(Cube.DimensionCount(), 0);
    EXPECT_EQ(Events, QStringList({"BeforeOpen"})) << "an open that gave way fires no AfterOpen";
    // The run counter is already past AtRun, so Action does not fire again and this build reaches
    // its end. The amounts 0 to 29 add up to 435.
    Data.Open(); // and the cube builds again with its dataset
    EXPECT_TRUE(Cube.Active());
    EXPECT_EQ(Cell({-1, -1}), QString("435"));
}

// Regression: a map applied by an event during the build was written under it. It cancels the
// build, and the cube is then built with the new map.
TEST_F(CubeTest, AMapAppliedDuringTheBuildTakesEffectAfterIt) {
    for (int i = 0; i < 30; ++i)
        Append(QString(QChar(u'A' + i % 3)), 2000 + i, double(i));
    Cube.SetShowProgressDialog(true);
    TActingEvents events;
    // The map is a local of the handler, so the cube has to keep a copy of it until the running
    // build has stopped.
    events.Action = [&] {
        TCubeDims map; // gone before the build has unwound
        map.Assign(Cube.DimensionMap());
        map.Items(1)->SetActiveFlag(diInactive);
        Cube.ApplyDimensionMap(&map, false);
        EXPECT_EQ(Cube.DimensionMap()->Items(1)->ActiveFlag(), diActive) << "not under the build";
    };
    TUiServiceScope<TEventService> scope(events);
    // A single Open covers both builds. The second one is not interrupted, since Action has had
    // its one run.
    Data.Open();
    ASSERT_TRUE(Cube.Active());
    EXPECT_EQ(Cube.DimensionMap()->Items(1)->ActiveFlag(), diInactive);
    EXPECT_EQ(Cube.DimensionCount(), 1) << "Year is no longer loaded";
    EXPECT_EQ(Members(0), QStringList({"A", "B", "C"}));
    // Only Region is left, so the coordinate has one part. Dropping Year merges its cells but
    // loses no amount, and the total is still 435.
    EXPECT_EQ(Cell({-1}), QString("435"));
}

TEST_F(CubeTest, ARebuildFiresRefreshThenTheCloseAndOpenEvents) {
    Append("A", 2001, 1.0);
    Data.Open();
    Events.clear();
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    // The map is an unchanged copy of the cube's own; it is the second argument, true, that asks
    // for the rebuild.
    Cube.ApplyDimensionMap(&map, true);
    EXPECT_EQ(Events,
              QStringList({"Refresh", "BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen"}));
    EXPECT_TRUE(Cube.Active());
}

// Qt's signals beside the handlers: each one right after its handler, for any receiver.
TEST_F(CubeTest, EachEventIsAlsoASignalRightAfterItsHandler) {
    Append("A", 2001, 1.0);
    Data.Open();
    TCubeDims* refreshed = nullptr;
    // The receivers are connected after the first open, so the log below holds the signals of the
    // rebuild alone.
    QObject::connect(&Cube, &TCustomDataStore::mapRefreshed, [&](TCubeDims* Map) {
        Events << "mapRefreshed";
        refreshed = Map;
    });
    QObject::connect(&Cube, &TCustomDataStore::cubeClosing, [&] { Events << "cubeClosing"; });
    QObject::connect(&Cube, &TCustomDataStore::cubeClosed, [&] { Events << "cubeClosed"; });
    QObject::connect(&Cube, &TCustomDataStore::cubeOpening, [&] { Events << "cubeOpening"; });
    QObject::connect(&Cube, &TCustomDataStore::cubeOpened, [&] {
        Events << "cubeOpened";
        EXPECT_TRUE(Cube.Active()) << "the cube is built when it says so";
    });
    Events.clear();
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    Cube.ApplyDimensionMap(&map, true);
    EXPECT_EQ(Events,
              QStringList({"Refresh", "mapRefreshed", "BeforeClose", "cubeClosing", "AfterClose",
                           "cubeClosed", "BeforeOpen", "cubeOpening", "AfterOpen", "cubeOpened"}));
    EXPECT_NE(refreshed, nullptr);
}

// A receiver of lowCapacity and no handler: the receiver decides, as the handler would.
TEST_F(CubeTest, ALowCapacityReceiverAloneDecidesWhetherTheBuildGoesOn) {
    // Each record has a region and a year of its own, which gives the largest possible cell count
    // for 1,000 records. The names are padded to four digits so that they sort in record order.
    for (int i = 0; i < 1000; ++i)
        Append(QString("R%1").arg(i, 4, 10, QChar('0')), i, 1.0);
    for (const bool goOn : {false, true}) {
        int asked = 0;
        // Kept so that the receiver can be removed at the end of the pass.
        const QMetaObject::Connection connection =
            QObject::connect(&Cube, &TCustomDataStore::lowCapacity, [&](TErrorAction* Action) {
                ++asked;
                // A receiver that leaves the action as it is lets the build fail; only writing
                // eaContinue lets it go on.
                if (goOn) *Action = eaContinue;
            });
        std::optional<TScopedMemoryLimit> limit;
        // The limit is set in BeforeOpen so that HeapInUse() already includes the loaded records
        // and the margin applies to the build alone. The handler refers to this pass's limit, so
        // it is set again in each pass.
        Cube.BeforeOpen = [&](TCustomDataStore*) { limit.emplace(HeapInUse() + 1001 * 1001 * 6); };
        if (goOn) {
            Data.Open();
            EXPECT_TRUE(Cube.Active());
        } else {
            EXPECT_TRUE(Raises<ELowCapacityError>([&] { Data.Open(); }, kLowCapacity));
            EXPECT_FALSE(Cube.Active());
        }
        EXPECT_EQ(asked, 1);
        limit.reset();
        Data.Close();
        // Without this the second pass would have two receivers, the older one still writing to a
        // counter that no longer exists.
        QObject::disconnect(connection);
    }
}

// A binned dimension takes the grouping path: the records of one year become one row.
TEST_F(CubeTest, ABinnedDateDimensionGroupsTheRecordsByYear) {
    // The fields of the fixture do not suit this case, so it has its own dataset and cube, with
    // the dataset declared first to outlive the cube.
    TMemoryDataSet sales;
    sales.AddField("SaleDate", ftDate);
    sales.AddField("Total", ftCurrency);
    sales.AppendRecord({Variant::FromDate(EncodeDate(2001, 3, 5)), Variant::FromCurrency(10'0000)});
    sales.AppendRecord({Variant::FromDate(EncodeDate(2002, 1, 2)), Variant::FromCurrency(7'0000)});
    sales.AppendRecord(
        {Variant::FromDate(EncodeDate(2001, 11, 20)), Variant::FromCurrency(5'0000)});
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    // This form of AddItem takes no field type, so the type is given to the item separately.
    AddItem(map, "SaleDate", dimDimension).SetFieldType(ftDate);
    map.Items(0)->SetBinType(binYear);
    AddItem(map, "Total", dimSum);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&sales);
    sales.Open();
    ASSERT_TRUE(cube.Active());
    // Here the binning alone decides the path: the item is loaded like those of the scan test
    // above, which expects UseGrouping() to be false.
    EXPECT_TRUE(cube.UseGrouping());
    ASSERT_EQ(cube.GetValueCount(0), 2);
    QString text;
    cube.GetValueAsString(0, 0, text);
    // The stored value is a date; the text is the year because of the format that comes with the
    // bin.
    EXPECT_EQ(text, QString("2001"));
    Variant value;
    cube.GetSummaryAsVariant(TCoord({0}), value);
    EXPECT_EQ(value.AsCurrency(), 15'0000) << "2001: 10 + 5";
    cube.GetSummaryAsVariant(TCoord({1}), value);
    EXPECT_EQ(value.AsCurrency(), 7'0000);
    cube.GetSummaryAsVariant(TCoord({-1}), value);
    EXPECT_EQ(value.AsCurrency(), 22'0000);
}

// The low-capacity protocol: a refused memory estimate of the index build fails the build with
// eaFail, and is skipped with eaContinue.
TEST_F(CubeTest, TheLowCapacityHandlerDecidesWhetherTheBuildGoesOn) {
    for (int i = 0; i < 1000; ++i)
        Append(QString("R%1").arg(i, 4, 10, QChar('0')), i, 1.0);
    for (const bool goOn : {false, true}) {
        int asked = 0;
        // The handler gets the action by reference, and the value it leaves there decides how the
        // build goes on.
        Cube.OnLowCapacity = [&](TErrorAction& Action) {
            ++asked;
            EXPECT_EQ(Action, eaFail) << "the action starts as eaFail";
            if (goOn) Action = eaContinue;
        };
        // 1,001 x 1,001 cells: the estimate counts 8 bytes a cell, the cell index needs 4.
        std::optional<TScopedMemoryLimit> limit;
        // The margin is 1001 x 1001 x 6 = 6,012,006 bytes. It lies below the estimate of 8,016,008
        // and above the 4,008,004 that the index takes, so the estimate is refused while the real
        // allocation still fits.
        Cube.BeforeOpen = [&](TCustomDataStore*) { limit.emplace(HeapInUse() + 1001 * 1001 * 6); };
        if (!goOn) {
            EXPECT_TRUE(Raises<ELowCapacityError>([&] { Data.Open(); }, kLowCapacity));
            EXPECT_FALSE(Cube.Active());
            EXPECT_EQ(asked, 1);
        } else {
            Data.Open();
            EXPECT_TRUE(Cube.Active());
            EXPECT_EQ(asked, 1) << "only the estimate was refused";
            // Lifted before the cell is read, so that the limit bears on the build alone.
            limit.reset();
            EXPECT_EQ(Cell({-1, -1}), QString("1000"));
        }
        // Does nothing if the limit is already gone; after a refused build it is still in force
        // and has to end before the next pass.
        limit.reset();
        Data.Close();
    }
}

// The choice of loaded items within the limits.
TEST_F(CubeTest, AsNeededDimensionsAreLoadedLastFirstWithinTheCellLimit) {
    TCubeDims map;
    AddItem(map, "Region", dimDimension, diAsNeeded);
    AddItem(map, "Year", dimDimension, diAsNeeded);
    AddItem(map, "Amount", dimSum);
    Cube.SetMaxCells(100);
    // The choice works on the map passed in and needs no data. Each dimension is estimated at 50
    // values: Year is tried first and 50 cells fit in 100, then Region would make it 2,500 and is
    // left out.
    Cube.SelectActiveItems(map, nullptr);
    EXPECT_FALSE(map.Items(0)->Active()) << "50 x 50 passes 100";
    EXPECT_TRUE(map.Items(1)->Active()) << "the last in map order is tried first";
}

TEST_F(CubeTest, WithOneSummaryAllowedOnlyTheLaterAsNeededSummaryIsLoaded) {
    TCubeDims map;
    AddItem(map, "Region", dimDimension);
    AddItem(map, "Year", dimSum, diAsNeeded);
    AddItem(map, "Amount", dimSum, diAsNeeded);
    // Amount is later in the map and takes the only place, so Year finds none left.
    Cube.SetMaxSummaries(1);
    Cube.SelectActiveItems(map, nullptr);
    EXPECT_FALSE(map.Items(1)->Active());
    EXPECT_TRUE(map.Items(2)->Active());
}

TEST_F(CubeTest, TheChoiceOfItemsRaisesWhenNothingCanBeLoaded) {
    struct Case {
        const char* What;
        TActiveFlags DimensionFlag, SummaryFlag;
        // Only the second case depends on this: a dimension estimated at 50 values does not fit in
        // 10 cells.
        int MaxCells;
        QString Message;
    };
    const Case cases[] = {
        {"every dimension inactive", diInactive, diActive, 0,
         QStringLiteral("未定義任何可用之統計軸. ")},
        {"no room for a dimension", diAsNeeded, diActive, 10,
         QStringLiteral("無足夠空間再載入一個統計軸. ")},
        {"every summary inactive", diActive, diInactive, 0, QStringLiteral("未定義任何加總欄. ")},
    };
    for (const Case& c : cases) {
        TCubeDims map;
        AddItem(map, "Region", dimDimension, c.DimensionFlag);
        AddItem(map, "Amount", dimSum, c.SummaryFlag);
        Cube.SetMaxCells(c.MaxCells);
        // The choice itself raises the error; no dataset is opened, so these messages differ from
        // those of the build.
        EXPECT_TRUE(
            Raises<EDimensionMapError>([&] { Cube.SelectActiveItems(map, nullptr); }, c.Message))
            << c.What;
    }
    TCubeDims map;
    AddItem(map, "Region", dimDimension);
    AddItem(map, "Amount", dimSum, diAsNeeded);
    // The dimension is loaded and the summary is allowed, but the limit leaves no place for it.
    // This case needs another limit than the table's and so stands apart.
    Cube.SetMaxSummaries(0);
    EXPECT_TRUE(Raises<EDimensionMapError>([&] { Cube.SelectActiveItems(map, nullptr); },
                                           QStringLiteral("無足夠空間再載入一個加總欄. ")));
}

TEST_F(CubeTest, InDesignModeAnEstimateAboveMaxCellsRaisesWithBothNumbers) {
    Cube.SetDesigning(true);
    TCubeDims map;
    AddItem(map, "Region", dimDimension);
    AddItem(map, "Year", dimDimension);
    AddItem(map, "Amount", dimSum);
    // Both dimensions are fixed as active, so neither can be left out to meet the limit as an
    // as-needed one would be. The estimate is 50 x 50 = 2,500.
    Cube.SetMaxCells(1000);
    EXPECT_TRUE(
        Raises<EDimensionMapError>([&] { Cube.SelectActiveItems(map, nullptr); },
                                   QStringLiteral("總格數 2500 超過 1000, 請減少統計軸數.")));
    Cube.SetDesigning(false);
}

TEST_F(CubeTest, AChangedFormatRenamesWithoutARebuild) {
    Append("A", 2001, 1.5);
    Data.Open();
    Events.clear();
    int notified = 0;
    struct Source : TCubeSource {
        // A pointer, because a local class cannot use the local variables of the function around
        // it.
        int* Count;
        void CubeStateChanged(int32_t) override { ++*Count; }
        void SetCubeReference(TPivraCube*) override {}
        bool UsesDimension(int32_t) const override { return false; }
        bool UsesSummary(int32_t) const override { return false; }
    } source;
    source.Count = &notified;
    Cube.AddSource(&source);
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    // Only the display format of Amount differs from the cube's map, which touches no stored
    // value.
    map.Items(2)->SetFormat("0.00");
    Cube.ApplyDimensionMap(&map, false);
    EXPECT_EQ(Events, QStringList({"Refresh"})) << "no close or open";
    EXPECT_EQ(notified, 2) << "level none, then the level again";
    // The stored 1.5 is shown by the new format, so the change has reached the open cube and not
    // just its map.
    EXPECT_EQ(Cell({-1, -1}), QString("1.50"));
    // The source is a local and goes before the cube does, so it must be taken off the cube's list
    // first.
    Cube.RemoveSource(&source);
}

// Renaming the items of a cube whose dataset is closed only renames: the cube stays closed, with
// no data level that would have its sources read cells that were never built.
TEST_F(CubeTest, ARenameOnAClosedCubeChangesTheMapAndKeepsItClosed) {
    Append("A", 2001, 1.5);
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    // Guards the access to item 2 below.
    ASSERT_GT(map.Count(), 2);
    map.Items(2)->SetFormat("0.00");
    Events.clear();
    Cube.ApplyDimensionMap(&map, false);
    EXPECT_FALSE(Cube.Active());
    EXPECT_EQ(Cube.DimensionMap()->Items(2)->Format(), QString("0.00"));
    EXPECT_FALSE(Events.contains("BeforeOpen")) << Events.join(", ").toStdString();
    // The first opening of the dataset in this test: until here the cube had only its map.
    Data.Open();
    EXPECT_TRUE(Cube.Active());
    EXPECT_EQ(Cell({-1, -1}), QString("1.50")) << "the renamed map applies once the cube opens";
}

TEST_F(CubeTest, AnotherDesignDataLevelMakesTheNextApplyRebuild) {
    Append("A", 2001, 1.0);
    Data.Open();
    Cube.SetDesignDataLevel(dlValues);
    Events.clear();
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    // Neither the map nor the second argument asks for a rebuild. It happens because the design
    // data level differs from the one the cube was built with.
    Cube.ApplyDimensionMap(&map, false);
    EXPECT_EQ(Events,
              QStringList({"Refresh", "BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen"}));
}

// A source that records what the cube tells it, into a shared log.
struct TRecordingSource : TCubeSource {
    // The log is kept by reference and must outlive the source. Sharing the fixture's Events puts
    // notifications and events into one sequence, so their order can be compared.
    TRecordingSource(QStringList& Log, QString Name) : FLog(Log), FName(std::move(Name)) {}
    void CubeStateChanged(int32_t Kind) override {
        FLog << QStringLiteral("%1 told %2").arg(FName).arg(Kind);
    }
    void SetCubeReference(TPivraCube* Cube) override { this->Cube = Cube; }
    bool UsesDimension(int32_t Index) const override { return Index == UsedDimension; }
    bool UsesSummary(int32_t) const override { return false; }
    // Set when the source is attached and null again once it is removed.
    TPivraCube* Cube = nullptr;
    // The default of -1 matches no dimension index, so a source uses nothing until a test says so.
    int32_t UsedDimension = -1;

private:
    QStringList& FLog;
    QString FName;
};

TEST_F(CubeTest, SourcesAreToldAfterTheEventsLastAttachedFirst) {
    Append("A", 2001, 1.0);
    TRecordingSource first(Events, "first"), second(Events, "second");
    // Attaching to a closed cube tells the source nothing: the log after the open holds only the
    // entries of the open.
    Cube.AddSource(&first);
    Cube.AddSource(&second);
    EXPECT_EQ(first.Cube, &Cube);
    Data.Open();
    EXPECT_EQ(Events, QStringList({"BeforeOpen", "AfterOpen", "second told 0", "first told 0"}));
    Events.clear();
    Data.Close();
    EXPECT_EQ(Events, QStringList({"BeforeClose", "AfterClose", "second told 0", "first told 0"}));
    // The removal of one source leaves the other attached.
    Cube.RemoveSource(&first);
    EXPECT_EQ(first.Cube, nullptr);
    EXPECT_EQ(Cube.SourceCount(), 1);
    Cube.RemoveSource(&second);
}

TEST_F(CubeTest, ADimensionInUseBySourceCannotBeDropped) {
    Append("A", 2001, 1.0);
    Data.Open();
    TRecordingSource source(Events, "source");
    source.UsedDimension = 1; // Year, the second loaded dimension
    Cube.AddSource(&source);
    EXPECT_TRUE(Cube.CanDropDimension(0));
    EXPECT_FALSE(Cube.CanDropDimension(1));
    EXPECT_TRUE(Cube.CanDropDimension(7)) << "beyond the map";
    Cube.RemoveSource(&source);
}

TEST_F(CubeTest, TheCubeForgetsADataSetThatIsDestroyed) {
    // On the heap so that the dataset can be destroyed while the cube still refers to it.
    auto* data = new TMemoryDataSet;
    data->AddField("Region", ftString, 10);
    Cube.SetDataSet(data);
    EXPECT_EQ(Cube.DataSet(), data);
    delete data;
    EXPECT_EQ(Cube.DataSet(), nullptr);
    // The internal source keeps its own reference, which has to be cleared along with the cube's.
    EXPECT_EQ(Cube.InternalSource().DataSet(), nullptr);
}

TEST_F(CubeTest, MoreValuesThanACoordinateHoldsAreRefused) {
    // 32,768 distinct years are one more than 32,767, the largest number that a signed 16-bit
    // coordinate can hold.
    for (int i = 0; i < 32768; ++i)
        Append("A", i, 1.0);
    EXPECT_TRUE(Raises<ECacheError>([&] { Data.Open(); }, kTooMuchData));
    EXPECT_FALSE(Cube.Active());
}

TEST_F(CubeTest, TheCubeEditorOpensThroughItsService) {
    struct TRecordingEditor : TCubeEditorService {
        // Only records the object it is given, so no window opens during the test.
        void ShowCubeEditor(QObject* Cube) override { Shown = Cube; }
        QObject* Shown = nullptr;
    } editor;
    TUiServiceScope<TCubeEditorService> scope(editor);
    Cube.ShowCubeEditor();
    EXPECT_EQ(editor.Shown, &Cube);
}

TEST_F(CubeTest, AMapThatCannotBeLoadedLeavesTheCubeAsItWas) {
    Append("A", 2001, 1.0);
    Data.Open();
    Events.clear();
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    map.Items(0)->SetActiveFlag(diInactive);
    map.Items(1)->SetActiveFlag(diInactive);
    // The check of the new map comes after the Refresh event but before the cube closes, which is
    // why no close event follows and the old cells can still be read.
    EXPECT_TRUE(Raises<EDimensionMapError>([&] { Cube.ApplyDimensionMap(&map, true); },
                                           QStringLiteral("未定義任何可用之統計軸. ")));
    EXPECT_EQ(Events, QStringList({"Refresh"}));
    EXPECT_TRUE(Cube.Active());
    EXPECT_EQ(Cube.DimensionMap()->Items(0)->ActiveFlag(), diActive) << "the map is kept";
    EXPECT_EQ(Cell({-1, -1}), QString("1"));
}

// Asking for an on-demand item beyond the limit fails in the rebuild, after the cube closed: the
// cube gets its old map back and is built again, so it is left as it was.
TEST_F(CubeTest, ARebuildThatFailsGivesTheCubeItsOldMapBackOpen) {
    Append("A", 2001, 1.0);
    Append("B", 2002, 2.0);
    TCubeDims start;
    start.Assign(Cube.DimensionMap());
    // With Year as needed and room for one dimension, the first build loads Region alone.
    start.Items(1)->SetActiveFlag(diAsNeeded);
    Cube.SetDimensionMap(&start);
    Cube.SetMaxDimensions(1);
    Data.Open();
    ASSERT_EQ(Cube.DimensionCount(), 1);
    TCubeDims map;
    map.Assign(Cube.DimensionMap());
    // Asks for Year through its active state, while its flag stays diAsNeeded. Region and Year
    // together then pass the limit of one.
    static_cast<TDimensionItem&>(*map.Items(1)).SetActive(true);
    // The exception reaches the caller only after the old map is back and the cube is built again,
    // so the checks below find it open with 1 + 2 = 3.
    EXPECT_THROW(Cube.ApplyDimensionMap(&map, true), EDimensionMapError);
    EXPECT_TRUE(Cube.Active());
    EXPECT_FALSE(Cube.DimensionMap()->Items(1)->Active()) << "the asked item is not loaded";
    EXPECT_EQ(Cube.DimensionCount(), 1);
    EXPECT_EQ(Cell({-1}), QString("3"));
}

TEST_F(CubeTest, ApplyingNoMapClosesAndOpensTheCube) {
    Append("A", 2001, 1.0);
    Data.Open();
    Events.clear();
    // Without a map there is nothing to refresh, so the Refresh event is missing, but the cube is
    // rebuilt even with the second argument false.
    Cube.ApplyDimensionMap(nullptr, false);
    EXPECT_EQ(Events, QStringList({"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen"}));
}

// In design mode the cube loads as much as its design data level says.
TEST_F(CubeTest, TheDesignDataLevelBoundsWhatIsLoaded) {
    Append("B", 2001, 1.0);
    Append("A", 2002, 2.0);
    Cube.SetDesigning(true);
    const struct {
        TCubeDataLevel Level;
        int Values;      // distinct values of the first dimension
        bool IndexBuilt; // summaries can be read
    } cases[] = {
        {dlNone, 0, false}, {dlNames, 0, false}, {dlValues, 2, false}, {dlTotals, 2, true}};
    for (const auto& c : cases) {
        // Set while the dataset is closed, so that the following Open builds to this level.
        Cube.SetDesignDataLevel(c.Level);
        Data.Open();
        EXPECT_EQ(Cube.DataLevel(), c.Level) << int(c.Level);
        // At the two lower levels asking for the values of dimension 0 gives a count of 0 and no
        // error.
        EXPECT_EQ(Cube.GetValueCount(0), c.Values) << int(c.Level);
        EXPECT_EQ(Cube.DataCache().IndexBuilt(), c.IndexBuilt) << int(c.Level);
        if (c.Level == dlNames) EXPECT_EQ(Cube.DimensionCount(), 2) << "names exist";
        Data.Close();
    }
    Cube.SetDesigning(false);
}

// The aggregation of a scan's rows merges by kind: minima and maxima without nulls, raw counts of
// the records whose value is not null.
TEST_F(CubeTest, AggregatedScanRowsMergeByTheirKind) {
    TMemoryDataSet data;
    data.AddField("K", ftString, 4);
    data.AddField("Lo", ftInteger);
    data.AddField("Hi", ftFloat);
    data.AddField("N", ftInteger);
    const Variant null = Variant::Null();
    // The records of the two keys alternate so that the scan must aggregate them, and the first
    // record of "a" is all null, so its minimum and maximum have to start from the second one.
    data.AppendRecord({"b", Variant(int32_t(5)), Variant(1.5), Variant(int32_t(9))});
    data.AppendRecord({"a", null, null, null});
    data.AppendRecord({"b", Variant(int32_t(2)), Variant(-4.0), null});
    data.AppendRecord({"a", Variant(int32_t(7)), Variant(3.0), Variant(int32_t(1))});
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    AddItem(map, "K", dimDimension);
    AddItem(map, "Lo", dimMin);
    AddItem(map, "Hi", dimMax);
    AddItem(map, "N", dimCount);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&data);
    data.Open();
    ASSERT_TRUE(cube.Active());
    ASSERT_FALSE(cube.UseGrouping());
    // Keys sort as a = 0 and b = 1. For b the minimum is 2 of 5 and 2, the maximum 1.5 of 1.5 and
    // -4, and the count 1, because one N is null. The 9 stored in N plays no part: raw records are
    // counted, not added.
    const struct {
        int Summary, Key;
        double Value;
    } cells[] = {{0, 0, 7},  {0, 1, 2}, {0, -1, 2}, {1, 0, 3}, {1, 1, 1.5},
                 {1, -1, 3}, {2, 0, 1}, {2, 1, 1},  {2, -1, 2}};
    for (const auto& c : cells) {
        // The read below takes its summary from this setting, so it has to be chosen before each
        // cell.
        cube.SetCurrentSummary(c.Summary);
        Variant value;
        cube.GetSummaryAsVariant(TCoord({c.Key}), value);
        EXPECT_DOUBLE_EQ(value.AsDouble(), c.Value) << "summary " << c.Summary << " key " << c.Key;
    }
}

TEST_F(CubeTest, ADimensionInUseStaysLoadedWhenTheNewMapUnloadsIt) {
    Append("A", 2001, 1.0);
    Data.Open();
    TRecordingSource source(Events, "source");
    source.UsedDimension = 0; // Region
    Cube.AddSource(&source);
    for (const bool inUse : {true, false}) {
        source.UsedDimension = inUse ? 0 : -1;
        TCubeDims map;
        // Copied anew in each pass, because SelectActiveItems changes the map it is given.
        map.Assign(Cube.DimensionMap());
        map.Items(0)->SetActiveFlag(diInactive);
        // The cube's present map is passed along with the new one, which asks to unload Region.
        // The request is overruled only while an attached source reports the dimension as used.
        Cube.SelectActiveItems(map, Cube.DimensionMap());
        EXPECT_EQ(map.Items(0)->Active(), inUse) << (inUse ? "shown by a source" : "not shown");
        EXPECT_TRUE(map.Items(1)->Active());
    }
    Cube.RemoveSource(&source);
}

// Two records of one cell whose float sum leaves the type's range: the build fails with the
// overflow error (a currency sum's), instead of a cell of infinity; the cube stays closed.
TEST(FloatSums, ASumPastTheFloatRangeFailsTheBuild) {
    TMemoryDataSet data;
    data.AddField("Region", ftString, 10);
    data.AddField("Amount", ftFloat);
    // Each value fits a double, whose largest is about 1.8e308, but their sum of 3e308 does not.
    data.AppendRecord({Variant(QStringLiteral("East")), Variant(1.5e308)});
    data.AppendRecord({Variant(QStringLiteral("East")), Variant(1.5e308)});
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    for (const auto& [name, kind] : {std::pair{"Region", dimDimension}, {"Amount", dimSum}}) {
        TCubeDim& item = *map.Add();
        item.SetFieldname(name);
        item.SetName(name);
        item.SetBaseName(name);
        item.SetDimensionType(kind);
        item.SetActiveFlag(diActive);
    }
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&data);
    // Stays empty if the open succeeds, so a build that stores infinity fails the comparison
    // below.
    std::string message;
    try {
        data.Open();
    } catch (const EVariantError& e) {
        message = e.Message().toStdString();
    }
    EXPECT_EQ(message, "Arithmetic overflow");
    EXPECT_FALSE(cube.Active());
    cube.SetDataSet(nullptr);
}

} // namespace

} // namespace pivra
