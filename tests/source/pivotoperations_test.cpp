// The pivot operations over the sales cube: each one's effect on the state, the publication it
// makes (or that it makes none), the error cases, nested brackets and the summary choice.

#include "sourcetesting.h"

#include "support/messageof.h"

#include <functional>

namespace pivra {

namespace {

// Drives TPivraSource through its pivot calls and checks the state text, the recorded events and
// the bracket count. A line of StateText shows one dimension, in index order, as group, state,
// position/level and member, the level being -1 for closed and drilled ones. An operation works
// inside an update bracket and publishes when the outermost bracket closes, so the tests clear
// Log, act and compare it with PublicationLog. The last tests use a grid with four dimensions on
// the rows, for cases where the sales cube has too few.
const QString kOutOfRange = QStringLiteral("超出範圍");

// The sales cube's first layout: Region open on the columns, Year open on the rows, Product
// closed on the rows after it.
const std::vector<std::string> kDefault = {"cols open 0/0 -1", "rows open 0/0 -1",
                                           "rows closed 1/-1 -1"};

using PivotOperationsTest = SalesSourceTest;

TEST_F(PivotOperationsTest, ACubeSeenForTheFirstTimeGetsTheDefaultLayout) {
    EXPECT_EQ(StateText(Source), kDefault);
    EXPECT_TRUE(StateIsConsistent(Source));
    EXPECT_EQ(Source.GetDimFlags(1), dfExpandable) << "the next row dimension is closed";
    // Product is the last row dimension, so there is nothing behind it to open or collapse.
    EXPECT_EQ(Source.GetDimFlags(2), 0);
}

// An empty State means both "still kDefault" and "Log is empty". A case that publishes but leaves
// the layout as it was must therefore name kDefault, as the move of the last row past the end
// does.
struct OperationCase {
    const char* Name;
    std::function<void(TPivraSource&)> Operation;
    std::vector<std::string> State; // empty: unchanged, and nothing published
};

// The boolean tells how an index is read: true counts the open dimensions of the group by level,
// false counts places by position. In kDefault, Product can be reached only as position 1, since a
// closed dimension has no level.
TEST_F(PivotOperationsTest, EachOperationChangesTheStateAndPublishesALayoutChange) {
    // For moves and swaps the last two arguments are the target index, then the origin.
    // MoveDimension(dgColumns, dgRows, false, 9, 0) takes column 0 to row place 9, which is cut to
    // the end: Region lands at position 2 and, with Year open before it, at level 1. Closing
    // differs in the member it leaves: toggling Year keeps -1, CollapseAfter sets 0.
    const OperationCase cases[] = {
        {"toggle an open row closes it",
         [](TPivraSource& s) { s.ToggleDimension(dgRows, 0, true); },
         {"cols open 0/0 -1", "rows closed 0/-1 -1", "rows closed 1/-1 -1"}},
        {"toggle a closed row opens it at member 0",
         [](TPivraSource& s) { s.ToggleDimension(dgRows, 1, false); },
         {"cols open 0/0 -1", "rows open 0/0 -1", "rows open 1/1 0"}},
        {"toggle naming no dimension",
         [](TPivraSource& s) { s.ToggleDimension(dgRows, 5, false); },
         {}},
        {"open the next closed row",
         [](TPivraSource& s) { s.OpenNextDimension(dgRows, 0, true); },
         {"cols open 0/0 -1", "rows open 0/0 -1", "rows open 1/1 0"}},
        {"open next from before the first",
         [](TPivraSource& s) { s.OpenNextDimension(dgRows, -1, false); },
         {"cols open 0/0 -1", "rows open 0/0 -1", "rows open 1/1 0"}},
        {"open next with nothing closed after",
         [](TPivraSource& s) { s.OpenNextDimension(dgColumns, 0, true); },
         {}},
        {"collapse every open row",
         [](TPivraSource& s) { s.CollapseAfter(dgRows, -1, true); },
         {"cols open 0/0 -1", "rows closed 0/-1 0", "rows closed 1/-1 -1"}},
        {"collapse after the last open row",
         [](TPivraSource& s) { s.CollapseAfter(dgRows, 0, true); },
         {}},
        {"drill a closed dimension",
         [](TPivraSource& s) { s.DrillDimension(2, 1); },
         {"cols open 0/0 -1", "rows open 0/0 -1", "rows drilled 1/-1 1"}},
        {"drill an open dimension to all members",
         [](TPivraSource& s) { s.DrillDimension(0, -1); },
         {"cols drilled 0/-1 -1", "rows open 0/0 -1", "rows closed 1/-1 -1"}},
        {"drill dimension -1", [](TPivraSource& s) { s.DrillDimension(-1, 0); }, {}},
        {"drill at a column level",
         [](TPivraSource& s) { s.DrillDimensionAt(dgColumns, 0, true, 2); },
         {"cols drilled 0/-1 2", "rows open 0/0 -1", "rows closed 1/-1 -1"}},
        {"drill at a level no dimension has",
         [](TPivraSource& s) { s.DrillDimensionAt(dgColumns, 3, true, 2); },
         {}},
        {"move a row before the first column",
         [](TPivraSource& s) { s.MoveDimension(dgRows, dgColumns, false, 0, 1); },
         {"cols open 1/0 -1", "rows open 0/0 -1", "cols closed 0/-1 -1"}},
        {"move a column past the end of the rows",
         [](TPivraSource& s) { s.MoveDimension(dgColumns, dgRows, false, 9, 0); },
         {"rows open 2/1 -1", "rows open 0/0 -1", "rows closed 1/-1 -1"}},
        {"move a row before the first row",
         [](TPivraSource& s) { s.MoveDimension(dgRows, dgRows, false, 0, 1); },
         {"cols open 0/0 -1", "rows open 1/0 -1", "rows closed 0/-1 -1"}},
        {"move the first row past the end of its group puts it last",
         [](TPivraSource& s) { s.MoveDimension(dgRows, dgRows, false, 9, 0); },
         {"cols open 0/0 -1", "rows open 1/0 -1", "rows closed 0/-1 -1"}},
        {"move onto its own place",
         [](TPivraSource& s) { s.MoveDimension(dgRows, dgRows, false, 1, 1); },
         {}},
        {"move the last row past the end of its group keeps every position",
         [](TPivraSource& s) { s.MoveDimension(dgRows, dgRows, false, 5, 1); }, kDefault},
        {"swap a row and a column",
         [](TPivraSource& s) { s.SwapDimensions(dgRows, dgColumns, false, 0, 0); },
         {"rows open 0/0 -1", "cols open 0/0 -1", "rows closed 1/-1 -1"}},
        {"swap two rows",
         [](TPivraSource& s) { s.SwapDimensions(dgRows, dgRows, false, 1, 0); },
         {"cols open 0/0 -1", "rows open 1/0 -1", "rows closed 0/-1 -1"}},
        {"swap with itself",
         [](TPivraSource& s) { s.SwapDimensions(dgRows, dgRows, true, 0, 0); },
         {}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPivotState saved;
        Source.SaveState(saved);
        // The RestoreState that ended the previous case published as well, so its events must go
        // before this operation is recorded.
        Log.clear();
        c.Operation(Source);
        if (c.State.empty()) {
            EXPECT_EQ(StateText(Source), kDefault);
            EXPECT_TRUE(Log.isEmpty()) << Log.join(", ").toStdString();
        } else {
            EXPECT_EQ(StateText(Source), c.State);
            EXPECT_EQ(Log, PublicationLog(nkLayoutChange));
        }
        EXPECT_TRUE(StateIsConsistent(Source));
        // A bracket left open would hold back the publications of the cases that follow.
        EXPECT_EQ(Source.UpdateCount(), 0);
        Source.RestoreState(saved);
        // ASSERT rather than EXPECT, because the later cases are written against kDefault and
        // would fail for the wrong reason from another start.
        ASSERT_EQ(StateText(Source), kDefault);
    }
}

TEST_F(PivotOperationsTest, MovesAndSwapsNamingNoDimensionRaiseAndPublishNothing) {
    // The State member stays empty and is not read here. In the second case Region is the one open
    // column, at level 0, so level 1 finds nothing although the group is not empty.
    const OperationCase cases[] = {
        {"move from a position no row has",
         [](TPivraSource& s) { s.MoveDimension(dgRows, dgColumns, false, 0, 7); },
         {}},
        {"move from a level no column has",
         [](TPivraSource& s) { s.MoveDimension(dgColumns, dgRows, true, 0, 1); },
         {}},
        {"swap with a column that is not there",
         [](TPivraSource& s) { s.SwapDimensions(dgRows, dgColumns, false, 3, 0); },
         {}},
        {"swap from a row that is not there",
         [](TPivraSource& s) { s.SwapDimensions(dgRows, dgColumns, false, 0, 4); },
         {}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Log.clear();
        // The exception has to pass through the operation's open bracket, which must be closed on
        // the way out; the count below checks that.
        EXPECT_EQ(MessageOf<PivotSource::EArrayError>([&] { c.Operation(Source); }), kOutOfRange);
        EXPECT_EQ(StateText(Source), kDefault);
        EXPECT_TRUE(Log.isEmpty()) << Log.join(", ").toStdString();
        EXPECT_EQ(Source.UpdateCount(), 0) << "the bracket is closed again";
    }
    // Were the count still above zero, this toggle would change the state but leave Log empty.
    Source.ToggleDimension(dgRows, 0, true);
    EXPECT_EQ(Log, PublicationLog(nkLayoutChange)) << "the source still publishes";
}

TEST_F(PivotOperationsTest, AccessorsRaiseForADimensionOutsideTheState) {
    // The state has dimensions 0 to 2, so these are the nearest indexes on either side of it.
    for (const int32_t dim : {-1, 3}) {
        SCOPED_TRACE(dim);
        EXPECT_EQ(MessageOf<PivotSource::EArrayError>([&] { Source.GetDimGroup(dim); }),
                  kOutOfRange);
        EXPECT_EQ(MessageOf<PivotSource::EArrayError>([&] { Source.GetDimState(dim); }),
                  kOutOfRange);
        EXPECT_EQ(MessageOf<PivotSource::EArrayError>([&] { Source.GetDimMember(dim); }),
                  kOutOfRange);
        EXPECT_EQ(MessageOf<PivotSource::EArrayError>([&] { Source.GetDimPosition(dim, true); }),
                  kOutOfRange);
    }
    // An index past the end raises, while DrillDimension(-1, 0) does nothing and raises nothing,
    // as the table of operations shows.
    EXPECT_EQ(MessageOf<PivotSource::EArrayError>([&] { Source.DrillDimension(3, 0); }),
              kOutOfRange);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(PivotOperationsTest, NestedBracketsPublishOnce) {
    Source.BeginUpdate();
    Source.BeginUpdate();
    Source.ToggleDimension(dgRows, 1, false);
    Source.MoveDimension(dgColumns, dgRows, false, 0, 0);
    Source.DrillDimension(1, 1);
    EXPECT_TRUE(Log.isEmpty()) << "nothing is told while a bracket is open";
    // Takes the count from 2 to 1, so the bracket is still open and the three changes stay
    // unpublished.
    Source.EndUpdate(nkLayoutChange);
    EXPECT_TRUE(Log.isEmpty());
    Source.EndUpdate(nkLayoutChange);
    EXPECT_EQ(Log, PublicationLog(nkLayoutChange));
    // Region moved to the front of the rows and pushed Year and Product one place back. Product
    // has position 2 but level 1, because the drilled Year takes up a place and no level.
    EXPECT_EQ(
        StateText(Source),
        (std::vector<std::string>{"rows open 0/0 -1", "rows drilled 1/-1 1", "rows open 2/1 0"}));
    EXPECT_TRUE(StateIsConsistent(Source));
}

TEST_F(PivotOperationsTest, AnEndUpdateWithoutBeginPublishesAtOnce) {
    Source.EndUpdate(nkStateChange);
    EXPECT_EQ(Log, PublicationLog(nkStateChange));
    // The count must stay at 0 and not drop to -1, or later pairs of BeginUpdate and EndUpdate
    // would be out of step.
    EXPECT_EQ(Source.UpdateCount(), 0);
}

TEST_F(PivotOperationsTest, PivotsInsideBeforePivotJoinThePublicationUnderWay) {
    bool once = true;
    // This handler replaces the one that fills Log, so it writes the event's name itself to keep
    // the comparison with PublicationLog valid. The flag lets it pivot on the first call only;
    // otherwise a repeated event would pivot again.
    Source.OnBeforePivot = [&](QObject*) {
        Log << "OnBeforePivot";
        if (std::exchange(once, false)) Source.OpenNextDimension(dgRows, -1, false);
    };
    Source.ToggleDimension(dgColumns, 0, true);
    EXPECT_EQ(Log, PublicationLog(nkLayoutChange));
    EXPECT_EQ(StateText(Source), (std::vector<std::string>{"cols closed 0/-1 -1",
                                                           "rows open 0/0 -1", "rows open 1/1 0"}));
    EXPECT_EQ(Source.OpenRowDims(), 2) << "the view was built for the folded-in change";
    // Two years, each with two products and a subtotal, and one grand total: 2 * 3 + 1 = 7. A view
    // built before the handler's change would have 3 rows.
    EXPECT_EQ(Source.RowCount(), 2 * (2 + 1) + 1);
}

TEST_F(PivotOperationsTest, ExceptionsOfHandlersPropagateAndLeaveTheBracketClosed) {
    Source.OnAfterPivot = [](QObject*) { throw Exception("after"); };
    EXPECT_EQ(MessageOf<Exception>([&] { Source.ToggleDimension(dgRows, 0, false); }), "after");
    Source.OnAfterPivot = nullptr;
    Source.OnBeforePivot = [](QObject*) { throw Exception("before"); };
    EXPECT_EQ(MessageOf<Exception>([&] { Source.ToggleDimension(dgRows, 0, false); }), "before");
    EXPECT_EQ(Source.UpdateCount(), 0);
    Source.OnBeforePivot = nullptr;
    Log.clear();
    Source.ToggleDimension(dgRows, 0, false);
    // Both pivot handlers were replaced and then cleared, so the full PublicationLog with its
    // OnBeforePivot and OnAfterPivot entries would not match.
    EXPECT_EQ(Log, (QStringList{"link:nkLayoutChange", "OnLayoutChange"}));
}

TEST_F(PivotOperationsTest, SetCurrentSummaryTellsTheLinksWithoutABracket) {
    Source.SetCurrentSummary(1);
    EXPECT_EQ(Sales.Cube.CurrentSummary(), 1);
    EXPECT_EQ(Source.CurrentSummary(), 1);
    EXPECT_EQ(Log, (QStringList{"link:nkSummaryChange", "OnSummaryChange"}));
    EXPECT_TRUE(Source.UsesSummary(1));
    EXPECT_FALSE(Source.UsesSummary(0));

    Log.clear();
    // The sales cube has summaries 0 and 1. The setter does not normalise, so 7 stays in the state
    // and is still announced until a pivot operation runs the normalisation.
    Source.SetCurrentSummary(7);
    EXPECT_EQ(Sales.Cube.CurrentSummary(), 1) << "an invalid summary is not given to the cube";
    EXPECT_EQ(Source.CurrentSummary(), 7) << "but the state stores it";
    EXPECT_EQ(Log, (QStringList{"link:nkSummaryChange", "OnSummaryChange"}));
    Source.ToggleDimension(dgRows, 0, true);
    EXPECT_EQ(Source.CurrentSummary(), 0) << "the normalisation puts it back in range";
    EXPECT_EQ(Sales.Cube.CurrentSummary(), 0);
}

TEST_F(PivotOperationsTest, SparseSettingsPublishOnlyChangesWhileActive) {
    Source.SetSparseRows(true);
    EXPECT_TRUE(Source.SparseRows());
    EXPECT_EQ(Log, PublicationLog(nkLayoutChange));
    Log.clear();
    Source.SetSparseRows(true);
    EXPECT_TRUE(Log.isEmpty()) << "the same value changes nothing";
    Source.SetSparseCols(true);
    EXPECT_TRUE(Source.SparseCols());
    EXPECT_EQ(Log, PublicationLog(nkLayoutChange));

    Sales.Close();
    // Closing the cube publishes events of its own, which would hide whether the setters below
    // stay silent.
    Log.clear();
    Source.SetSparseRows(false);
    Source.SetSparseCols(false);
    EXPECT_TRUE(Source.SparseRows()) << "ignored while the cube is closed";
    EXPECT_TRUE(Source.SparseCols());
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(PivotOperationsTest, UsesDimensionTellsWhatTheStateShows) {
    EXPECT_TRUE(Source.UsesDimension(0));
    EXPECT_TRUE(Source.UsesDimension(1));
    EXPECT_FALSE(Source.UsesDimension(2)) << "closed";
    Source.DrillDimension(2, 0);
    EXPECT_TRUE(Source.UsesDimension(2)) << "drilled";
    // Unlike the accessors, this query answers false for an index outside the state instead of
    // raising.
    EXPECT_FALSE(Source.UsesDimension(3));
    EXPECT_FALSE(Source.UsesDimension(-1));
}

// Four dimensions D0 .. D3 of two members: the outline cases need four rows.
class FourRowsTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        Grid.Open();
        Source.SetPivraCube(&Grid.Cube);
        // D0 from the columns to the front of the rows: rows D0 D1 D2 D3, open open closed closed.
        Source.MoveDimension(dgColumns, dgRows, false, 0, 0);
        // Recording starts last, so that the publications caused by attaching the cube and moving
        // D0 do not reach Log.
        RecordEvents(Source, Log);
    }
    // Looks the dimensions up by position, since closed and drilled rows have no level to be found
    // by. The rows must hold all four dimensions without a gap.
    std::vector<TDimState> RowStates() {
        std::vector<TDimState> states;
        for (int32_t place = 0; place < 4; ++place)
            states.push_back(Source.GetDimState(Source.FindDimension(dgRows, place, false)));
        return states;
    }

    // Declared before Source and therefore destroyed after it, so the cube outlives the source
    // attached to it.
    TGridCube Grid{{2, 2, 2, 2}};
    TPivraSource Source;
    QStringList Log;
};

TEST_F(FourRowsTest, NormalisationGivesFlagsAndLevelsInPositionOrder) {
    Source.DrillDimension(1, 0);
    Source.ToggleDimension(dgRows, 3, false);
    ASSERT_EQ(RowStates(), (std::vector<TDimState>{psOpen, psDrilled, psClosed, psOpen}));
    // The flag follows the row behind: D1 is drilled and D2 closed, so D0 and D1 are expandable;
    // D3 is open, so D2 is collapsible; D3 is last and has none. Levels number the open rows
    // alone, which gives D3 level 1 at position 3.
    const TDimInfoFlags flags[] = {dfExpandable, dfExpandable, dfCollapsible, 0};
    const int32_t levels[] = {0, -1, -1, 1};
    for (int32_t dim = 0; dim < 4; ++dim) {
        EXPECT_EQ(Source.GetDimFlags(dim), flags[dim]) << "D" << dim;
        EXPECT_EQ(Source.GetDimPosition(dim, true), levels[dim]) << "D" << dim;
    }
    EXPECT_EQ(Source.OpenRowDims(), 2);
    EXPECT_EQ(Source.RowDims(), 4);
    EXPECT_EQ(Source.ColDims(), 0);
}

TEST_F(FourRowsTest, CollapseAllClosesEveryOpenRowInOnePublication) {
    Source.ToggleDimension(dgRows, 1, false); // open, closed, closed, closed
    Source.ToggleDimension(dgRows, 3, false); // open, closed, closed, open
    Log.clear();
    Source.CollapseAfter(dgRows, -1, true);
    EXPECT_EQ(RowStates(), (std::vector<TDimState>{psClosed, psClosed, psClosed, psClosed}));
    // Two rows were open, D0 and D3, with closed ones between them. One event shows that both were
    // closed within the same bracket.
    EXPECT_EQ(Log.count("OnLayoutChange"), 1);
}

TEST_F(FourRowsTest, CollapseAfterALevelClosesOnlyTheOpenRowsBehindIt) {
    // Closing D0 makes levels differ from positions. Without it, index 0 would mean the same row
    // either way and the test could not tell the two readings apart.
    Source.ToggleDimension(dgRows, 0, false);
    Source.ToggleDimension(dgRows, 2, false);
    Source.ToggleDimension(dgRows, 3, false);
    ASSERT_EQ(RowStates(), (std::vector<TDimState>{psClosed, psOpen, psOpen, psOpen}));
    Source.CollapseAfter(dgRows, 0, true); // level 0 is D1, at position 1
    EXPECT_EQ(RowStates(), (std::vector<TDimState>{psClosed, psOpen, psClosed, psClosed}));
}

TEST_F(FourRowsTest, OpenNextPassesOverDrilledAndDoesNothingWhenNoneIsClosed) {
    Source.DrillDimension(2, 1); // open, open, drilled, closed
    // The search starts behind position 0, passes the open D1 and the drilled D2, and opens D3.
    Source.OpenNextDimension(dgRows, 0, false);
    EXPECT_EQ(RowStates(), (std::vector<TDimState>{psOpen, psOpen, psDrilled, psOpen}));
    Log.clear();
    Source.OpenNextDimension(dgRows, 0, false);
    EXPECT_TRUE(Log.isEmpty()) << "all later rows are open or drilled";
}

} // namespace

} // namespace pivra
