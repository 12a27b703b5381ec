// The records behind the cells of binned dimensions, on SQLite, PostgreSQL and a memory dataset:
// year, quarter and month bins in calendar years and counted from a fiscal start (1 July, 15
// March, 15 January, 29 February), and set bins of several values (a value claimed by an earlier
// bin, a null falling into the bin that holds its null substitute, the other-values bin) and of
// one value. The amounts are distinct powers of two, so a cell's sum
// names exactly the records under it: each cell's records must sum to the cell and be as many as
// the sum's bits; a few cells are also checked against the rows the test itself expects there.

#include "sourcetesting.h"

#include "dimmap/bindata.h"
#include "engine/enginetestdatabase.h"
#include "engine/table.h"
#include "platform/datetime.h"
#include "platform/memorydataset.h"
#include "source/drillthrough.h"
#include "support/messageof.h"

#include <bit>
#include <functional>
#include <optional>

namespace pivra {

namespace {

struct TRow {
    const char* Day; // "YYYY-MM-DD HH:MM:SS", nullptr: NULL
    std::optional<QString> Region;
    std::optional<int32_t> Qty;
};

// Row i has the amount 2^i.
const std::vector<TRow> kRows = {
    {"2001-06-30 23:00:00", "East", 1},
    {"2001-07-01 00:00:00", "O'Brien", 2},
    {"2001-07-01 08:00:00", "'; DROP TABLE t; --", std::nullopt},
    {"2001-12-31 12:00:00", "0", 0},
    {"2002-01-01 00:00:00", std::nullopt, 3},
    {"2002-03-14 10:00:00", "quote\"d", 1},
    {"2002-03-15 00:00:00", "Zed", 2},
    {"2002-06-30 10:00:00", "East", 0},
    {"2002-07-15 09:00:00", "Zed", std::nullopt},
    {"2003-02-28 09:00:00", "West", 4},
    {"2003-03-01 09:00:00", "O'Brien", 4},
    {"2004-02-29 10:00:00", "East", 5},
    {"2004-03-01 00:00:00", "Zed", 1},
    {nullptr, "West", 2},
};
constexpr double kAll = double((1 << 14) - 1);

// Rows as a mask of their amounts.
double Mask(std::initializer_list<int> Rows) {
    double mask = 0;
    for (const int row : Rows)
        mask += double(1 << row);
    return mask;
}

TDateTime DayOf(const char* Text) {
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(Text), "yyyy-MM-dd HH:mm:ss");
    return EncodeDate(at.date().year(), at.date().month(), at.date().day()) +
           at.time().hour() / 24.0;
}

Variant Text(const char* Value) {
    return Variant(QString::fromUtf8(Value));
}

QString Literal(const std::optional<QString>& Text) {
    return Text ? "'" + QString(*Text).replace("'", "''") + "'" : QStringLiteral("NULL");
}

enum class TBackend { SQLite, PostgreSQL, Memory };

// The table of kRows behind a cube whose map the case sets up (Amount is the sum), and a source
// with the case's dimension open on the rows.
class TBinnedRecords {
public:
    using TSetUp = std::function<void(TCubeDims& Map)>;

