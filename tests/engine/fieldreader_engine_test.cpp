// TFieldReader over the engines' cursors: the same reads as the fields' own accessors, nulls,
// dates held as text and values that do not convert included.

#include "engine/enginetestdatabase.h"
#include "engine/table.h"
#include "support/fieldreaderchecks.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

class FieldReaderEngineTest : public ::testing::TestWithParam<TTestEngine> {};

TEST_P(FieldReaderEngineTest, ReadsWhatTheAccessorsRead) {
    TEngineTestDatabase db(GetParam());
    PIVRA_REQUIRE_ENGINE(db);
    db.Execute(QStringLiteral(
        "CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, ItemsTotal NUMERIC(12,2), "
        "Qty INTEGER, Noted VARCHAR(20), Day DATE);"
        "INSERT INTO orders VALUES (1221, '2003-01-01 18:00:00', 12.34, 3, '2003-02-01', "
        "'2003-02-01');"
        "INSERT INTO orders VALUES (-0.5, '1899-12-29 06:00:00', -100.05, -5, 'soon', NULL);"
        "INSERT INTO orders VALUES (NULL, NULL, NULL, NULL, NULL, '9999-12-31');"));
    TTable table;
    table.SetDatabaseName(db.DatabaseName());
    table.SetTableName(QStringLiteral("orders"));
    table.Open();
    ExpectReadersAgreeOnEveryRecord(table);
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldReaderEngineTest,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& info) { return std::string(TestEngineName(info.param)); });

} // namespace

} // namespace pivra
