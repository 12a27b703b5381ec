// The cross-tab grid's drawing, checked on grabs of its viewport: the colour of each kind of
// cell, the grid lines that merge runs and frame totals, raised edges, buttons and drop markers,
// and draw-cell handlers. Set PIVRA_GRAB_DIR to keep the grabs.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"
#include "widgetsupport/grabcheck.h"

#include <QCoreApplication>

namespace pivra {

namespace {

// Turns each drawing rule into pixel checks: SetUp gives the parts of the grid clearly different
// colours and shows it, a test changes the layout or options, Grab takes a picture of the
// viewport, and the pixels at places worked out from ViewCellRect are compared with Rgb values.
// Positions are view coordinates, column first: (0, 0) is the first data cell, and negative
// numbers reach the labels, captions and outliners. A grab is a snapshot, so picture and
// rectangles have to be taken again after a change to the grid.
class PivraGridDraw : public PivraGridFixture {
public:
    void SetUp() override {
        // Plain colours, far apart, so that every kind of cell tells itself by its colour.
        Grid->SetColor(clSilver);
        Grid->SetCaptionColor(clAqua);
        Grid->SetLabelColor(clYellow);
        Grid->SetLabelSumColor(clFuchsia);
        Grid->SetDataColor(clWhite);
        Grid->SetDataSumColor(clLime);
        Grid->SetGridLineColor(clBlack);
        Grid->show();
        // A fatal failure in SetUp keeps the test body from running, so no pixel is judged on a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }

    // Name is the name under which KeepGrab gets the picture; the tests pass a different one for
    // each grab, so that kept pictures can be told apart.
    QImage Grab(const char* Name) {
        const QImage image = GrabImage(Grid->viewport());
        KeepGrab(image, QString::fromLatin1(Name));
        return image;
    }
    // A pixel of a view cell away from its text and edges: 4 in from the left, 3 up from the
    // bottom.
    QColor Inside(const QImage& Image, int ViewCol, int ViewRow) const {
        const QRect r = ViewCellRect(ViewCol, ViewRow);
        return PixelAt(Image, r.left() + 4, r.bottom() - 3);
    }
    // Brings a TColor, system colours such as clHighlight included, into the 8-bit form the pixels
    // are compared in.
    static QColor Rgb(TColor Color) { return Rgb8(ColorToQColor(Color)); }
};

TEST_F(PivraGridDraw, EachKindOfCellHasItsColour) {
    const QImage image = Grab("grid-kinds");
    // The default view has Year on the rows and Region on the columns: rows 0 and 1 are 2020 and
    // 2021 with the total in row 2, columns 0 to 2 are East, North and West with the total in
    // column 3. The data case avoids (0, 0), which is the current cell and may be highlighted.
    struct {
        const char* Cell;
        int Col, Row;
        TColor Color;
    } cases[] = {
        {"data", 1, 1, clWhite},           {"data total", 3, 0, clLime},
        {"row label", -1, 0, clYellow},    {"row total label", -1, 2, clFuchsia},
        {"column label", 0, -1, clYellow}, {"column total label", 3, -1, clFuchsia},
        {"row caption", -1, -1, clAqua},   {"column caption", 0, -2, clAqua},
        {"blank", 1, -2, clSilver},        {"outliner", -2, 0, clSilver},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Inside(image, c.Col, c.Row), Rgb(c.Color)) << c.Cell;
}

TEST_F(PivraGridDraw, SummaryAndDimensionItemColoursApplyExceptOnTotals) {
    Grid->Dimensions()->Items(3)->SetColor(clTeal);  // Amount, the summary shown
    Grid->Dimensions()->Items(1)->SetColor(clOlive); // Year, the row labels
    // With clNone the totals have no colour of their own, so the grab shows what they fall back
    // to: the grid's white, not the teal of the summary.
    Grid->SetDataSumColor(clNone);
    const QImage image = Grab("grid-item-colours");
    EXPECT_EQ(Inside(image, 2, 0), Rgb(clTeal));  // (0, 0) is the focused cell
    EXPECT_EQ(Inside(image, 3, 0), Rgb(clWhite)); // a total keeps DataColor
    EXPECT_EQ(Inside(image, -1, 0), Rgb(clOlive));
    EXPECT_EQ(Inside(image, -1, 2), Rgb(clFuchsia)); // LabelSumColor wins on a total label
}

TEST_F(PivraGridDraw, FocusedCellIsHighlighted) {
    Grid->activateWindow();
    Grid->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Grid.get()));
    // Checked before the grab, so that a window system that refuses the focus is not mistaken for
    // a drawing error.
    ASSERT_TRUE(Grid->IsActiveControl());
    const QImage image = Grab("grid-focus");
    EXPECT_EQ(Inside(image, 0, 0), Rgb(clHighlight)); // the current cell, data (0, 0)
    // The neighbour in the same row stays white: the highlight covers the cell, not its row.
    EXPECT_EQ(Inside(image, 1, 0), Rgb(clWhite));
}

// After the pivot rows 0 to 2 are 2020 East, 2020 West and the 2020 subtotal, rows 3 to 6 are 2021
// with its three regions and subtotal, and row 7 is the grand total. View column -2 holds Year, -1
// holds Region, and columns 0 to 2 are Apple, Pear and the total.
TEST_F(PivraGridDraw, GridLinesMergeARunAndFrameTotalsAndTheTable) {
    PivotYearRegionByProduct();
    const QImage image = Grab("grid-lines");
    const QColor line = Rgb(clBlack);
    // Reads the first pixel row of the cell: a cell's upper line lies inside its own rectangle, so
    // a merged run shows as background there.
    auto topEdge = [&](int Col, int Row) {
        const QRect r = ViewCellRect(Col, Row);
        return PixelAt(image, r.center().x(), r.top());
    };
    // The left line is likewise the cell's own first pixel column. It is read near the bottom, at
    // the height Inside uses, to stay clear of text.
    auto leftEdge = [&](int Col, int Row) {
        const QRect r = ViewCellRect(Col, Row);
        return PixelAt(image, r.left(), r.bottom() - 3);
    };
    EXPECT_EQ(topEdge(-2, 0), line) << "a run's first row label";
    EXPECT_EQ(topEdge(-2, 1), Rgb(clYellow)) << "a row label continuing the run";
    EXPECT_EQ(topEdge(-2, 2), Rgb(clYellow)) << "the run's subtotal row at the outer level";
    EXPECT_EQ(topEdge(-1, 2), line) << "a subtotal label";
    EXPECT_EQ(topEdge(0, 1), line) << "a data cell";
    EXPECT_EQ(leftEdge(1, 0), line) << "between data cells";
    EXPECT_EQ(leftEdge(-1, 0), line) << "right of the first row label column";
    EXPECT_NE(leftEdge(-2, 0), line) << "the first row label column has no left line";
    // The table is closed right of the last column and below the last row.
    const QRect last = ViewCellRect(2, 7);
    // Since cells carry their lines at the left and top, the table's right and bottom lines lie
    // one pixel outside the last cell. Three pixels outside, the grid's own silver must be back.
    EXPECT_EQ(PixelAt(image, last.right() + 1, last.center().y()), line);
    EXPECT_EQ(PixelAt(image, last.center().x(), last.bottom() + 1), line);
    EXPECT_EQ(PixelAt(image, last.right() + 3, last.center().y()), Rgb(clSilver));
}

TEST_F(PivraGridDraw, CaptionsAreRaisedOnlyWithGridLines) {
    QImage image = Grab("grid-raised");
    QRect r = ViewCellRect(0, -2);
    // Light on the left and dark on the right and bottom gives the raised look.
    EXPECT_EQ(PixelAt(image, r.left(), r.center().y()), Rgb(clBtnHighlight));
    EXPECT_EQ(PixelAt(image, r.right(), r.center().y()), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(image, r.center().x(), r.bottom()), Rgb(clBtnShadow));

    // Replaces the whole option set, so leaving the grid line options out of it switches them off
    // while the outliner and pivoting stay.
    Grid->SetOptions(cgOutliner | cgPivotable);
    image = Grab("grid-flat");
    r = ViewCellRect(0, -2);
    EXPECT_EQ(PixelAt(image, r.left(), r.center().y()), Rgb(clAqua));
    EXPECT_EQ(PixelAt(image, r.right(), r.center().y()), Rgb(clAqua));
    // No line anywhere: the label area holds only label, text and data colours.
    const QRect label = ViewCellRect(-1, 1);
    EXPECT_EQ(PixelAt(image, label.center().x(), label.top()), Rgb(clYellow));
    // The pixel after the label's right edge is the first one of the data cell, where a left line
    // would be drawn.
    EXPECT_EQ(PixelAt(image, label.right() + 1, label.center().y()), Rgb(clWhite));
}

TEST_F(PivraGridDraw, ButtonsSitAtTheRightOfTheirCells) {
    const QImage image = Grab("grid-buttons");
    // Counts the pixels that differ from the background in a strip 13 wide, from right - 14 to
    // right - 2. The two outermost pixels at the right, top and bottom stay out, so that raised
    // edges and grid lines do not count as a button.
    auto marked = [&](int Col, int Row, TColor Background) {
        const QRect r = ViewCellRect(Col, Row);
        const QRect button(r.right() - 14, r.top() + 2, 13, r.height() - 4);
        return CountPixelsUnlike(image, button, Rgb(Background));
    };
    EXPECT_GT(marked(-1, -1, clAqua), 20) << "Year's open button";
    // Exactly zero here also proves that the strip misses the edges; otherwise the counts above 20
    // would say little about buttons.
    EXPECT_EQ(marked(0, -2, clAqua), 0) << "Region offers no button";
    EXPECT_GT(marked(-1, -2, clAqua), 20) << "the column outliner's close button";
    EXPECT_GT(marked(-2, -1, clAqua), 20) << "the row outliner's close button";
}

TEST_F(PivraGridDraw, DropMarkersShowWhereTheCaptionGoes) {
    PivotYearRegionByProduct();
    const QColor red = Rgb(clRed);
    // The button stays down from here until Release, because the markers belong to a drag in
    // progress and each grab has to be taken during it.
    Press(PointIn(-1, -1)); // Region
    Move(PointIn(0, -2));   // onto Product: swap
    QImage image = Grab("grid-marker-swap");
    const QRect target = ViewCellRect(0, -2);
    // A strip 15 pixels wide around the middle of the caption, two pixels short of its top and
    // bottom edges, where the image is expected.
    const QRect middle(target.center().x() - 7, target.top() + 2, 15, target.height() - 4);
    EXPECT_GT(CountPixelsUnlike(image, middle, Rgb(clAqua)), 20) << "the pivot image";

    Move(PointIn(-2, -1, LeftEdge)); // before Year: a red line on its left edge
    image = Grab("grid-marker-insert");
    const QRect year = ViewCellRect(-2, -1);
    EXPECT_EQ(PixelAt(image, year.left(), year.center().y() + 6), red);
    Release(PointIn(-2, -1, LeftEdge));
    image = Grab("grid-marker-none");
    // The drop rearranges the row captions, so the rectangle of the first one is looked up again.
    const QRect first = ViewCellRect(-2, -1);
    EXPECT_NE(PixelAt(image, first.left(), first.center().y() + 6), red);
}

TEST_F(PivraGridDraw, FirstColumnPlaceMarkerIsARedLineOnTop) {
    // Opens the second row dimension and then closes Region, the one open on the columns. No
    // column caption is left to swap with, so the drag offers a place as first column instead.
    Source.ToggleDimension(dgRows, 1, false);
    Source.ToggleDimension(dgColumns, 0, false);
    Press(PointIn(-1, -1));
    Move(PointIn(0, -1));
    const QImage image = Grab("grid-marker-first-column");
    const QRect r = ViewCellRect(0, -1);
    EXPECT_EQ(PixelAt(image, r.center().x(), r.top() + 1), Rgb(clRed));
    Release(PointIn(0, -1));
}

TEST_F(PivraGridDraw, DrawCellHandlerChangesTextFontOrColourOfItsCell) {
    TFont red;
    red.SetColor(clRed);
    red.SetStyle(fsBold);
    // Value, aFont and aColor are references: what the handler writes to them is what the grid
    // draws with. The font is handed over as a pointer, so the object has to live as long as cells
    // are painted with it.
    Grid->OnPivraDrawCell = [&](QObject*, int Col, int Row, QString& Value, TFont*& aFont,
                                TColor& aColor, TGridDrawState, TPivraDrawState) {
        // This is also the current cell, and the handler's colour is expected there all the same.
        if (Col == 0 && Row == 0) aColor = clNavy;
        // North has no figure for 2020, so text found in this cell comes from the handler.
        if (Col == 1 && Row == 0) {
            Value = QStringLiteral("WWWW");
            aFont = &red;
        }
    };
    const QImage image = Grab("grid-handler");
    EXPECT_EQ(Inside(image, 0, 0), Rgb(clNavy));
    const QRect changed = ViewCellRect(1, 0);
    int redPixels = 0;
    // Counts clearly red pixels. White has a red part of 255 too, but its green part of 255 keeps
    // the background out of the count.
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x)
            if (PixelAt(image, x, y).red() > 200 && PixelAt(image, x, y).green() < 80) ++redPixels;
    EXPECT_GT(redPixels, 20) << "the new text in the handler's font";
    const QRect other = ViewCellRect(2, 0);
    // Makes sure that the neighbour has text at all; without it, the count of zero red pixels
    // below would prove nothing.
    EXPECT_EQ(CountPixelsUnlike(image, other.adjusted(2, 2, -2, -2), Rgb(clWhite), 80) > 0, true);
    int otherRed = 0;
    for (int y = other.top(); y <= other.bottom(); ++y)
        for (int x = other.left(); x <= other.right(); ++x)
            if (PixelAt(image, x, y).red() > 200 && PixelAt(image, x, y).green() < 80) ++otherRed;
    EXPECT_EQ(otherRed, 0) << "the font change is for that cell only";
}

