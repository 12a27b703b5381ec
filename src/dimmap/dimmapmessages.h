#pragma once
// The user-visible texts of the dimension map, in one place. Patterns take their arguments
// through FormatMessage (platform/exceptions.h).

#include <QCoreApplication>
#include <QString>

namespace pivra {

// Translates the texts that the dimension map's files write inline.
struct DimMapTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::DimMap)
};

namespace DimMapMessages {

// Display names of summaries, by kind; %s is the summarised field.
inline QString SumOf() {
    return QCoreApplication::translate("pivra::DimMapMessages", "%s的總值");
}
inline QString CountOf() {
    return QCoreApplication::translate("pivra::DimMapMessages", "%s的總筆數");
}
inline QString AverageOf() {
    return QCoreApplication::translate("pivra::DimMapMessages", "%s的平均值");
}
inline QString MinimumOf() {
    return QCoreApplication::translate("pivra::DimMapMessages", "%s的極小值");
}
inline QString MaximumOf() {
    return QCoreApplication::translate("pivra::DimMapMessages", "%s的極大值");
}
inline QString SummaryOf() {
    return QCoreApplication::translate("pivra::DimMapMessages", "Summary of %s");
}

// The bin that receives the values that are in no other bin.
inline QString OtherValues() {
    return QCoreApplication::translate("pivra::DimMapMessages", "其他值");
}
// The one bin that a set binning by start value holds.
inline QString SingleValueBin() {
    return QCoreApplication::translate("pivra::DimMapMessages", "SingleValue");
}

inline QString BinTypeMismatch() {
    return QCoreApplication::translate("pivra::DimMapMessages",
                                       "The bin type does not match the fieldtype.");
}
inline QString ActiveDimensionMap() {
    return QCoreApplication::translate("pivra::DimMapMessages",
                                       "Cannot perform this action on an active Dimension Map");
}
// A stream entry "StartValue" that is neither a date-time number nor a string.
inline QString BadStartValue() {
    return QCoreApplication::translate("pivra::DimMapMessages",
                                       "expected a date-time number or a string for 'StartValue'");
}
// A date-time number in "StartValue" that is no date; %s is the number.
inline QString StartValueNotADate() {
    return QCoreApplication::translate("pivra::DimMapMessages",
                                       "%s is not a date-time number for 'StartValue'");
}
// The same in the older entry "StartDate".
inline QString StartDateNotADate() {
    return QCoreApplication::translate("pivra::DimMapMessages",
                                       "%s is not a date-time number for 'StartDate'");
}

// An index-based access to the bins outside their range; %d is the index.
inline QString ListIndexOutOfBounds() {
    return QCoreApplication::translate("pivra::DimMapMessages", "List index out of bounds (%d)");
}

} // namespace DimMapMessages

} // namespace pivra
