#include "engine/fieldtypemap.h"

#include <QRegularExpression>

namespace pivra {

namespace {

struct TTypeMapEntry {
    TEngineKind Engine;
    const char* TypeName; // SQLite: declared type in upper case, without "(...)"; PG: pg_type name
    uint32_t Oid;         // PostgreSQL type object id; 0 for SQLite
    TFieldType DataType;
};

// The one table of the engines' types. Notes:
// - Dates: SQLite has no date type; DATE, DATETIME, TIMESTAMP and TIME columns hold ISO-8601
//   text or date-time numbers (days since 30 December 1899), and the cursor reads both.
// - numeric, decimal and money are currency (4 decimals), the type the cube sums exactly.
// - 64-bit integers (BIGINT, int8) become float: count() and sum() of integers return them, and
//   the cube has no 64-bit integer arrays.
constexpr TTypeMapEntry kTypeMap[] = {
    // SQLite declared types
    {TEngineKind::SQLite, "INTEGER", 0, ftInteger},
    {TEngineKind::SQLite, "INT", 0, ftInteger},
    {TEngineKind::SQLite, "MEDIUMINT", 0, ftInteger},
    {TEngineKind::SQLite, "INT4", 0, ftInteger},
    {TEngineKind::SQLite, "SMALLINT", 0, ftSmallint},
    {TEngineKind::SQLite, "TINYINT", 0, ftSmallint},
    {TEngineKind::SQLite, "INT2", 0, ftSmallint},
    {TEngineKind::SQLite, "BIGINT", 0, ftFloat},
    {TEngineKind::SQLite, "INT8", 0, ftFloat},
    {TEngineKind::SQLite, "UNSIGNED BIG INT", 0, ftFloat},
    {TEngineKind::SQLite, "REAL", 0, ftFloat},
    {TEngineKind::SQLite, "FLOAT", 0, ftFloat},
    {TEngineKind::SQLite, "DOUBLE", 0, ftFloat},
    {TEngineKind::SQLite, "DOUBLE PRECISION", 0, ftFloat},
    {TEngineKind::SQLite, "NUMERIC", 0, ftCurrency},
    {TEngineKind::SQLite, "DECIMAL", 0, ftCurrency},
    {TEngineKind::SQLite, "MONEY", 0, ftCurrency},
    {TEngineKind::SQLite, "CURRENCY", 0, ftCurrency},
    {TEngineKind::SQLite, "BOOLEAN", 0, ftBoolean},
    {TEngineKind::SQLite, "BOOL", 0, ftBoolean},
    {TEngineKind::SQLite, "DATE", 0, ftDate},
    {TEngineKind::SQLite, "TIME", 0, ftTime},
    {TEngineKind::SQLite, "DATETIME", 0, ftDateTime},
    {TEngineKind::SQLite, "TIMESTAMP", 0, ftDateTime},
    {TEngineKind::SQLite, "TEXT", 0, ftString},
    {TEngineKind::SQLite, "CHAR", 0, ftString},
    {TEngineKind::SQLite, "CHARACTER", 0, ftString},
    {TEngineKind::SQLite, "VARCHAR", 0, ftString},
    {TEngineKind::SQLite, "NCHAR", 0, ftString},
    {TEngineKind::SQLite, "NVARCHAR", 0, ftString},
    {TEngineKind::SQLite, "STRING", 0, ftString},
    {TEngineKind::SQLite, "CLOB", 0, ftMemo},
    {TEngineKind::SQLite, "BLOB", 0, ftBlob},
    // PostgreSQL types (object ids from the server's catalog, fixed for built-in types)
    {TEngineKind::PostgreSQL, "bool", 16, ftBoolean},
    {TEngineKind::PostgreSQL, "int2", 21, ftSmallint},
    {TEngineKind::PostgreSQL, "int4", 23, ftInteger},
    {TEngineKind::PostgreSQL, "oid", 26, ftFloat},
    {TEngineKind::PostgreSQL, "int8", 20, ftFloat},
    {TEngineKind::PostgreSQL, "float4", 700, ftFloat},
    {TEngineKind::PostgreSQL, "float8", 701, ftFloat},
    {TEngineKind::PostgreSQL, "numeric", 1700, ftCurrency},
    {TEngineKind::PostgreSQL, "money", 790, ftCurrency},
    {TEngineKind::PostgreSQL, "date", 1082, ftDate},
    {TEngineKind::PostgreSQL, "time", 1083, ftTime},
    {TEngineKind::PostgreSQL, "timetz", 1266, ftTime},
    {TEngineKind::PostgreSQL, "timestamp", 1114, ftDateTime},
    {TEngineKind::PostgreSQL, "timestamptz", 1184, ftDateTime},
    {TEngineKind::PostgreSQL, "text", 25, ftString},
    {TEngineKind::PostgreSQL, "varchar", 1043, ftString},
    {TEngineKind::PostgreSQL, "bpchar", 1042, ftFixedChar},
    {TEngineKind::PostgreSQL, "name", 19, ftString},
    {TEngineKind::PostgreSQL, "char", 18, ftFixedChar},
    {TEngineKind::PostgreSQL, "uuid", 2950, ftGuid},
    {TEngineKind::PostgreSQL, "json", 114, ftMemo},
    {TEngineKind::PostgreSQL, "jsonb", 3802, ftMemo},
    {TEngineKind::PostgreSQL, "bytea", 17, ftBlob},
};

const TTypeMapEntry* Find(TEngineKind engine, const QString& name) {
    for (const TTypeMapEntry& e : kTypeMap)
        if (e.Engine == engine && name == QLatin1String(e.TypeName)) return &e;
    return nullptr;
}

} // namespace

TEngineFieldType SqliteFieldType(const QString& declaredType) {
    // "VARCHAR ( 40 )" -> base "VARCHAR", length 40; "NUMERIC(12,2)" -> "NUMERIC".
    static const QRegularExpression kDeclared(
        QStringLiteral(R"(^\s*([^(]*?)\s*(?:\(\s*(\d+)[^)]*\))?\s*$)"));
    const QRegularExpressionMatch m = kDeclared.match(declaredType);
    QString base = (m.hasMatch() ? m.captured(1) : declaredType).toUpper().simplified();
    const int length = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    if (base.isEmpty()) return {};

    TFieldType type = ftUnknown;
    if (const TTypeMapEntry* e = Find(TEngineKind::SQLite, base)) {
        type = e->DataType;
    } else if (base.contains(u"INT")) { // SQLite's affinity rules, in their order
        type = ftInteger;
    } else if (base.contains(u"CHAR") || base.contains(u"CLOB") || base.contains(u"TEXT")) {
        type = ftString;
    } else if (base.contains(u"BLOB")) {
        type = ftBlob;
    } else if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB")) {
        type = ftFloat;
    } else {
        type = ftCurrency; // numeric affinity
    }
    if (type == ftString || type == ftFixedChar)
        return {type, length > 0 ? length : kDefaultStringSize};
    return {type, 0};
}

TEngineFieldType PostgresFieldType(const QString& typeName, int typeModifier) {
    const TTypeMapEntry* e = Find(TEngineKind::PostgreSQL, typeName);
    if (!e) return {};
    if (e->DataType == ftString || e->DataType == ftFixedChar) {
        // varchar(n) and char(n) carry n + 4 in their modifier.
        if ((typeName == u"varchar" || typeName == u"bpchar") && typeModifier > 4)
            return {e->DataType, typeModifier - 4};
        if (typeName == u"char") return {e->DataType, 1};
        if (typeName == u"name") return {e->DataType, 63};
        return {e->DataType, kDefaultStringSize};
    }
    if (e->DataType == ftGuid) return {ftGuid, 38};
    return {e->DataType, 0};
}

QString PostgresBuiltinTypeName(uint32_t typeOid) {
    for (const TTypeMapEntry& e : kTypeMap)
        if (e.Engine == TEngineKind::PostgreSQL && e.Oid == typeOid)
            return QString::fromLatin1(e.TypeName);
    return {};
}

} // namespace pivra