TEST_F(PivraGridDraw, WithoutDefaultDrawingTheHandlerGetsEveryCellAndDrawsItAlone) {
    PivotYearRegionByProduct();
    int calls = 0, emptyLabels = 0;
    Grid->SetDefaultDrawing(false);
    Grid->OnPivraDrawCell = [&](QObject*, int, int, QString& Value, TFont*&, TColor&,
                                TGridDrawState, TPivraDrawState State) {
        ++calls;
        if ((State & dsRowLabel) && Value.isEmpty()) ++emptyLabels;
    };
    // Lets paints still pending from the setup and the pivot happen now. The counters are then
    // reset, so that they hold the calls of the grab's single paint.
    QCoreApplication::processEvents();
    calls = emptyLabels = 0;
    const QImage image = Grab("grid-handler-draws");
    // The product takes in captions, labels and outliner cells as well as data, so the handler is
    // expected for each of them.
    EXPECT_EQ(calls, Grid->RowCount() * Grid->ColCount());
    EXPECT_GT(emptyLabels, 0);
    // The handler only counts, so the grid's background colour shows where data and caption
    // colours would otherwise be.
    EXPECT_EQ(Inside(image, 0, 0), Rgb(clSilver)) << "the grid filled nothing";
    EXPECT_EQ(Inside(image, -1, -1), Rgb(clSilver));
}

