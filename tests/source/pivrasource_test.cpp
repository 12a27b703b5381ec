// The source as a component: its links and their order, what a change of the cube publishes,
// the state kept by field name across a rebuild, single-value set bins as fixed dimensions, and
// the order of destruction with links and cube.

#include "sourcetesting.h"

#include "platform/designer.h"
#include "support/countingdesigner.h"
#include "support/messageof.h"
#include "support/streamtestcomponents.h"

namespace pivra {

namespace {

// The log of a change of the cube's data level: the rebuilt state, then the state change.
const QStringList kCubeChange = {"OnBeforePivot", "link:nkNewDimensions", "OnNewDimensions",
                                 "OnAfterPivot",  "link:nkStateChange",   "OnStateChange"};

using PivraSourceTest = SalesSourceTest;

TEST_F(PivraSourceTest, ALinkHearsItsOwnAttachmentAndDetachment) {
    // A list of its own, because the fixture's link and event handlers write to Log.
    QStringList log;
    TRecordingLink other(log, "other");
    other.SetPivraSource(&Source);
    EXPECT_EQ(log, QStringList{"other:nkSourceChange"});
    EXPECT_EQ(other.PivraSource(), &Source);
    EXPECT_EQ(Source.LinkCount(), 2);
    other.SetPivraSource(&Source);
    EXPECT_EQ(log.size(), 1) << "the same source again changes nothing";
    other.SetPivraSource(nullptr);
    EXPECT_EQ(log, (QStringList{"other:nkSourceChange", "other:nkSourceChange"}));
    EXPECT_EQ(Source.LinkCount(), 1);
    EXPECT_EQ(other.PivraSource(), nullptr);
}

// The fixture's link was registered first and is therefore told last. The source's own handler
// runs after the links, so it finds them already informed.
TEST_F(PivraSourceTest, LinksAreToldLastRegisteredFirst) {
    TRecordingLink second(Log, "second");
    TRecordingLink third(Log, "third");
    second.SetPivraSource(&Source);
    third.SetPivraSource(&Source);
    Log.clear();
    Source.NotifyLinks(nkLayoutChange);
    EXPECT_EQ(Log, (QStringList{"third:nkLayoutChange", "second:nkLayoutChange",
                                "link:nkLayoutChange", "OnLayoutChange"}));
}

TEST_F(PivraSourceTest, ALinkMovedToAnotherSourceLeavesTheFirst) {
    // Declared here, this source is destroyed before the fixture's. The link is back with the
    // fixture's source by then.
    TPivraSource other;
    Link.SetPivraSource(&other);
    EXPECT_EQ(Source.LinkCount(), 0);
    EXPECT_EQ(other.LinkCount(), 1);
    other.AddLink(&Link); // registering twice keeps one entry
    EXPECT_EQ(other.LinkCount(), 1);
    // Adding has to do three things: remove the link from the other source's list, enter it here
    // and change the link's own pointer. If one were left out, the link could be told by a source
    // it no longer names.
    Source.AddLink(&Link); // the source takes it from the other one
    EXPECT_EQ(other.LinkCount(), 0);
    EXPECT_EQ(Link.PivraSource(), &Source);
}

TEST_F(PivraSourceTest, NotifyLinksIsSilentInsideABracketAndSourceChangeFiresNoEvent) {
    Source.BeginUpdate();
    Source.NotifyLinks(nkStateChange);
    EXPECT_TRUE(Log.isEmpty());
    // The nkStateChange refused inside the bracket is not made up for later. Closing publishes the
    // kind given here, and nkSourceChange reaches the links without having a handler.
    Source.EndUpdate(nkSourceChange);
    EXPECT_EQ(Log, (QStringList{"OnBeforePivot", "link:nkSourceChange", "OnAfterPivot"}));
}

// Qt's signals beside the handlers: each one right after its handler, for any receiver.
TEST_F(PivraSourceTest, EachEventIsAlsoASignalRightAfterItsHandler) {
    const std::pair<void (TPivraSource::*)(), const char*> emitted[] = {
        {&TPivraSource::beforePivot, "beforePivot"},
        {&TPivraSource::afterPivot, "afterPivot"},
        {&TPivraSource::stateChanged, "stateChanged"},
        {&TPivraSource::newDimensions, "newDimensions"},
        {&TPivraSource::layoutChanged, "layoutChanged"},
        {&TPivraSource::summaryChanged, "summaryChanged"}};
    // The name is captured by an initialiser because C++17 does not allow a lambda to capture a
    // structured binding directly.
    for (const auto& [signal, name] : emitted)
        QObject::connect(&Source, signal, [this, name = name] { Log << name; });
    Sales.Close();
    Sales.Open();
    Log.clear();
    Source.SetSparseRows(true);
    // This setter opens no bracket, so its events have no beforePivot and afterPivot around them.
    Source.SetCurrentSummary(0);
    EXPECT_EQ(Log, (QStringList{"OnBeforePivot", "beforePivot", "link:nkLayoutChange",
                                "OnLayoutChange", "layoutChanged", "OnAfterPivot", "afterPivot",
                                "link:nkSummaryChange", "OnSummaryChange", "summaryChanged"}));
    Log.clear();
    Sales.Close();
    EXPECT_EQ(Log, (QStringList{"OnBeforePivot", "beforePivot", "link:nkNewDimensions",
                                "OnNewDimensions", "newDimensions", "OnAfterPivot", "afterPivot",
                                "link:nkStateChange", "OnStateChange", "stateChanged"}));
}

// A receiver of beforePivot alone may pivot: its change joins the publication, as a handler's does.
TEST_F(PivraSourceTest, APivotInABeforePivotReceiverJoinsThePublication) {
    // Removes the fixture's handler, so that the signal alone must be enough to let a receiver
    // join in.
    Source.OnBeforePivot = nullptr;
    // The flag is set before the inner change, so if that change causes another beforePivot the
    // receiver returns at once instead of pivoting again.
    bool pivoted = false;
    QObject::connect(&Source, &TPivraSource::beforePivot, [&] {
        if (pivoted) return;
        pivoted = true;
        Source.SetSparseCols(true); // inside the open bracket: published with this one
    });
    Log.clear();
    Source.SetSparseRows(true);
    EXPECT_TRUE(Source.SparseCols());
    // Two setters ran but the links hear of one layout change: the inner setter found the bracket
    // open and left the publishing to the outer one.
    EXPECT_EQ(Log.count("link:nkLayoutChange"), 1) << Log.join(", ").toStdString();
    EXPECT_TRUE(StateIsConsistent(Source));
}

TEST_F(PivraSourceTest, ClosingAndOpeningTheCubePublishNewDimensionsThenStateChange) {
    Sales.Close();
    EXPECT_EQ(Log, kCubeChange);
    EXPECT_FALSE(Source.Active());
    EXPECT_EQ(Source.DataLevel(), dlNone);
    EXPECT_EQ(Source.OpenRowDims(), 0) << "an inactive state has no counts";
    Log.clear();
    Sales.Open();
    EXPECT_EQ(Log, kCubeChange);
    EXPECT_TRUE(Source.Active());
    EXPECT_EQ(Source.DataLevel(), dlTotals);
    // Two years and the total row; Product starts closed and adds none.
    EXPECT_EQ(Source.RowCount(), 3);
}

TEST_F(PivraSourceTest, AnotherCubeGetsItsOwnLayoutAndTheOldCubeForgetsTheSource) {
    TGridCube grid({2, 2});
    grid.Open();
    Source.SetPivraCube(&grid.Cube);
    EXPECT_EQ(Sales.Cube.SourceCount(), 0);
    EXPECT_EQ(grid.Cube.SourceCount(), 1);
    EXPECT_EQ(Log, kCubeChange);
    EXPECT_EQ(StateText(Source),
              (std::vector<std::string>{"cols open 0/0 -1", "rows open 0/0 -1"}));
    Log.clear();
    Source.SetPivraCube(&grid.Cube);
    EXPECT_TRUE(Log.isEmpty()) << "the same cube again changes nothing";
    // Taking the cube away publishes the same sequence as giving a new one. It also leaves the
    // grid without a source before the grid goes out of scope.
    Source.SetPivraCube(nullptr);
    EXPECT_FALSE(Source.Active());
    EXPECT_EQ(grid.Cube.SourceCount(), 0);
    EXPECT_EQ(Log, kCubeChange);
}

TEST_F(PivraSourceTest, TheStateIsKeptByFieldNameWhenTheCubeIsRebuilt) {
    // Region (closed, so that the cube may drop it), Year drilled to 2021, Product open.
    Source.ToggleDimension(dgColumns, 0, true);
    Source.DrillDimension(1, 1);
    Source.ToggleDimension(dgRows, 1, false);
    TCubeDims map;
    // A working copy of the cube's map: changing a flag in it has no effect on the cube until
    // ApplyDimensionMap, and the same copy serves again to bring Region back.
    map.Assign(Sales.Cube.DimensionMap());
    map.Items(0)->SetActiveFlag(diInactive);
    Sales.Cube.ApplyDimensionMap(&map, false);
    // Without Region, Year moves from index 1 to 0 and Product from 2 to 1. Matched by index,
    // Product would inherit Year's drill to member 1; matched by name, each keeps its own state.
    ASSERT_EQ(Sales.Cube.DimensionCount(), 2);
    EXPECT_EQ(StateText(Source),
              (std::vector<std::string>{"rows drilled 0/-1 1", "rows open 1/0 0"}));
    EXPECT_EQ(Source.State().DimInfo->FieldNames(), (QStringList{"Year", "Product"}));

    // Region comes back: new to the state, it takes the default place of a first dimension.
    map.Items(0)->SetActiveFlag(diActive);
    Sales.Cube.ApplyDimensionMap(&map, false);
    EXPECT_EQ(
        StateText(Source),
        (std::vector<std::string>{"cols open 0/0 -1", "rows drilled 0/-1 1", "rows open 1/0 0"}));
    EXPECT_TRUE(StateIsConsistent(Source));
}

TEST_F(PivraSourceTest, RestoringASavedStateKeepsEachDimensionByName) {
    Source.SwapDimensions(dgRows, dgColumns, false, 0, 0);
    Source.DrillDimension(2, 0);
    TPivotState saved;
    Source.SaveState(saved);
    // Closes Region, which the swap put on the rows; the next call closes Year on the columns.
    // Product is drilled rather than open, so the collapse leaves it alone.
    Source.CollapseAfter(dgRows, -1, true);
    Source.CollapseAfter(dgColumns, -1, true);
    Log.clear();
    Source.RestoreState(saved);
    EXPECT_EQ(StateText(Source), (std::vector<std::string>{"rows open 0/0 -1", "cols open 0/0 -1",
                                                           "rows drilled 1/-1 0"}));
    // Restoring counts as new dimensions, not as a layout change, even though the cube is still
    // the same.
    EXPECT_EQ(Log, PublicationLog(nkNewDimensions)) << "one publication";
}

TEST_F(PivraSourceTest, ASavedStateForAnotherCubeGivesTheDefaultLayout) {
    TPivotState other;
    other.DimensionCount = 2;
    other.SummaryCount = 1;
    other.DimInfo = std::make_unique<TDimInfoArray>(2); // no field names, two dimensions
    // These groups are the reverse of the default layout for the first two dimensions, so a match
    // by index instead of by name would put Region on the rows and show in the result.
    other.DimInfo->Items(0).Group = dgRows;
    other.DimInfo->Items(1).Group = dgColumns;
    other.CurrentSummary = 5;
    Source.RestoreState(other);
    EXPECT_EQ(StateText(Source), (std::vector<std::string>{"cols open 0/0 -1", "rows open 0/0 -1",
                                                           "rows closed 1/-1 -1"}));
    EXPECT_EQ(Source.CurrentSummary(), 0) << "5 is not a summary of a two-summary cube";
}

TEST_F(PivraSourceTest, DestroyingTheSourceDetachesEveryLinkAndTheCube) {
    // Held by pointer so that the source can be destroyed while its links and the cube are still
    // alive.
    auto source = std::make_unique<TPivraSource>();
    source->SetPivraCube(&Sales.Cube);
    QStringList log;
    TRecordingLink first(log, "first"), second(log, "second");
    first.SetPivraSource(source.get());
    second.SetPivraSource(source.get());
    log.clear();
    // Would add an entry to the log if destruction published new dimensions; the expected log has
    // none.
    source->OnNewDimensions = [&log](QObject*) { log << "OnNewDimensions"; };
    source.reset();
    // The order is again last registered first, and each link hears the same kind as on an
    // ordinary detachment.
    EXPECT_EQ(log, (QStringList{"second:nkSourceChange", "first:nkSourceChange"}));
    EXPECT_EQ(first.PivraSource(), nullptr);
    EXPECT_EQ(Sales.Cube.SourceCount(), 1) << "only the fixture's source is left";
}

TEST_F(PivraSourceTest, ADesignedSourceTellsItsDesignerOfLayoutAndSummaryChangesOnly) {
    TStreamForm form;
    auto* source = new TPivraSource(&form);
    source->SetPivraCube(&Sales.Cube);
    TCountingDesigner designer;
    SetFormDesigner(&form, &designer);
    source->ToggleDimension(dgRows, 0, false);
    EXPECT_EQ(designer.Count, 0) << "at run time nothing is told";

    // Having a designer is not enough: the same toggle was made before this flag was set and
    // counted nothing.
    form.SetDesigning(true);
    source->ToggleDimension(dgRows, 0, false);
    EXPECT_EQ(designer.Count, 1);
    source->SetCurrentSummary(1);
    EXPECT_EQ(designer.Count, 2);
    source->SetSparseCols(true); // its publication, then the setter's own notice
    EXPECT_EQ(designer.Count, 4);
    source->RestoreState(source->State());
    EXPECT_EQ(designer.Count, 4) << "nkNewDimensions is no change the user made";
    // The designer was declared after the form and is destroyed before it, so the form must let go
    // of the pointer first.
    SetFormDesigner(&form, nullptr);
}

using PivraSourceLifecycleTest = TFixedSettingsTest;

TEST_F(PivraSourceLifecycleTest, ACubeDestroyedFirstLeavesTheSourceInactive) {
    // Held by pointer so that the cube can go first while the source is still attached to it.
    auto sales = std::make_unique<TSalesCube>();
    sales->Open();
    TPivraSource source;
    source.SetPivraCube(&sales->Cube);
    ASSERT_EQ(source.RowCount(), 3);
    QStringList log;
    TRecordingLink link(log, "link");
    link.SetPivraSource(&source);
    log.clear();
    sales.reset();
    EXPECT_EQ(source.PivraCube(), nullptr);
    EXPECT_FALSE(source.Active());
    // Without a cube the view shrinks to a single cell and not to nothing, the same as for a
    // source that never had one.
    EXPECT_EQ(source.RowCount(), 1);
    EXPECT_EQ(source.ColCount(), 1);
    EXPECT_EQ(log, (QStringList{"link:nkNewDimensions", "link:nkStateChange"}));
    // Starts with a text, so that a GetValueText that left its output untouched would be noticed.
    QString text = "x";
    int32_t totals = 0;
    source.GetValueText(0, 0, text, totals);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(PivraSourceLifecycleTest, ANewSourceWithoutACubeHasTheEmptyView) {
    TPivraSource source;
    EXPECT_FALSE(source.Active());
    EXPECT_EQ(source.RowCount(), 1);
    EXPECT_EQ(source.ColCount(), 1);
    EXPECT_EQ(source.DimensionCount(), 0);
    EXPECT_EQ(source.LinkCount(), 0);
    EXPECT_EQ(source.ControlType(), xtCheck);
}

// The sales cube with Product binned as a single-value set on "Pear".
class FixedDimensionTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        // Product is binned before the cube opens and is attached, so the source meets it as a
        // fixed dimension from the start and not through a later change.
        FixProductToPear(Sales);
        Sales.Open();
        Source.SetPivraCube(&Sales.Cube);
        RecordEvents(Source, Log);
    }
    TSalesCube Sales;
    TPivraSource Source;
    QStringList Log;
};

TEST_F(FixedDimensionTest, ASingleValueSetIsFixedToItsValue) {
    ASSERT_EQ(Sales.Cube.DimensionCount(), 3);
    EXPECT_EQ(Source.GetDimGroup(2), dgFixed);
    EXPECT_EQ(Source.GetDimState(2), psFixed);
    QString name;
    // The member index comes from the source and is not assumed, because the set also has a bin
    // for the other values and a wrong index would silently show that one.
    Source.GetMemberName(2, Source.GetDimMember(2), name);
    EXPECT_EQ(name, "SingleValue") << "not the other-values bin";
    // The cells are those of Pear.
    QString text, pear;
    int32_t totals = 0;
    // Row 2 is the total behind the two years and column 3 the total of the columns. The cube is
    // asked for the same cell with -1 for Region and Year and the fixed member for Product.
    Source.GetValueText(2, 3, text, totals);
    Sales.Cube.GetSummaryAsString(TCoord{-1, -1, int16_t(Source.GetDimMember(2))}, pear);
    EXPECT_EQ(text, pear);
    EXPECT_TRUE(Source.UsesDimension(2));
}

TEST_F(FixedDimensionTest, PivotOperationsLeaveAFixedDimensionAlone) {
    const std::vector<std::string> before = StateText(Source);
    // The three calls reach Product by its place in the fixed group or by its index. They pass
    // over it without raising, unlike an index that names no dimension at all.
    Source.ToggleDimension(dgFixed, 0, false);
    Source.DrillDimension(2, 1);
    Source.DrillDimensionAt(dgFixed, 0, false, 1);
    EXPECT_EQ(StateText(Source), before);
    EXPECT_TRUE(Log.isEmpty()) << Log.join(", ").toStdString();
}

TEST_F(FixedDimensionTest, ADimensionNoLongerBinnedComesBackAsAnOpenRow) {
    TCubeDims map;
    map.Assign(Sales.Cube.DimensionMap());
    // The state still knows Product by name, but the group recorded there is dgFixed, which no
    // longer suits a dimension without bins.
    map.Items(2)->SetBinType(binNone);
    Sales.Cube.ApplyDimensionMap(&map, false);
    EXPECT_EQ(Source.GetDimGroup(2), dgRows);
    // Open, although the default layout would have closed a third dimension.
    EXPECT_EQ(Source.GetDimState(2), psOpen);
    EXPECT_TRUE(StateIsConsistent(Source));
}

} // namespace

} // namespace pivra
