// The view under the analyst's settings: each publication resolves the member filters to member
// indexes, then reshapes the header tables the cube wrote: the positions of each axis are read
// back as a tree of runs, filtered, sorted and cut to a top N within each run, and written again
// in the cube's own form (a subtotal after each run, the total last).
#include "source/analysisview_p.h"
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include "cube/summary.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <numeric>

namespace pivra {

namespace {

// One position of an axis before it is written: a member of its level (or "其他": Others is the
// index of its set), with the runs of the next level under it.
struct TRunNode {
    int16_t Member = -1;
    int32_t Others = -1;
    bool HadChildren = false; // the cube wrote positions under it (a filter may remove them all)
    std::vector<TRunNode> Children;
    TCombinedValue Key; // the value that a value sort or a top N ranks it by
};

// The positions the cube wrote, as a tree: every position with a member at each level is a path;
// a subtotal position names the path of its run (which the cube may write without children).
std::vector<TRunNode> ReadRuns(const TTwoDimArray& Table, int32_t Levels, int32_t Positions) {
    std::vector<TRunNode> roots;
    for (int32_t position = 0; position < Positions; ++position) {
        std::vector<TRunNode>* nodes = &roots;
        for (int32_t level = 0; level < Levels; ++level) {
            const int16_t member = Table.GetValue(level, position);
            if (member < 0) break;
            if (nodes->empty() || nodes->back().Member != member) nodes->push_back({member});
            TRunNode& node = nodes->back();
            if (level + 1 < Levels && Table.GetValue(level + 1, position) >= 0)
                node.HadChildren = true;
            nodes = &node.Children;
        }
    }
    return roots;
}

// Writes the runs back as the cube writes them; returns the number of positions.
class TRunWriter {
public:
    TRunWriter(TTwoDimArray& Table, int32_t Levels, bool Totals,
               std::vector<std::vector<int32_t>>& Others)
        : FTable(Table), FLevels(Levels), FTotals(Totals), FOthers(Others), FPath(size_t(Levels)) {}

    int32_t Write(const std::vector<TRunNode>& Roots) {
        WriteRuns(Roots, 0);
        if (FTotals || FPosition == 0) WritePosition(0); // the total; an empty axis keeps it
        return FPosition;
    }

private:
    void WriteRuns(const std::vector<TRunNode>& Nodes, int32_t Level) {
        for (const TRunNode& node : Nodes) {
            FPath[size_t(Level)] = node.Member;
            if (node.Others >= 0) {
                NoteOthers(Level, node.Others);
                WritePosition(Level + 1);
            } else if (Level + 1 == FLevels) {
                WritePosition(Level + 1);
            } else {
                WriteRuns(node.Children, Level + 1);
                if (FTotals) WritePosition(Level + 1);
            }
        }
    }
    // One position: the path down to Specific levels, -1 below.
    void WritePosition(int32_t Specific) {
        for (int32_t level = 0; level < FLevels; ++level)
            FTable.SetValue(level, FPosition,
                            level < Specific ? FPath[size_t(level)] : int16_t(-1));
        ++FPosition;
    }
    void NoteOthers(int32_t Level, int32_t Set) {
        auto& sets = FOthers[size_t(Level)];
        sets.resize(size_t(FPosition) + 1, -1);
        sets[size_t(FPosition)] = Set;
    }

