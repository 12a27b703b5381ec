#pragma once
// The user-visible texts of the dimension map, in one place. Patterns take their arguments
// through FormatMessage (platform/exceptions.h).

#include <QString>

namespace pivra {

namespace DimMapMessages {

// Display names of summaries, by kind; %s is the summarised field.
inline QString SumOf() {
    return QStringLiteral("%s的總值");
}
inline QString CountOf() {
    return QStringLiteral("%s的總筆數");
}
inline QString AverageOf() {
    return QStringLiteral("%s的平均值");
}
inline QString MinimumOf() {
    return QStringLiteral("%s的極小值");
}
inline QString MaximumOf() {
    return QStringLiteral("%s的極大值");
}
inline QString SummaryOf() {
    return QStringLiteral("Summary of %s");
}

// The bin that receives the values that are in no other bin.
inline QString OtherValues() {
    return QStringLiteral("其他值");
}
// The one bin that a set binning by start value holds.
inline QString SingleValueBin() {
    return QStringLiteral("SingleValue");
}

inline QString BinTypeMismatch() {
    return QStringLiteral("The bin type does not match the fieldtype.");
}
inline QString ActiveDimensionMap() {
    return QStringLiteral("Cannot perform this action on an active Dimension Map");
}
// A stream entry "StartValue" that is neither a date-time number nor a string.
inline QString BadStartValue() {
    return QStringLiteral("expected a date-time number or a string for 'StartValue'");
}
// A date-time number in "StartValue" that is no date; %s is the number.
inline QString StartValueNotADate() {
    return QStringLiteral("%s is not a date-time number for 'StartValue'");
}
// The same in the older entry "StartDate".
inline QString StartDateNotADate() {
    return QStringLiteral("%s is not a date-time number for 'StartDate'");
}

// An index-based access to the bins outside their range; %d is the index.
inline QString ListIndexOutOfBounds() {
    return QStringLiteral("List index out of bounds (%d)");
}

} // namespace DimMapMessages

} // namespace pivra
