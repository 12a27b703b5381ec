// The graph across pivots: closing the last open dimension, a summary change, series the user adds,
// base names, the series a name finds, and who owns the series the graph creates.

#include "chart/seriesclasses.h"
#include "graph/graphtesting.h"
#include "graph/seriesnames.h"
#include "platform/classname.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// ShowRegionsOnly leaves Region as the one open dimension, so toggling it closes the whole view.
// The test checks both layers, the model's active series and axis titles and the built QChart, and
// then reopens Region to show that the empty state is not final.
TEST(Graph, ClosingTheLastOpenDimensionHidesEverySeriesAndEmptiesTheAxisTitles) {
    TGraphForm f;
    f.ShowRegionsOnly();
    ASSERT_EQ(ActiveSeries(*f.Graph).size(), 1);
    f.Toggle(dgColumns, 0); // Region closed: nothing is open
    EXPECT_EQ(f.Graph->SeriesKey(), "");
    EXPECT_TRUE(ActiveSeries(*f.Graph).isEmpty());
    // The four titles come in pairs, two for the category axes and then two for the value axes,
    // and an empty key blanks all four.
    EXPECT_EQ(AxisTitlesOf(*f.Graph), QStringList({"", "", "", ""}));
    EXPECT_TRUE(f.Built()->series().isEmpty());
    EXPECT_TRUE(f.Built()->axes().isEmpty());

    f.Toggle(dgColumns, 0); // open again: the single series returns with its points
    ASSERT_EQ(ActiveSeries(*f.Graph).size(), 1);
    // Each point is a region's total over both years: East 30 + 30, North 0 + 60, West 40 + 50.
    EXPECT_EQ(ActiveSeries(*f.Graph)[0]->Values(), QList<double>({60, 60, 90}));
}

// The counterpart of the single series over columns: with Year alone open on the rows, the years
// become the points. Their values are totals over the regions, 30 + 0 + 40 = 70 for 2020 and 30 +
// 60 + 50 = 140 for 2021.
TEST(Graph, RowsAloneGiveTheCategoriesOfTheSingleSeries) {
    TGraphForm f;
    f.ShowYearsOnly();
    EXPECT_EQ(f.Graph->SeriesKey(), "Year");
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->Identifier(), "1D Template: Year");
    EXPECT_EQ(shown[0]->Labels(), QStringList({"2020", "2021"}));
    EXPECT_EQ(shown[0]->Values(), QList<double>({70, 140}));
    // Compares just the pair of category titles; the value titles are left to the tests that read
    // the summary's name.
    EXPECT_EQ(AxisTitlesOf(*f.Graph).mid(0, 2), QStringList({"Year", "Year"}));
}

// Covers two ways of having nothing to show: a source still attached whose data is closed, and a
// graph that was given no source at all.
TEST(Graph, WithoutAnActiveSourceNothingIsShown) {
    TGraphForm f;
    f.Sales.Close();
    EXPECT_EQ(f.Graph->SeriesKey(), "");
    EXPECT_TRUE(ActiveSeries(*f.Graph).isEmpty());
    EXPECT_EQ(AxisTitlesOf(*f.Graph), QStringList({"", "", "", ""}));

    TPivraGraph lone;
    EXPECT_EQ(lone.SeriesCount(), 0) << "a graph without a source creates no series";
    EXPECT_EQ(lone.SeriesKey(), "");
}

// Region stays open while the summary changes, so the key stays the same and the existing series
// is refilled instead of replaced.
TEST(Graph, ASummaryChangeRevaluesThePointsAndRetitlesTheValueAxes) {
    TGraphForm f;
    f.ShowRegionsOnly();
    // value(0) gives a null pointer for an empty list, so a missing series fails the assertion
    // below instead of indexing out of range.
    TChartSeries* single = ActiveSeries(*f.Graph).value(0);
    ASSERT_NE(single, nullptr);
    f.Source->SetCurrentSummary(1); // Qty
    // The expected title is read from the source, so the test does not depend on how the summary's
    // caption is worded.
    QString qty;
    f.Source->GetSummaryName(1, qty);
    ASSERT_EQ(ActiveSeries(*f.Graph).size(), 1);
    EXPECT_EQ(ActiveSeries(*f.Graph)[0], single) << "the same series serves again";
    EXPECT_EQ(single->Values(), QList<double>({6, 6, 9}));
    EXPECT_EQ(AxisTitlesOf(*f.Graph), QStringList({"Region", "Region", qty, qty}));
}

