// Boolean summaries build the same cube whichever way the records are read: the plain scan, or
// the grouping path over a memory dataset, a SQLite table or a PostgreSQL table. A Boolean adds
// as its stored code (True 65535, False 0, a null the code 2) by the cube's integer addition, as
// the scan merges the records of one cell; its minimum and maximum leave nulls out; a summary
// whose every record is null stays null in every cell.

#include "cubetext.h"
#include "support/messageof.h"

#include "dimmap/cubedim.h"
#include "engine/enginetestdatabase.h"
#include "engine/table.h"
#include "platform/memorydataset.h"

#include <memory>
#include <optional>

namespace pivra {

namespace {

// The records, in no order of their keys, so that the scan merges cells: K, J, then the values
// of S (summed), Lo (least), Hi (greatest) and None (summed, always null). Each cell mixes
// Trues, Falses and nulls differently.
struct TRecord {
    int K;
    const char* J;
    std::optional<bool> S, Lo, Hi;
};
const TRecord kRecords[] = {
    {1, "a", true, true, true},
    {3, "a", false, false, false},
    {1, "b", false, std::nullopt, std::nullopt},
    {2, "a", std::nullopt, std::nullopt, std::nullopt},
    {1, "a", true, false, false},
    {2, "b", true, true, false},
    {1, "b", std::nullopt, false, true},
    {3, "a", false, true, std::nullopt},
    {2, "a", std::nullopt, std::nullopt, std::nullopt},
    {3, "a", true, std::nullopt, true},
};

Variant BooleanValue(const std::optional<bool>& Value) {
    return Value ? Variant(*Value) : Variant::Null();
}

QString SqlValue(const std::optional<bool>& Value, TTestEngine Engine) {
    if (!Value) return QStringLiteral("NULL");
    if (Engine == TTestEngine::PostgreSQL) return *Value ? "true" : "false";
    return *Value ? "1" : "0";
}

enum class TSource { Memory, SQLite, PostgreSQL };

struct TPathCase {
    const char* Name;
    TSource Source;
};

void PrintTo(const TPathCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// One cube over the records. Grouped: X, an integer summary, is in the map but not loaded, which
// takes the grouping path; else X is loaded and every item is, which takes the plain scan.
class TBooleanCube {
public:
    TBooleanCube(TSource Source, TEngineTestDatabase* Db, bool Grouped) {
        if (Source == TSource::Memory) {
            auto memory = std::make_unique<TMemoryDataSet>();
            memory->AddField("K", ftInteger);
            memory->AddField("J", ftString, 4);
            for (const char* name : {"S", "Lo", "Hi", "None"})
                memory->AddField(name, ftBoolean);
            memory->AddField("X", ftInteger);
            for (const TRecord& r : kRecords)
                memory->AppendRecord({Variant(int32_t(r.K)), Variant(r.J), BooleanValue(r.S),
                                      BooleanValue(r.Lo), BooleanValue(r.Hi), Variant::Null(),
                                      Variant(int32_t(1))});
            Data = std::move(memory);
        } else {
            auto table = std::make_unique<TTable>();
            table->SetDatabaseName(Db->DatabaseName());
            table->SetTableName("t");
            Data = std::move(table);
        }
        TCubeDims map;
        const struct {
            const char* Field;
            TFieldType Type;
            TDimFlags Kind;
        } items[] = {{"K", ftInteger, dimDimension}, {"J", ftString, dimDimension},
                     {"S", ftBoolean, dimSum},       {"Lo", ftBoolean, dimMin},
                     {"Hi", ftBoolean, dimMax},      {"None", ftBoolean, dimSum},
                     {"X", ftInteger, dimSum}};
        for (const auto& entry : items) {
            TCubeDim& item = *map.Add();
            item.SetFieldname(entry.Field);
            item.SetName(entry.Field);
            item.SetBaseName(entry.Field);
            item.SetFieldType(entry.Type);
            item.SetDimensionType(entry.Kind);
            item.SetActiveFlag(Grouped && QLatin1String(entry.Field) == "X" ? diInactive
                                                                            : diActive);
        }
        Cube.SetShowProgressDialog(false);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(Data.get());
    }
    std::unique_ptr<TDataSet> Data;
    TPivraCube Cube; // declared last: it goes before its dataset
};

class BooleanSummaries : public ::testing::TestWithParam<TPathCase> {
protected:
    void SetUp() override {
        const TSource source = GetParam().Source;
        if (source == TSource::Memory) return;
        Db = std::make_unique<TEngineTestDatabase>(
            source == TSource::SQLite ? TTestEngine::SQLite : TTestEngine::PostgreSQL);
        PIVRA_REQUIRE_ENGINE(*Db);
        const TTestEngine engine = Db->Engine();
        Db->Execute(
            QStringLiteral("CREATE TABLE t (\"K\" integer, \"J\" varchar(4), \"S\" boolean, "
                           "\"Lo\" boolean, \"Hi\" boolean, \"None\" boolean, \"X\" integer)"));
        for (const TRecord& r : kRecords)
            Db->Execute(QStringLiteral("INSERT INTO t VALUES (%1, '%2', %3, %4, %5, NULL, 1)")
                            .arg(r.K)
                            .arg(QString::fromLatin1(r.J), SqlValue(r.S, engine),
                                 SqlValue(r.Lo, engine), SqlValue(r.Hi, engine)));
    }
    // The cube built one way, as text: its members and its four Boolean summaries.
    std::string Built(bool Grouped) {
        TBooleanCube built(GetParam().Source, Db.get(), Grouped);
        const QString message = MessageOf<Exception>([&] { built.Data->Open(); });
        EXPECT_EQ(message, QStringLiteral("nothing raised"));
        if (!built.Cube.Active()) return "not built";
        EXPECT_EQ(built.Cube.UseGrouping(), Grouped);
        EXPECT_EQ(built.Cube.SummaryCount(), Grouped ? 4 : 5);
        return CubeText(built.Cube, 4);
    }
    std::unique_ptr<TEngineTestDatabase> Db;
};

TEST_P(BooleanSummaries, TheGroupingPathGivesWhatTheScanGives) {
    const std::string scanned = Built(false);
    const std::string grouped = Built(true);
    EXPECT_EQ(grouped, scanned);
    // Cell (K 1, J a) of S: two Trues, 65535 + 65535, kept in 16 bits as the scan keeps it.
    EXPECT_NE(scanned.find("summary 0\n"), std::string::npos);
    EXPECT_NE(grouped.find("(0,0)=18/65534 'True'"), std::string::npos) << grouped;
}

INSTANTIATE_TEST_SUITE_P(Sources, BooleanSummaries,
                         ::testing::Values(TPathCase{"Memory", TSource::Memory},
                                           TPathCase{"SQLite", TSource::SQLite},
                                           TPathCase{"PostgreSQL", TSource::PostgreSQL}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace pivra
