// The cells under the analyst's settings: a view cell becomes one member part per dimension (the
// member of its header position, the set behind a "其他" position, the kept members where the
// view takes all of a filtered dimension), and its shown value is the combined value, a share of
// a total, or a running total along one axis.
#include "source/analysisview_p.h"
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include "cube/summary.h"
#include "platform/numberformat.h"

namespace pivra {

namespace {

// A share as Format shows it: a format with '%' shows a hundredth as 1 (the format's own text
// keeps the sign), any other format the fraction itself.
QString ShareText(const QString& Format, double Fraction) {
    return FormatFloat(Format, Format.contains(u'%') ? Fraction * 100 : Fraction);
}

} // namespace

// Null without a cube and for a cube without summaries; ShownCell and ShownText then treat the
// cell as having no value. The summary is looked up on each call, so a change of the current one
// takes effect at once.
const TSummary* TPivraSource::TPrivate::ShownSummary() const {
    if (!q.FCube) return nullptr;
    const TDataCache& cache = q.FCube->DataCache();
    if (cache.SummaryCount() == 0) return nullptr;
    return cache.Summaries(cache.CurrentSummary());
}

// Takes the last open level with a member at this position. With two open levels, codes (2, 5)
// give 1, a subtotal (2, -1) gives 0, and a grand total (-1, -1) gives -1.
int32_t TPivraSource::TPrivate::DeepestLevel(TDimGroup Group, int32_t Position) const {
    const TTwoDimArray& table = HeaderTable(Group);
    const int32_t levels = Group == dgRows ? q.FOpenRowDims : q.FOpenColDims;
    int32_t deepest = -1;
    for (int32_t level = 0; level < levels; ++level)
        if (table.GetValue(level, Position) >= 0) deepest = level;
    return deepest;
}

// Starts from the view's Base, one part per dimension, and replaces the parts of dimensions open
// on rows or columns by what the headers show at Row and Col. The other dimensions keep their Base
// part.
void TPivraSource::TPrivate::CellParts(int32_t Row, int32_t Col, std::vector<TMemberPart>& Parts,
                                       int32_t& TotalCount) const {
    Parts = AnalysisView->Base;
    TotalCount = 0;
    const TDimInfoArray& infos = *q.FState.DimInfo;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        if (info.State != psOpen || info.Level < 0 ||
            (info.Group != dgRows && info.Group != dgColumns))
            continue;
        const bool rows = info.Group == dgRows;
        const int32_t position = rows ? Row : Col;
        const int32_t member = HeaderTable(info.Group).GetValue(info.Level, position);
        // A total position leaves the Base part in place, so a total over a filtered dimension
        // still covers its kept members only. TotalCount counts such levels on both axes together.
        if (member == -1) {
            ++TotalCount;
        } else if (const auto* set = AnalysisView->OthersAt(rows, info.Level, position)) {
            // The part only points at the view's set, so it must not be used after the view is
            // gone.
            Parts[size_t(dim)] = TMemberPart{-1, set};
        } else {
            Parts[size_t(dim)] = TMemberPart{member};
        }
    }
}

// True when no part can hold a set and the summary is not calculated from two others. One
// coordinate then describes the whole cell, and ShownCell can skip CombineParts.
bool TPivraSource::TPrivate::ReadsOneCellEach(const TSummary& Summary) const {
    return !Summary.IsDerived() && !AnalysisView->AnyFiltered && AnalysisView->OthersSets.empty();
}