// Comparing the two lists compares pointers and their order, so a series rebuilt with equal
// contents would still fail. The value format shows what is at stake: a replacement series would
// not carry a setting made on the old one.
TEST(Graph, SeriesBuiltForAMemberServeItAgainAfterARefresh) {
    TGraphForm f;
    const QList<TChartSeries*> before = ActiveSeries(*f.Graph);
    before[1]->SetValueFormat("0.0"); // a setting a program gave the series of 2021
    f.Graph->RefreshSeries();
    EXPECT_EQ(ActiveSeries(*f.Graph), before);
    EXPECT_EQ(before[1]->ValueFormat(), "0.0");
}

TEST(Graph, ShowMarksGivesNewSeriesVisibleMarksInTheMarksStyle) {
    TGraphForm f;
    TPivraGraph marked(f.Form.get());
    // Marks are configured before the source is set, because setting the source is what creates
    // the series that should pick the settings up.
    marked.SetShowMarks(true);
    marked.SetMarksStyle(smsLabelValue);
    marked.SetPivraSource(f.Source);
    for (TChartSeries* series : ActiveSeries(marked)) {
        EXPECT_TRUE(series->Marks()->Visible());
        EXPECT_EQ(series->Marks()->Style(), smsLabelValue);
    }
    // Without this count the loop above would pass on an empty list.
    EXPECT_EQ(ActiveSeries(marked).size(), 2);
}

// ---- Templates

TEST(Graph, EachDimensionGetsOneHiddenTemplateOfTheDefaultClass) {
    TGraphForm f(&TLineSeries::staticMetaObject);
    QStringList templates;
    for (TChartSeries* series : f.Graph->SeriesList()) {
        // The list also holds the series made for the members of the open view; just the templates
        // are examined here.
        if (!series->Style().testFlag(tssIsTemplate)) continue;
        templates << series->Identifier();
        EXPECT_FALSE(series->Active());
        // The style is compared as a whole number, so an extra flag fails the test as surely as a
        // missing one.
        EXPECT_EQ(series->Style().toInt(), GraphTemplateStyle | tssIsPersistent);
        EXPECT_STREQ(ShortClassName(series->metaObject()), "TLineSeries");
    }
    // Product gets a template too, although the view opened by the form shows just Region and
    // Year.
    EXPECT_EQ(templates, QStringList({"Template: Region", "Template: Year", "Template: Product"}));
    f.Graph->ResetSeries();
    int count = 0;
    // testFlag yields a bool, which adds 1 for a template and 0 for any other series.
    for (TChartSeries* series : f.Graph->SeriesList())
        count += series->Style().testFlag(tssIsTemplate);
    EXPECT_EQ(count, 3) << "a reset keeps one template per dimension";
}

TEST(Graph, APieTemplateMakesEverySeriesOfItsDimensionAPieWithItsSettings) {
    TGraphForm f;
    // A graph as a form declares it: the template first, the source after.
    delete f.Graph;
    // The new graph has no source yet, so it has created no series and the template below can join
    // before the graph makes its own.
    f.Graph = new TPivraGraph(f.Form.get()); // bars by default
    auto* pie = new TPieSeries(f.Form.get());
    pie->setObjectName("Series1");
    pie->SetIdentifier("Template: Year");
    // The identifier names the dimension and this style marks the series as a template; together
    // they let the graph take it for Year's template.
    pie->SetStyle(TChartSeriesStyle::fromInt(GraphTemplateStyle));
    pie->SetDonutPercent(30);
    pie->SetValueFormat("0.00");
    pie->Marks()->SetStyle(smsPercent);
    pie->SetParentChart(f.Graph);
    // Setting the source builds the series, so the template's settings must be complete by now to
    // be copied into them.
    f.Graph->SetPivraSource(f.Source);

    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* made = qobject_cast<TPieSeries*>(shown[i]);
        ASSERT_NE(made, nullptr) << "the class comes from the template";
        EXPECT_EQ(made->DonutPercent(), 30);
        EXPECT_EQ(made->ValueFormat(), "0.00");
        EXPECT_EQ(made->Marks()->Style(), smsPercent);
        EXPECT_EQ(made->Identifier(), i == 0 ? "2020" : "2021");
        // The made series carry the ordinary style: class and settings come from the template, its
        // template flag does not.
        EXPECT_EQ(made->Style().toInt(), GraphSeriesStyle);
        // The colour is not taken from the template but from the palette, by the series' position.
        EXPECT_EQ(made->SeriesColor(), f.Graph->Palette(i));
    }
    EXPECT_FALSE(pie->Active()) << "a template is never shown";
    EXPECT_EQ(pie->ParentChart(), f.Graph);
    EXPECT_EQ(f.Built()->series().size(), 2);
    EXPECT_EQ(f.Built()->series()[0]->type(), QAbstractSeries::SeriesTypePie);
    int yearTemplates = 0;
    for (TChartSeries* series : f.Graph->SeriesList())
        yearTemplates += series->Identifier() == "Template: Year";
    EXPECT_EQ(yearTemplates, 1) << "the form's template stands for the dimension";
}

