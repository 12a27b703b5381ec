// Grouping on a PostgreSQL server through the cube component: what only the component shows
// (an application's own bin function and OnCalcFields keep the records streamed, the progress
// stage while the server groups, and a cancel that stops the server's statement). The cells
// themselves are compared with the streamed build by the pivra cube tests.

#include "cubetesting.h"

#include "cube/pivracube.h"
#include "cube/progressdialog.h"
#include "engine/database.h"
#include "engine/enginetestdatabase.h"
#include "engine/postgresengine.h"
#include "engine/query.h"
#include "engine/table.h"
#include "platform/datetime.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <chrono>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace pivra {

namespace {

class CubeServerGrouping : public ::testing::Test {
protected:
    void SetUp() override {
        PIVRA_REQUIRE_ENGINE(Db);
        Db.Execute(
            QStringLiteral("CREATE TABLE sales (k int4, day date, amount numeric(12,2));"
                           "INSERT INTO sales VALUES (1, '2003-01-05', 10), (2, '2003-07-01', 5), "
                           "(1, '2004-02-01', 7);"));
        Table.SetDatabaseName(Db.DatabaseName());
        Table.SetTableName(QStringLiteral("sales"));
    }
    // The map: k and day (binned by Bin) as dimensions, the sum of amount.
    void SetMap(TBinType Bin) {
        TCubeDims map;
        const struct {
            const char* Field;
            TDimFlags Kind;
            TFieldType Type;
        } items[] = {{"k", dimDimension, ftInteger},
                     {"day", dimDimension, ftDate},
                     {"amount", dimSum, ftCurrency}};
        for (const auto& entry : items) {
            TCubeDim& item = *map.Add();
            item.SetFieldname(entry.Field);
            item.SetName(entry.Field);
            item.SetBaseName(entry.Field);
            item.SetFieldType(entry.Type);
            item.SetDimensionType(entry.Kind);
            item.SetActiveFlag(diActive);
        }
        map.Items(1)->SetBinType(Bin);
        Cube.SetDimensionMap(&map);
    }
    // Opens Slow over the view slow_sales (CreateSlowSales) for a cube grouped on the server by
    // years, whose rows become slow once it is open and counted.
    void OpenSlowly(TTable& Slow) {
        Slow.SetDatabaseName(Db.DatabaseName());
        Slow.SetTableName(QStringLiteral("slow_sales"));
        SetMap(binYear);
        Cube.SetServerGrouping(sgAlways);
        Slow.Open();
        Slow.RecordCount(); // counted while the statement is quick
        Slow.DBHandle()->Execute(QStringLiteral("SET pivra.slow = 'on'"));
    }
    QString BuildMessage() {
        return MessageOf<Exception>([&] {
            Cube.SetDataSet(&Table);
            Table.Open();
        });
    }
    TEngineTestDatabase Db{TTestEngine::PostgreSQL};
    TTable Table;
    TPivraCube Cube;
};

// Counts 1 January of a date's year; an application's bin function, which the server cannot run.
void BinByOwnYear(TCubeDim&, Variant& Value) {
    if (Value.VarType() != varDate) return;
    int year = 0, month = 0, day = 0;
    DecodeDate(Value.AsDate(), year, month, day);
    Value = Variant::FromDate(EncodeDate(year, 1, 1));
}

TEST_F(CubeServerGrouping, AnApplicationsBinFunctionAndCalculatedFieldsKeepTheRecordsStreamed) {
    struct TCase {
        const char* Name;
        bool OwnBinFunction, CalcFields;
        const char* Reason;
    };
    const TCase cases[] = {
        {"own bin function", true, false, "dimension day bins by a function of the application"},
        {"OnCalcFields", false, true, "the dataset calculates fields (OnCalcFields)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const TServerGrouping mode : {sgAuto, sgAlways}) {
            Table.Close();
            Cube.SetDataSet(nullptr);
            SetMap(binYear);
            if (c.OwnBinFunction) {
                Cube.DimensionMap()->Items(1)->SetBinType(binCustom);
                Cube.DimensionMap()->Items(1)->SetBinFunction(BinByOwnYear);
            }
            Table.OnCalcFields = c.CalcFields ? [](TDataSet*) {} : std::function<void(TDataSet*)>();
            Cube.SetServerGrouping(mode);
            const QString message = BuildMessage();
            if (mode == sgAlways) {
                EXPECT_EQ(message,
                          "The server cannot group this cube: " + QString::fromUtf8(c.Reason));
                EXPECT_FALSE(Cube.Active());
                continue;
            }
            ASSERT_EQ(message, QStringLiteral("nothing raised"));
            ASSERT_EQ(Cube.GetValueCount(1), 2) << "the years 2003 and 2004";
            Variant total;
            Cube.GetSummaryAsVariant(TCoord({-1, 0}), total);
            EXPECT_EQ(total.AsCurrency(), 150000) << "2003: 10 + 5";
        }
    }
}

// Records what the progress dialog showed when its events ran, and cancels at the first run
// during the server's stage.
class TCancelWhileServerGroups : public TEventService {
public:
    void ProcessMessages() override {
        if (!ProgressDialog()) return;
        Captions << ProgressDialog()->Caption();
        if (ProgressDialog()->Caption() == ProgressMessages::ServerGrouping())
            ProgressDialog()->CancelButtonClick();
    }
    std::chrono::milliseconds Now() const override {
        FTime += TProgressDialog::EventInterval;
        return FTime;
    }
    QStringList Captions;

private:
    mutable std::chrono::milliseconds FTime{0};
};

// A view whose rows each sleep for ten minutes once the session sets pivra.slow to 'on'.
void CreateSlowSales(TEngineTestDatabase& Db) {
    Db.Execute(QStringLiteral(
        "CREATE FUNCTION slow(x numeric) RETURNS numeric VOLATILE LANGUAGE sql AS $$ "
        "SELECT CASE WHEN current_setting('pivra.slow', true) = 'on' "
        "THEN x + 0 * length(pg_sleep(600)::text) ELSE x END $$;"
        "CREATE VIEW slow_sales AS SELECT k, day, slow(amount) AS amount FROM sales"));
}

// The server's statement sleeps for ten minutes in each row once the session is told to; a cancel
// request that the server honours ends it at once.
TEST_F(CubeServerGrouping, ACancelWhileTheServerGroupsStopsTheServersStatement) {
    CreateSlowSales(Db);
    TTable query;
    OpenSlowly(query);
    TCancelWhileServerGroups events;
    TUiServiceScope<TEventService> scope(events);
    const auto start = std::chrono::steady_clock::now();
    const QString message = MessageOf<Exception>([&] { Cube.SetDataSet(&query); });
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_EQ(message, kUserCanceled);
    EXPECT_FALSE(Cube.Active());
    ASSERT_FALSE(events.Captions.isEmpty());
    EXPECT_EQ(events.Captions.last(), ProgressMessages::ServerGrouping());
    EXPECT_LT(seconds, 60) << "the server went on with its statement after the cancel";
    // The connection serves the dataset's cursor still.
    query.DBHandle()->Execute(QStringLiteral("SET pivra.slow = 'off'"));
    query.First();
    EXPECT_FALSE(query.Eof());
}

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

// At the first event of the server's stage, stops the server process of the connection
// (SIGSTOP), so that it answers neither the statement nor a cancel, and, when asked to, presses
// Cancel at once; the process goes on (SIGCONT) when this goes.
class TStopWhileServerGroups : public TEventService {
public:
    TStopWhileServerGroups(int BackendPid, bool Cancel) : FPid(BackendPid), FCancel(Cancel) {}
    ~TStopWhileServerGroups() override {
        if (Stopped) ::kill(FPid, SIGCONT);
    }
    void ProcessMessages() override {
        if (!ProgressDialog() || ProgressDialog()->Caption() != ProgressMessages::ServerGrouping())
            return;
        if (!Stopped) Stopped = FPid > 0 && ::kill(FPid, SIGSTOP) == 0;
        if (Stopped && FCancel && !CanceledAt) {
            CanceledAt = TClock::now();
            ProgressDialog()->CancelButtonClick();
        }
    }
    std::chrono::milliseconds Now() const override {
        FTime += TProgressDialog::EventInterval;
        return FTime;
    }
    bool Stopped = false;
    std::optional<TClock::time_point> CanceledAt;

private:
    int FPid;
    bool FCancel;
    mutable std::chrono::milliseconds FTime{0};
};

// The grouped statement streams its rows without a cursor, and is waited for as every statement
// is: a server process that stops while it groups is given up shortly after the statement
// timeout, and Cancel ends the wait within a second, as the user's cancel.
TEST_F(CubeServerGrouping, AServerStoppedWhileItGroupsIsGivenUpAtTheTimeoutOrByCancel) {
    CreateSlowSales(Db);
    const struct {
        const char* Name;
        bool Cancel;
        int StatementTimeout;
    } cases[] = {{"statement timeout", false, 1}, {"cancel", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDatabase database; // a connection of its own: the stopped one is given up
        database.SetDatabaseName(Db.DatabaseName());
        database.SetStatementTimeout(c.StatementTimeout);
        TTable slow;
        OpenSlowly(slow);
        QString message;
        double seconds = 0;
        {
            TStopWhileServerGroups events(
                static_cast<TPostgresConnection*>(slow.DBHandle())->BackendPid(), c.Cancel);
            TUiServiceScope<TEventService> scope(events);
            const auto start = TClock::now();
            message = MessageOf<Exception>([&] { Cube.SetDataSet(&slow); });
            seconds = SecondsSince(events.CanceledAt.value_or(start));
            if (!events.Stopped) GTEST_SKIP() << "the server process cannot be stopped from here";
        }
        EXPECT_FALSE(Cube.Active());
        if (c.Cancel) {
            EXPECT_EQ(message, kUserCanceled);
            EXPECT_LT(seconds, 1.0 + 1.0) << "more than a second after the cancel";
        } else {
            EXPECT_THAT(message.toStdString(),
                        ::testing::HasSubstr("the server did not answer within the statement "
                                             "timeout of 1 s"));
            EXPECT_LT(seconds, 1 + 2 + 1 + 3.0);
        }
        Cube.SetDataSet(nullptr);
    }
}

} // namespace

} // namespace pivra