    TBinnedRecords(TBackend Backend, const TSetUp& SetUp) {
        if (Backend == TBackend::Memory) {
            auto memory = std::make_unique<TMemoryDataSet>();
            memory->AddField("Day", ftDateTime);
            memory->AddField("Region", ftString);
            memory->AddField("Qty", ftInteger);
            memory->AddField("Amount", ftFloat);
            for (size_t i = 0; i < kRows.size(); ++i) {
                const TRow& row = kRows[i];
                memory->AppendRecord({row.Day ? Variant::FromDate(DayOf(row.Day)) : Variant::Null(),
                                      row.Region ? Variant(*row.Region) : Variant::Null(),
                                      row.Qty ? Variant(*row.Qty) : Variant::Null(),
                                      Variant(double(1 << i))});
            }
            FDataSet = std::move(memory);
        } else {
            FDb = std::make_unique<TEngineTestDatabase>(
                Backend == TBackend::SQLite ? TTestEngine::SQLite : TTestEngine::PostgreSQL);
            if (!FDb->Available()) return;
            QString sql = "CREATE TABLE t (\"Day\" TIMESTAMP, \"Region\" TEXT, \"Qty\" INTEGER, "
                          "\"Amount\" FLOAT);";
            for (size_t i = 0; i < kRows.size(); ++i) {
                const TRow& row = kRows[i];
                sql += QStringLiteral("INSERT INTO t VALUES (%1, %2, %3, %4);")
                           .arg(row.Day ? "'" + QString::fromLatin1(row.Day) + "'" : "NULL",
                                Literal(row.Region),
                                row.Qty ? QString::number(*row.Qty) : QStringLiteral("NULL"))
                           .arg(1 << i);
            }
            FDb->Execute(sql);
            auto table = std::make_unique<TTable>();
            table->SetDatabaseName(FDb->DatabaseName());
            table->SetTableName("t");
            FDataSet = std::move(table);
        }
        FCube.SetShowProgressDialog(false);
        TCubeDims map;
        SetUp(map);
        map.AddFieldItem("Amount", dimSum);
        FCube.SetDimensionMap(&map);
        FCube.SetDataSet(FDataSet.get());
        FDataSet->Open();
        FSource.SetPivraCube(&FCube);
        if (FSource.FindDimension(dgColumns, 0, true) == 0) // not where a map pins it
            FSource.MoveDimension(dgColumns, dgRows, false, 0, 0);
    }
    ~TBinnedRecords() {
        FSource.SetPivraCube(nullptr);
        FCube.SetDataSet(nullptr);
    }

    bool Available() const { return !FDb || FDb->Available(); }
    TPivraCube& Cube() { return FCube; }
    TPivraSource& Source() { return FSource; }
    TEngineTestDatabase* Database() { return FDb.get(); }

    // The label of row Row's member ("" for the total).
    QString Label(int32_t Row) const {
        bool total = false, start = false;
        const int32_t member = FSource.GetHeaderMember(dgRows, 0, Row, total, start);
        QString text;
        if (!total) FSource.GetMemberName(0, member, text);
        return total ? QStringLiteral("(total)") : text;
    }

    // The mask of the records behind row Row (checked to be distinct records).
    double RecordsMask(const TCellRecords& Records) const {
        const qsizetype amount = Records.Columns.indexOf("Amount");
        EXPECT_GE(amount, 0);
        double sum = 0;
        for (const auto& record : Records.Rows)
            sum += record[size_t(amount)].AsDouble();
        EXPECT_EQ(int64_t(Records.Rows.size()), Records.Count);
        EXPECT_EQ(std::popcount(uint32_t(sum)), int(Records.Count)) << "each record once";
        return sum;
    }