// ---- Series the user adds

TEST(Graph, AUserSeriesIsKeptForItsKeyAndShownWhenTheKeyReturns) {
    // A series joined under the key "Region" belongs to that key. Opening Year changes the key,
    // which hides the series and stamps it with "::" plus the old key; closing Year brings the key
    // back, and the stamp makes the series visible again.
    TGraphForm f;
    f.ShowRegionsOnly();
    auto* mine = new TLineSeries(f.Form.get());
    mine->setObjectName("MySeries");
    mine->AddArray({1, 2, 3});
    mine->SetParentChart(f.Graph);

    f.Toggle(dgRows, 0); // Year opens: the key is Region+Year
    EXPECT_EQ(f.Graph->SeriesKey(), "Region+Year");
    EXPECT_FALSE(mine->Active()) << "hidden under another key";
    EXPECT_EQ(mine->Identifier(), "::Region");
    EXPECT_TRUE(mine->Style().testFlag(tssIsPersistent));
    EXPECT_EQ(ActiveSeries(*f.Graph).size(), 2);

    f.Toggle(dgRows, 0); // Region alone again
    EXPECT_TRUE(mine->Active()) << "shown again with its key";
    EXPECT_EQ(ActiveSeries(*f.Graph).size(), 2) << "the single series and the user's";
    // The graph refills its own series at a refresh but must leave the points of a user's series
    // alone.
    EXPECT_EQ(mine->Values(), QList<double>({1, 2, 3})) << "its points are its own";
    // Joining the graph does not change the owner, so the form still deletes the series.
    EXPECT_EQ(mine->parent(), f.Form.get());
}

TEST(Graph, ASeriesLinkedToAKeptOneIsKeptToo) {
    TGraphForm f;
    f.ShowRegionsOnly();
    auto* mine = new TBarSeries(f.Form.get());
    mine->AddArray({5, 6});
    mine->SetParentChart(f.Graph);
    f.Graph->RefreshSeries(); // mine is kept under "::Region"
    // A QPointer turns null when its object is deleted, so a follower dropped by the graph shows
    // up as a failed assertion and not as a dangling pointer.
    QPointer<TLineSeries> follower = new TLineSeries(f.Form.get());
    follower->SetIdentifier("::Region");
    // The follower gets no points of its own; its link to the kept series is the reason it must be
    // kept as well.
    follower->SetDataSource(mine);
    follower->SetParentChart(f.Graph);
    // The first toggle opens Year and moves to the key Region+Year, the second returns to Region,
    // so the follower goes through one full hide and show.
    f.Toggle(dgRows, 0);
    f.Toggle(dgRows, 0);
    ASSERT_FALSE(follower.isNull());
    EXPECT_TRUE(follower->Style().testFlag(tssIsPersistent));
    EXPECT_TRUE(follower->Active());
}

// ---- Names

