// Integer summaries whose cells sum past 32 bits: two records of 2,000,000,000 in one cell build
// by every path (the scan of a memory dataset, its dense grouping, a SQLite table grouped and
// scanned), the cell reads as an Int64 and a cell that fits as a 32-bit integer.

#include "cubetesting.h"

#include "cube/pivracube.h"
#include "engine/enginetestdatabase.h"
#include "engine/table.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"

#include <functional>
#include <memory>

namespace pivra {

namespace {

// The records: D = a, a, b; N = 2e9, 2e9, 1; X is never loaded where the case groups.
struct TPathCase {
    const char* Name;
    bool FromSQLite;
    bool Grouped; // X is in the map, not loaded: the grouping path
};

void PrintTo(const TPathCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class IntegerSums : public ::testing::TestWithParam<TPathCase> {
protected:
    // The dataset the case reads, open.
    TDataSet& OpenData() {
        if (!GetParam().FromSQLite) {
            auto memory = std::make_unique<TMemoryDataSet>();
            memory->AddField("D", ftString, 4);
            memory->AddField("N", ftInteger);
            memory->AddField("X", ftInteger);
            for (const auto& [d, n] :
                 {std::pair{"a", 2'000'000'000}, std::pair{"a", 2'000'000'000}, std::pair{"b", 1}})
                memory->AppendRecord(
                    {Variant(QString::fromLatin1(d)), Variant(int32_t(n)), Variant(int32_t(7))});
            Data = std::move(memory);
        } else {
            Db = std::make_unique<TEngineTestDatabase>(TTestEngine::SQLite);
            Db->Execute("CREATE TABLE t (D TEXT, N INTEGER, X INTEGER)");
            Db->Execute("INSERT INTO t VALUES ('a', 2000000000, 7), ('a', 2000000000, 7), "
                        "('b', 1, 7)");
            auto table = std::make_unique<TTable>();
            table->SetDatabaseName(Db->DatabaseName());
            table->SetTableName("t");
            Data = std::move(table);
        }
        TCubeDims map;
        AddItem(map, "D", dimDimension);
        AddItem(map, "N", dimSum);
        AddItem(map, "X", dimSum, GetParam().Grouped ? diInactive : diActive);
        Cube.SetShowProgressDialog(false);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(Data.get());
        Data->Open();
        return *Data;
    }

    std::unique_ptr<TEngineTestDatabase> Db;
    std::unique_ptr<TDataSet> Data;
    TPivraCube Cube; // declared last: it goes before its dataset
};

TEST_P(IntegerSums, ACellPast32BitsBuildsAndReadsAsAnInt64) {
    OpenData();
    ASSERT_TRUE(Cube.Active());
    if (GetParam().Grouped) EXPECT_TRUE(Cube.UseGrouping());
    if (!GetParam().Grouped && !GetParam().FromSQLite) EXPECT_FALSE(Cube.UseGrouping());
    ASSERT_EQ(Cube.GetValueCount(0), 2);
    const struct {
        int16_t Member;
        uint16_t Type;
        int64_t Value;
        const char* Text;
    } cells[] = {{0, varInt64, 4'000'000'000, "4000000000"},
                 {1, varInteger, 1, "1"},
                 {-1, varInt64, 4'000'000'001, "4000000001"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.Member);
        Variant value;
        Cube.GetSummaryAsVariant(TCoord({c.Member}), value);
        EXPECT_EQ(value.VarType(), c.Type);
        EXPECT_EQ(value.AsInt64(), c.Value);
        QString text;
        Cube.GetSummaryAsString(TCoord({c.Member}), text);
        EXPECT_EQ(text, QString::fromLatin1(c.Text));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, IntegerSums,
                         ::testing::Values(TPathCase{"MemoryScan", false, false},
                                           TPathCase{"MemoryGrouped", false, true},
                                           TPathCase{"SQLiteScanned", true, false},
                                           TPathCase{"SQLiteGrouped", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace pivra
