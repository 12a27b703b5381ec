#pragma once
// Binning: the functions that map a dimension's values to bin values before they reach the cube,
// the ranges a bin value stands for, and the display text of values.
//
// Date bins turn a date into the first day of a month: 1 January of the (fiscal) year for years,
// the first of the month in the (fiscal) year for months, and (year, Q, 1) for quarter Q, so that
// the format "\"Q\"m, yyyy" shows "Q3, 2001". A fiscal year starts at the item's StartDate (only
// its month and day matter); a start of 0 or of 1 January means calendar years.

#include "platform/formatsettings.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

class TBinData;
class TCubeDim;

// A bin function: rewrites Value into its bin. A plain function of the item it is applied to, so
// that a copied item's function works on the copy's own start date and bin data.
using TBinFunction = void (*)(TCubeDim& Item, Variant& Value);

// The installed functions of the bin types. Values that are not dates pass the date functions
// unchanged; the set function leaves the value unchanged while the item has no bin data.
PIVRA_CORE_EXPORT void BinByYear(TCubeDim& Item, Variant& Value);
PIVRA_CORE_EXPORT void BinByQuarter(TCubeDim& Item, Variant& Value);
PIVRA_CORE_EXPORT void BinByMonth(TCubeDim& Item, Variant& Value);
// Replaces Value by the name of the first bin holding it; a value in no bin is collected in the
// other-values bin and replaced by that bin's name.
PIVRA_CORE_EXPORT void BinBySet(TCubeDim& Item, Variant& Value);
// The index of the first bin of Bins holding Value as BinBySet compares (the value converted to
// each bin's type on the way, a null to its null substitute), -1 when none does. Probe becomes
// the value as the last bin compared it.
PIVRA_CORE_EXPORT int FindSetBin(const TBinData& Bins, const Variant& Value, Variant& Probe);

// The values that the bin value Value of Item stands for: for date bins the array [Value, end of
// the bin]; for set binning the bin's members (Range untouched when there is no such bin); the
// byte 0 otherwise, and for a date bin whose Value is not a date.
PIVRA_CORE_EXPORT void GetBinRange(const TCubeDim& Item, const Variant& Value, Variant& Range);

// The display text of a value: numbers by FormatFloat, currency by FormatCurr, dates by
// FormatDateTime with Format (empty gives the general forms); any other type its string form.
PIVRA_CORE_EXPORT QString FormatVariant(const Variant& Value, const QString& Format,
                                        const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString FormatVariant(const Variant& Value, const QString& Format);

} // namespace pivra
