#pragma once
// TPivraGraph: a chart of a pivot source's current view. It owns no data: at every notification of
// its source it turns the outermost open column dimension (the categories) and the outermost open
// row dimension (one series per member) into chart series, one point per category member, the
// values taken from the current summary. With only one open dimension there is a single series
// whose points are coloured one by one; with none, nothing is shown.
//
// Series are found again from one refresh to the next by their Identifier (the member's text) or
// their component name (SeriesBaseName + "_F" + the member's index), so that settings a program
// or a form gave them survive a refresh. Each dimension has a hidden template series (Identifier
// "Template: " + the dimension's name, Style 45); a series built for that dimension takes the
// template's class and settings. A form declares a template to style the series ahead of time.
// A series the user adds (active, without Identifier) is kept for the dimension combination it
// was added under (SeriesKey) and shown again when that combination returns.
//
// Ownership: the series the graph creates are its own children and die with it; series read from
// a form belong to the form. Pivot buttons placed on the graph (its children) follow its source.

#include "chart/chart.h"
#include "chart/chartseries.h"
#include "graph/seriesnames.h"
#include "source/pivrasource.h"

#include "pivra/widgets_export.h"
#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace pivra {

class TCustomPivraGraph;

// The graph's attachment to its source. A notification arriving while the graph handles one is
// dropped (Busy).
class PIVRA_WIDGETS_EXPORT TPivraGraphDataLink : public TPivraDataLink {
public:
    explicit TPivraGraphDataLink(TCustomPivraGraph* Graph) : FGraph(Graph) {}
    TCustomPivraGraph* Graph() const { return FGraph; }

    // nkStateChange, nkSummaryChange, nkLayoutChange: RefreshSeries. nkSourceChange: the graph
    // takes the link's source, then like nkNewDimensions: ResetSeries. Errors of the source's
    // lookups reach the caller of the notification.
    void Notify(TPivraNotifyKind Kind) override;

private:
    TCustomPivraGraph* FGraph; // the graph that owns the link
};

// The Style flags the graph gives its series.
inline constexpr int GraphSeriesStyle = 40;   // a series the graph builds
inline constexpr int GraphTemplateStyle = 45; // a template the graph creates for a dimension

// A refresh builds at most MaxGraphSeries series of MaxGraphPoints points each: past the cap the
// last series (or the last point of each series) stands for all the remaining members, as their
// sum, named OtherMembersText(). A chart of more cannot be read, and its drawing would take
// memory and time by the millions of bars.
inline constexpr int MaxGraphSeries = 200;
inline constexpr int MaxGraphPoints = 2000;
// "其他": other (in the language in force).
inline QString OtherMembersText() {
    return QCoreApplication::translate("pivra::TPivraGraph", "其他");
}

// How FindOrCreateSeries looks for a series.
enum TGraphSeriesMode {
    gsmMember = 0,   // the series of member Index of a series dimension
    gsmTemplate = 1, // the template of a dimension
    gsmSingle = 2,   // the one series of a chart with no series dimension
};

class PIVRA_WIDGETS_EXPORT TCustomPivraGraph : public TCustomChart {
    Q_OBJECT
public:
    inline static constexpr int PaletteSize = 16;

    // A chart with no source, no series, an empty SeriesKey, the default palette.
    explicit TCustomPivraGraph(QWidget* Parent = nullptr);
    ~TCustomPivraGraph() override;

    // ---- Source
    TPivraSource* PivraSource() const;
    // Attaches the link to Source; when the source changed, every pivot button on the graph gets
    // it and the series are reset (ResetSeries).
    void SetPivraSource(TPivraSource* Source);
    TPivraGraphDataLink* Link() const { return FLink.get(); }

    // ---- Settings
    // The colour of the series built for member i is Palette(i mod 16); at first the chart
    // kit's default colours 0 to 15.
    TColor Palette(int Index) const;
    void SetPalette(int Index, TColor Color);
    // The dimension combination shown: the category dimension's name, then "+" and the series
    // dimension's name when there is one; empty when nothing is shown.
    QString SeriesKey() const { return FSeriesKey; }
    // The class of the series created without a template; nullptr means TBarSeries.
    TChartSeriesClass DefaultSeriesClass() const { return FDefaultSeriesClass; }
    void SetDefaultSeriesClass(TChartSeriesClass Value);
    // New series show their marks, in MarksStyle, when ShowMarks is on (off by default).
    bool ShowMarks() const { return FShowMarks; }
    void SetShowMarks(bool Value) { FShowMarks = Value; }
    TSeriesMarksStyle MarksStyle() const { return FMarksStyle; }
    void SetMarksStyle(TSeriesMarksStyle Value) { FMarksStyle = Value; }

