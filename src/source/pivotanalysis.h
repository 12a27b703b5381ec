#pragma once
// What an analyst sets on a pivot beyond its layout: per dimension an order of the members, a
// top or bottom N and a set of members kept; for the whole view how its values are shown (the
// value itself, a share of a total, a running total). Kept by the dimension's field name and the
// members' texts, so that it survives a rebuild that renumbers members, and carried with the
// pivot state (TPivotState::Analysis). While everything is at its default the view is exactly
// the one the layout alone gives.

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

namespace pivra {

// The order of a dimension's members within each run of its outer dimensions.
enum TMemberSort : uint8_t {
    msMemberOrder = 0, // the cube's order (the default)
    msLabelAsc = 1,    // the members' texts, by the engine's string order
    msLabelDesc = 2,
    msValueAsc = 3, // the current summary at the member's subtotal; ties keep member order
    msValueDesc = 4,
};

// How the cells show the current summary.
enum TShowValuesAs : uint8_t {
    svValue = 0,          // the value itself (the default)
    svGrandTotal = 1,     // share of the grand total
    svRowTotal = 2,       // share of the row's total
    svColumnTotal = 3,    // share of the column's total
    svParentTotal = 4,    // share of the subtotal of the run one level out (rows, then columns)
    svRunningRows = 5,    // running total down the rows within each run
    svRunningColumns = 6, // running total along the columns within each run
};

struct PIVRA_CORE_EXPORT TDimAnalysis {
    TMemberSort Sort = msMemberOrder;
    // 0: every member; N > 0: the N members with the greatest (Bottom: least) values of each
    // run, the others folded into one member "其他".
    int32_t TopCount = 0;
    bool Bottom = false;
    // When set, the texts of the members kept; every other member leaves the view and its totals.
    std::optional<QStringList> Kept;

    bool IsDefault() const { return Sort == msMemberOrder && TopCount == 0 && !Kept; }
    friend bool operator==(const TDimAnalysis&, const TDimAnalysis&) = default;
};

struct PIVRA_CORE_EXPORT TPivotAnalysis {
    std::map<QString, TDimAnalysis> Dims; // by field name; only dimensions with a setting
    TShowValuesAs ShowAs = svValue;

    bool IsDefault() const { return Dims.empty() && ShowAs == svValue; }
    // The setting of FieldName (the default when it has none).
    TDimAnalysis Of(const QString& FieldName) const;
    // Stores Value for FieldName; a default value removes its entry.
    void Set(const QString& FieldName, const TDimAnalysis& Value);
    friend bool operator==(const TPivotAnalysis&, const TPivotAnalysis&) = default;
};

// The caption of the folded members of a top or bottom N, in the language in force; its source
// text is kOthersMemberName.
PIVRA_CORE_EXPORT QString OthersMemberName();
extern PIVRA_CORE_EXPORT const QString kOthersMemberName; // "其他"
// The display format of a share, unless the summary's own format shows a percentage.
extern PIVRA_CORE_EXPORT const QString kShareFormat; // "0.0%"

// The words the stream form and the command line use: "member", "label", "label-desc",
// "value", "value-desc"; "value", "total", "row", "column", "parent", "running-rows",
// "running-columns". Parsing returns false for any other word.
PIVRA_CORE_EXPORT QString MemberSortWord(TMemberSort Sort);
PIVRA_CORE_EXPORT bool ParseMemberSort(const QString& Word, TMemberSort& Sort);
PIVRA_CORE_EXPORT QString ShowValuesAsWord(TShowValuesAs Mode);
PIVRA_CORE_EXPORT bool ParseShowValuesAs(const QString& Word, TShowValuesAs& Mode);
// The mode shows a share (formatted as a percentage).
PIVRA_CORE_EXPORT bool IsShareMode(TShowValuesAs Mode);

} // namespace pivra