TEST(SeriesBaseName, CapitalsDigitsAndUnderscoresThenTheGraphsName) {
    // The dimension's part is put in capitals, with an underscore for whatever is not an
    // unaccented letter, a digit or an underscore. The graph's part is dropped for PivraGraph1,
    // shortened to the number for PivraGraph2 or PivraGraph12, and otherwise appended with its
    // case kept. The match is case-sensitive, so "pivragraph1" counts as a foreign name. The
    // non-ASCII characters here give two underscores each: three characters make six, and "Año"
    // becomes "A__O".
    const struct {
        const char* Dimension;
        const char* Graph;
        const char* Expected;
    } cases[] = {
        {"SaleYear", "PivraGraph1", "SALEYEAR"},
        {"SaleYear", "PivraGraph2", "SALEYEAR_2"},
        {"SaleYear", "PivraGraph12", "SALEYEAR_12"},
        {"SaleYear", "Chart1", "SALEYEAR_Chart1"},
        {"SaleYear", "QVG", "SALEYEAR_QVG"},
        {"SaleYear", "pivragraph1", "SALEYEAR_pivragraph1"},
        {"Sale Year-2", "PivraGraph1", "SALE_YEAR_2"},
        {"cust_no", "PivraGraph1", "CUST_NO"},
        {"銷售年", "PivraGraph1", "______"},
        {"Año", "PivraGraph1", "A__O"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeriesBaseNameOf(QString::fromUtf8(c.Dimension), c.Graph), c.Expected)
            << c.Dimension << " in " << c.Graph;
}

// Checks the same rule through a real graph, where the dimension's name comes from the source.
// Dimension 1 is Year, since the order is Region, Year, Product.
TEST(Graph, SeriesBaseNameUsesTheDimensionAndTheGraphsName) {
    for (const char* name : {"PivraGraph1", "PivraGraph2", "Chart1"}) {
        TGraphForm f(nullptr, name);
        const QString expected = QString(name) == "PivraGraph1"   ? "YEAR"
                                 : QString(name) == "PivraGraph2" ? "YEAR_2"
                                                                  : "YEAR_Chart1";
        EXPECT_EQ(f.Graph->SeriesBaseName(1), expected);
    }
}

// The name is the base name for Year in Chart1 followed by "_F" and the member's index, here 1 for
// 2021. The graph finds the series by that name at the refresh and fills it.
TEST(Graph, ASeriesNamedForAMemberServesThatMember) {
    TGraphForm f(nullptr, "Chart1");
    auto* mine = new TAreaSeries(f.Form.get());
    mine->setObjectName("YEAR_Chart1_F1"); // the series of member 1 of Year (2021)
    mine->SetActive(false);                // declared hidden: no series the user shows
    mine->SetParentChart(f.Graph);
    f.Graph->RefreshSeries();
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    // Still two series: the found one takes the place of the one for 2021 instead of adding a
    // third.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.contains(mine));
    EXPECT_EQ(mine->Values(), QList<double>({30, 60, 50})) << "2021 over the regions";
    EXPECT_EQ(mine->Identifier(), "") << "a found series is used as it is";
    // A second refresh would expose a mix-up: a user's series would be stamped with "::" and the
    // key, whereas this one must keep its empty identifier.
    f.Graph->RefreshSeries();
    EXPECT_TRUE(mine->Active()) << "the graph's series is no user series";
    EXPECT_TRUE(mine->Identifier().isEmpty());
}

TEST(Graph, NewSeriesGetNamesNoComponentOfTheFormHas) {
    TGraphForm f;
    // A plain QObject holds the name, since new names must avoid every component of the form and
    // not just other series.
    auto* taken = new QObject(f.Form.get());
    taken->setObjectName("Series99");
    QSet<QString> before;
    // findChildren searches the whole tree, so the series owned by the form's first graph are
    // included. Names are lowered on both sides, so two that differ just in case count as a clash.
    for (QObject* object : f.Form->findChildren<QObject*>())
        if (!object->objectName().isEmpty()) before.insert(object->objectName().toLower());
    TPivraGraph other(f.Form.get());
    other.SetPivraSource(f.Source);
    QSet<QString> made;
    for (TChartSeries* series : other.findChildren<TChartSeries*>()) {
        const QString name = series->objectName().toLower();
        EXPECT_FALSE(before.contains(name)) << name.toStdString();
        EXPECT_FALSE(made.contains(name)) << name.toStdString();
        made.insert(name);
    }
    // The set holds distinct names, so a duplicate among the new series would also make it smaller
    // than 3 + 2.
    EXPECT_EQ(made.size(), 5) << "three templates and two series";
}

// ---- Ownership

TEST(Graph, SeriesTheGraphCreatesDieWithItAndTheFormsStay) {
    TGraphForm f;
    auto* template_ = new TPieSeries(f.Form.get());
    template_->SetIdentifier("Template: Year");
    template_->SetStyle(TChartSeriesStyle::fromInt(GraphTemplateStyle));
    template_->SetParentChart(f.Graph);
    f.Graph->ResetSeries();
    // The QPointers can still be asked after the graph is gone, when raw pointers would dangle.
    QList<QPointer<TChartSeries>> created;
    for (TChartSeries* series : f.Graph->SeriesList()) {
        if (series == template_) continue;
        EXPECT_EQ(series->parent(), f.Graph) << series->Identifier().toStdString();
        created << series;
    }
    // Year needs no template from the graph because the form's own stands for it, which leaves
    // Region's and Product's beside 2020 and 2021.
    ASSERT_EQ(created.size(), 4) << "two members, two more templates";

    delete f.Graph;
    f.Graph = nullptr;
    for (const QPointer<TChartSeries>& series : created)
        EXPECT_TRUE(series.isNull());
    EXPECT_EQ(f.Form->findChildren<TChartSeries*>(), QList<TChartSeries*>{template_});
    // The surviving series must forget the deleted graph, or its chart pointer would dangle.
    EXPECT_EQ(template_->ParentChart(), nullptr);
}

// Runs the replacement twice, with pies and then bars, so the second round also removes a graph
// whose series were of another class.
TEST(Graph, ReplacingTheGraphLeavesNoSeriesBehind) {
    TGraphForm f;
    for (TChartSeriesClass seriesClass :
         {&TPieSeries::staticMetaObject, &TBarSeries::staticMetaObject}) {
        delete f.Graph;
        f.Graph = new TPivraGraph(f.Form.get());
        f.Graph->setObjectName("QVG");
        // The class is set before the source, because the series are created when the source
        // arrives.
        f.Graph->SetDefaultSeriesClass(seriesClass);
        f.Graph->SetPivraSource(f.Source);
        ASSERT_EQ(ActiveSeries(*f.Graph).size(), 2);
        // Series made by the graph are its children, so none may sit directly under the form; a
        // direct child would outlive the graph.
        EXPECT_EQ(f.Form->findChildren<TChartSeries*>(Qt::FindDirectChildrenOnly).size(), 0);
        EXPECT_EQ(f.Form->findChildren<TPivraGraph*>().size(), 1);
    }
}

// ---- Equal member texts

// Two prices that differ but read the same ("0.3"), as the rows of a cube.
class TEqualTextCube {
public:
    // The records are appended while the data set is closed, and cube and source are connected
    // before Data.Open, so opening the data is the last step needed for a filled view.
    TEqualTextCube() {
        Data.AddField("Kind", ftString, 10);
        Data.AddField("Price", ftFloat);
        Data.AddField("Amount", ftFloat);
        Cube.SetShowProgressDialog(false);
        TCubeDims map;
        AddItem(map, "Kind", dimDimension);
        AddItem(map, "Price", dimDimension);
        AddItem(map, "Amount", dimSum);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Data);
        const double oddSum = 0.1 + 0.2; // 0.30000000000000004
        Data.AppendRecord({Variant(QString("X")), Variant(0.3), Variant(1.0)});
        Data.AppendRecord({Variant(QString("Y")), Variant(0.3), Variant(2.0)});
        Data.AppendRecord({Variant(QString("X")), Variant(oddSum), Variant(10.0)});
        Data.AppendRecord({Variant(QString("Y")), Variant(oddSum), Variant(20.0)});
        Source.SetPivraCube(&Cube);
        Data.Open();
    }
    // Members are destroyed in reverse order, so the source goes before the cube and the cube
    // before the data set it reads.
    TMemoryDataSet Data;
    TPivraCube Cube;
    TPivraSource Source;
};

