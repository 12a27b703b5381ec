/*
 * Turns a Variant into display text in two steps: the data type is mapped to a format kind when it
 * is set, and each rendering then switches on that stored kind. Float, currency and date kinds go
 * to helpers in which a display format overrides the default rendering; the other kinds ignore it.
 * The format settings reach the platform formatters unchanged.
 */
#include "cube/fielddefinition.h"

#include "platform/dateformat.h"
#include "platform/numberformat.h"

namespace pivra {

namespace {

// Digits a float or currency text shows when its field gave no precision.
constexpr int32_t DefaultPrecision = 15;

// Zero and negative precisions both fall back: 0 gives 15, while 4 stays 4.
int32_t EffectivePrecision(const TFieldDefinition& Definition) {
    return Definition.Precision > 0 ? Definition.Precision : DefaultPrecision;
}

QString FloatText(const TFieldDefinition& Definition, const Variant& Value,
                  const TFormatSettings& Settings) {
    if (!Definition.DisplayFormat.isEmpty())
        return FormatFloat(Definition.DisplayFormat, Value.AsDouble(), Settings);
    return FloatToStrF(Value.AsDouble(), ffGeneral, EffectivePrecision(Definition), 2, Settings);
}

QString CurrencyText(const TFieldDefinition& Definition, const Variant& Value,
                     const TFormatSettings& Settings) {
    if (!Definition.DisplayFormat.isEmpty())
        return FormatFloat(Definition.DisplayFormat, Value.AsDouble(), Settings);
    return FloatToStrF(Value.AsDouble(), ffCurrency, EffectivePrecision(Definition), 2, Settings);
}

QString DateTimeText(const TFieldDefinition& Definition, const Variant& Value,
                     const TFormatSettings& Settings) {
    const TDateTime value = Value.AsDate();
    // Tested before the kind, so a display format applies to time-only and date-only fields too.
    if (!Definition.DisplayFormat.isEmpty())
        return FormatDateTime(Definition.DisplayFormat, value, Settings);
    switch (Definition.FormatKind()) {
    case fkTime:
        return TimeToStr(value, Settings);
    case fkDate:
        return DateToStr(value, Settings);
    default:
        return DateTimeToStr(value, Settings);
    }
}

} // namespace

TFormatKind FormatKindOf(TFieldType DataType) {
    switch (DataType) {
    case ftFloat:
        return fkFloat;
    case ftCurrency:
    case ftBCD:
        return fkCurrency;
    case ftDateTime:
        return fkDateTime;
    case ftTime:
        return fkTime;
    case ftDate:
        return fkDate;
    case ftString:
        return fkString;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return fkInteger;
    case ftBoolean:
        return fkBoolean;
    default:
        return fkVariant;
    }
}

// Both members change together because FormatValue looks only at the kind: a new type alone would
// still render by the old one.
void TFieldDefinition::SetDataType(TFieldType Value) noexcept {
    FDataType = Value;
    FFormatKind = FormatKindOf(Value);
}

void FormatValue(const TFieldDefinition& Definition, const Variant& Value, QString& Text,
                 const TFormatSettings& Settings) {
    // Tested before the switch so that no conversion meets a missing value; a null Boolean gives
    // empty text, not "False".
    if (Value.IsEmpty() || Value.IsNull()) {
        Text.clear();
        return;
    }
    switch (Definition.FormatKind()) {
    case fkFloat:
        Text = FloatText(Definition, Value, Settings);
        break;
    case fkCurrency:
        Text = CurrencyText(Definition, Value, Settings);
        break;
    case fkDateTime:
    case fkTime:
    case fkDate:
        Text = DateTimeText(Definition, Value, Settings);
        break;
    case fkBoolean:
        Text = Value.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    // Strings, integers and fkVariant end here, where neither DisplayFormat nor Settings plays a
    // part.
    default:
        Text = Value.AsString();
    }
}

// FormatSettings() is called for every value; a caller with settings at hand can pass them to the
// overload above.
void FormatValue(const TFieldDefinition& Definition, const Variant& Value, QString& Text) {
    FormatValue(Definition, Value, Text, FormatSettings());
}

} // namespace pivra
