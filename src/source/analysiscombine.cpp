// Reading a summary over sets of members: every combination of the parts' members is read from
// the cube (a detail cell, or one of its own totals where a part is -1) and the readings combine
// by the summary's total rule, so that a total over the kept members of a filter equals the
// cube's total over exactly those members.
#include "source/analysisview_p.h"

#include "cube/aggdefinition.h"
#include "cube/summary.h"

namespace pivra {

namespace {

class TPartsReader {
public:
    TPartsReader(TDataCache& Cache, const TSummary& Summary, const std::vector<TMemberPart>& Parts,
                 TSmallIntArray& Coord)
        : FCache(Cache), FSummary(Summary), FParts(Parts), FCoord(Coord) {
        if (FCoord.Count() > int32_t(Parts.size())) FCoord.Clear();
        for (size_t dim = 0; dim < Parts.size(); ++dim)
            FCoord.SetItems(int32_t(dim), int16_t(Parts[dim].Member));
    }

    TCombinedValue Read() {
        Visit(0);
        if (FReadings > 1 && FResult.Found && FSummary.TotalRule() == trSum &&
            FResult.Value.Compare(Variant(int32_t(0))) == vrEqual)
            FResult.Found = false; // a total whose sum is zero is empty, as the cube's are
        return FResult;
    }

private:
    void Visit(size_t Dim) {
        if (Dim == FParts.size()) {
            Take();
            return;
        }
        const TMemberPart& part = FParts[Dim];
        if (!part.Set) {
            Visit(Dim + 1);
            return;
        }
        for (const int16_t member : *part.Set) {
            FCoord.SetItems(int32_t(Dim), member);
            Visit(Dim + 1);
        }
    }

    void Take() {
        ++FReadings;
        Variant value;
        const bool found = FSummary.Lookup ? (FCache.*FSummary.Lookup)(FCoord, FSummary, value)
                                           : FCache.LookupCell(FCoord, FSummary, value);
        if (!found) return;
        if (!FResult.Found) {
            FResult = {std::move(value), true};
            return;
        }
        switch (FSummary.TotalRule()) {
        case trMinimum:
            if (value.Compare(FResult.Value) == vrLessThan) FResult.Value = std::move(value);
            break;
        case trMaximum:
            if (value.Compare(FResult.Value) == vrGreaterThan) FResult.Value = std::move(value);
            break;
        default:
            FResult.Value = FResult.Value + value;
            break;
        }
    }

    TDataCache& FCache;
    const TSummary& FSummary;
    const std::vector<TMemberPart>& FParts;
    TSmallIntArray& FCoord; // the coordinate read; the caller's scratch
    TCombinedValue FResult;
    int32_t FReadings = 0;
};

bool HasSetOfSeveral(const std::vector<TMemberPart>& Parts) {
    for (const TMemberPart& part : Parts)
        if (part.Set && part.Set->size() > 1) return true;
    return false;
}

} // namespace

TCombinedValue CombineParts(TDataCache& Cache, const TSummary& Summary,
                            const std::vector<TMemberPart>& Parts) {
    TSmallIntArray coord;
    return CombineParts(Cache, Summary, Parts, coord);
}

TCombinedValue CombineParts(TDataCache& Cache, const TSummary& Summary,
                            const std::vector<TMemberPart>& Parts, TSmallIntArray& Coord) {
    if (Summary.IsDerived()) {
        // An average of sets: the combined sum over the combined count.
        const TSummary* sum = Cache.FindSummaryByMapIndex(Summary.Aggregate.Operand(0));
        const TSummary* count = Cache.FindSummaryByMapIndex(Summary.Aggregate.Operand(1));
        if (!sum || !count) return {};
        const TCombinedValue sums = CombineParts(Cache, *sum, Parts, Coord);
        const TCombinedValue counts = CombineParts(Cache, *count, Parts, Coord);
        if (!sums.Found || !counts.Found) return {};
        const TAggDefinition::TCombine combine =
            Summary.Aggregate.Combine() ? Summary.Aggregate.Combine() : DivideValues;
        return {combine({sums.Value, counts.Value}), true};
    }
    // A delivered average cannot be combined from the averages under it.
    if (Summary.TotalRule() == trNone && HasSetOfSeveral(Parts)) return {};
    return TPartsReader(Cache, Summary, Parts, Coord).Read();
}

} // namespace pivra
