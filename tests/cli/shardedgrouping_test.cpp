// A cube over orders partitioned across three PostgreSQL servers (the coordinator's partitions
// foreign tables, scripts/sharded-postgres.sh): for a table of maps pivra cube prints exactly the
// cube of the same rows in one table of one server, grouped on the server or streamed; and the
// server's grouping of a map over plain columns, the partition key among them, runs on the
// shards. The tests run when PIVRA_SHARDED_CONNINFO names the coordinator.

#include "clitesting.h"

#include "cube/servergrouping.h"
#include "dimmap/cubedim.h"
#include "engine/postgresengine.h"
#include "engine/table.h"
#include "platform/field.h"
#include "support/qstringprinter.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pivra {

namespace {

class ShardedGrouping : public ::testing::Test {
protected:
    void SetUp() override {
        Coordinator = qEnvironmentVariable("PIVRA_SHARDED_CONNINFO");
        if (Coordinator.isEmpty())
            GTEST_SKIP() << "PIVRA_SHARDED_CONNINFO is not set: no sharded set-up to test against "
                            "(scripts/sharded-postgres.sh run ...)";
    }
    QStringList Cube(const char* Table, const QStringList& Options, const char* Mode) const {
        return QStringList{"cube", "--database", Coordinator, "--table", Table} + Options +
               QStringList{"--server-grouping", Mode};
    }
    QString Coordinator;
};

TEST_F(ShardedGrouping, TheShardedTableGivesTheCubeOfTheSameRowsOnOneServer) {
    const QList<QStringList> cases = {
        {"--dim", "CustNo", "--sum", "ItemsTotal", "--count", "SaleDate"},
        {"--dim", "CustNo", "--dim", "SaleDate:year", "--sum", "ItemsTotal"},
        {"--dim", "SaleDate:year@2003-07-01", "--max", "ItemsTotal"},
        {"--dim", "SaleDate:quarter", "--dim", "CustNo", "--count", "ItemsTotal"},
        {"--dim", "SaleDate:month@2003-02-15", "--sum", "ItemsTotal"},
        {"--dim", "CustNo", "--max", "SaleDate", "--min", "ItemsTotal"},
    };
    for (const QStringList& options : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const TRun single = RunPivra(Cube("orders_single", options, "never"));
        ASSERT_EQ(single.Code, 0) << single.Err.toStdString();
        ASSERT_GE(single.Out.count(QStringLiteral("\"coord\"")), 12) << "the cube holds the orders";
        for (const char* mode : {"always", "never"}) {
            SCOPED_TRACE(mode);
            const TRun sharded = RunPivra(Cube("orders", options, mode));
            ASSERT_EQ(sharded.Code, 0) << sharded.Err.toStdString();
            EXPECT_EQ(sharded.Out, single.Out);
        }
    }
}

// The plan of the statement the cube sends for CustNo and the sum and count of ItemsTotal, as the
// coordinator explains it: each partition's grouping is done by its shard (an aggregate pushed
// down into each foreign scan), so that only grouped rows travel.
TEST_F(ShardedGrouping, EachShardGroupsItsOwnOrders) {
    TTable table;
    table.SetDatabaseName(Coordinator);
    table.SetTableName("orders");
    table.Open();
    TCubeDims map;
    for (int f = 0; f < table.FieldCount(); ++f) {
        TCubeDim& item = *map.Add();
        const QString name = table.Fields(f)->FieldName();
        item.SetFieldname(name);
        item.SetName(name);
        item.SetBaseName(name);
        item.SetDimensionType(name == u"CustNo"       ? dimDimension
                              : name == u"ItemsTotal" ? dimSum
                                                      : dimCount);
        item.SetActiveFlag(name == u"CustNo" || name == u"ItemsTotal" ? diActive : diInactive);
    }
    const TServerGroupingPlan plan = PlanServerGrouping(map, table, true, true);
    ASSERT_TRUE(plan.Possible()) << plan.Refusal.toStdString();
    TPostgresConnection db(Coordinator);
    auto rows = db.OpenStreamed("EXPLAIN (VERBOSE, COSTS OFF) " + plan.Sql, plan.Parameters, {});
    QString explained;
    while (rows->Next()) {
        QString line;
        rows->ReadString(0, line);
        explained += line + "\n";
    }
    SCOPED_TRACE(explained.toStdString());
    EXPECT_EQ(explained.count(QStringLiteral("Relations: Aggregate on")), 3);
    EXPECT_EQ(explained.count(QStringLiteral("GROUP BY")), 3) << "the shards' own statements";
}

} // namespace

} // namespace pivra
