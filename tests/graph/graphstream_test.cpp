// The graph in a form file: its class by name, its source by reference, and template series that
// the form declares for it.

#include "graph/graphtesting.h"

#include "chart/seriesclasses.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "ui/panel.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// A graph with a pie template for Year, declared before the graph knows its source.
const char* const GraphForm = R"(object Form1: TPanel
  object PivraGraph1: TPivraGraph
    Align = alClient
    PivraSource = PivraSource1
  end
  object Series1: TPieSeries
    ParentChart = PivraGraph1
    Title = 'Template: Year'
    DonutPercent = 40
    Identifier = 'Template: Year'
    Style = 45
  end
end
)";

// Both tests go through component text, where a class appears only by its name, so the graph and
// panel classes are registered before either test body runs.
class GraphStream : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGraphClasses();
        RegisterPanelClasses();
    }
};

// The source is made in code and the rest comes from the text. Its object name has to equal the
// one in the line "PivraSource = PivraSource1", or the reference would find nothing.
TEST_F(GraphStream, AFormDeclaresTheGraphItsSourceAndATemplate) {
    // Declared before the form, so it is destroyed after it and the cube outlives the source that
    // the form owns.
    TSalesCube sales;
    TPanel form;
    auto* source = new TPivraSource(&form);
    source->setObjectName("PivraSource1");
    source->SetPivraCube(&sales.Cube);
    sales.Open();
    ReadComponentFromText(QString::fromUtf8(GraphForm), &form);

    auto* graph = form.findChild<TPivraGraph*>("PivraGraph1");
    ASSERT_NE(graph, nullptr) << "the class comes by its name";
    EXPECT_EQ(graph->PivraSource(), source);
    auto* templ = form.findChild<TPieSeries*>("Series1");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->parent(), &form) << "the form's series stays the form's";
    EXPECT_FALSE(templ->Active());

    const QList<TChartSeries*> shown = ActiveSeries(*graph);
    // One series for each year, 2020 and 2021. The template is inactive, so ActiveSeries leaves it
    // out of the count.
    ASSERT_EQ(shown.size(), 2);
    for (TChartSeries* series : shown) {
        auto* pie = qobject_cast<TPieSeries*>(series);
        ASSERT_NE(pie, nullptr) << series->Identifier().toStdString();
        // 40 is set only on the template in the form text, so finding it here shows that the
        // series took its settings from there.
        EXPECT_EQ(pie->DonutPercent(), 40);
        EXPECT_EQ(pie->parent(), graph);
    }
}

TEST_F(GraphStream, TheWrittenGraphNamesItsSource) {
    TSalesCube sales;
    TPanel form;
    form.setObjectName("Form1");
    auto* source = new TPivraSource(&form);
    source->setObjectName("PivraSource1");
    source->SetPivraCube(&sales.Cube);
    sales.Open();
    auto* graph = new TPivraGraph(&form);
    graph->setObjectName("PivraGraph1");
    graph->SetPivraSource(source);
    const QString text = WriteComponentToText(graph);
    // The graph is the root of the written text, so its header has no indent and its properties
    // have two spaces.
    EXPECT_TRUE(text.startsWith("object PivraGraph1: TPivraGraph\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("  PivraSource = PivraSource1\n")) << text.toStdString();
}

} // namespace

} // namespace pivra
