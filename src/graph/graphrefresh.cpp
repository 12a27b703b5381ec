// The graph's series: finding or creating the series of a member or a template, resetting the
// templates, and rebuilding every series from the source's view.

#include "graph/pivragraph.h"

#include "chart/chartfactory.h"
#include "ui/pivotbuttonclient.h"

#include <QList>
#include <QStringList>

namespace pivra {

namespace {

const QString TemplatePrefix = QStringLiteral("Template: ");
const QString KeptPrefix = QStringLiteral("::");
const QString SinglePrefix = QStringLiteral("1D ");

bool HasStyle(const TChartSeries& Series, TChartSeriesStyleFlag Flag) {
    return Series.Style().testFlag(Flag);
}

void SetStyleFlag(TChartSeries& Series, TChartSeriesStyleFlag Flag, bool On) {
    TChartSeriesStyle style = Series.Style();
    style.setFlag(Flag, On);
    Series.SetStyle(style);
}

// A summary value as a point's value: a cell without data (Null) counts 0.
double PointValue(const Variant& Value) {
    return Value.IsNull() ? 0.0 : Value.AsDouble();
}

// Brackets the chart's updates, so that a refresh draws once, also when a lookup raises.
class TChartUpdate {
public:
    explicit TChartUpdate(TCustomChart& Chart) : FChart(Chart) { FChart.BeginUpdate(); }
    ~TChartUpdate() { FChart.EndUpdate(); }
    TChartUpdate(const TChartUpdate&) = delete;
    TChartUpdate& operator=(const TChartUpdate&) = delete;

private:
    TCustomChart& FChart;
};

} // namespace

// ---- Finding and creating

TChartSeries* TCustomPivraGraph::FindOrCreateSeries(int Dim, int Index, TGraphSeriesMode Mode) {
    const QString templateText = TemplatePrefix + DimensionName(Dim);
    const QString base = SeriesBaseName(Dim);
    QString name;
    QString text;
    switch (Mode) {
    case gsmMember:
        name = base + QStringLiteral("_F") + QString::number(Index);
        if (PivraSource()) PivraSource()->GetMemberName(Dim, Index, text);
        break;
    case gsmTemplate:
        name = base;
        text = templateText;
        break;
    case gsmSingle:
        name = base + QStringLiteral("_1D");
        text = SinglePrefix + templateText;
        break;
    }

    // The last match that serves nothing else yet. An empty member text names no series: every
    // series the user adds has none.
    TChartSeries* found = nullptr;
    for (TChartSeries* series : SeriesList()) {
        if (FServed.contains(series)) continue;
        if (series->objectName() == name || (!text.isEmpty() && series->Identifier() == text))
            found = series;
    }
    if (!found) {
        const TChartSeries* model = nullptr;
        if (Mode != gsmTemplate) {
            for (const TChartSeries* series : SeriesList()) {
                if (series->Identifier() == templateText) {
                    model = series;
                    break;
                }
            }
        }
        const TChartSeriesClass seriesClass = model ? model->metaObject() : FDefaultSeriesClass;
        found =
            CreateGraphSeries(seriesClass, model, text,
                              Mode == gsmTemplate ? GraphTemplateStyle : GraphSeriesStyle, Index);
    }
    // Whoever destroys a series, the sets never keep its address.
    connect(found, &QObject::destroyed, this, &TCustomPivraGraph::ForgetSeries,
            Qt::UniqueConnection);
    FServed.insert(found);
    if (Mode != gsmTemplate) FBuilt.insert(found);
    return found;
}

TChartSeries* TCustomPivraGraph::CreateGraphSeries(TChartSeriesClass Class,
                                                   const TChartSeries* Template,
                                                   const QString& Identifier, int Style,
                                                   int Index) {
    // The graph owns what it creates, so that replacing a graph leaves none of its series behind.
    const QString name = FNames.NewName(this);
    TChartSeries* series = CreateNewSeries(this, nullptr, Class, name);
    if (!series) series = CreateNewSeries(this, nullptr, nullptr, name); // no series class: bars
    if (Template) series->Assign(Template);
    series->SetIdentifier(Identifier);
    series->SetStyle(TChartSeriesStyle::fromInt(Style));
    series->Marks()->SetVisible(FShowMarks);
    if (FShowMarks) series->Marks()->SetStyle(FMarksStyle);
    series->SetSeriesColor(FPalette[size_t(Index % PaletteSize)]);
    series->SetTitle(Identifier);
    series->SetParentChart(this);
    return series;
}

void TCustomPivraGraph::ForgetSeries(QObject* Series) {
    // Only the address is compared: the series is being destroyed.
    FServed.remove(Series);
    FBuilt.remove(Series);
}

// ---- Reset

void TCustomPivraGraph::ResetSeries() {
    TChartUpdate update(*this);
    TPivraSource* source = PivraSource();
    if (source && source->Active()) {
        for (TChartSeries* series : SeriesList())
            if (HasStyle(*series, tssIsTemplate)) SetStyleFlag(*series, tssIsPersistent, false);
        FServed.clear();
        FNames.Reset();
        for (int dim = 0; dim < source->DimensionCount(); ++dim)
            SetStyleFlag(*FindOrCreateSeries(dim, 0, gsmTemplate), tssIsPersistent, true);
        const QList<TChartSeries*> series = SeriesList();
        for (auto it = series.rbegin(); it != series.rend(); ++it)
            if (HasStyle(**it, tssIsTemplate) && !HasStyle(**it, tssIsPersistent)) delete *it;
    }
    RefreshSeries();
}

// ---- Refresh

void TCustomPivraGraph::RefreshSeries() {
    TChartUpdate update(*this);
    HideAllSeries();
    FServed.clear();
    FBuilt.clear();
    FNames.Reset();

    TPivraSource* source = PivraSource();
    const bool active = source && source->Active();
    const int rowDim = active ? source->FindDimension(dgRows, 0, true) : -1;
    const int colDim = active ? source->FindDimension(dgColumns, 0, true) : -1;
    if (rowDim < 0 && colDim < 0) {
        FSeriesKey.clear();
        ClearAxisTitles();
    } else {
        // The columns give the categories; the rows, when both are open, one series per member.
        const int categoryDim = colDim >= 0 ? colDim : rowDim;
        const int seriesDim = colDim >= 0 ? rowDim : -1;
        FSeriesKey = DimensionName(categoryDim);
        if (seriesDim >= 0) FSeriesKey += u'+' + DimensionName(seriesDim);
        // The category labels are the same for every series: read once.
        QStringList labels;
        QString label;
        for (int j = 0, count = source->GetMemberCount(categoryDim); j < count; ++j) {
            source->GetMemberName(categoryDim, j, label);
            labels.append(label);
        }
        if (seriesDim < 0) {
            TChartSeries* single = FindOrCreateSeries(categoryDim, 0, gsmSingle);
            single->SetColorEachPoint(true);
            FillSeries(*single, categoryDim, labels, -1, -1);
        } else {
            const int members = source->GetMemberCount(seriesDim);
            for (int member = 0; member < members; ++member)
                FillSeries(*FindOrCreateSeries(seriesDim, member, gsmMember), categoryDim, labels,
                           seriesDim, member);
        }
        SetAxisTitles(categoryDim);
        DropUnusedSeries();
    }
    UpdateButtons();
}

// Every series is hidden until this refresh shows it again. A series the user added (shown,
// without Identifier, not one the graph built) is kept for the combination it was added under;
// a kept series passes the mark on to the series that take their points from it.
void TCustomPivraGraph::HideAllSeries() {
    const QString keptId = KeptPrefix + FSeriesKey;
    for (TChartSeries* series : SeriesList()) {
        if (series->Active() && series->Identifier().isEmpty() && !FBuilt.contains(series)) {
            SetStyleFlag(*series, tssIsPersistent, true);
            series->SetIdentifier(keptId);
        }
        if (HasStyle(*series, tssIsPersistent))
            for (TChartSeries* linked : series->LinkedSeries())
                SetStyleFlag(*linked, tssIsPersistent, true);
        series->SetActive(false);
    }
}

// The points of one series: a point per member of CategoryDim, labelled with Labels (the
// members' texts), valued at that member and, with a series dimension, at Member of SeriesDim.
void TCustomPivraGraph::FillSeries(TChartSeries& Series, int CategoryDim, const QStringList& Labels,
                                   int SeriesDim, int Member) {
    TPivraSource& source = *PivraSource();
    QList<double> values;
    values.reserve(Labels.size());
    Variant value;
    for (int j = 0; j < Labels.size(); ++j) {
        source.GetGraphValue(CategoryDim, j, SeriesDim, Member, value);
        values.append(PointValue(value));
    }
    Series.Clear();
    Series.AddArray(values, Labels);
    Series.SetActive(true);
}

void TCustomPivraGraph::SetAxisTitles(int CategoryDim) {
    const QString category = DimensionName(CategoryDim);
    BottomAxis()->Title()->SetCaption(category);
    TopAxis()->Title()->SetCaption(category);
    QString summary;
    TPivraSource& source = *PivraSource();
    if (source.SummaryCount() > 0) source.GetSummaryName(source.CurrentSummary(), summary);
    LeftAxis()->Title()->SetCaption(summary);
    RightAxis()->Title()->SetCaption(summary);
}

void TCustomPivraGraph::ClearAxisTitles() {
    for (TChartAxis* axis : {BottomAxis(), TopAxis(), LeftAxis(), RightAxis()})
        axis->Title()->SetCaption(QString());
}

// From the last series to the first, every hidden series that is no template: a kept one shows
// again when its combination is the one shown; any other is destroyed.
void TCustomPivraGraph::DropUnusedSeries() {
    const QString keptId = KeptPrefix + FSeriesKey;
    const QList<TChartSeries*> series = SeriesList();
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        TChartSeries& s = **it;
        if (s.Active() || HasStyle(s, tssIsTemplate)) continue;
        if (HasStyle(s, tssIsPersistent))
            s.SetActive(s.Identifier() == keptId);
        else
            delete &s;
    }
}

void TCustomPivraGraph::UpdateButtons() {
    for (TPivotButtonClient* button : ChildPivotButtons(this))
        button->UpdateFromSource();
}

} // namespace pivra