    TTwoDimArray& FTable;
    const int32_t FLevels;
    const bool FTotals;
    std::vector<std::vector<int32_t>>& FOthers;
    std::vector<int16_t> FPath;
    int32_t FPosition = 0;
};

// a before b by value: empty values last in either direction; ties keep the order they had.
bool ValueBefore(const TCombinedValue& A, const TCombinedValue& B, bool Descending) {
    if (A.Found != B.Found) return A.Found;
    if (!A.Found) return false;
    const TVariantRelationship order = A.Value.Compare(B.Value);
    return Descending ? order == vrGreaterThan : order == vrLessThan;
}

} // namespace

// ---- Resolving the settings

bool TPivraSource::TPrivate::AnalysisInUse() const {
    return !q.FState.Analysis.IsDefault();
}

QString TPivraSource::TPrivate::DimFieldName(int32_t Dim) const {
    const QStringList& names = q.FState.DimInfo->FieldNames();
    return Dim >= 0 && Dim < names.size() ? names[Dim] : QString();
}

std::unique_ptr<TAnalysisView> TPivraSource::TPrivate::ResolveAnalysis() {
    if (!AnalysisInUse()) return nullptr;
    auto view = std::make_unique<TAnalysisView>();
    view->Dims.resize(size_t(q.FState.DimInfo->Count()));
    for (int32_t dim = 0; dim < q.FState.DimInfo->Count(); ++dim) {
        TResolvedDim& resolved = view->Dims[size_t(dim)];
        resolved.OthersCode = q.GetMemberCount(dim);
        const QString field = DimFieldName(dim);
        TDimAnalysis setting = q.FState.Analysis.Of(field);
        if (!setting.Kept) continue;
        const QSet<QString> wanted(setting.Kept->begin(), setting.Kept->end());
        QSet<QString> present;
        resolved.Keep.assign(size_t(resolved.OthersCode), 0);
        for (int32_t member = 0; member < resolved.OthersCode; ++member) {
            QString text;
            q.GetMemberName(dim, member, text);
            if (!wanted.contains(text)) continue;
            present.insert(text);
            resolved.Keep[size_t(member)] = 1;
            resolved.Kept.push_back(int16_t(member));
        }
        // Members that are gone leave the filter; one that keeps nothing any more is dropped.
        QStringList still;
        for (const QString& text : *setting.Kept)
            if (present.contains(text)) still << text;
        if (still.size() != setting.Kept->size()) {
            setting.Kept = still.isEmpty() ? std::nullopt : std::optional<QStringList>(still);
            q.FState.Analysis.Set(field, setting);
        }
        resolved.Filtered =
            !resolved.Kept.empty() && int32_t(resolved.Kept.size()) < resolved.OthersCode;
        if (!resolved.Filtered) {
            resolved.Keep.clear();
            resolved.Kept.clear();
        }
        view->AnyFiltered = view->AnyFiltered || resolved.Filtered;
    }
    BaseParts(*view, view->Base);
    return view;
}

std::vector<TMemberPart> TPivraSource::TPrivate::BaseParts(const TAnalysisView& View) const {
    std::vector<TMemberPart> parts;
    BaseParts(View, parts);
    return parts;
}

void TPivraSource::TPrivate::BaseParts(const TAnalysisView& View,
                                       std::vector<TMemberPart>& Parts) const {
    Parts.clear();
    const TDimInfoArray& infos = *q.FState.DimInfo;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        const bool pinned = (info.State == psDrilled || info.State == psFixed) && info.Member >= 0;
        Parts.push_back(pinned ? TMemberPart{info.Member} : View.AllOf(dim));
    }
}

// ---- Reshaping an axis

namespace {

// The reshaping of one axis: its open dimensions by level, what the settings ask of each.
class TAxisShaper {
public:
    using TValueOf = std::function<TCombinedValue(const std::vector<TMemberPart>&)>;
    using TTextOf = std::function<QString(int32_t Dim, int32_t Member)>;
    using TCompare = std::function<int(QStringView, QStringView)>;

    const TAnalysisView* View = nullptr;
    std::vector<int32_t> LevelDims;
    std::vector<TDimAnalysis> Settings;
    std::vector<TMemberPart> Base; // every dimension at what the view shows of it
    bool ReadValues = false;       // values can be read (totals are loaded)
    bool Suppress = false;         // empty positions are left out
    bool OffAxisFilter = false;    // a filter outside the axis can empty a position
    TValueOf ValueOf;
    TTextOf TextOf;
    TCompare Compare;
    std::vector<std::vector<int16_t>>* OthersSets = nullptr;