// Series must be told apart by member and not by text. If the lookup went by the text "0.3", both
// prices would land on one series.
TEST(Graph, TwoMembersWithEqualTextsGetASeriesEach) {
    TEqualTextCube cube;
    QString first, second;
    cube.Source.GetMemberName(1, 0, first);
    cube.Source.GetMemberName(1, 1, second);
    ASSERT_EQ(first, second) << "the fixture's two prices read the same";

    TPivraGraph graph;
    graph.SetPivraSource(&cube.Source);
    // The first pass checks the series as created, the second after a refresh, when the existing
    // series have to be matched to the two members again.
    for (int refresh = 0; refresh < 2; ++refresh) {
        const QList<TChartSeries*> shown = ActiveSeries(graph);
        ASSERT_EQ(shown.size(), 2) << "refresh " << refresh;
        EXPECT_NE(shown[0], shown[1]);
        QList<QList<double>> values{shown[0]->Values(), shown[1]->Values()};
        // Equal titles give no way to say which series is which, so the value lists are sorted
        // before comparing. The price 0.3 has 1 for X and 2 for Y, the other price 10 and 20.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (QList<QList<double>>{{1, 2}, {10, 20}})) << "refresh " << refresh;
        graph.RefreshSeries();
    }
}

} // namespace

} // namespace pivra
