#pragma once
// TFieldDefinition: how the values of a cache dimension or summary are shown, taken from its
// dataset field (and the map item) when the cache structures are made. FormatValue renders one
// value by it.

#include "platform/fieldtype.h"
#include "platform/formatsettings.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>

namespace pivra {

// The rendering a definition chooses from its data type.
enum TFormatKind : uint8_t {
    fkVariant = 0,  // the value converted to a string (unknown, byte and blob-like types)
    fkFloat = 1,    // float: display format, or the general format with Precision digits
    fkCurrency = 2, // currency and BCD: display format, or the locale's currency format
    fkDateTime = 3, // date and time
    fkTime = 4,
    fkDate = 5,
    fkString = 6,  // the value converted to a string
    fkInteger = 7, // the value converted to a string (display formats do not apply)
    fkBoolean = 8, // "True" / "False"
};

// The rendering of a field type; fkVariant for every type above ftAutoInc.
PIVRA_CORE_EXPORT TFormatKind FormatKindOf(TFieldType DataType);

class PIVRA_CORE_EXPORT TFieldDefinition {
public:
    QString DisplayFormat; // format string; empty means the default rendering

    TFieldType DataType() const noexcept { return FDataType; }
    // Also sets FormatKind.
    void SetDataType(TFieldType Value) noexcept;

    int32_t DisplayWidth = 0; // the field's display width
    QString Name;             // set for derived summaries: the map item's field name

    TFormatKind FormatKind() const noexcept { return FFormatKind; }

    int32_t Precision = 0; // significant digits of float and currency fields, else 0
    int32_t FieldNo = 0;   // the field's number in the dataset

private:
    TFieldType FDataType = ftUnknown;
    TFormatKind FFormatKind = fkVariant; // follows FDataType
};

// Value as the definition shows it. A float or currency definition without a display format
// renders with Precision significant digits; a definition that has none (0, such as a BCD field)
// renders with the platform's default of 15. Empty and Null give empty text.
PIVRA_CORE_EXPORT void FormatValue(const TFieldDefinition& Definition, const Variant& Value,
                                   QString& Text, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT void FormatValue(const TFieldDefinition& Definition, const Variant& Value,
                                   QString& Text);

} // namespace pivra