TEST_F(PivraGridDraw, TextWiderThanItsCellIsLeftJustifiedAndClipped) {
    Grid->SetDefaultColWidth(30);
    const QImage image = Grab("grid-clipped");
    const QRect total = ViewCellRect(-1, 2); // "小計/總計", wider than 30 pixels
    const QColor background = Rgb(clFuchsia);
    // Below the top line the cell's first pixel column is background: the text starts 2 pixels
    // in (centred, it would start left of the cell).
    EXPECT_EQ(CountPixelsUnlike(image, QRect(total.left(), total.top() + 1, 1, total.height() - 1),
                                background),
              0);
    EXPECT_GT(CountPixelsUnlike(image, QRect(total.left() + 2, total.top(), 8, total.height()),
                                background),
              0);
    // The data cell right of the label. Text running over the border would show near its upper
    // left corner, which is clear of the cell's own number.
    const QRect next = ViewCellRect(0, 2);
    EXPECT_EQ(PixelAt(image, next.left() + 3, next.top() + 3), Rgb(clLime)) << "clipped";
}

// Regression: a member whose text is empty (a null region) drew an empty label cell. It draws a
// grey placeholder; the cell's text, which copies and exports read, stays empty.
TEST_F(PivraGridDraw, AMemberWithoutTextDrawsAGreyPlaceholder) {
    // The record is added while the data set is closed; opening it again brings the new member
    // into the cube.
    Sales.Data.Close();
    Sales.Data.AppendRecord({Variant::Null(), Variant(2020), Variant(QStringLiteral("Apple")),
                             Variant(5.0), Variant(1)});
    Sales.Data.Open();
    // East, North and West plus the null region.
    ASSERT_EQ(Sales.Cube.GetValueCount(0), 4) << "the null region is a member";
    QString text;
    TAlignment alignment;
    TPivraDrawState state = 0;
    // GetCellText takes the row first, unlike ViewCellRect: this is the cell that ViewCellRect(0,
    // -1) names below.
    Grid->GetCellText(-1, 0, text, alignment, state); // the first column label: the null region
    ASSERT_TRUE(text.isEmpty());
    ASSERT_TRUE(state & dsColLabel);
    const QImage image = Grab("grid-blank-member");
    const QRect blank = ViewCellRect(0, -1).adjusted(2, 2, -2, -2);
    EXPECT_GT(CountPixelsUnlike(image, blank, Rgb(clYellow)), 10) << "something is written";
    int grey = 0;
    for (int y = blank.top(); y <= blank.bottom(); ++y)
        for (int x = blank.left(); x <= blank.right(); ++x) {
            const QColor c = PixelAt(image, x, y);
            // Grey means all three channels between 89 and 167, which leaves out both the yellow
            // background and black text.
            if (std::abs(c.red() - 128) < 40 && std::abs(c.green() - 128) < 40 &&
                std::abs(c.blue() - 128) < 40)
                ++grey;
        }
    EXPECT_GT(grey, 5) << "in grey";
    // The null region comes first and moves the named ones along, so East is now in column 1.
    const QRect east = ViewCellRect(1, -1).adjusted(2, 2, -2, -2);
    EXPECT_GT(CountPixelsUnlike(image, east, Rgb(clYellow)), 10) << "a named member as before";
}

