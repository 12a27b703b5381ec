#pragma once
// Helpers of the graph tests: a form holding the small sales cube's source and a graph over it,
// layouts to pivot it into, and ways to look at the graph's series and at the QChart it built.
//
// The sales cube (tests/support/salescube.h) is laid out by default with Region open on the
// columns and Year open on the rows (Product closed on the rows), so the graph shows a series per
// year over the regions. Sums of Amount:
//
//            East  North  West   total
//   2020      30     -     40      70
//   2021      30    60     50     140
//   total     60    60     90     210

#include "chart/chartseries.h"
#include "chart/charttesting.h"
#include "graph/pivragraph.h"
#include "source/pivrasource.h"
#include "support/qstringprinter.h"
#include "support/salescube.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <memory>

namespace pivra {

// The series of a chart that are shown.
inline QList<TChartSeries*> ActiveSeries(const TCustomChart& Chart) {
    QList<TChartSeries*> active;
    for (TChartSeries* series : Chart.SeriesList())
        if (series->Active()) active << series;
    return active;
}

inline QStringList TitlesOf(const QList<TChartSeries*>& Series) {
    QStringList titles;
    for (const TChartSeries* s : Series)
        titles << s->Title();
    return titles;
}

inline QStringList LegendLabelsOf(QChart* Chart) {
    QStringList labels;
    for (QLegendMarker* marker : Chart->legend()->markers())
        labels << marker->label();
    return labels;
}

// The four axis titles of a chart's model: bottom, top, left, right.
inline QStringList AxisTitlesOf(const TCustomChart& Chart) {
    return {Chart.BottomAxis()->Title()->Caption(), Chart.TopAxis()->Title()->Caption(),
            Chart.LeftAxis()->Title()->Caption(), Chart.RightAxis()->Title()->Caption()};
}

// A form (Form1) with the sales cube's source (PivraSource1) and a graph (PivraGraph1) over it.
class TGraphForm {
public:
    explicit TGraphForm(TChartSeriesClass SeriesClass = nullptr,
                        const QString& GraphName = QStringLiteral("PivraGraph1")) {
        RegisterGraphClasses();
        Form = std::make_unique<QWidget>();
        Form->setObjectName(QStringLiteral("Form1"));
        Source = new TPivraSource(Form.get());
        Source->setObjectName(QStringLiteral("PivraSource1"));
        Source->SetPivraCube(&Sales.Cube);
        Sales.Open();
        Graph = new TPivraGraph(Form.get());
        Graph->setObjectName(GraphName);
        Graph->resize(640, 480);
        Graph->SetDefaultSeriesClass(SeriesClass);
        Graph->SetPivraSource(Source);
    }

    QChart* Built() const { return Graph->BuiltChart(); }

    // Closes or opens the dimension at Position of Group.
    void Toggle(TDimGroup Group, int Position) { Source->ToggleDimension(Group, Position, false); }
    // Region alone, open on the columns: one series over the regions.
    void ShowRegionsOnly() { Toggle(dgRows, 0); }
    // Year alone, open on the rows: one series over the years.
    void ShowYearsOnly() { Toggle(dgColumns, 0); }

    // Declared first: the cube outlives the form's source.
    TSalesCube Sales;
    std::unique_ptr<QWidget> Form;
    TPivraSource* Source = nullptr; // owned by Form
    TPivraGraph* Graph = nullptr;   // owned by Form
};

} // namespace pivra
