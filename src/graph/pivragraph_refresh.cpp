// The graph's series: finding or creating the series of a member or a template, resetting the
// templates, and rebuilding every series from the source's view.

#include "graph/pivragraph.h"

#include "chart/chartfactory.h"
#include "cube/pivracube.h"
#include "cube/summary.h"
#include "ui/blankmember.h"
#include "ui/pivotbuttonclient.h"

#include <QList>
#include <QStringList>
#include <algorithm>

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
    QString title; // what the legend shows: never the internal identifier of a single series
    switch (Mode) {
    case gsmMember:
        name = base + QStringLiteral("_F") + QString::number(Index);
        if (PivraSource()) PivraSource()->GetMemberName(Dim, Index, text);
        title = text.isEmpty() ? BlankMemberText() : text;
        break;
    case gsmTemplate:
        name = base;
        text = templateText;
        title = text;
        break;
    case gsmSingle:
        name = base + QStringLiteral("_1D");
        text = SinglePrefix + templateText;
        title = DimensionName(Dim);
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
            CreateGraphSeries(seriesClass, model, text, title,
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
                                                   const QString& Identifier, const QString& Title,
                                                   int Style, int Index) {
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
    series->SetTitle(Title);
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

namespace {

// The members of Dim the chart shows, in order: every member; while the source sorts, cuts or
// filters, the members of Dim's first level on Axis in the view's order (a "其他", which stands
// for several members, is left out).
std::vector<int> ChartedMembers(const TPivraSource& Source, int Dim, TDimGroup Axis) {
    std::vector<int> members;
    if (Source.State().Analysis.IsDefault() || Source.FindDimension(Axis, 0, true) != Dim) {
        for (int m = 0, count = Source.GetMemberCount(Dim); m < count; ++m)
            members.push_back(m);
        return members;
    }
    const int positions = Axis == dgRows ? Source.RowCount() : Source.ColCount();
    for (int p = 0; p < positions; ++p) {
        bool isTotal = false, isStart = false;
        const int member = Source.GetHeaderMember(Axis, 0, p, isTotal, isStart);
        if (isStart && !isTotal && !Source.IsOthersMember(Dim, member)) members.push_back(member);
    }
    return members;
}

} // namespace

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
        // The category labels are the same for every series: read once. Past the cap, the last
        // category stands for the rest.
        FCategoryOrder = ChartedMembers(*source, categoryDim, colDim >= 0 ? dgColumns : dgRows);
        FSeriesOrder =
            seriesDim >= 0 ? ChartedMembers(*source, seriesDim, dgRows) : std::vector<int>();
        const int categories = int(FCategoryOrder.size());
        QStringList labels;
        QString label;
        for (int j = 0; j < std::min(categories, MaxGraphPoints - 1); ++j) {
            source->GetMemberName(categoryDim, FCategoryOrder[size_t(j)], label);
            labels.append(label.isEmpty() ? BlankMemberText() : label);
        }
        if (categories == MaxGraphPoints) {
            source->GetMemberName(categoryDim, FCategoryOrder[size_t(MaxGraphPoints - 1)], label);
            labels.append(label.isEmpty() ? BlankMemberText() : label);
        } else if (categories > MaxGraphPoints) {
            labels.append(OtherMembersText());
        }
        const TMemberRange allCategories{0, categories};
        if (seriesDim < 0) {
            TChartSeries* single = FindOrCreateSeries(categoryDim, 0, gsmSingle);
            single->SetColorEachPoint(true);
            FillSeries(*single, categoryDim, labels, allCategories, -1, {-1, 0});
        } else {
            // Past the cap, the last series stands for the members that have none.
            const int members = int(FSeriesOrder.size());
            const int own = members > MaxGraphSeries ? MaxGraphSeries - 1 : members;
            for (int member = 0; member < own; ++member)
                FillSeries(*FindOrCreateSeries(seriesDim, FSeriesOrder[size_t(member)], gsmMember),
                           categoryDim, labels, allCategories, seriesDim, {member, member + 1});
            if (own < members)
                FillSeries(*OtherMembersSeries(seriesDim, own), categoryDim, labels, allCategories,
                           seriesDim, {own, members});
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

// The points of one series: a point per label (a member of CategoryDim, the last one standing
// for every member past the cap), valued at that member and, with a series dimension, at the
// members Members of SeriesDim (one, or the rest past the series cap): a sum where a point or a
// series stands for several.
void TCustomPivraGraph::FillSeries(TChartSeries& Series, int CategoryDim, const QStringList& Labels,
                                   TMemberRange Categories, int SeriesDim, TMemberRange Members) {
    TPivraSource& source = *PivraSource();
    QList<double> values;
    values.reserve(Labels.size());
    Variant value;
    for (int j = 0; j < Labels.size(); ++j) {
        const bool last = j == Labels.size() - 1;
        const int to = last ? Categories.To : j + 1;
        double sum = 0;
        for (int category = j; category < to; ++category)
            for (int member = Members.From; member < Members.To; ++member) {
                // Points and series stand at places of the charted orders.
                source.GetGraphValue(CategoryDim, FCategoryOrder[size_t(category)], SeriesDim,
                                     member < 0 ? member : FSeriesOrder[size_t(member)], value);
                sum += PointValue(value);
            }
        values.append(sum);
    }
    Series.Clear();
    Series.AddArray(values, Labels);
    Series.SetActive(true);
}

// The series of the members past the series cap, From on: one per refresh, found again by its
// identifier.
TChartSeries* TCustomPivraGraph::OtherMembersSeries(int Dim, int From) {
    TChartSeries* series = FindOrCreateSeries(Dim, From, gsmMember);
    series->SetIdentifier(OtherMembersText());
    series->SetTitle(OtherMembersText());
    return series;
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
    // The value axis writes its numbers as the summary's cells are written, when they have a
    // display format.
    QString format = TChartAxis::DefaultValuesFormat();
    TPivraCube* cube = source.PivraCube();
    if (cube && source.SummaryCount() > 0 && source.CurrentSummary() < cube->SummaryCount()) {
        const TSummary* shown = cube->DataCache().Summaries(source.CurrentSummary());
        if (shown && !shown->Definition.DisplayFormat.isEmpty())
            format = shown->Definition.DisplayFormat;
    }
    LeftAxis()->SetAxisValuesFormat(format);
    RightAxis()->SetAxisValuesFormat(format);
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