    // Every row's records against its cell; the rows' masks by label.
    std::map<QString, double> ExpectEveryCell() {
        std::map<QString, double> masks;
        double members = 0;
        for (int32_t row = 0; row < FSource.RowCount(); ++row) {
            const QString label = Label(row);
            SCOPED_TRACE(label.toStdString());
            const TCellRecords records = ReadCellRecords(FSource, row, 0, -1);
            const double got = RecordsMask(records);
            Variant cell;
            int32_t totals = 0;
            FSource.GetValue(row, 0, cell, totals);
            EXPECT_EQ(got, cell.AsDouble()) << "the records are those the cell sums";
            masks[label] = got;
            if (totals == 0) members += got;
        }
        EXPECT_EQ(members, kAll) << "the members' records are every record once";
        EXPECT_EQ(masks["(total)"], kAll);
        return masks;
    }

private:
    std::unique_ptr<TEngineTestDatabase> FDb;
    std::unique_ptr<TDataSet> FDataSet;
    TPivraCube FCube;
    TPivraSource FSource;
};

const char* BackendName(TBackend Backend) {
    return Backend == TBackend::SQLite       ? "SQLite"
           : Backend == TBackend::PostgreSQL ? "PostgreSQL"
                                             : "Memory";
}

class BinnedDrillThroughTest : public TFixedSettingsTest,
                               public ::testing::WithParamInterface<TBackend> {};

struct TDateCase {
    TBinType Bin;
    int StartMonth, StartDay;           // 0: no start date
    std::map<QString, double> Expected; // some labels and the rows the test expects there
};

TEST_P(BinnedDrillThroughTest, DateBinsCalendarAndFiscalSelectTheRecordsTheirCellsSum) {
    const std::vector<TDateCase> cases = {
        {binYear, 0, 0, {{"2001", Mask({0, 1, 2, 3})}, {"2002", Mask({4, 5, 6, 7, 8})}}},
        {binYear,
         7,
         1,
         {{"2001", Mask({0})},
          {"2002", Mask({1, 2, 3, 4, 5, 6, 7})},
          {"2003", Mask({8, 9, 10})},
          {"2004", Mask({11, 12})}}},
        {binYear, 3, 15, {{"2002", Mask({0, 1, 2, 3, 4, 5})}, {"2003", Mask({6, 7, 8, 9, 10})}}},
        {binYear,
         2,
         29,
         {{"2002", Mask({0, 1, 2, 3, 4})},
          {"2003", Mask({5, 6, 7, 8, 9})},
          {"2004", Mask({10})},
          {"2005", Mask({11, 12})}}},
        {binQuarter, 0, 0, {}},
        {binQuarter, 7, 1, {}},
        {binQuarter, 3, 15, {}},
        {binQuarter, 1, 15, {}},
        {binMonth, 0, 0, {}},
        {binMonth, 7, 1, {}},
        {binMonth, 3, 15, {}},
        {binMonth, 2, 29, {}},
    };
    for (const TDateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bin " << int(c.Bin) << ", start month " << c.StartMonth
                                        << " day " << c.StartDay);
        TBinnedRecords records(GetParam(), [&](TCubeDims& Map) {
            TCubeDim& day = Map.AddFieldItem("Day", dimDimension);
            day.SetBinType(c.Bin);
            if (c.StartMonth) day.SetStartDate(EncodeDate(2000, c.StartMonth, c.StartDay));
        });
        if (!records.Available()) GTEST_SKIP() << "no PostgreSQL server to test against";
        ASSERT_TRUE(records.Cube().Active());
        const std::map<QString, double> masks = records.ExpectEveryCell();
        EXPECT_EQ(masks.count(""), 1u) << "the null dates' member";
        if (masks.count("")) EXPECT_EQ(masks.at(""), Mask({13}));
        for (const auto& [label, mask] : c.Expected) {
            ASSERT_EQ(masks.count(label), 1u) << label.toStdString();
            EXPECT_EQ(masks.at(label), mask) << label.toStdString();
        }
    }
}

TEST_P(BinnedDrillThroughTest, SetBinsSelectTheValuesTheyClaim) {
    struct TSetCase {
        QString Field;
        std::vector<std::pair<QString, Variant>> Members; // bin, value, in the order added
        std::map<QString, double> Expected;
    };
    const std::vector<TSetCase> cases = {
        // East is West's before Odd's and Later's; a null Region compares as "0", the null
        // substitute of strings, and falls into Odd with it.
        {"Region",
         {{"West", Text("East")},
          {"West", Text("O'Brien")},
          {"Odd", Text("'; DROP TABLE t; --")},
          {"Odd", Text("0")},
          {"Odd", Text("East")},
          {"Later", Text("quote\"d")},
          {"Later", Text("East")}},
         {{"West", Mask({0, 1, 7, 10, 11})},
          {"Odd", Mask({2, 3, 4})},
          {"Later", Mask({5})},
          {"其他值", Mask({6, 8, 9, 12, 13})}}},
        // A null Qty compares as 0 and falls into Zero.
        {"Qty",
         {{"Zero", Variant(int32_t(0))},
          {"Small", Variant(int32_t(1))},
          {"Small", Variant(int32_t(2))}},
         {{"Zero", Mask({2, 3, 7, 8})},
          {"Small", Mask({0, 1, 5, 6, 12, 13})},
          {"其他值", Mask({4, 9, 10, 11})}}},
    };
    for (const TSetCase& c : cases) {
        SCOPED_TRACE(c.Field.toStdString());
        TBinnedRecords records(GetParam(), [&](TCubeDims& Map) {
            TCubeDim& item = Map.AddFieldItem(c.Field, dimDimension);
            item.SetBinType(binSet);
            for (const auto& [bin, value] : c.Members)
                item.BinData()->AddValue(bin, value);
        });
        if (!records.Available()) GTEST_SKIP() << "no PostgreSQL server to test against";
        ASSERT_TRUE(records.Cube().Active());
        const std::map<QString, double> masks = records.ExpectEveryCell();
        for (const auto& [label, mask] : c.Expected) {
            ASSERT_EQ(masks.count(label), 1u) << label.toStdString();
            EXPECT_EQ(masks.at(label), mask) << label.toStdString();
        }
        if (TEngineTestDatabase* db = records.Database()) {
            const TStatementRows left =
                db->Connection().SelectRows("SELECT count(*) FROM t", {}, -1);
            EXPECT_EQ(left.Rows[0][0].AsInt64(), int64_t(kRows.size())) << "nothing was dropped";
        }
    }
}

