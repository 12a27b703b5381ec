// Pivot buttons placed on the graph: they take the graph's source when they join it and when the
// graph is switched to another source, and they re-read their state at every refresh.

#include "graph/graphtesting.h"
#include "pivot/pivotbutton.h"
#include "ui/pivotbuttonclient.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// A pivot button that records what the graph asks of it.
class TRecordingButton : public QWidget, public TPivotButtonClient {
public:
    // QWidget(Parent) runs before Source is initialised, and while it runs the object is not yet a
    // TRecordingButton. A graph passed as Parent therefore cannot reach the overrides from inside
    // this constructor.
    explicit TRecordingButton(QWidget* Parent = nullptr, TPivraSource* Source = nullptr)
        : QWidget(Parent), Source(Source) {}
    // Counts each call, even one that hands over the same source, so a test can tell "not called"
    // from "called without effect".
    void SetPivraSource(TPivraSource* Value) override {
        Source = Value;
        ++SourceSets;
    }
    void UpdateFromSource() override { ++Updates; }

    // Not owned. A source passed to the constructor is stored directly and does not count in
    // SourceSets.
    TPivraSource* Source;
    int SourceSets = 0;
    int Updates = 0;
};

TEST(GraphButtons, AButtonJoiningTheGraphTakesItsSource) {
    TGraphForm f;
    TRecordingButton moved;
    // The button is fully constructed here, so the graph can hand over its source during
    // setParent, with no event loop run.
    moved.setParent(f.Graph);
    EXPECT_EQ(moved.Source, f.Source) << "set at once when it joins";

    auto* built = new TRecordingButton(f.Graph); // joins from inside its constructor
    // The button joined before it was complete, so the hand-over has to wait for the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(built->Source, f.Source);
    // Detaches the stack button, so the graph no longer has it as a child to delete.
    moved.setParent(nullptr);
}

// Uses the real pivot button instead of the recorder, both when it joins and when the graph
// changes its source.
TEST(GraphButtons, APivotButtonCreatedOnTheGraphPivotsItsSource) {
    TGraphForm f;
    auto* button = new TPivotButton(f.Graph);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->PivraSource(), f.Source);

    TSalesCube otherCube;
    TPivraSource other;
    other.SetPivraCube(&otherCube.Cube);
    otherCube.Open();
    f.Graph->SetPivraSource(&other);
    EXPECT_EQ(button->PivraSource(), &other);
    // The second source is declared after the form and is destroyed before it, so the graph lets
    // go of it first.
    f.Graph->SetPivraSource(nullptr);
}

TEST(GraphButtons, AGraphWithoutSourceLeavesAJoiningButtonsSourceAlone) {
    TGraphForm f;
    TPivraGraph lone(f.Form.get());
    auto* button = new TRecordingButton(&lone, f.Source);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->Source, f.Source);
    // The count shows that the setter was not called at all; the pointer alone could not rule out
    // a call with the same source.
    EXPECT_EQ(button->SourceSets, 0);
}

TEST(GraphButtons, AGraphSwitchedToAnotherSourceHandsItToItsButtons) {
    TGraphForm f;
    auto* button = new TRecordingButton(f.Graph, f.Source);
    TSalesCube otherCube;
    TPivraSource other;
    other.SetPivraCube(&otherCube.Cube);
    otherCube.Open();

    f.Graph->SetPivraSource(&other);
    EXPECT_EQ(button->Source, &other) << "the button pivots what the graph shows";
    EXPECT_EQ(ActiveSeries(*f.Graph).size(), 2);
    // Clearing the source is passed on like any other switch, so the buttons do not keep pivoting
    // a view the graph has dropped.
    f.Graph->SetPivraSource(nullptr);
    EXPECT_EQ(button->Source, nullptr);
    EXPECT_TRUE(ActiveSeries(*f.Graph).isEmpty());
}

TEST(GraphButtons, ButtonsRereadTheirStateAtEveryRefresh) {
    TGraphForm f;
    auto* button = new TRecordingButton(f.Graph, f.Source);
    // Joining the graph may already have caused updates, so the test counts from here and expects
    // exactly one more per pivot.
    const int before = button->Updates;
    f.ShowRegionsOnly();
    EXPECT_EQ(button->Updates, before + 1);
    f.Toggle(dgColumns, 0); // nothing open: the buttons still re-read
    EXPECT_EQ(button->Updates, before + 2);
    EXPECT_EQ(f.Graph->SeriesKey(), "");
}

TEST(GraphButtons, ASourceThatGoesLeavesTheGraphEmpty) {
    TGraphForm f;
    auto* button = new TRecordingButton(f.Graph, f.Source);
    // Deletes the source while graph and button still point to it; both must drop their pointers
    // by themselves.
    delete f.Source;
    f.Source = nullptr;
    EXPECT_EQ(f.Graph->PivraSource(), nullptr);
    EXPECT_EQ(button->Source, nullptr);
    EXPECT_TRUE(ActiveSeries(*f.Graph).isEmpty());
    EXPECT_EQ(AxisTitlesOf(*f.Graph), QStringList({"", "", "", ""}));
}

} // namespace

} // namespace pivra
