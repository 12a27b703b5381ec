#pragma once
// The machinery of TPivraSource, not part of its API: the header tables of the view, the state
// the stream reader gathers, the re-entry guards, the scratch of the cell reads, the analyst's
// settings as the last publication resolved them, and the helpers of the state
// (pivrasource_state.cpp), the view (pivrasource_view.cpp), the analysis (analysis*.cpp) and the
// stream form (pivrasource_stream.cpp). Only the source's own files and its tests (through their
// test peer) include this header; applications use pivrasource.h.

#include "arrays/numericarrays.h"
#include "arrays/twodimarray.h"
#include "source/analysisview_p.h"
#include "source/pivrasource.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

class TReader;
class TWriter;

struct PIVRA_CORE_EXPORT TPivraSource::TPrivate {
    explicit TPrivate(TPivraSource& Source) : q(Source) {}

    // Normalisation: outline flags and levels of the row and column groups, the four counters,
    // CurrentSummary below SummaryCount.
    void ComputeLevels();
    // The state for the cube's dimensions, keeping what can be kept (in BeginUpdate ..
    // EndUpdate(nkNewDimensions)).
    void BuildDimensionInfo();
    void ApplyState(const TPivotState& State);
    // The header tables and counts; raises "row error" for an inconsistent state.
    void BuildHeaders();
    // Closes an open bracket without publishing (an operation that raised inside it).
    void CancelUpdate();

    // ---- Helpers of the state (pivrasource_state.cpp)
    // Flags and levels of one group; OpenDims / Dims receive its counts.
    void ComputeGroupLevels(TDimGroup Group, int32_t& OpenDims, int32_t& Dims);
    // The layout of dimension Dim for map item Item (nullptr when the map has none), from the
    // old array when it knows the dimension, else the defaults; Retain copies the old record.
    void LayoutDimension(int32_t Dim, const TCubeDim* Item, const TDimInfoArray& Old, bool Retain);
    // Position and Level of a dimension newly placed in its group; counts the placement.
    void PlaceDimension(TDimInfo& Info);
    // The first member of Dim whose name is not Item's other-values bin; 0 when none.
    int32_t FirstFixedMember(int32_t Dim, const TCubeDim& Item) const;

    // ---- Helpers of the view (pivrasource_view.cpp)
    // The view has member data: dlValues, or dlTotals while Active.
    bool HasMemberData() const;
    bool CanReadCells() const { return q.FActive && q.FCube && q.FDataLevel == dlTotals; }
    // The header table of the rows (Group dgRows) or of the columns; an empty one when released.
    const TTwoDimArray& HeaderTable(TDimGroup Group) const;
    // The open dimensions of Group in level order; raises "row error" for a level out of range.
    void LevelList(TDimGroup Group, int32_t OpenDims, TIntArray& List) const;
    int32_t PreviewMember(TDimGroup Group, int32_t Level, int32_t Index, bool& IsTotal,
                          bool& IsGroupStart) const;
    int32_t PreviewSpan(TDimGroup Group, int32_t Level) const;
    // The coordinate of view row Row and column Col; TotalCount = open dimensions at a total.
    void CellCoordinate(int32_t Row, int32_t Col, int32_t& TotalCount);

    // ---- Helpers of the analyst's settings (analysis*.cpp)
    bool AnalysisInUse() const;
    QString DimFieldName(int32_t Dim) const;
    void ChangeDimAnalysis(int32_t Dim, const TDimAnalysis& Value);
    // The settings resolved against the cube's members; nullptr when none is in use.
    std::unique_ptr<TAnalysisView> ResolveAnalysis();
    // Every dimension at what the view shows of it: drilled and fixed ones at their member, the
    // others at all (kept) members.
    std::vector<TMemberPart> BaseParts(const TAnalysisView& View) const;
    void BaseParts(const TAnalysisView& View, std::vector<TMemberPart>& Parts) const;
    // Whether each cell of the view is one cell of the cube for Summary: no filter, no "其他"
    // and no derived summary, whose values combine from several cells.
    bool ReadsOneCellEach(const TSummary& Summary) const;
    // The total a share of Mode divides by for the cell at Row, Col, kept for the publication.
    TCombinedValue ShareBaseOf(TShowValuesAs Mode, const TSummary& Summary, int32_t Row,
                               int32_t Col);
    // A chart point's value Value (at Parts) as its share of the total the show-as mode names.
    double GraphShare(double Value, int32_t DimA, int32_t DimB, std::vector<TMemberPart>& Parts);
    // The total a share divides by, kept for the publication (by summary and parts).
    TCombinedValue ShareBase(const TSummary& Summary, const std::vector<TMemberPart>& Parts);
    // Which of the view's member sets Set is: a dimension's kept members, then the "其他" sets.
    int32_t SetIndex(const std::vector<int16_t>* Set) const;
    // Filters, sorts and cuts the positions the cube wrote for one axis; returns their count.
    int32_t ShapeAxis(TAnalysisView& View, TDimGroup Group, const TIntArray& LevelDims,
                      int32_t Positions, TTwoDimArray& Table);
    const TSummary* ShownSummary() const;
    // The deepest level of the axis at which Position names a member; -1 at the total.
    int32_t DeepestLevel(TDimGroup Group, int32_t Position) const;
    void CellParts(int32_t Row, int32_t Col, std::vector<TMemberPart>& Parts,
                   int32_t& TotalCount) const;
    // The cell as shown (Raw: its value itself).
    TCombinedValue ShownCell(int32_t Row, int32_t Col, int32_t& TotalCount, bool Raw);
    // The parts of the total a share of Mode divides by.
    void SharePartsOf(TShowValuesAs Mode, int32_t Row, int32_t Col,
                      std::vector<TMemberPart>& Parts) const;
    // The members of the deepest level at Position and of every position before it in its run;
    // returns that level's dimension (-1 at the total).
    int32_t RunningSet(TDimGroup Group, int32_t Position, std::vector<int16_t>& Members) const;
    void ShownText(const TCombinedValue& Value, QString& Text) const;
    void ShownVariant(const TCombinedValue& Value, Variant& Out) const;

    // ---- Helpers of the stream form (pivrasource_stream.cpp)
    // The analyst's settings, each written only when in use (analysisstream.cpp); read into the
    // loading state before DimensionInfo applies it.
    void DefineAnalysisProperties(TFiler* Filer);
    void ReadDimensionInfo(TReader& Reader);
    void WriteDimensionInfo(TWriter& Writer) const;

    TPivraSource& q;

    TPivotState LoadingState; // gathered by the stream reader until DimensionInfo
    bool InCubeStateChanged = false;
    std::unique_ptr<TTwoDimArray> RowTable, ColTable; // null when released
    int32_t OtherDims = 0;    // dimensions placed in other groups, while the state is built
    bool Attaching = false;   // SetPivraCube or destruction is moving the source between cubes
    TSmallIntArray CellCoord; // scratch coordinate of the cell reads, one entry per dimension
    // The analyst's settings as the last publication resolved them; null when none is in use.
    std::unique_ptr<TAnalysisView> AnalysisView;
};

} // namespace pivra
