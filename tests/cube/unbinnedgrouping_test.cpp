// A map with nothing binned and every item loaded over number and date dimensions: its records,
// unordered and repeated, build one cell per combination with every total, from a memory dataset
// and from a SQLite table alike, and the cube still says it did not need the grouping.

#include "cubetesting.h"

#include "cube/pivracube.h"
#include "engine/enginetestdatabase.h"
#include "engine/table.h"
#include "platform/datetime.h"
#include "platform/memorydataset.h"
#include "support/qstringprinter.h"

#include <QStringList>
#include <algorithm>
#include <memory>

namespace pivra {

namespace {

TCubeDim& AddItem(TCubeDims& Map, const QString& Fieldname, TDimFlags Kind) {
    TCubeDim& item = *Map.Add();
    item.SetFieldname(Fieldname);
    item.SetName(Fieldname);
    item.SetDimensionType(Kind);
    item.SetBaseName(Fieldname);
    item.SetActiveFlag(diActive);
    return item;
}

// Customer, day (as days from 2003-01-01), amount in cents (-1: null), quantity.
struct TRecord {
    double Cust;
    int Day;
    int64_t Cents;
    int Qty;
};

// Unordered, with repeated combinations and a null amount among them.
const TRecord kRecords[] = {
    {30, 2, 1050, 1}, {10, 0, 200, 2}, {30, 2, 25, 3}, {20, 1, -1, 4},  {10, 0, 5, 5},
    {20, 0, 999, 6},  {30, 0, 100, 7}, {10, 2, 1, 8},  {20, 1, 300, 9}, {30, 2, -1, 10},
    {10, 0, 7000, 1}, {20, 2, 123, 2}, {30, 1, 45, 3}, {10, 1, 60, 4},  {20, 1, 1, 5},
};

struct TSource {
    const char* Name;
    bool FromSQLite;
};

void PrintTo(const TSource& Source, std::ostream* Out) {
    *Out << Source.Name;
}

class UnbinnedGrouping : public TFixedSettingsTest, public ::testing::WithParamInterface<TSource> {
protected:
    TDataSet& Open() {
        const TDateTime first = EncodeDate(2003, 1, 1);
        if (GetParam().FromSQLite) {
            Db = std::make_unique<TEngineTestDatabase>(TTestEngine::SQLite);
            Db->Execute("CREATE TABLE t (Cust FLOAT, Day TIMESTAMP, Amount MONEY, Qty INTEGER)");
            for (const TRecord& r : kRecords)
                Db->Execute(QStringLiteral("INSERT INTO t VALUES (%1, '2003-01-%2', %3, %4)")
                                .arg(r.Cust)
                                .arg(1 + r.Day, 2, 10, QChar('0'))
                                .arg(r.Cents < 0 ? QStringLiteral("NULL")
                                                 : QString::number(double(r.Cents) / 100))
                                .arg(r.Qty));
            auto table = std::make_unique<TTable>();
            table->SetDatabaseName(Db->DatabaseName());
            table->SetTableName("t");
            Data = std::move(table);
        } else {
            auto memory = std::make_unique<TMemoryDataSet>();
            memory->AddField("Cust", ftFloat);
            memory->AddField("Day", ftDateTime);
            memory->AddField("Amount", ftCurrency);
            memory->AddField("Qty", ftInteger);
            for (const TRecord& r : kRecords)
                memory->AppendRecord(
                    {Variant(r.Cust), Variant::FromDate(first + r.Day),
                     r.Cents < 0 ? Variant::Null() : Variant::FromCurrency(r.Cents * 100),
                     Variant(int32_t(r.Qty))});
            Data = std::move(memory);
        }
        TCubeDims map;
        AddItem(map, "Cust", dimDimension);
        AddItem(map, "Day", dimDimension);
        AddItem(map, "Amount", dimSum);
        AddItem(map, "Qty", dimSum);
        Cube.SetShowProgressDialog(false);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(Data.get());
        Data->Open();
        return *Data;
    }
    // The summary's value at a coordinate as its exact integer (ten-thousandths for the amount),
    // or -1 where it has none.
    int64_t Cell(int Summary, int Cust, int Day) {
        Cube.SetCurrentSummary(Summary);
        Variant value;
        Cube.GetSummaryAsVariant(TCoord({int16_t(Cust), int16_t(Day)}), value);
        if (value.IsEmpty() || value.IsNull()) return -1;
        return Summary == 0 ? value.AsCurrency() : value.AsInt64();
    }
    std::unique_ptr<TEngineTestDatabase> Db;
    std::unique_ptr<TDataSet> Data;
    TPivraCube Cube; // declared last: it goes before its dataset
};

// The sum of the records at a coordinate (-1 standing for every member), computed here from the
// records themselves: the amount in ten-thousandths; -1 where no record falls.
int64_t Expected(bool Amount, int CustIndex, int Day) {
    const double custs[] = {10, 20, 30};
    int64_t sum = 0;
    bool any = false;
    for (const TRecord& r : kRecords) {
        if (CustIndex >= 0 && r.Cust != custs[CustIndex]) continue;
        if (Day >= 0 && r.Day != Day) continue;
        any = true;
        sum += Amount ? std::max<int64_t>(r.Cents, 0) * 100 : r.Qty;
    }
    return any ? sum : -1;
}

TEST_P(UnbinnedGrouping, EveryCellAndTotalIsTheSumOfItsRecords) {
    Open();
    ASSERT_TRUE(Cube.Active());
    EXPECT_FALSE(Cube.UseGrouping()) << "nothing binned, every item loaded";
    ASSERT_EQ(Cube.GetValueCount(0), 3);
    ASSERT_EQ(Cube.GetValueCount(1), 3);
    QStringList custs;
    for (int v = 0; v < 3; ++v) {
        QString text;
        Cube.GetValueAsString(0, v, text);
        custs << text;
    }
    EXPECT_EQ(custs, QStringList({"10", "20", "30"}));
    for (int s = 0; s < 2; ++s)
        for (int c = -1; c < 3; ++c)
            for (int d = -1; d < 3; ++d)
                EXPECT_EQ(Cell(s, c, d), Expected(s == 0, c, d))
                    << "summary " << s << " at (" << c << "," << d << ")";
}

INSTANTIATE_TEST_SUITE_P(Sources, UnbinnedGrouping,
                         ::testing::Values(TSource{"Memory", false}, TSource{"SQLite", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace pivra
