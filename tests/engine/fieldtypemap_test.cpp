// The map from the engines' column types to dataset field types.

#include "engine/fieldtypemap.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// One declared column type with the result expected for it. Size is 0 for types whose result
// carries no length.
struct TSqliteCase {
    const char* Declared;
    TFieldType Type;
    int Size;
};

// The spellings vary on purpose: case does not matter, and spaces around the parentheses are
// accepted. A number in parentheses becomes the size only for strings: VARCHAR(40) gives 40, while
// NUMERIC(12,2) gives 0.
TEST(FieldTypeMap, SqliteDeclaredTypes) {
    const TSqliteCase cases[] = {
        {"INTEGER", ftInteger, 0},
        {"int", ftInteger, 0},
        {"SMALLINT", ftSmallint, 0},
        {"BIGINT", ftFloat, 0}, // 64-bit: the cube holds it as a float
        {"INT8", ftFloat, 0},
        {"REAL", ftFloat, 0},
        {"double precision", ftFloat, 0},
        {"FLOAT", ftFloat, 0},
        {"NUMERIC(12,2)", ftCurrency, 0},
        {"decimal", ftCurrency, 0},
        {"MONEY", ftCurrency, 0},
        {"BOOLEAN", ftBoolean, 0},
        {"DATE", ftDate, 0},
        {"DATETIME", ftDateTime, 0},
        {"TIMESTAMP", ftDateTime, 0},
        {"TIME", ftTime, 0},
        {"VARCHAR(40)", ftString, 40},
        {"varchar ( 12 )", ftString, 12},
        {"TEXT", ftString, kDefaultStringSize},
        {"CHARACTER(3)", ftString, 3},
        {"BLOB", ftBlob, 0},
        // Names outside the table follow SQLite's affinity rules.
        {"UNSIGNED MEDIUMINTEGER", ftInteger, 0},
        {"VARYING CHARACTER(7)", ftString, 7},
        {"FLOATING POINT", ftInteger, 0}, // "INT" comes first in SQLite's rules
        {"DOUBLE FLOAT", ftFloat, 0},
        {"WHATEVER", ftCurrency, 0}, // numeric affinity
        {"", ftUnknown, 0},          // no declared type: decided by the value
    };
    // The checks do not stop the loop, and each prints the declared type, so one run shows every
    // row that fails.
    for (const TSqliteCase& c : cases) {
        const TEngineFieldType t = SqliteFieldType(QString::fromLatin1(c.Declared));
        EXPECT_EQ(t.DataType, c.Type) << c.Declared;
        EXPECT_EQ(t.Size, c.Size) << c.Declared;
    }
}

struct TPostgresCase {
    uint32_t Oid;
    const char* Name;
    // The column's type modifier, -1 when it has none. For the character types it is the length
    // plus 4, so bpchar with 7 gives a size of 3.
    int Modifier;
    TFieldType Type;
    int Size;
};

TEST(FieldTypeMap, PostgresTypes) {
    const TPostgresCase cases[] = {
        {16, "bool", -1, ftBoolean, 0},
        {21, "int2", -1, ftSmallint, 0},
        {23, "int4", -1, ftInteger, 0},
        {20, "int8", -1, ftFloat, 0}, // count() and sum() of integers
        {701, "float8", -1, ftFloat, 0},
        {700, "float4", -1, ftFloat, 0},
        {1700, "numeric", -1, ftCurrency, 0},
        {790, "money", -1, ftCurrency, 0},
        {1082, "date", -1, ftDate, 0},
        {1114, "timestamp", -1, ftDateTime, 0},
        {1184, "timestamptz", -1, ftDateTime, 0},
        {1083, "time", -1, ftTime, 0},
        {1043, "varchar", 24, ftString, 20}, // varchar(20): the modifier carries 4 more
        {1043, "varchar", -1, ftString, kDefaultStringSize},
        {1042, "bpchar", 7, ftFixedChar, 3},
        {25, "text", -1, ftString, kDefaultStringSize},
        {17, "bytea", -1, ftBlob, 0},
    };
    for (const TPostgresCase& c : cases) {
        // Each row tests two steps: OID to name, then name and modifier to field type. The second
        // step takes the name from the table, not from the first step's result, so a failure in
        // one does not spoil the other.
        EXPECT_EQ(PostgresBuiltinTypeName(c.Oid), QString::fromLatin1(c.Name)) << c.Oid;
        const TEngineFieldType t = PostgresFieldType(QString::fromLatin1(c.Name), c.Modifier);
        EXPECT_EQ(t.DataType, c.Type) << c.Name;
        EXPECT_EQ(t.Size, c.Size) << c.Name;
    }
    // A type name the map does not know gives ftUnknown, and an OID outside the built-in list
    // gives an empty name.
    EXPECT_EQ(PostgresFieldType(QStringLiteral("tsvector"), -1).DataType, ftUnknown);
    EXPECT_TRUE(PostgresBuiltinTypeName(3614).isEmpty());
}

} // namespace

} // namespace pivra