// Reads the cell's combined value first and then, unless Raw is set, turns it into a running total
// or a share. A cell that is empty by itself stays empty in those modes too.
TCombinedValue TPivraSource::TPrivate::ShownCell(int32_t Row, int32_t Col, int32_t& TotalCount,
                                                 bool Raw) {
    const TSummary* summary = ShownSummary();
    if (!summary) return {};
    TDataCache& cache = q.FCube->DataCache();
    // This is the view's shared scratch vector. ShareBaseOf may refill it with the parts of the
    // base, so the cell's own parts cannot be relied on after that call.
    std::vector<TMemberPart>& parts = AnalysisView->CellParts;
    TCombinedValue value;
    const bool oneCell = ReadsOneCellEach(*summary);
    if (oneCell) {
        // Every part is one member (or all of them): the cube's own reading of the coordinate,
        // as CombineParts would make it of one cell.
        CellCoordinate(Row, Col, TotalCount);
        value.Found = summary->Lookup ? (cache.*summary->Lookup)(CellCoord, *summary, value.Value)
                                      : cache.LookupCell(CellCoord, *summary, value.Value);
    } else {
        CellParts(Row, Col, parts, TotalCount);
        value = CombineParts(cache, *summary, parts, AnalysisView->Coord);
    }
    const TShowValuesAs mode = q.FState.Analysis.ShowAs;
    if (Raw || mode == svValue || !value.Found) return value;
    if (mode == svRunningRows || mode == svRunningColumns) {
        const bool rows = mode == svRunningRows;
        std::vector<int16_t> run;
        const int32_t dim = RunningSet(rows ? dgRows : dgColumns, rows ? Row : Col, run);
        // A total position on the running axis has no member to run over, so it keeps its plain
        // value.
        if (dim < 0) return value;
        int32_t totals = 0;
        // The one-cell path above filled CellCoord and not the parts, so they are built now. Their
        // count goes to a local, because TotalCount is already set.
        if (oneCell) CellParts(Row, Col, parts, totals);
        // The running total is one reading over the set of members up to this position: sums of
        // 10, 20 and 30 show as 10, 30 and 60. A derived average thus becomes combined sum over
        // combined count, not a sum of averages. The set is a local of this branch, which is why
        // it goes straight to CombineParts and not through the cache of ShareBase.
        parts[size_t(dim)] = TMemberPart{-1, &run};
        return CombineParts(cache, *summary, parts, AnalysisView->Coord);
    }
    const TCombinedValue base = ShareBaseOf(mode, *summary, Row, Col);
    if (!base.Found) return {};
    const double whole = base.Value.AsDouble();
    // A zero base has no share, so the cell becomes empty instead of dividing by zero. Otherwise
    // 25 of a base of 200 gives 0.125.
    if (whole == 0) return {};
    return {Variant(value.Value.AsDouble() / whole), true};
}

// The bases of the grand, row and column totals depend on at most one position and are kept in a
// vector by that position. The parent total depends on both row and column, so it goes through the
// keyed cache of ShareBase.
TCombinedValue TPivraSource::TPrivate::ShareBaseOf(TShowValuesAs Mode, const TSummary& Summary,
                                                   int32_t Row, int32_t Col) {
    // Deferred because a base already in PositionBases needs no parts. The result is the shared
    // scratch vector, valid until the next cell is built in it.
    const auto baseParts = [&]() -> std::vector<TMemberPart>& {
        std::vector<TMemberPart>& parts = AnalysisView->CellParts;
        int32_t totals = 0;
        CellParts(Row, Col, parts, totals);
        SharePartsOf(Mode, Row, Col, parts);
        return parts;
    };
    const int32_t slot = Mode == svGrandTotal    ? 0
                         : Mode == svRowTotal    ? Row
                         : Mode == svColumnTotal ? Col
                                                 : -1;
    if (slot < 0) return ShareBase(Summary, baseParts()); // by the row and the column
    TAnalysisView::TPositionBases& bases = AnalysisView->PositionBases;
    const int32_t current = q.FCube->DataCache().CurrentSummary();
    // The vector serves one mode and one summary at a time; a change of either discards its
    // values, since the same slot would then mean another base.
    if (bases.Mode != Mode || bases.Summary != current) bases = {Mode, current, {}};
    // Adding the slot to the count covers the slot even if it lies beyond the count, and leaves
    // room for the positions after it: 100 rows with slot 3 make 104 entries.
    if (size_t(slot) >= bases.Values.size())
        bases.Values.resize(size_t(Mode == svRowTotal ? q.FRowCount : q.FColCount) + size_t(slot) +
                            1);
    std::optional<TCombinedValue>& base = bases.Values[size_t(slot)];
    // An unset optional means not yet read. A base that was read and found empty is stored as
    // well, so it is not combined again for the next cell.
    if (!base) base = CombineParts(q.FCube->DataCache(), Summary, baseParts(), AnalysisView->Coord);
    return *base;
}