// A single-value set pins its dimension to the value's bin: the view's cells are the records of
// that value, and the other-values member every other record, a null Region among them.
TEST_P(BinnedDrillThroughTest, ASingleValueSetSelectsItsValueAndTheRest) {
    TBinnedRecords records(GetParam(), [](TCubeDims& Map) {
        TCubeDim& region = Map.AddFieldItem("Region", dimDimension);
        region.SetFieldType(ftString);
        region.SetBinType(binSet);
        region.SetStartValue("East");
    });
    if (!records.Available()) GTEST_SKIP() << "no PostgreSQL server to test against";
    ASSERT_TRUE(records.Cube().Active());
    TPivraSource& source = records.Source();
    const TCellRecords pinned =
        ReadCellRecords(source, source.RowCount() - 1, source.ColCount() - 1, -1);
    EXPECT_EQ(records.RecordsMask(pinned), Mask({0, 7, 11}));
    for (int32_t member = 0; member < source.GetMemberCount(0); ++member) {
        QString name;
        source.GetMemberName(0, member, name);
        const TCellRecords of = ReadRecordsOf(source, {{member}}, -1);
        EXPECT_EQ(records.RecordsMask(of),
                  name == "其他值" ? kAll - Mask({0, 7, 11}) : Mask({0, 7, 11}))
            << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BinnedDrillThroughTest,
                         ::testing::Values(TBackend::SQLite, TBackend::PostgreSQL,
                                           TBackend::Memory),
                         [](const auto& Info) { return BackendName(Info.param); });

// What a statement cannot ask is refused, naming the dimension: bins holding values of another
// type than their field (the set binning converts each value to the bin's type first), and an
// application's own bin function.
using BinRefusalTest = TFixedSettingsTest;

TEST_F(BinRefusalTest, BinningsNoStatementExpressesAreRefusedNamingTheDimension) {
    struct TRefusal {
        const char* Name;
        std::function<void(TCubeDim&)> Bin;
        const char* Why;
    };
    const std::vector<TRefusal> refusals = {
        {"integers in bins of floats",
         [](TCubeDim& Qty) {
             Qty.SetBinType(binSet);
             Qty.BinData()->AddValue("Small", Variant(1.0));
         },
         "another type"},
        {"a year bin by the application's own function",
         [](TCubeDim& Qty) {
             Qty.SetBinType(binYear);
             Qty.SetBinFunction([](TCubeDim&, Variant&) {});
         },
         "application's own"},
    };
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Name);
        TBinnedRecords records(TBackend::Memory, [&](TCubeDims& Map) {
            refusal.Bin(Map.AddFieldItem("Qty", dimDimension));
        });
        ASSERT_TRUE(records.Cube().Active());
        const QString message =
            MessageOf<Exception>([&] { ReadRecordsOf(records.Source(), {{0}}, -1); });
        EXPECT_TRUE(message.contains("The records of Qty cannot be selected"))
            << message.toStdString();
        EXPECT_TRUE(message.contains(refusal.Why)) << message.toStdString();
    }
}

} // namespace

} // namespace pivra
