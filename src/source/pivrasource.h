#pragma once
// TPivraSource: the non-visual component between one cube and the controls that show it (grid,
// pivot panel, graph). It owns the pivot state (pivotstate.h), performs the pivot operations the
// controls call, rebuilds the view (header tables, row and column counts) after every change and
// tells each attached control what changed through its TPivraDataLink.
//
// Publication protocol: every operation that changes the layout runs inside BeginUpdate ..
// EndUpdate(Kind). EndUpdate normalises the state; the outermost one then fires OnBeforePivot,
// rebuilds the view, notifies the links (last attached first) with Kind, fires the kind's event and
// finally OnAfterPivot. Nested brackets publish once. An operation that raises inside its bracket
// closes the bracket without publishing.
//
// Everything runs on the thread that owns the forms; the only guards are against re-entrancy.

#include "arrays/numericarrays.h"
#include "arrays/twodimarray.h"
#include "cube/pivracube.h"
#include "platform/component.h"
#include "platform/persistent.h"
#include "platform/variant.h"
#include "source/pivotanalysis.h"
#include "source/pivotstate.h"

#include "pivra/core_export.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

class TPivraSource;

// What changed, as told to every link.
enum TPivraNotifyKind : uint8_t {
    nkStateChange = 0,   // the cube's data level changed, or the source got another cube
    nkSummaryChange = 1, // the current summary was set
    nkLayoutChange = 2,  // a pivot operation or a sparse setting changed the layout
    nkNewDimensions = 3, // the state was rebuilt for the cube's dimensions or applied
    nkSourceChange = 4,  // sent by a link to itself when attached to or detached from a source
};

namespace PivraSourceEnums {
Q_NAMESPACE_EXPORT(PIVRA_CORE_EXPORT)
enum TPivraControlType { xtCheck, xtRadio, xtRadioEx };
Q_ENUM_NS(TPivraControlType)
} // namespace PivraSourceEnums
using PivraSourceEnums::TPivraControlType;
using enum PivraSourceEnums::TPivraControlType;

// A control's attachment to a source. Derived links (grid, pivot panel, graph) set Busy while
// they handle a notification, so that one arriving during their own handling is dropped.
class PIVRA_CORE_EXPORT TPivraDataLink : public TPersistent {
public:
    TPivraDataLink() = default;
    TPivraDataLink(const TPivraDataLink&) = delete;
    TPivraDataLink& operator=(const TPivraDataLink&) = delete;
    // Detaches from the source (SetPivraSource(nullptr)).
    ~TPivraDataLink() override;

    TPivraSource* PivraSource() const { return FPivraSource; }
    // Nothing when unchanged; otherwise leaves the old source, joins the new one and calls
    // Notify(nkSourceChange) on itself.
    void SetPivraSource(TPivraSource* Source);
    bool Busy = false;

    // Called by the source after a publication; the base does nothing.
    virtual void Notify(TPivraNotifyKind Kind);

private:
    friend class TPivraSource; // AddLink / RemoveLink set the reference
    TPivraSource* FPivraSource = nullptr;
};

class PIVRA_CORE_EXPORT TPivraSource : public QObject, public TComponent, public TCubeSource {
    Q_OBJECT
    Q_PROPERTY(TPivraCube* PivraCube READ PivraCube WRITE SetPivraCube)
    Q_PROPERTY(
        PivraSourceEnums::TPivraControlType ControlType READ ControlType WRITE SetControlType)
    Q_PROPERTY(bool SparseRows READ SparseRows WRITE SetSparseRows)
    Q_PROPERTY(bool SparseCols READ SparseCols WRITE SetSparseCols)
public:
    // Empty link list, inactive, default states; then BuildDimensionInfo (one row, one column).
    explicit TPivraSource(QObject* Owner = nullptr);
    // Detaches every link (each hears nkSourceChange), then the cube.
    ~TPivraSource() override;

    // ---- Published properties
    TPivraCube* PivraCube() const { return FCube; }
    // Leaves the old cube's source list, joins the new one's, then CubeStateChanged(nkStateChange).
    void SetPivraCube(TPivraCube* Value);
    TPivraControlType ControlType() const { return FControlType; }
    void SetControlType(TPivraControlType Value) { FControlType = Value; }
    bool SparseRows() const { return FState.SparseRows; }
    bool SparseCols() const { return FState.SparseCols; }
    // Only while Active: a changed value is published as nkLayoutChange, then NotifyDesigner.
    void SetSparseRows(bool Value);
    void SetSparseCols(bool Value);

