// The grouping as the cursor reads, over a SQLite table whose dates are texts of several shapes
// and lengths (the two common ones, a time of day alone, one of 38 characters, one longer than
// the texts kept for the merge, date-time numbers and nulls) and enough rows for the merges to run
// on a thread of their own: the same rows as the record loop, and for a text that is no date the
// cursor's own error. Every column reads its cursor column straight (an integer key checked
// against its field's range as the field checks it), and the records are read a block at a time:
// by the SQLite cursor itself, or through the dataset a record at a time where it calculates
// fields. The table itself is read in rowid ranges on threads of their own, with the same rows
// and the same errors.

#include "densetesting.h"
#include "support/messageof.h"

#include "cube/backgroundjob.h"
#include "cube/denserecordblocks_p.h"
#include "dimmap/cubedim.h"
#include "engine/enginetestdatabase.h"
#include "engine/groupingstore.h"
#include "engine/query.h"
#include "engine/table.h"
#include "engine/valuetext.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <unistd.h>

namespace pivra {

namespace {

constexpr int kRows = 80'000; // three buffers: the first two merged on a thread of their own

void MakeTable(TEngineTestDatabase& Db, const char* KeyType) {
    Db.Execute(QStringLiteral("CREATE TABLE t (K %1, D TIMESTAMP, M MONEY)").arg(KeyType));
    Db.Execute(
        QStringLiteral(
            "WITH RECURSIVE r(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM r WHERE i < %1) "
            "INSERT INTO t SELECT i % 50, CASE "
            "WHEN i % 101 = 0 THEN NULL "
            "WHEN i % 7 = 0 THEN 37622 + i % 2000 + 0.25 "
            "WHEN i % 11 = 0 THEN printf('%04d-%02d-%02d', 2000 + i % 9, 1 + i % 12, "
            "1 + i % 28) "
            "WHEN i % 19 = 0 THEN printf('%02d:%02d', i % 24, i % 60) "
            "WHEN i % 23 = 0 THEN printf('%04d-%02d-%02dT%02d:%02d:%02d.123456789012+05:30', "
            "2000 + i % 9, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i * 7 % 60) "
            "WHEN i % 13 = 0 THEN printf('%04d-%02d-%02dT%02d:%02d:%02d.25000000000000000"
            "0000000+02:00', 2000 + i % 9, 1 + i % 12, 1 + i % 28, i % 24, i % 60, "
            "i * 7 % 60) "
            "ELSE printf('%04d-%02d-%02d %02d:%02d:%02d', 2000 + i % 9, 1 + i % 12, "
            "1 + i % 28, i % 24, i % 60, i * 7 % 60) END, "
            "CASE WHEN i % 17 = 0 THEN NULL ELSE (i % 1000) * 1.25 END FROM r")
            .arg(kRows - 1));
}

struct TKeyCase {
    const char* Name;
    const char* Declared; // K's type in the table
    uint16_t KeyType;     // its key type in the store
    bool CalcFields;      // the query has an OnCalcFields handler
    bool Ranges;          // the table itself is read, in rowid ranges where the reads allow it
};

// The least records read in ranges, lowered for a test so that its table is read in ranges.
class TRangesFrom {
public:
    explicit TRangesFrom(int64_t Records) : FBefore(PivraDense::MinimumRangeRecords()) {
        PivraDense::SetMinimumRangeRecords(Records);
    }
    ~TRangesFrom() { PivraDense::SetMinimumRangeRecords(FBefore); }

private:
    int64_t FBefore;
};

class DenseRecordsFromSQLite : public testing::TestWithParam<TKeyCase> {};

TEST_P(DenseRecordsFromSQLite, DateTextsGroupAsTheRecordLoopReadsThem) {
    TDateTime probe = 0;
    for (const char* shape : {"2001-02-03T04:05:06.250000000000000000000000+02:00", "04:05",
                              "2001-02-03T04:05:06.123456789012+05:30"})
        ASSERT_TRUE(ParseDateTimeText(shape, probe)) << shape << " is a date-time";
    TEngineTestDatabase db(TTestEngine::SQLite);
    MakeTable(db, GetParam().Declared);
    TCubeDims map;
    TCubeDim& year = *map.Add();
    year.SetFieldname("D");
    year.SetFieldType(ftDateTime);
    year.SetBinType(binYear);
    const std::vector<uint16_t> keyTypes = {GetParam().KeyType, varDate},
                                sumTypes = {varCurrency, varInteger};
    const std::vector<TGroupingStore::TSumRule> rules = {TGroupingStore::srSum,
                                                         TGroupingStore::srSum};
    const TRangesFrom ranges(GetParam().Ranges ? 4'000 : INT64_MAX);
    const auto group = [&](bool Dense, TGroupingStore& Store) {
        std::unique_ptr<TDBDataSet> dataSet;
        if (GetParam().Ranges) {
            auto table = std::make_unique<TTable>();
            table->SetTableName("t");
            dataSet = std::move(table);
        } else {
            auto select = std::make_unique<TQuery>();
            select->SetSQL({"SELECT K, D, M FROM t"});
            dataSet = std::move(select);
        }
        TDBDataSet& query = *dataSet;
        query.SetDatabaseName(db.DatabaseName());
        int calculated = 0;
        if (GetParam().CalcFields) query.OnCalcFields = [&](TDataSet*) { ++calculated; };
        query.Open();
        const std::vector<TDenseKey> keys = {{query.FieldByName("K"), nullptr},
                                             {query.FieldByName("D"), &year}};
        const std::vector<TDenseSum> sums = {{query.FieldByName("M"), false},
                                             {query.FieldByName("M"), true}};
        calculated = 0;
        size_t passed = 0; // every record is passed once, for a poll each
        if (Dense)
            EXPECT_TRUE(GroupByRecords(query, keys, sums, Store, &passed));
        else
            PostRecords(query, keys, sums, Store);
        // Read in ranges, the table's own cursor stays on its first record.
        const bool inRanges =
            Dense && GetParam().Ranges && !GetParam().CalcFields && UsableProcessors() > 1;
        EXPECT_EQ(!query.Eof(), inRanges);
        if (Dense) EXPECT_EQ(passed, size_t(kRows));
        if (GetParam().CalcFields && query.Eof()) EXPECT_EQ(calculated, kRows);
    };
    // The message of the record loop, which the grouping must raise too.
    const auto expectSameError = [&](const QString& Mark) {
        TGroupingStore failedByRecord(keyTypes, sumTypes), failedByRecords(keyTypes, sumTypes);
        failedByRecord.SetSumRules(rules);
        failedByRecords.SetSumRules(rules);
        const QString expected = MessageOf<EDatabaseError>([&] { group(false, failedByRecord); });
        EXPECT_TRUE(expected.contains(Mark)) << expected.toStdString();
        EXPECT_EQ(MessageOf<EDatabaseError>([&] { group(true, failedByRecords); }), expected);
    };
    TGroupingStore byRecord(keyTypes, sumTypes), byRecords(keyTypes, sumTypes);
    byRecord.SetSumRules(rules);
    byRecords.SetSumRules(rules);
    group(false, byRecord);
    group(true, byRecords);
    EXPECT_GT(byRecord.RowCount(), 400);
    EXPECT_EQ(StoreRows(byRecords), StoreRows(byRecord));

    // A text that is no date, far from the first block: the error the record loop raises, which
    // names the record (parsed in a later merge, the grouping's text was named by where the
    // cursor stood then).
    for (const char* bad : {"2003-02-30 10:00:00", ""}) {
        SCOPED_TRACE(bad);
        db.Execute(QStringLiteral("UPDATE t SET D = '%1' WHERE rowid = 20001").arg(bad));
        expectSameError(QStringLiteral("'%1' of field \"D\" in record 20001 of ").arg(bad));
    }
    // A later record's value that does not read: the bad date of a record before it, kept for
    // the merge, still comes first, from the same buffer or from the one merged meanwhile.
    for (const int later : {20005, 40005}) {
        SCOPED_TRACE(later);
        db.Execute("UPDATE t SET D = '2003-02-30 10:00:00' WHERE rowid = 20001");
        db.Execute(QStringLiteral("UPDATE t SET M = 'no money' WHERE rowid = %1").arg(later));
        expectSameError("'2003-02-30 10:00:00'");
        db.Execute("UPDATE t SET D = '2003-01-30 10:00:00' WHERE rowid = 20001");
        expectSameError(QStringLiteral("'no money' of field \"M\" in record %1 of ").arg(later));
        db.Execute(QStringLiteral("UPDATE t SET M = 1 WHERE rowid = %1").arg(later));
    }
    // An integer key past its field's range, far from the first block: the field's error.
    if (GetParam().KeyType == varInteger) {
        db.Execute("UPDATE t SET K = 3000000000 WHERE rowid = 30001");
        expectSameError("3000000000 is not a valid value for field 'K'");
        // An earlier record's bad date still comes first.
        db.Execute("UPDATE t SET D = '2003-02-30 10:00:00' WHERE rowid = 30000");
        expectSameError("'2003-02-30 10:00:00'");
        db.Execute("UPDATE t SET K = 1, D = NULL WHERE rowid IN (30000, 30001)");
    }
}

// Where no reader thread can be started (memory too short for a thread's stack), the ranges give
// way to one pass, which groups every record, instead of waiting for readers that never ran.
TEST(DenseRangesWithoutThreads, OnePassGroupsWhenNoReaderCanStart) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "one processor reads no ranges";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TEngineTestDatabase db(TTestEngine::SQLite);
    MakeTable(db, "FLOAT");
    const auto groupWithoutThreads = [&] {
        alarm(60); // a wait for ever ends the child with SIGALRM, failing the test
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        // A stack no machine can map: every new thread is refused.
        if (pthread_attr_setstacksize(&attributes, size_t(1) << 44) != 0 ||
            pthread_setattr_default_np(&attributes) != 0)
            std::_Exit(2);
        const TRangesFrom ranges(4'000);
        TTable table;
        table.SetDatabaseName(db.DatabaseName());
        table.SetTableName("t");
        table.Open();
        TCubeDims map;
        TCubeDim& year = *map.Add();
        year.SetFieldname("D");
        year.SetFieldType(ftDateTime);
        year.SetBinType(binYear);
        const std::vector<TDenseKey> keys = {{table.FieldByName("K"), nullptr},
                                             {table.FieldByName("D"), &year}};
        const std::vector<TDenseSum> sums = {{table.FieldByName("M"), false}};
        TGroupingStore store({varDouble, varDate}, {varCurrency});
        store.SetSumRules({TGroupingStore::srSum});
        size_t passed = 0;
        try {
            if (!GroupByRecords(table, keys, sums, store, &passed)) std::_Exit(3);
        } catch (...) {
            std::_Exit(4);
        }
        std::_Exit(passed == size_t(kRows) ? 0 : 5);
    };
    EXPECT_EXIT(groupWithoutThreads(), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DenseRecordsFromSQLite,
    testing::Values(TKeyCase{"ByRecord", "INTEGER", varInteger, false},
                    TKeyCase{"ByBlock", "FLOAT", varDouble, false},
                    TKeyCase{"ByBlockWithCalcFields", "FLOAT", varDouble, true},
                    TKeyCase{"ByRecordInRanges", "INTEGER", varInteger, false, true},
                    TKeyCase{"ByBlockInRanges", "FLOAT", varDouble, false, true},
                    TKeyCase{"ByBlockWithCalcFieldsInOnePass", "FLOAT", varDouble, true, true}),
    [](const testing::TestParamInfo<TKeyCase>& Case) { return std::string(Case.param.Name); });

} // namespace

} // namespace pivra