    // Filters, ranks and cuts the runs under Path (members of the levels above Level).
    void Shape(std::vector<TRunNode>& Nodes, int32_t Level, std::vector<TMemberPart>& Parts) {
        const int32_t dim = LevelDims[size_t(Level)];
        const TResolvedDim& resolved = View->Dims[size_t(dim)];
        const TDimAnalysis& setting = Settings[size_t(Level)];
        const bool last = Level + 1 == int32_t(LevelDims.size());
        std::vector<TRunNode> kept;
        for (TRunNode& node : Nodes) {
            if (resolved.Filtered && !resolved.Keep[size_t(node.Member)]) continue;
            Parts[size_t(dim)] = TMemberPart{node.Member};
            if (!last) {
                Shape(node.Children, Level + 1, Parts);
                if (node.HadChildren && node.Children.empty()) continue;
            } else if (Suppress && OffAxisFilter && ReadValues && !ValueOf(Parts).Found) {
                continue;
            }
            if (ReadValues && NeedsKeys(setting)) node.Key = ValueOf(Parts);
            kept.push_back(std::move(node));
        }
        Parts[size_t(dim)] = Base[size_t(dim)];
        if (ReadValues && setting.TopCount > 0 && int32_t(kept.size()) > setting.TopCount)
            FoldOthers(kept, setting);
        Order(kept, dim, setting);
        Nodes = std::move(kept);
    }

private:
    static bool NeedsKeys(const TDimAnalysis& Setting) {
        return Setting.TopCount > 0 || Setting.Sort == msValueAsc || Setting.Sort == msValueDesc;
    }

    // Keeps the TopCount greatest (Bottom: least) and folds the rest into one "其他" node.
    void FoldOthers(std::vector<TRunNode>& Nodes, const TDimAnalysis& Setting) {
        std::vector<size_t> ranked(Nodes.size());
        std::iota(ranked.begin(), ranked.end(), 0);
        std::stable_sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) {
            return ValueBefore(Nodes[a].Key, Nodes[b].Key, !Setting.Bottom);
        });
        std::vector<uint8_t> top(Nodes.size(), 0);
        for (int32_t k = 0; k < Setting.TopCount; ++k)
            top[ranked[size_t(k)]] = 1;
        std::vector<TRunNode> kept;
        std::vector<int16_t> folded;
        for (size_t i = 0; i < Nodes.size(); ++i) {
            if (top[i])
                kept.push_back(std::move(Nodes[i]));
            else
                folded.push_back(Nodes[i].Member);
        }
        TRunNode others;
        others.Others = int32_t(OthersSets->size());
        OthersSets->push_back(std::move(folded));
        Nodes = std::move(kept);
        Nodes.push_back(std::move(others)); // its member is set by the caller of Shape
    }

    // The members in the setting's order; "其他" stays last.
    void Order(std::vector<TRunNode>& Nodes, int32_t Dim, const TDimAnalysis& Setting) {
        const auto end = !Nodes.empty() && Nodes.back().Others >= 0 ? Nodes.end() - 1 : Nodes.end();
        switch (Setting.Sort) {
        case msMemberOrder:
            break;
        case msLabelAsc:
        case msLabelDesc: {
            const bool descending = Setting.Sort == msLabelDesc;
            std::vector<QString> texts;
            for (auto it = Nodes.begin(); it != end; ++it)
                texts.push_back(TextOf(Dim, it->Member));
            std::vector<size_t> order(texts.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                const int c = Compare(texts[a], texts[b]);
                return descending ? c > 0 : c < 0;
            });
            Permute(Nodes, order);
            break;
        }
        case msValueAsc:
        case msValueDesc:
            if (!ReadValues) break;
            std::stable_sort(Nodes.begin(), end, [&](const TRunNode& a, const TRunNode& b) {
                return ValueBefore(a.Key, b.Key, Setting.Sort == msValueDesc);
            });
            break;
        }
    }

    static void Permute(std::vector<TRunNode>& Nodes, const std::vector<size_t>& Order) {
        std::vector<TRunNode> out;
        for (const size_t i : Order)
            out.push_back(std::move(Nodes[i]));
        for (size_t i = Order.size(); i < Nodes.size(); ++i)
            out.push_back(std::move(Nodes[i]));
        Nodes = std::move(out);
    }
};