    // ---- Events (fired after the notification of their kind; see the protocol above)
    TNotifyEvent OnStateChange;
    TNotifyEvent OnNewDimensions;
    TNotifyEvent OnLayoutChange;
    TNotifyEvent OnSummaryChange;
    TNotifyEvent OnBeforePivot;
    TNotifyEvent OnAfterPivot;

    // Each event also as a Qt signal, emitted right after its handler (handler or not), so that
    // any number of receivers can connect.
Q_SIGNALS:
    void stateChanged();
    void newDimensions();
    void layoutChanged();
    void summaryChanged();
    void beforePivot();
    void afterPivot();

public:
    // ---- Links, in registration order
    void AddLink(TPivraDataLink* Link);
    void RemoveLink(TPivraDataLink* Link);
    int32_t LinkCount() const { return int32_t(FLinks.size()); }

    // ---- Update bracket
    virtual void SaveState(TPivotState& State) const;
    // BeginUpdate; ApplyState; EndUpdate(nkNewDimensions).
    virtual void RestoreState(const TPivotState& State);
    virtual void BeginUpdate();
    virtual void EndUpdate(TPivraNotifyKind Kind);
    int32_t UpdateCount() const { return FUpdateCount; }
    // Tells every link (last registered first), the designer, then fires the kind's event;
    // nothing while an update bracket is open.
    void NotifyLinks(TPivraNotifyKind Kind);

    // ---- Pivot operations (Index is a Level when ByLevel, else a Position)
    void ToggleDimension(TDimGroup Group, int32_t Index, bool ByLevel);
    void OpenNextDimension(TDimGroup Group, int32_t Index, bool ByLevel);
    void CollapseAfter(TDimGroup Group, int32_t Index, bool ByLevel);
    void DrillDimension(int32_t Dim, int32_t Member);
    void DrillDimensionAt(TDimGroup Group, int32_t Index, bool ByLevel, int32_t Member);
    void MoveDimension(TDimGroup FromGroup, TDimGroup ToGroup, bool ByLevel, int32_t ToIndex,
                       int32_t FromIndex);
    void SwapDimensions(TDimGroup FromGroup, TDimGroup ToGroup, bool ByLevel, int32_t ToIndex,
                        int32_t FromIndex);
    // No bracket, no header rebuild: sets the cube's summary when valid, stores Summary in the
    // state in any case, then NotifyLinks(nkSummaryChange).
    void SetCurrentSummary(int32_t Summary);

    // ---- The analyst's settings (a Dim outside the state raises PivotSource::EArrayError).
    // Kept by the dimension's field name and the members' texts in the state; each change is one
    // publication (nkLayoutChange), none when nothing changes.
    TDimAnalysis GetDimAnalysis(int32_t Dim) const;
    void SetDimSort(int32_t Dim, TMemberSort Sort);
    // Count 0: every member; Count >= 1: the Count members with the greatest (Bottom: least)
    // values within each run, the others folded into "其他"; a negative Count raises.
    void SetDimTop(int32_t Dim, int32_t Count, bool Bottom);
    // Keeps the members whose texts Kept lists (texts of no member are ignored); keeping every
    // member clears the filter, keeping none raises and changes nothing.
    void SetDimFilter(int32_t Dim, const QStringList& Kept);
    void ClearDimFilter(int32_t Dim);
    TShowValuesAs ShowValuesAs() const { return FState.Analysis.ShowAs; }
    void SetShowValuesAs(TShowValuesAs Mode);
    // Whether the view shows Member of Dim (false for a member a filter leaves out).
    bool IsMemberKept(int32_t Dim, int32_t Member) const;
    // The members of Dim the view shows.
    int32_t GetKeptCount(int32_t Dim) const;
    // Member is the "其他" of a top N (a header entry, one past the dimension's last member).
    bool IsOthersMember(int32_t Dim, int32_t Member) const;

    // ---- State accessors (a Dim outside the state raises PivotSource::EArrayError "超出範圍")
    bool Active() const { return FActive; }
    TCubeDataLevel DataLevel() const { return FDataLevel; }
    int32_t DimensionCount() const { return FState.DimensionCount; }
    int32_t SummaryCount() const { return FState.SummaryCount; }
    int32_t CurrentSummary() const { return FState.CurrentSummary; }
    bool RowSubtotals() const { return FState.RowSubtotals; }
    bool ColSubtotals() const { return FState.ColSubtotals; }
    TDimGroup GetDimGroup(int32_t Dim) const;
    TDimState GetDimState(int32_t Dim) const;
    TDimInfoFlags GetDimFlags(int32_t Dim) const;
    int32_t GetDimMember(int32_t Dim) const;
    // Level when ByLevel, else Position.
    int32_t GetDimPosition(int32_t Dim, bool ByLevel) const;
    int32_t GetGroupDimCount(TDimGroup Group, bool OpenOnly) const;
    int32_t FindDimension(TDimGroup Group, int32_t Index, bool ByLevel) const;
    const TPivotState& State() const { return FState; }