    // ---- Series
    // The base of the component names the graph looks for: the dimension's name in capitals, every
    // character other than A-Z and 0-9 made "_", then "_" and the graph's name unless that begins
    // with "PivraGraph" (then "_" and the rest of the name, unless the rest is "1").
    QString SeriesBaseName(int Dim) const;
    // The series for member Index of Dim (Mode gsmMember), the template of Dim (gsmTemplate) or the
    // single series of Dim (gsmSingle): an existing series with the searched component name or
    // Identifier that serves no other member in this refresh, else a new one made from Dim's
    // template, else a new one of DefaultSeriesClass.
    TChartSeries* FindOrCreateSeries(int Dim, int Index, TGraphSeriesMode Mode);
    // Keeps one template per dimension of an active source (creating missing ones), removes the
    // other templates, then RefreshSeries.
    void ResetSeries();
    // Rebuilds the series from the source's current view.
    void RefreshSeries();

protected:
    void Loaded() override;
    void childEvent(QChildEvent* Event) override;

private:
    friend class TPivraGraphDataLink;
    // The source changed under the link: buttons follow it, the series are reset.
    void SourceChanged();
    void HandSourceToButtons();
    // Points a pivot button that joined the graph at the graph's source.
    void AdoptButton(QObject* Child);
    // A new series of Class owned by the graph, drawn in it, with the graph's settings. Title is
    // what the legend shows: the member's text, the dimension's name for a single series.
    TChartSeries* CreateGraphSeries(TChartSeriesClass Class, const TChartSeries* Template,
                                    const QString& Identifier, const QString& Title, int Style,
                                    int Index);
    // Step by step RefreshSeries (pivragraph_refresh.cpp).
    void HideAllSeries();
    // Members From .. To - 1 of a dimension.
    struct TMemberRange {
        int From, To;
    };
    void FillSeries(TChartSeries& Series, int CategoryDim, const QStringList& Labels,
                    TMemberRange Categories, int SeriesDim, TMemberRange Members);
    TChartSeries* OtherMembersSeries(int Dim, int From);
    void SetAxisTitles(int CategoryDim);
    void ClearAxisTitles();
    void DropUnusedSeries();
    void UpdateButtons();
    QString DimensionName(int Dim) const;
    // Drops a destroyed series from the sets below.
    void ForgetSeries(QObject* Series);

    std::unique_ptr<TPivraGraphDataLink> FLink;
    std::array<TColor, PaletteSize> FPalette;
    QString FSeriesKey;
    // The members the last refresh charted, in their order: point j is category member
    // FCategoryOrder[j], series k stands for series member FSeriesOrder[k].
    std::vector<int> FCategoryOrder, FSeriesOrder;
    TChartSeriesClass FDefaultSeriesClass = nullptr;
    bool FShowMarks = false;
    TSeriesMarksStyle FMarksStyle = smsValue;
    bool FResetWhenLoaded = false; // the source changed while the form was read
    // The series that serve a member or a template in the refresh running now, so that two
    // members with equal texts never share one.
    QSet<const QObject*> FServed;
    // The series that served a member in the last refresh: the graph's own, never taken for one
    // the user added, even when a member's empty text left its Identifier empty.
    QSet<const QObject*> FBuilt;
    TSeriesNamer FNames; // names for new series, gathered once per refresh
};

// The graph as forms and programs use it: the chart's settings and events, and its source.
class PIVRA_WIDGETS_EXPORT TPivraGraph : public TCustomPivraGraph {
    Q_OBJECT
    Q_PROPERTY(TPivraSource* PivraSource READ PivraSource WRITE SetPivraSource)
public:
    explicit TPivraGraph(QWidget* Parent = nullptr) : TCustomPivraGraph(Parent) {}
};

// Registers TPivraGraph and the chart kit's classes with the class registry. Calling it again
// changes nothing.
PIVRA_WIDGETS_EXPORT void RegisterGraphClasses();

} // namespace pivra