TCombinedValue TPivraSource::TPrivate::ShareBase(const TSummary& Summary,
                                                 const std::vector<TMemberPart>& Parts) {
    TAnalysisView& view = *AnalysisView;
    // The key: the summary, then each part's member and set. A part's set is one of the view's
    // own (kept members, "其他"), which live as long as this cache does: its place among them
    // tells it apart. Built in a scratch vector; cells read one after another mostly share
    // their base (a row's cells their row's total), so the last one is looked at first.
    std::vector<int32_t>& key = view.ShareKey;
    key.clear();
    key.push_back(q.FCube->DataCache().CurrentSummary());
    for (const TMemberPart& part : Parts) {
        // Two numbers per part keep a single member apart from a set. With summary 0, a part for
        // all members and a part for member 3, neither with a set, the key is 0, -1, -1, 3, -1.
        key.push_back(part.Member);
        key.push_back(part.Set ? SetIndex(part.Set) : -1);
    }
    if (view.LastShare && view.LastShare->first == key) return view.LastShare->second;
    auto it = view.ShareBases.find(key);
    if (it == view.ShareBases.end())
        it = view.ShareBases
                 .emplace(key, CombineParts(q.FCube->DataCache(), Summary, Parts, view.Coord))
                 .first;
    // Points at the entry inside ShareBases, so it relies on entries staying in place while others
    // are added, and must be reset whenever ShareBases is cleared.
    view.LastShare = &*it;
    return it->second;
}

// Sets are told apart by address, not by content. The dimensions' Kept sets come first and the
// folded sets follow: with three dimensions, Kept gives 0 to 2 and OthersSets[1] gives 4. The
// result for an unknown set differs from the -1 that ShareBase writes for no set.
int32_t TPivraSource::TPrivate::SetIndex(const std::vector<int16_t>* Set) const {
    const TAnalysisView& view = *AnalysisView;
    for (size_t dim = 0; dim < view.Dims.size(); ++dim)
        if (Set == &view.Dims[dim].Kept) return int32_t(dim);
    for (size_t k = 0; k < view.OthersSets.size(); ++k)
        if (Set == &view.OthersSets[k]) return int32_t(view.Dims.size() + k);
    return -2; // a set of the caller's own: never shared
}

// Expects Parts as CellParts left them for this cell and widens some to everything the view takes
// of their dimension. What is not widened stays fixed, which makes the result the cell's base.
void TPivraSource::TPrivate::SharePartsOf(TShowValuesAs Mode, int32_t Row, int32_t Col,
                                          std::vector<TMemberPart>& Parts) const {
    // Widens from FromLevel inwards. The clamp comes before the cast, as a negative level would
    // turn into a huge size_t and the loop would do nothing.
    const auto widen = [&](const std::vector<int32_t>& LevelDims, int32_t FromLevel) {
        for (size_t level = size_t(std::max(FromLevel, 0)); level < LevelDims.size(); ++level)
            Parts[size_t(LevelDims[level])] = AnalysisView->AllOf(LevelDims[level]);
    };
    const auto& rowDims = AnalysisView->RowLevelDims;
    const auto& colDims = AnalysisView->ColLevelDims;
    switch (Mode) {
    case svGrandTotal:
        widen(rowDims, 0);
        widen(colDims, 0);
        break;
    case svRowTotal:
        widen(colDims, 0);
        break;
    case svColumnTotal:
        widen(rowDims, 0);
        break;
    // With Region over Year on the rows, a year row widens level 1 and is a share of its region; a
    // region row widens from level 0 and is a share of the column's total. Where both axes are at
    // their grand total nothing is widened, so the cell is its own base.
    case svParentTotal:
        // The run one level out on the rows; a total row shares of the columns' parent run.
        if (const int32_t level = DeepestLevel(dgRows, Row); level >= 0)
            widen(rowDims, level);
        else if (const int32_t level = DeepestLevel(dgColumns, Col); level >= 0)
            widen(colDims, level);
        break;
    default:
        break;
    }
}