TEST_F(PivraGridDraw, NoLinesWithALineWidthOfZeroAndHandlersSeeTheirCellRectangle) {
    Grid->SetGridLineWidth(0);
    // Pairs the rectangle the grid reports during a call with the one computed for the same cell;
    // they are compared once the painting is over.
    std::vector<std::pair<QRect, QRect>> rects;
    Grid->OnPivraDrawCell = [&](QObject*, int Col, int Row, QString&, TFont*&, TColor&,
                                TGridDrawState, TPivraDrawState) {
        rects.push_back({Grid->DrawCellRect(), ViewCellRect(Col, Row)});
    };
    const QImage image = Grab("grid-no-lines");
    const QRect label = ViewCellRect(-1, 0);
    EXPECT_EQ(PixelAt(image, label.center().x(), label.top()), Rgb(clYellow));
    const QRect last = ViewCellRect(3, 2);
    EXPECT_EQ(PixelAt(image, last.right() + 1, last.center().y()), Rgb(clSilver));
    // Without a recorded call the loop below would pass without comparing anything.
    ASSERT_FALSE(rects.empty());
    for (const auto& [during, cell] : rects)
        EXPECT_EQ(during, cell);
    // The rectangle is valid during a handler call and is null again afterwards.
    EXPECT_TRUE(Grid->DrawCellRect().isNull());
}

} // namespace

} // namespace pivra
