// The cross-tab grid's mouse commands over the sales cube: presses on outliner buttons and
// caption edges, caption drags with their targets, markers and drops, the examine-cell event,
// the design-time hit test and Esc during a drag.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"

#include "platform/exceptions.h"
#include "platform/uiservices.h"

#include <QKeyEvent>
#include <functional>

namespace pivra {

namespace {

class PivraGridMouse : public PivraGridFixture {
public:
    void SetUp() override {
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }
};

// ---- Presses

struct TPressCase {
    const char* Name;
    std::function<void(PivraGridFixture&)> Arrange;
    int ViewCol, ViewRow;
    PivraGridFixture::TSpot Spot;
    QStringList Rows; // the open row dimensions afterwards
    QStringList Cols; // the open column dimensions afterwards
};

class PivraGridPresses : public PivraGridMouse, public ::testing::WithParamInterface<TPressCase> {};

TEST_P(PivraGridPresses, LeftPressGivesTheSourceOperation) {
    const TPressCase& c = GetParam();
    if (c.Arrange) c.Arrange(*this);
    Click(PointIn(c.ViewCol, c.ViewRow, c.Spot));
    EXPECT_EQ(OpenNames(dgRows), c.Rows) << c.Name;
    EXPECT_EQ(OpenNames(dgColumns), c.Cols) << c.Name;
    EXPECT_EQ(Peer().DragState(), 0) << c.Name;
}

void YearRegionByProduct(PivraGridFixture& F) {
    F.Source.SwapDimensions(dgColumns, dgRows, false, 1, 0);
    F.Source.ToggleDimension(dgColumns, 0, false);
}
// Rows Year, Region open and Product closed; no column dimension.
void ThreeRowDims(PivraGridFixture& F) {
    F.Source.MoveDimension(dgColumns, dgRows, false, 1, 0);
}
void NoOutliner(PivraGridFixture& F) {
    ThreeRowDims(F);
    F.Grid->SetOptions(cgGridLines | cgPivotable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PivraGridPresses,
    ::testing::Values(
        // The next row dimension (Product) is closed: the right quarter opens it.
        TPressCase{"RightQuarterOpensNext",
                   nullptr,
                   -1,
                   -1,
                   PivraGridFixture::RightEdge,
                   {"Year", "Product"},
                   {"Region"}},
        // The next one (Region) is open: every later open row dimension closes.
        TPressCase{"RightQuarterClosesLater",
                   YearRegionByProduct,
                   -2,
                   -1,
                   PivraGridFixture::RightEdge,
                   {"Year"},
                   {"Product"}},
        TPressCase{"RightQuarterClosesAllLater",
                   ThreeRowDims,
                   -2,
                   -1,
                   PivraGridFixture::RightEdge,
                   {"Year"},
                   {}},
        // Without the outliner the right quarter always opens.
        TPressCase{"NoOutlinerOpens",
                   NoOutliner,
                   -2,
                   -1,
                   PivraGridFixture::RightEdge,
                   {"Year", "Region", "Product"},
                   {}},
        TPressCase{"LeftQuarterDoesNothing",
                   nullptr,
                   -1,
                   -1,
                   PivraGridFixture::LeftEdge,
                   {"Year"},
                   {"Region"}},
        // The row outliner cell closes every open row dimension, anywhere in the cell.
        TPressCase{
            "RowOutlinerCloses", nullptr, -2, -1, PivraGridFixture::LeftEdge, {}, {"Region"}},
        // The column outliner acts only in its last 16 pixels.
        TPressCase{
            "ColOutlinerButtonCloses", nullptr, -1, -2, PivraGridFixture::RightEdge, {"Year"}, {}},
        TPressCase{"ColOutlinerElsewhere",
                   nullptr,
                   -1,
                   -2,
                   PivraGridFixture::LeftEdge,
                   {"Year"},
                   {"Region"}},
        // A data cell and a label take no left-press command.
        TPressCase{"DataCell", nullptr, 0, 0, PivraGridFixture::Middle, {"Year"}, {"Region"}},
        TPressCase{"Label", nullptr, -1, 0, PivraGridFixture::RightEdge, {"Year"}, {"Region"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PivraGridMouse, ClosedOutlinerButtonOpensTheFirstClosedDimension) {
    Source.ToggleDimension(dgColumns, 0, false); // Region closed: two caption rows
    Click(PointIn(-1, -2, RightEdge));           // the column outliner, now in caption row 0
    EXPECT_EQ(OpenNames(dgColumns), QStringList{"Region"});
    Source.CollapseAfter(dgRows, -1, true);
    Click(PointIn(-1, -1, Middle)); // the row outliner, now left of no row caption
    EXPECT_EQ(OpenNames(dgRows), QStringList{"Year"});
}

// ---- Drags

struct TDragCase {
    const char* Name;
    std::function<void(PivraGridFixture&)> Arrange;
    int FromCol, FromRow; // the dragged caption
    int ToCol, ToRow;     // where the mouse goes
    PivraGridFixture::TSpot ToSpot;
    int TargetCol, TargetRow;         // DropCell during the drag
    bool Swap;                        // DropIsSwap
    int MarkerCol, MarkerRow, Marker; // a marker shown meanwhile
    QStringList Rows, Cols;           // after the drop
};

class PivraGridDrags : public PivraGridMouse, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(PivraGridDrags, DragShowsTheTargetAndTheDropMovesOrSwaps) {
    const TDragCase& c = GetParam();
    if (c.Arrange) c.Arrange(*this);
    Press(PointIn(c.FromCol, c.FromRow));
    ASSERT_EQ(Peer().DragState(), 1) << c.Name;
    const QPoint to = PointIn(c.ToCol, c.ToRow, c.ToSpot);
    Move(to);
    EXPECT_EQ(Peer().DropCell(), (TViewCell{c.TargetCol, c.TargetRow})) << c.Name;
    EXPECT_EQ(Peer().DropIsSwap(), c.Swap) << c.Name;
    EXPECT_EQ(Peer().DropMarkerAt(c.MarkerRow, c.MarkerCol), c.Marker) << c.Name;
    Release(to);
    EXPECT_EQ(Peer().DragState(), 0) << c.Name;
    EXPECT_EQ(OpenNames(dgRows), c.Rows) << c.Name;
    EXPECT_EQ(OpenNames(dgColumns), c.Cols) << c.Name;
}

void RowsYearProduct(PivraGridFixture& F) {
    F.Source.ToggleDimension(dgRows, 1, false);
}
void RowsYearProductNoColumn(PivraGridFixture& F) {
    RowsYearProduct(F);
    F.Source.ToggleDimension(dgColumns, 0, false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PivraGridDrags,
    ::testing::Values(
        // The second row caption onto the middle of the column caption: a swap (marker 2).
        TDragCase{"SwapWithColumnCaption",
                  YearRegionByProduct,
                  -1,
                  -1,
                  0,
                  -2,
                  PivraGridFixture::Middle,
                  0,
                  -2,
                  true,
                  0,
                  -2,
                  2,
                  {"Year", "Product"},
                  {"Region"}},
        // The first row caption onto the left quarter of the second: inserted before it
        // (left arrow on the second, right arrow on the first).
        TDragCase{"InsertBeforeRowCaption",
                  RowsYearProduct,
                  -1,
                  -1,
                  -2,
                  -1,
                  PivraGridFixture::LeftEdge,
                  -2,
                  -1,
                  false,
                  -2,
                  -1,
                  1,
                  {"Product", "Year"},
                  {"Region"}},
        // The first row caption right of the last: it goes to the end of the rows.
        TDragCase{"MoveToEndOfRows",
                  RowsYearProduct,
                  -2,
                  -1,
                  -1,
                  -1,
                  PivraGridFixture::RightEdge,
                  0,
                  -1,
                  false,
                  -1,
                  -1,
                  3,
                  {"Product", "Year"},
                  {"Region"}},
        // A row caption before the column caption: the first column place.
        TDragCase{"InsertBeforeColumnCaption",
                  RowsYearProduct,
                  -1,
                  -1,
                  0,
                  -2,
                  PivraGridFixture::LeftEdge,
                  0,
                  -2,
                  false,
                  0,
                  -2,
                  1,
                  {"Year"},
                  {"Product", "Region"}},
        // No open column dimension: the data side of the last caption row makes the caption
        // the first column dimension (marker 4, a red line).
        TDragCase{"FirstColumnDimension",
                  RowsYearProductNoColumn,
                  -1,
                  -1,
                  0,
                  -1,
                  PivraGridFixture::Middle,
                  1,
                  -1,
                  false,
                  0,
                  -1,
                  4,
                  {"Year"},
                  {"Product"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PivraGridMouse, DraggingTheLastCaptionPastItselfKeepsTheTargetAndChangesNothing) {
    RowsYearProduct(*this);
    Press(PointIn(-1, -1));
    Move(PointIn(-1, -1, RightEdge));
    EXPECT_EQ(Peer().DropCell(), (TViewCell{-1, -1}));
    Release(PointIn(-1, -1, RightEdge));
    EXPECT_EQ(OpenNames(dgRows), (QStringList{"Year", "Product"}));
}

TEST_F(PivraGridMouse, ReleasingOutsideTheGridDropsAtTheLastTargetAndReadsNoMissingColumn) {
    YearRegionByProduct(*this);
    int warnings = 0;
    static int* counter = nullptr;
    counter = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString&) {
            if (Type == QtWarningMsg) ++*counter;
        });
    Press(PointIn(-1, -1));
    Move(PointIn(0, -2));
    const QPoint outside(Grid->viewport()->width() - 2, Grid->viewport()->height() - 2);
    ASSERT_EQ(Grid->MouseCoord(outside.x(), outside.y()).X, -1);
    Move(outside);
    EXPECT_EQ(Peer().HorizontalZone(outside.x(), outside.y()), TPivraGridTestPeer::zLeft);
    Release(outside);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(OpenNames(dgRows), (QStringList{"Year", "Product"}));
    EXPECT_EQ(OpenNames(dgColumns), QStringList{"Region"});
}

TEST_F(PivraGridMouse, NoDragWithoutPivotableAndEscEndsADrag) {
    Grid->SetOptions(cgGridLines | cgOutliner);
    Press(PointIn(-1, -1));
    EXPECT_EQ(Peer().DragState(), 0);
    Release(PointIn(-1, -1));

    Grid->SetOptions(cgGridLines | cgOutliner | cgPivotable);
    RowsYearProduct(*this);
    Press(PointIn(-1, -1));
    Move(PointIn(-2, -1, LeftEdge));
    ASSERT_EQ(Peer().DragState(), 1);
    QTest::keyClick(Grid.get(), Qt::Key_Escape);
    EXPECT_EQ(Peer().DragState(), 0);
    Release(PointIn(-2, -1, LeftEdge));
    EXPECT_EQ(OpenNames(dgRows), (QStringList{"Year", "Product"}));
}

// ---- Zones

TEST_F(PivraGridMouse, TheOuterQuartersOfACellAreItsSideZones) {
    const QRect r = ViewCellRect(0, -2); // 100 pixels wide
    const int y = r.center().y();
    EXPECT_EQ(Peer().HorizontalZone(r.left() + 10, y), TPivraGridTestPeer::zLeft);
    EXPECT_EQ(Peer().HorizontalZone(r.left() + 50, y), TPivraGridTestPeer::zMiddle);
    EXPECT_EQ(Peer().HorizontalZone(r.right() - 10, y), TPivraGridTestPeer::zRight);
    const QRect first = Grid->CellRect(0, 0); // the outliner column, 16 pixels
    EXPECT_EQ(Peer().HorizontalZone(first.left() + 2, first.center().y()),
              TPivraGridTestPeer::zLeft);
}

// ---- Examining a cell

TEST_F(PivraGridMouse, RightPressOnADataCellReportsItsCoordinates) {
    struct {
        int Col = -9, Row = -9, Sum = -9;
        std::vector<int> Values;
        int Calls = 0;
    } seen;
    Grid->OnPivraExamineCell = [&](QObject* Sender, int iCol, int iRow, int iSum,
                                   const TValueArray& Values) {
        EXPECT_EQ(Sender, Grid.get());
        seen = {iCol, iRow, iSum, {}, seen.Calls + 1};
        for (int i = 0; i < Values.Count(); ++i)
            seen.Values.push_back(Values.Items(i));
    };
    Source.SetCurrentSummary(1);
    Click(PointIn(1, 0), Qt::RightButton); // North, 2020
    EXPECT_EQ(seen.Calls, 1);
    EXPECT_EQ(seen.Col, 1);
    EXPECT_EQ(seen.Row, 0);
    EXPECT_EQ(seen.Sum, 1);
    EXPECT_EQ(seen.Values, (std::vector<int>{1, 0, -1}));
    Click(PointIn(3, 2), Qt::RightButton); // the grand total
    EXPECT_EQ(seen.Values, (std::vector<int>{-1, -1, -1}));
}

TEST_F(PivraGridMouse, ExamineHandlerThatRaisesShowsItsMessage) {
    TRecordedMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    Grid->OnPivraExamineCell = [](QObject*, int, int, int, const TValueArray&) {
        throw Exception("no examiner");
    };
    Click(PointIn(0, 0), Qt::RightButton);
    EXPECT_EQ(messages.Shown, QStringList{"no examiner"});
}

// ---- Design time

TEST_F(PivraGridMouse, DesignerPassesPressesOnCaptionsLabelsAndButtons) {
    struct THit {
        int Col, Row;
        PivraGridFixture::TSpot Spot;
        bool Taken;
    } hits[] = {
        {-1, -1, Middle, true},    // row caption
        {0, -2, Middle, true},     // column caption
        {0, -1, Middle, true},     // column label
        {-1, 1, Middle, true},     // row label
        {-2, -1, LeftEdge, true},  // row outliner
        {-1, -2, RightEdge, true}, // column outliner, on its button
        {-1, -2, LeftEdge, false}, // column outliner, beside it
        {1, 1, Middle, false},     // data
    };
    for (const THit& h : hits) {
        const QPoint p = PointIn(h.Col, h.Row, h.Spot);
        EXPECT_EQ(Grid->DesignHitTest(p.x(), p.y()), h.Taken) << h.Col << "," << h.Row;
    }
}

} // namespace

} // namespace pivra