// Gives every "其他" node its dimension's code, so that the header reads it as a member.
void MarkOthers(std::vector<TRunNode>& Nodes, int32_t Level, const TAnalysisView& View,
                const std::vector<int32_t>& LevelDims) {
    for (TRunNode& node : Nodes) {
        if (node.Others >= 0)
            node.Member = int16_t(View.Dims[size_t(LevelDims[size_t(Level)])].OthersCode);
        else
            MarkOthers(node.Children, Level + 1, View, LevelDims);
    }
}

} // namespace

int32_t TPivraSource::TPrivate::ShapeAxis(TAnalysisView& View, TDimGroup Group,
                                          const TIntArray& LevelDims, int32_t Positions,
                                          TTwoDimArray& Table) {
    TAnalysisView& view = View;
    const bool rows = Group == dgRows;
    std::vector<int32_t>& levelDims = rows ? view.RowLevelDims : view.ColLevelDims;
    levelDims.clear();
    for (int32_t level = 0; level < LevelDims.Count(); ++level)
        levelDims.push_back(LevelDims.Items(level));
    auto& others = rows ? view.RowOthers : view.ColOthers;
    others.assign(levelDims.size(), {});
    if (levelDims.empty()) return Positions;

    TAxisShaper shaper;
    shaper.View = &view;
    shaper.LevelDims = levelDims;
    bool anything = false;
    for (const int32_t dim : levelDims) {
        shaper.Settings.push_back(q.FState.Analysis.Of(DimFieldName(dim)));
        anything = anything || !shaper.Settings.back().IsDefault();
    }
    for (int32_t dim = 0; dim < int32_t(view.Dims.size()); ++dim)
        if (view.Dims[size_t(dim)].Filtered &&
            std::find(levelDims.begin(), levelDims.end(), dim) == levelDims.end())
            shaper.OffAxisFilter = true;
    shaper.Suppress =
        q.FDataLevel == dlTotals && !(rows ? q.FState.SparseRows : q.FState.SparseCols);
    if (!anything && !(shaper.Suppress && shaper.OffAxisFilter)) return Positions;

    shaper.Base = BaseParts(view);
    shaper.ReadValues = CanReadCells();
    shaper.OthersSets = &view.OthersSets;
    TDataCache& cache = q.FCube->DataCache();
    const TSummary* summary = cache.Summaries(cache.CurrentSummary());
    shaper.ValueOf = [&cache, summary](const std::vector<TMemberPart>& Parts) {
        return summary ? CombineParts(cache, *summary, Parts) : TCombinedValue();
    };
    shaper.TextOf = [this](int32_t Dim, int32_t Member) {
        QString text;
        q.GetMemberName(Dim, Member, text);
        return text;
    };
    shaper.Compare = q.FCube->DataSet() ? q.FCube->DataSet()->EngineStringCompare() : nullptr;
    if (!shaper.Compare)
        shaper.Compare = [](QStringView a, QStringView b) {
            return QString::localeAwareCompare(a, b);
        };

    std::vector<TRunNode> roots = ReadRuns(Table, int32_t(levelDims.size()), Positions);
    std::vector<TMemberPart> parts = shaper.Base;
    shaper.Shape(roots, 0, parts);
    MarkOthers(roots, 0, view, levelDims);
    const bool totals = rows ? q.FState.RowSubtotals : q.FState.ColSubtotals;
    // Filtering and folding never add positions: the cube's table has room for every one.
    const int32_t written =
        TRunWriter(Table, int32_t(levelDims.size()), totals, others).Write(roots);
    for (size_t level = 0; level < levelDims.size(); ++level)
        if (!others[level].empty()) view.Dims[size_t(levelDims[level])].Others = true;
    return written;
}

} // namespace pivra
