#pragma once
// The pivot state: how a source lays a cube out for display. One TDimInfo per cube dimension says
// on which axis (group) the dimension stands, at which place, whether it is open (one header
// level), closed (summed over), drilled or fixed to one member; the state adds the summary shown
// and the subtotal and empty-suppression switches. Levels and outline flags are derived from the
// rest by the source's normalisation (TPivraSource::ComputeLevels).

#include "platform/exceptions.h"
#include "source/pivotanalysis.h"

#include "pivra/core_export.h"
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

// The pivot source's own range error ("超出範圍"): distinct from the storage arrays' EArrayError,
// so that a handler of one never catches the other.
namespace PivotSource {
class PIVRA_CORE_EXPORT EArrayError : public Exception {
public:
    using Exception::Exception;
};
// Raises EArrayError "超出範圍".
[[noreturn]] PIVRA_CORE_EXPORT void RaiseOutOfRange();
} // namespace PivotSource

// The axis a dimension stands on. Only dgRows and dgColumns take part in the view's headers.
enum TDimGroup : uint8_t {
    dgRows = 0,
    dgColumns = 1,
    dgOther = 2, // only a stored state puts a dimension here (stream code 3)
    dgFixed = 3, // pinned to one member by the map's binning (state psFixed)
    dgNone = 4,  // unplaced: a stored group code 0
};

enum TDimState : uint8_t {
    psClosed = 0,  // summed over all members
    psOpen = 1,    // one header level on its axis
    psDrilled = 2, // restricted to Member (-1: all members); no header level
    psFixed = 3,   // restricted to Member by the map; pivot operations leave it alone
    psUnset = 4,   // a stored state code 0
};

// Outline flags, derived by normalisation (bits 1 and 3 carry no meaning).
enum TDimFlag : uint8_t {
    dfCollapsible = 1 << 0, // the next closed-or-open dimension of the group is open
    dfExpandable = 1 << 2,  // the next closed-or-open dimension of the group is closed
};
using TDimInfoFlags = uint8_t; // a set of TDimFlag bits

struct PIVRA_CORE_EXPORT TDimInfo {
    TDimState State = psClosed;
    int32_t Member = 0;   // psDrilled / psFixed: the member shown; -1 all members
    int32_t Position = 0; // place among the dimensions of its group, 0-based
    int32_t Level = -1;   // place among the open dimensions of its group; -1 when not open
    TDimInfoFlags Flags = 0;
    TDimGroup Group = dgRows;
};

// A small growable array of 32-bit integers with an explicit growth step.
class PIVRA_CORE_EXPORT TIArray {
public:
    // Count = InitialCount; Delta <= 0 means 20.
    explicit TIArray(int32_t InitialCount = 0, int32_t Delta = 0);

    int32_t Count() const { return int32_t(FItems.size()); }
    // Reallocates when N > Capacity or N < Capacity - Delta; elements beyond the old Count are
    // unspecified (zero here).
    void SetCount(int32_t N);
    int32_t Capacity() const { return FCapacity; }
    int32_t Delta() const { return FDelta; }
    bool AutoGrow() const { return FAutoGrow; }
    void SetAutoGrow(bool Value) { FAutoGrow = Value; }

    // I in 0 .. Count - 1, else PivotSource::EArrayError "超出範圍".
    int32_t Items(int32_t I) const;
    // Inside Count stores; at or beyond Count grows to I + 1 when AutoGrow, else raises; I < 0
    // always raises.
    void SetItems(int32_t I, int32_t Value);

private:
    // Capacity = N when Delta is 1, else Delta * (N div Delta + 1).
    int32_t CapacityFor(int32_t N) const;

    std::vector<int32_t> FItems; // size() is Count
    int32_t FDelta = 20;
    int32_t FCapacity = 0;
    bool FAutoGrow = false;
};

class PIVRA_CORE_EXPORT TDimInfoArray {
public:
    explicit TDimInfoArray(int32_t Count = 0);

    int32_t Count() const { return int32_t(FItems.size()); }
    // Dim in 0 .. Count - 1, else PivotSource::EArrayError "超出範圍".
    TDimInfo& Items(int32_t Dim);
    const TDimInfo& Items(int32_t Dim) const;
    // The field name of each dimension's map item; empty when read from a stream.
    QStringList& FieldNames() { return FFieldNames; }
    const QStringList& FieldNames() const { return FFieldNames; }

    int32_t CountInGroup(TDimGroup Group, bool OpenOnly) const;
    // The first dimension of Group whose Level (ByLevel) or Position equals Index; -1 when none.
    int32_t FindByIndex(TDimGroup Group, int32_t Index, bool ByLevel) const;
    // Element k = the dimension at Position k (or, OpenOnly, the open one at Level k); holes -1.
    // The list belongs to this array and is overwritten by the next call.
    const TIArray& GroupList(TDimGroup Group, bool OpenOnly);
    // Case-sensitive exact search in FieldNames.
    bool IndexOfName(const QString& FieldName, int32_t& Dim) const;
    // Copies the records and FieldNames (not the scratch list).
    void Assign(const TDimInfoArray& Source);

private:
    std::vector<TDimInfo> FItems;
    QStringList FFieldNames;
    std::unique_ptr<TIArray> FList; // GroupList's scratch list, made on first use
};

class PIVRA_CORE_EXPORT TPivotState {
public:
    TPivotState() = default;
    TPivotState(const TPivotState&) = delete;
    TPivotState& operator=(const TPivotState&) = delete;

    int32_t DimensionCount = 0;
    int32_t SummaryCount = 0;
    int32_t CurrentSummary = 0;
    bool RowSubtotals = true;
    bool ColSubtotals = true;
    bool SparseRows = false;
    bool SparseCols = false;
    // One record per dimension; never null.
    std::unique_ptr<TDimInfoArray> DimInfo = std::make_unique<TDimInfoArray>(0);
    // Sorts, top N, filters and the show-as mode; kept by field name, so a rebuild keeps them.
    TPivotAnalysis Analysis;

    // Copies the seven scalars, then DimInfo, then Analysis.
    void Assign(const TPivotState& Source);
};

} // namespace pivra
