#pragma once
// The analyst's settings resolved against the cube at one publication: each dimension's kept
// members as indexes, the member sets that the "其他" positions of a top N stand for, and the
// reading of a cell as the combination of the detail cells under a set of members per dimension.
// Rebuilt by every publication that has a setting; absent (and never consulted) otherwise.

#include "arrays/numericarrays.h"
#include "cube/datacache.h"
#include "platform/variant.h"
#include "source/pivotanalysis.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace pivra {

// One dimension's part of a cell: a single member (Member, -1 for all members), or the members
// of Set, whose values combine by the summary's total rule.
struct PIVRA_CORE_EXPORT TMemberPart {
    int32_t Member = -1;
    const std::vector<int16_t>* Set = nullptr;
};

// The current-summary reading of a cell made of member parts. Found is false where no detail
// cell contributes (or where the summary has no totals and a part is a set of several members).
struct PIVRA_CORE_EXPORT TCombinedValue {
    Variant Value;
    bool Found = false;
};

struct PIVRA_CORE_EXPORT TResolvedDim {
    bool Filtered = false;     // some members are left out
    std::vector<uint8_t> Keep; // per member: 1 when kept (only when Filtered)
    std::vector<int16_t> Kept; // the kept members in member order (only when Filtered)
    bool Others = false;       // some position of the view shows "其他" for this dimension
    int32_t OthersCode = 0;    // the header entry of "其他": the member count
};

struct PIVRA_CORE_EXPORT TAnalysisView {
    std::vector<TResolvedDim> Dims;               // one per dimension of the state
    std::vector<std::vector<int16_t>> OthersSets; // the members each "其他" position stands for
    // [level][position] of each axis: the index into OthersSets, or -1; a level without any
    // "其他" has no entries.
    std::vector<std::vector<int32_t>> RowOthers, ColOthers;
    std::vector<int32_t> RowLevelDims, ColLevelDims; // the open dimension of each level

    // Scratch of the cell reads, kept between them so that a read allocates nothing.
    std::vector<TMemberPart> CellParts;
    TSmallIntArray Coord;
    // The totals that shares divide by, by summary and parts (every cell of a row shares its
    // row's total): computed once per publication.
    std::map<std::vector<int32_t>, TCombinedValue> ShareBases; // key: summary, parts
    const std::pair<const std::vector<int32_t>, TCombinedValue>* LastShare = nullptr;
    std::vector<int32_t> ShareKey; // scratch of the key
    // The bases that depend on one position only, kept by it: the grand total (one), a row's
    // total (by row), a column's total (by column), for Mode and Summary (the summary can
    // change without a publication).
    struct TPositionBases {
        TShowValuesAs Mode = svValue;
        int32_t Summary = -1;
        std::vector<std::optional<TCombinedValue>> Values;
    } PositionBases;
    // Every dimension at what the view shows of it (BaseParts): a cell's parts start from it.
    std::vector<TMemberPart> Base;
    bool AnyFiltered = false; // some dimension's filter leaves members out

    // The part of Dim where the view takes all its members: the kept ones, or -1.
    TMemberPart AllOf(int32_t Dim) const {
        const TResolvedDim& dim = Dims[size_t(Dim)];
        return dim.Filtered ? TMemberPart{-1, &dim.Kept} : TMemberPart{};
    }
    // The "其他" set at Level, Position of an axis; nullptr when that position shows a member.
    const std::vector<int16_t>* OthersAt(bool Rows, int32_t Level, int32_t Position) const {
        const auto& levels = Rows ? RowOthers : ColOthers;
        if (size_t(Level) >= levels.size() || size_t(Position) >= levels[size_t(Level)].size())
            return nullptr;
        const int32_t set = levels[size_t(Level)][size_t(Position)];
        return set < 0 ? nullptr : &OthersSets[size_t(set)];
    }
};

// Summary's value over the parts (one per dimension of the cache), combined as the cube's totals
// combine: added, or the least or greatest; a derived average divides its operands' combined
// values. A combination of several cells whose sum is exactly zero is empty, as a cube total is.
PIVRA_CORE_EXPORT TCombinedValue CombineParts(TDataCache& Cache, const TSummary& Summary,
                                              const std::vector<TMemberPart>& Parts);
// The same, reading through the caller's scratch coordinate (no allocation once it is sized).
PIVRA_CORE_EXPORT TCombinedValue CombineParts(TDataCache& Cache, const TSummary& Summary,
                                              const std::vector<TMemberPart>& Parts,
                                              TSmallIntArray& Coord);

} // namespace pivra
