#pragma once
// The map from the engines' column types to dataset field types, written down in one table
// (fieldtypemap.cpp). SQLite columns are mapped by their declared type, PostgreSQL columns by
// their type.

#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>

namespace pivra {

enum class TEngineKind { SQLite, PostgreSQL };

struct PIVRA_CORE_EXPORT TEngineFieldType {
    TFieldType DataType = ftUnknown;
    int Size = 0; // string length in characters (0 for the other types)
};

// A SQLite declared type ("VARCHAR(40)", "DATETIME", "MONEY"); names not in the table follow
// SQLite's affinity rules. An empty declared type (an expression column) has no mapping here: the
// cursor decides by the first value (ftUnknown is returned).
PIVRA_CORE_EXPORT TEngineFieldType SqliteFieldType(const QString& declaredType);

// A PostgreSQL type by its name in pg_type ("int4", "numeric", "timestamptz") and its type
// modifier (atttypmod, -1 when none); ftUnknown for a type not in the table.
PIVRA_CORE_EXPORT TEngineFieldType PostgresFieldType(const QString& typeName, int typeModifier);

// The name of a built-in PostgreSQL type by its object id (stable across servers); empty when the
// id is not a built-in type of the table.
PIVRA_CORE_EXPORT QString PostgresBuiltinTypeName(uint32_t typeOid);

// Size given to a string field whose column states no length.
constexpr int kDefaultStringSize = 255;

} // namespace pivra