// Appends the members from the start of the run up to Position, nearest first, and returns their
// dimension, or -1 at a total. The order does not matter to the sum, minimum or maximum they are
// combined by.
int32_t TPivraSource::TPrivate::RunningSet(TDimGroup Group, int32_t Position,
                                           std::vector<int16_t>& Members) const {
    const int32_t level = DeepestLevel(Group, Position);
    if (level < 0) return -1;
    const bool rows = Group == dgRows;
    const int32_t dim =
        (rows ? AnalysisView->RowLevelDims : AnalysisView->ColLevelDims)[size_t(level)];
    const TTwoDimArray& table = HeaderTable(Group);
    // Positions belong to one run while all levels outside this one agree, so the running total
    // starts again under each outer member: after East 2003 and East 2004, West 2003 stands alone.
    const auto sameRun = [&](int32_t Other) {
        for (int32_t outer = 0; outer < level; ++outer)
            if (table.GetValue(outer, Other) != table.GetValue(outer, Position)) return false;
        return true;
    };
    // One flag per member code up to OthersCode. CombineParts reads a set's members one by one, so
    // a member found at several positions would be counted several times without it.
    std::vector<uint8_t> seen(size_t(AnalysisView->Dims[size_t(dim)].OthersCode) + 1, 0);
    const auto add = [&](int16_t Member) {
        if (Member >= 0 && size_t(Member) < seen.size() && !seen[size_t(Member)]) {
            seen[size_t(Member)] = 1;
            Members.push_back(Member);
        }
    };
    for (int32_t at = Position; at >= 0 && sameRun(at); --at) {
        const int16_t member = table.GetValue(level, at);
        // A total inside the run is passed over, as the members it sums are collected on their
        // own.
        if (member < 0) continue;
        // A folded position contributes the members behind it, so that the set consists of members
        // the cube can be read by.
        if (const auto* set = AnalysisView->OthersAt(rows, level, at))
            for (const int16_t folded : *set)
                add(folded);
        else
            add(member);
    }
    return dim;
}

// A cell without a value gives an empty text. In a share mode the summary's own format is used
// only if it has a '%'; a plain number format would not suit a fraction, so kShareFormat takes its
// place. Running totals keep the summary's format.
void TPivraSource::TPrivate::ShownText(const TCombinedValue& Value, QString& Text) const {
    Text.clear();
    const TSummary* summary = ShownSummary();
    if (!summary || !Value.Found) return;
    if (IsShareMode(q.FState.Analysis.ShowAs)) {
        const QString& own = summary->Definition.DisplayFormat;
        Text = ShareText(own.contains(u'%') ? own : kShareFormat, Value.Value.AsDouble());
        return;
    }
    FormatValue(summary->Definition, Value.Value, Text);
}

void TPivraSource::TPrivate::ShownVariant(const TCombinedValue& Value, Variant& Out) const {
    const TSummary* summary = ShownSummary();
    if (Value.Found) {
        Out = Value.Value;
    } else if (summary) {
        // No value: 0 of the type the cell would have, as the cube gives it.
        const bool share = IsShareMode(q.FState.Analysis.ShowAs);
        // The type matters to callers that compute with the result: a share is a double, so its
        // zero is one too. Without a summary and a value, Out keeps what it held.
        Out = share ? Variant(0.0) : Variant(int32_t(0)).AsType(uint16_t(summary->DataType()));
    }
}

// ---- What the controls read

