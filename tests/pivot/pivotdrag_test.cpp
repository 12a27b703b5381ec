// Dragging pivot buttons onto one another: the zones of a target (left and right eighths, the
// middle), the refusals, the cursor shown, and the layout after the release; Esc; targets outside
// the panel.

#include "pivottesting.h"

namespace pivra {

namespace {

using PivotDragTest = PivotPanelTest;

enum TTarget { tgRowsCaption, tgColsCaption, tgSummary, tgYear, tgProduct, tgRegion, tgNothing };

struct DragCase {
    const char* Name;
    int Dragged; // dimension
    TTarget Target;
    // Pixels from the target's left edge. On a 155 wide button 5 falls in the left eighth, 150 in
    // the right one, and the middle, 155 div 2 = 77, in the swap zone.
    int X; // in the target; -1: its middle
    int Cursor;
    std::vector<std::string> After; // empty: unchanged
};

// One entry per dimension in the order Region, Year, Product, giving its group, its state and its
// place within the group. A pivot therefore changes the texts but not the order of the entries.
const std::vector<std::string> kStart = {"cols open 0", "rows open 0", "rows closed 1"};

// Year (rows 0) and Product (rows 1) are 155 wide: the eighths end at 19 and start after 136.
TEST_F(PivotDragTest, ATargetAcceptsOrRefusesByZoneAndTheDropPivots) {
    const int move = TPivotButton::crDimMove, ins = TPivotButton::crDimIns,
              no = TPivotButton::crNoDrop;
    // The state travels with a dimension and the others close up. Product dropped on the rows
    // caption goes from rows 1 to rows 0 still closed, and Year moves from 0 to 1. Drops that
    // would leave a dimension where it is are refused by the captions and by the near eighth of a
    // neighbour.
    const DragCase cases[] = {
        {"the first row onto the rows caption", 1, tgRowsCaption, -1, no, {}},
        {"the second row onto the rows caption becomes the first",
         2,
         tgRowsCaption,
         -1,
         ins,
         {"cols open 0", "rows open 1", "rows closed 0"}},
        {"right eighth of the button just before", 2, tgYear, 150, no, {}},
        {"left eighth of the button just after", 1, tgProduct, 5, no, {}},
        {"left eighth of the button before: in front of it",
         2,
         tgYear,
         5,
         ins,
         {"cols open 0", "rows open 1", "rows closed 0"}},
        {"right eighth of the button after: behind it",
         1,
         tgProduct,
         150,
         ins,
         {"cols open 0", "rows open 1", "rows closed 0"}},
        {"the middle of a button of the other group swaps",
         1,
         tgRegion,
         -1,
         move,
         {"rows open 0", "cols open 0", "rows closed 1"}},
        {"a column onto the rows caption becomes the first row",
         0,
         tgRowsCaption,
         -1,
         ins,
         {"rows open 0", "rows open 1", "rows closed 2"}},
        {"the only column onto its own caption", 0, tgColsCaption, -1, no, {}},
        {"onto the summary button", 1, tgSummary, -1, no, {}},
        {"the middle of itself changes nothing", 1, tgYear, -1, move, {}},
        {"onto no button", 1, tgNothing, -1, no, {}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPivotState start;
        // Taken before the drag and put back at the end of the loop, since the expected layouts
        // count from kStart.
        Source.SaveState(start);
        TPivotButton* dragged = Button(c.Dragged);
        ASSERT_NE(dragged, nullptr);
        QWidget* target = nullptr;
        switch (c.Target) {
        case tgRowsCaption:
            target = Panel->RowsCaption();
            break;
        case tgColsCaption:
            target = Panel->ColsCaption();
            break;
        case tgSummary:
            target = Panel->SummaryButton();
            break;
        case tgYear:
            target = Button(1);
            break;
        case tgProduct:
            target = Button(2);
            break;
        case tgRegion:
            target = Button(0);
            break;
        case tgNothing:
            target = &Form;
            break;
        }
        const int x = c.X >= 0 ? c.X : target->width() / 2;
        // The point for tgNothing is in the form's own coordinates and ignores x. The others use
        // half the target's height, since the zones depend on x alone.
        const QPoint over = target == &Form ? QPoint(700, 200) : QPoint(x, target->height() / 2);
        // The pressed button gets the mouse events for the whole drag, so the spot on the target
        // is converted through screen coordinates into the dragged button's own.
        const QPoint at = dragged->mapFromGlobal(target->mapToGlobal(over));
        const QPoint start2(dragged->width() / 2, dragged->height() / 2);
        QTest::mousePress(dragged, Qt::LeftButton, Qt::NoModifier, start2);
        // A first move of 8 pixels passes the 5 pixel limit within which a press stays a click, so
        // the drag state goes from 1 to 2 before the target is reached.
        QTest::mouseMove(dragged, start2 + QPoint(8, 0));
        EXPECT_EQ(Peer(dragged).DragState(), 2);
        QTest::mouseMove(dragged, at);
        EXPECT_EQ(Peer(dragged).DragCursorNumber(), c.Cursor);
        const QCursor expected = c.Cursor == move  ? TPivotButton::DimMoveCursor()
                                 : c.Cursor == ins ? TPivotButton::DimInsCursor()
                                                   : QCursor(Qt::ForbiddenCursor);
        EXPECT_EQ(dragged->cursor().shape(), expected.shape());
        // Two bitmap cursors have the same shape, so the shape alone could not tell the move
        // cursor from the insert one; the pixmap's cache key does.
        if (expected.shape() == Qt::BitmapCursor) {
            EXPECT_EQ(dragged->cursor().pixmap().cacheKey(), expected.pixmap().cacheKey());
        }
        QTest::mouseRelease(dragged, Qt::LeftButton, Qt::NoModifier, at);
        // An empty After stands for kStart, not for an empty layout. That covers the refused drops
        // and the drop of Year on its own middle, which shows the move cursor yet changes nothing.
        EXPECT_EQ(Layout(Source), c.After.empty() ? kStart : c.After);
        EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
        EXPECT_EQ(Peer(dragged).DragState(), 0);
        EXPECT_EQ(dragged->cursor().shape(), Qt::ArrowCursor) << "the drag cursor goes";
        // Without this a case would start from the layout its predecessor left, with dimensions in
        // other places than its name says.
        Source.RestoreState(start);
    }
}

TEST_F(PivotDragTest, TheTargetMarksWhereTheDraggedButtonWouldGo) {
    TPivotButton* year = Button(1);
    TPivotButton* product = Button(2);
    DragOver(year, product, 150);
    EXPECT_EQ(Peer(product).DropMarker(), dzAfter);
    const QPoint middle = year->mapFromGlobal(product->mapToGlobal(QPoint(77, 20)));
    QTest::mouseMove(year, middle);
    EXPECT_EQ(Peer(product).DropMarker(), dzSwap);
    const QPoint onRegion = year->mapFromGlobal(Button(0)->mapToGlobal(QPoint(5, 20)));
    QTest::mouseMove(year, onRegion);
    // dzRefused doubles as the value for no marker: the pointer has gone on to Region, and Product
    // must not keep its old mark.
    EXPECT_EQ(Peer(product).DropMarker(), dzRefused) << "left behind";
    EXPECT_EQ(Peer(Button(0)).DropMarker(), dzBefore);
    QTest::keyClick(year, Qt::Key_Escape);
    EXPECT_EQ(Peer(Button(0)).DropMarker(), dzRefused) << "the end of the drag clears it";
    QTest::mouseRelease(year, Qt::LeftButton, Qt::NoModifier, onRegion);
}

TEST_F(PivotDragTest, AShortMoveIsNoDragAndTheReleaseClicks) {
    TPivotButton* year = Button(1);
    QTest::mousePress(year, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    // The move is 4 right and 3 down, a distance of exactly 5, so the press stays in state 1 and
    // the release counts as a click.
    QTest::mouseMove(year, QPoint(54, 23));
    EXPECT_EQ(Peer(year).DragState(), 1) << "within 5 pixels";
    QTest::mouseRelease(year, Qt::LeftButton, Qt::NoModifier, QPoint(54, 23));
    EXPECT_EQ(PlaceText(Source, 1), "rows closed 0") << "the click closed Year";
}

TEST_F(PivotDragTest, EscCancelsTheDrag) {
    TPivotButton* year = Button(1);
    DragOver(year, Button(0), Button(0)->width() / 2);
    // The move cursor shows that a release at this moment would swap Year and Region, so the
    // unchanged layout at the end is owed to Esc.
    ASSERT_EQ(Peer(year).DragCursorNumber(), TPivotButton::crDimMove);
    QTest::keyClick(year, Qt::Key_Escape);
    EXPECT_EQ(Peer(year).DragState(), 0);
    EXPECT_EQ(Peer(year).DragTarget(), nullptr);
    const QPoint over = year->mapFromGlobal(Button(0)->mapToGlobal(QPoint(77, 20)));
    // The mouse button is still down after Esc, so the release does arrive. It must neither drop
    // nor count as a click, which would close Year and alter the layout too.
    QTest::mouseRelease(year, Qt::LeftButton, Qt::NoModifier, over);
    EXPECT_EQ(Layout(Source), kStart) << "a cancelled drag drops nothing";
}

TEST_F(PivotDragTest, AButtonOfAnotherControlIsATargetAndOneOfAnotherSourceIsNot) {
    // A button on another window (as a graph places them), showing Region of the same source.
    QWidget graph;
    graph.setGeometry(Form.geometry().translated(0, Form.height() + 40));
    auto* onGraph = new TPivotButton(&graph);
    onGraph->SetPivraSource(&Source);
    onGraph->SetiDim(0);
    onGraph->setGeometry(10, 10, 80, 24);
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    // 40 is the middle of the 80 wide button, which means a swap. Product goes to columns 0 still
    // closed and Region takes rows 1 still open.
    DragDrop(Button(2), onGraph, 40);
    EXPECT_EQ(Layout(Source),
              (std::vector<std::string>{"rows open 1", "rows open 0", "cols closed 0"}))
        << "Product and Region swapped their places";

    TSalesCube otherSales;
    otherSales.Open();
    TPivraSource other;
    other.SetPivraCube(&otherSales.Cube);
    // The same button in the same spot now shows another source. Its middle accepted a swap a
    // moment ago, so the refusal below comes from the source.
    onGraph->SetPivraSource(&other);
    onGraph->UpdateFromSource();
    TPivotState before;
    Source.SaveState(before);
    DragOver(Button(1), onGraph, 40);
    EXPECT_EQ(Peer(Button(1)).DragCursorNumber(), TPivotButton::crNoDrop);
    QTest::mouseRelease(Button(1), Qt::LeftButton, Qt::NoModifier,
                        Button(1)->mapFromGlobal(onGraph->mapToGlobal(QPoint(40, 12))));
    EXPECT_EQ(PlaceText(Source, 1), "rows open 0") << "nothing moved";
    EXPECT_EQ(Layout(other), kStart);
}

TEST_F(OnDemandPanelTest, TheOnDemandButtonRefusesEveryDrop) {
    TPivotButton* onDemand = Panel->InactiveButton();
    ASSERT_NE(onDemand, nullptr);
    const std::vector<std::string> start = Layout(Source);
    for (int x : {2, onDemand->width() / 2, onDemand->width() - 2}) {
        SCOPED_TRACE(x);
        DragDrop(Button(1), onDemand, x);
        EXPECT_EQ(Layout(Source), start);
        EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
    }
}

// A swap with a fixed dimension would put it on the rows, still fixed.
TEST_F(FixedPanelTest, AFixedButtonNeitherTakesNorGivesADrop) {
    TPivotButton* fixed = Button(2);
    ASSERT_NE(fixed, nullptr);
    const std::vector<std::string> start = Layout(Source);
    for (int x : {2, fixed->width() / 2, fixed->width() - 2}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(fixed->DropZone(Button(1), x), dzRefused);
        DragDrop(Button(1), fixed, x);
        EXPECT_EQ(Layout(Source), start);
    }
    // The reverse direction: here the fixed button is the one dragged. The caption would insert
    // and Region's middle would swap for a row dimension, so both refusals come from the dragged
    // button.
    EXPECT_EQ(Panel->RowsCaption()->DropZone(fixed, 5), dzRefused);
    EXPECT_EQ(Button(0)->DropZone(fixed, Button(0)->width() / 2), dzRefused);
}

} // namespace

} // namespace pivra