    // ---- The view (Group: dgRows for the rows, any other value for the columns)
    int32_t RowCount() const { return FRowCount; }
    int32_t ColCount() const { return FColCount; }
    int32_t OpenRowDims() const { return FOpenRowDims; }
    int32_t OpenColDims() const { return FOpenColDims; }
    int32_t RowDims() const { return FRowDims; }
    int32_t ColDims() const { return FColDims; }
    // Member index at header level Level, position Index; -1 at a subtotal or total position.
    // Without member data (a design-time preview) the positions follow the preview spans.
    int32_t GetHeaderMember(TDimGroup Group, int32_t Level, int32_t Index, bool& IsTotal,
                            bool& IsGroupStart) const;
    // Range = first and last position of the run at Level that contains Index.
    void GetHeaderSpan(TDimGroup Group, int32_t Level, std::array<int32_t, 2>& Range,
                       int32_t Index) const;
    // The current summary's value at view row Row, column Col; TotalCount = open dimensions at a
    // total position there. Only at dlTotals while Active; otherwise empty and TotalCount
    // untouched.
    void GetValueText(int32_t Row, int32_t Col, QString& Text, int32_t& TotalCount);
    void GetValue(int32_t Row, int32_t Col, Variant& Value, int32_t& TotalCount);
    // The current summary's value itself, whatever the values are shown as.
    void GetRawValue(int32_t Row, int32_t Col, Variant& Value, int32_t& TotalCount);
    // No record contributes to the cell as it is shown (true where no values can be read).
    bool IsEmptyCell(int32_t Row, int32_t Col);
    // The members of each dimension behind a cell, in dimension order: one member, the members
    // of a "其他" or the kept members of a filter; an empty list for all members.
    bool GetCellMembers(int32_t Row, int32_t Col, std::vector<std::vector<int32_t>>& Members) const;
    // Clears Values, then one member index per dimension for that cell (an unset state reads as
    // closed); a negative Col or Row leaves its axis at -1. Returns true.
    bool GetCellCoordinates(int32_t Col, int32_t Row, TSmallIntArray& Values) const;
    // The value with DimA at MemberA and DimB at MemberB (DimB -1: none), drilled and fixed
    // dimensions at their Member, all others -1; the integer 0 unless dlTotals while Active.
    void GetGraphValue(int32_t DimA, int32_t MemberA, int32_t DimB, int32_t MemberB,
                       Variant& Value);
    void GetDimensionName(int32_t Dim, QString& Text) const;
    void GetSummaryName(int32_t Summary, QString& Text) const;
    int32_t GetMemberCount(int32_t Dim) const;
    void GetMemberName(int32_t Dim, int32_t Member, QString& Text) const;
    void GetMemberValue(int32_t Dim, int32_t Member, Variant& Value) const;

    // ---- The cube's side (TCubeSource)
    // Re-entrant calls do nothing. nkStateChange takes the cube's data level and rebuilds the
    // state (nkNewDimensions), then every kind is told to the links.
    void CubeStateChanged(int32_t Kind) override;
    void SetCubeReference(TPivraCube* Cube) override;
    bool UsesDimension(int32_t Index) const override;
    bool UsesSummary(int32_t Index) const override;

    // ---- Streaming: DimensionCount, SummaryCount, CurrentSummary, SparseRows, SparseCols,
    // DimensionInfo (five integers per dimension), always all six in this order.
    void DefineProperties(TFiler* Filer) override;

protected:
    void Notification(QObject* AComponent, TOperation Operation) override;

private:
    friend class TPivraSourceTestPeer; // the tests' view of the machinery

    // The source's machinery (pivrasource_p.h): the header tables, the stream reader's state,
    // the re-entry guards, the analyst's settings as resolved, and the helpers of the state, the
    // view, the analysis and the stream form.
    struct TPrivate;
    std::unique_ptr<TPrivate> d;

    QPointer<TPivraCube> FCube;
    TPivraControlType FControlType = xtCheck;
    std::vector<TPivraDataLink*> FLinks;
    TPivotState FState; // the current state
    TCubeDataLevel FDataLevel = dlNone;
    bool FActive = false;
    int32_t FUpdateCount = 0;
    int32_t FRowCount = 1, FColCount = 1;
    int32_t FOpenRowDims = 0, FOpenColDims = 0, FRowDims = 0, FColDims = 0;
};

} // namespace pivra