void TPivraSource::GetRawValue(int32_t Row, int32_t Col, Variant& Value, int32_t& TotalCount) {
    // Cells that cannot be read give an empty string, and TotalCount is left as the caller passed
    // it.
    if (!d->CanReadCells()) {
        Value = Variant(QString());
        return;
    }
    if (!d->AnalysisView) {
        d->CellCoordinate(Row, Col, TotalCount);
        FCube->GetSummaryAsVariant(d->CellCoord, Value);
        return;
    }
    // Raw leaves out shares and running totals, but the filters and folded members of the view
    // still shape the value.
    d->ShownVariant(d->ShownCell(Row, Col, TotalCount, true), Value);
}

bool TPivraSource::IsEmptyCell(int32_t Row, int32_t Col) {
    if (!d->CanReadCells()) return true;
    int32_t totals = 0;
    if (!d->AnalysisView) {
        d->CellCoordinate(Row, Col, totals);
        return FCube->DataCache().IsEmptyCell(d->CellCoord);
    }
    // Asks for the value as shown, not the raw one: a cell with a value counts as empty when its
    // share has a missing or zero base.
    return !d->ShownCell(Row, Col, totals, false).Found;
}

bool TPivraSource::IsMemberKept(int32_t Dim, int32_t Member) const {
    if (!d->AnalysisView || Dim < 0 || size_t(Dim) >= d->AnalysisView->Dims.size()) return true;
    const TResolvedDim& dim = d->AnalysisView->Dims[size_t(Dim)];
    // In a filtered dimension a code outside Keep, such as the -1 of a total, is not kept; without
    // a filter every code passes.
    return !dim.Filtered ||
           (Member >= 0 && size_t(Member) < dim.Keep.size() && dim.Keep[size_t(Member)]);
}

int32_t TPivraSource::GetKeptCount(int32_t Dim) const {
    if (!d->AnalysisView || Dim < 0 || size_t(Dim) >= d->AnalysisView->Dims.size())
        return GetMemberCount(Dim);
    const TResolvedDim& dim = d->AnalysisView->Dims[size_t(Dim)];
    return dim.Filtered ? int32_t(dim.Kept.size()) : GetMemberCount(Dim);
}

bool TPivraSource::IsOthersMember(int32_t Dim, int32_t Member) const {
    if (!d->AnalysisView || Dim < 0 || size_t(Dim) >= d->AnalysisView->Dims.size()) return false;
    const TResolvedDim& dim = d->AnalysisView->Dims[size_t(Dim)];
    // Others is tested first because OthersCode also holds a number when nothing is folded:
    // RunningSet sizes its flags by it without asking.
    return dim.Others && Member == dim.OthersCode;
}

// Gives one list per dimension, in dimension order. A folded or filtered part gives its whole set
// and a single member a list of one; an empty list means that the dimension is not narrowed.
bool TPivraSource::GetCellMembers(int32_t Row, int32_t Col,
                                  std::vector<std::vector<int32_t>>& Members) const {
    Members.clear();
    const TDimInfoArray& infos = *FState.DimInfo;
    std::vector<TMemberPart> parts;
    int32_t totals = 0;
    if (d->AnalysisView && d->CanReadCells()) {
        d->CellParts(Row, Col, parts, totals);
    } else {
        TSmallIntArray coord;
        // This call takes the column before the row, the reverse of the order used by CellParts
        // and ShownCell.
        GetCellCoordinates(Col, Row, coord);
        for (int32_t dim = 0; dim < coord.Count(); ++dim)
            parts.push_back(TMemberPart{coord.Items(dim)});
    }
    for (int32_t dim = 0; dim < infos.Count() && size_t(dim) < parts.size(); ++dim) {
        const TMemberPart& part = parts[size_t(dim)];
        std::vector<int32_t> members;
        if (part.Set)
            members.assign(part.Set->begin(), part.Set->end());
        else if (part.Member >= 0)
            members.push_back(part.Member);
        Members.push_back(std::move(members));
    }
    return true;
}

} // namespace pivra
