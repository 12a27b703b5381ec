// The cross-tab grid's layout over the sales cube: counts, fixed counts, sizes and every cell's
// kind, draw state and text per layout; the display items; Totals; the reactions to the source's
// notifications; pivot buttons placed on the grid.

#include "grid/gridtesting.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "support/qstringprinter.h"
#include "ui/pivotbuttonclient.h"

#include <QCoreApplication>
#include <QWidget>
#include <stdexcept>

namespace pivra {

namespace {

using Lines = QStringList;

// The tests compare the whole layout through Picture(), one line per grid row with cells split by
// bars. In it a star marks totals, a row label with ^ shows its text, and a bare r continues the
// run above. Rows and columns here are mostly grid positions, fixed ones included: with two fixed
// rows, grid row 4 is view row 2.
class PivraGridLayout : public PivraGridFixture {};

// ---- Golden layouts

TEST_F(PivraGridLayout, DefaultLayoutShowsYearRowsByRegionColumnsWithOutlinerCells) {
    // Region open on the columns; Year open and Product closed on the rows.
    EXPECT_EQ(Grid->RowCount(), 5);
    // Two fixed columns, three regions and the total give 6. The 5 rows come about the same way:
    // two fixed, two years and the total.
    EXPECT_EQ(Grid->ColCount(), 6);
    EXPECT_EQ(Grid->FixedRows(), 2);
    EXPECT_EQ(Grid->FixedCols(), 2);
    EXPECT_EQ(Grid->OpenRowDims(), 1);
    EXPECT_EQ(Grid->OpenColDims(), 1);
    // Counts Product too, though it is closed, whereas OpenRowDims counts only Year.
    EXPECT_EQ(Grid->RowDims(), 2);
    EXPECT_EQ(Grid->ColDims(), 1);
    EXPECT_EQ(Grid->CaptionRows(), 1);
    EXPECT_EQ(Grid->OutlinerCols(), 1);
    EXPECT_TRUE(Grid->LaidOut());
    EXPECT_EQ(Picture(), (Lines{
                             "| | O- | C Region | _ | _ | _",
                             "o- | R+ Year | c^ East | c^ North | c^ West | c^* 小計/總計",
                             "| | r^ 2020 | D 30 | D | D 40 | D* 70",
                             "| | r^ 2021 | D 30 | D 60 | D 50 | D* 140",
                             "| | r^* 小計/總計 | D* 60 | D* 60 | D* 90 | D* 210",
                         }));
    // The outliner column has a width of its own; the default width applies from column 1 on.
    EXPECT_EQ(Grid->ColWidths(0), 16);
    for (int col = 1; col < Grid->ColCount(); ++col)
        EXPECT_EQ(Grid->ColWidths(col), 100) << "column " << col;
    for (int row = 0; row < Grid->RowCount(); ++row)
        EXPECT_EQ(Grid->RowHeights(row), 20) << "row " << row;
}

TEST_F(PivraGridLayout, TwoRowLevelsRunTheOuterLabelDownItsRunAndShowSubtotals) {
    PivotYearRegionByProduct();
    // The two fixed rows, then 2020 with two regions and a subtotal, 2021 with three regions and a
    // subtotal, and the grand total: 3 + 4 + 1 = 8.
    EXPECT_EQ(Grid->RowCount(), 2 + 8);
    EXPECT_EQ(Grid->ColCount(), 3 + 3);
    EXPECT_EQ(Grid->FixedRows(), 2);
    EXPECT_EQ(Grid->FixedCols(), 3);
    // North has no 2020 orders: its row is suppressed.
    EXPECT_EQ(Picture(), (Lines{
                             "| | _ | O- | C Product | _ | _",
                             "o- | R- Year | R Region | c^ Apple | c^ Pear | c^* 小計/總計",
                             "| | r^ 2020 | r^ East | D 10 | D 20 | D* 30",
                             "| | r | r^ West | D 40 | D | D* 40",
                             "| | r | r^* 小計/總計 | D* 50 | D* 20 | D* 70",
                             "| | r^ 2021 | r^ East | D 30 | D | D* 30",
                             "| | r | r^ North | D | D 60 | D* 60",
                             "| | r | r^ West | D | D 50 | D* 50",
                             "| | r | r^* 小計/總計 | D* 30 | D* 110 | D* 140",
                             "| | r^* 小計/總計 | r* | D* 80 | D* 130 | D* 210",
                         }));
}

TEST_F(PivraGridLayout, ClosedColumnDimensionGivesTwoCaptionRowsAndNoColumnCaption) {
    Source.ToggleDimension(dgColumns, 0, false);
    EXPECT_EQ(Grid->OpenColDims(), 0);
    EXPECT_EQ(Grid->ColDims(), 1);
    // No column labels are left to fill the second fixed row, so both fixed rows are caption rows:
    // the outliner button above, the row captions below.
    EXPECT_EQ(Grid->CaptionRows(), 2);
    EXPECT_EQ(Grid->RowCount(), 2 + 3);
    EXPECT_EQ(Grid->ColCount(), 2 + 1);
    // The single data column holds whole-year sums, such as 30 + 40 = 70, but it is not drawn as a
    // total: its cells carry no star.
    EXPECT_EQ(Picture(), (Lines{
                             "| | O+ | _",
                             "o- | R+ Year | _",
                             "| | r^ 2020 | D 70",
                             "| | r^ 2021 | D 140",
                             "| | r^* 小計/總計 | D* 210",
                         }));
}

TEST_F(PivraGridLayout, WithoutOutlinerThereIsNoOutlinerColumnAndNoButtonStates) {
    // Only cgOutliner is left out. With it go column 0 and the open and close buttons, so Year's
    // caption loses its plus sign.
    Grid->SetOptions(cgGridLines | cgPivotable);
    EXPECT_EQ(Grid->OutlinerCols(), 0);
    EXPECT_EQ(Grid->ColCount(), 5);
    EXPECT_EQ(Grid->FixedCols(), 1);
    // Column 0 is now the Year labels, an ordinary column with the default width.
    EXPECT_EQ(Grid->ColWidths(0), 100);
    EXPECT_EQ(Picture(), (Lines{
                             "_ | C Region | _ | _ | _",
                             "R Year | c^ East | c^ North | c^ West | c^* 小計/總計",
                             "r^ 2020 | D 30 | D | D 40 | D* 70",
                             "r^ 2021 | D 30 | D 60 | D 50 | D* 140",
                             "r^* 小計/總計 | D* 60 | D* 60 | D* 90 | D* 210",
                         }));
}

// ---- Hidden subtotals

struct THiddenCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    // Items follow the source's order and not the place in the layout: 0 is Region and 1 is Year,
    // although Year is the outer row level.
    int HiddenItem;              // display item whose Subtotals is off
    // In the layout of PivotYearRegionByProduct, rows 4 and 8 are the subtotals of 2020 and 2021,
    // and row 9 is the grand total.
    std::vector<int> HiddenRows; // grid rows of height 0
};

class PivraGridHiddenSubtotals : public PivraGridLayout,
                                 public ::testing::WithParamInterface<THiddenCase> {};

TEST_P(PivraGridHiddenSubtotals, OnlyThatLevelsSubtotalRowsGetHeightZero) {
    PivotYearRegionByProduct();
    const THiddenCase& c = GetParam();
    Grid->Dimensions()->Items(c.HiddenItem)->SetSubtotals(false);
    // Goes over every row, the fixed ones too, so that a row hidden by mistake fails as well as
    // one left showing.
    for (int row = 0; row < Grid->RowCount(); ++row) {
        const bool hidden =
            std::find(c.HiddenRows.begin(), c.HiddenRows.end(), row) != c.HiddenRows.end();
        EXPECT_EQ(Grid->RowHeights(row), hidden ? 0 : 20) << c.Name << ", row " << row;
    }
    // One item without subtotals does not turn Totals off while others still show theirs.
    EXPECT_TRUE(Grid->Totals());
}

INSTANTIATE_TEST_SUITE_P(Levels, PivraGridHiddenSubtotals,
                         ::testing::Values(
                             // Region (level 1): the two year subtotals go; the grand total
                             // continues a run of totals at that level and stays.
                             THiddenCase{"Region", 0, {4, 8}},
                             // Year (level 0): only the grand total.
                             THiddenCase{"Year", 1, {9}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PivraGridLayout, SummaryItemsStillShowingSubtotalsKeepTotalsTrue) {
    for (int i = 0; i < 3; ++i)
        Grid->Dimensions()->Items(i)->SetSubtotals(false);
    // Items 3 and 4, Amount and Qty, still have Subtotals on, and that is enough for Totals to
    // read true.
    EXPECT_TRUE(Grid->Totals());
    // Setting Totals writes the value to all five items, even when it already reads true. Setting
    // it to false also clears the summaries, and only then does it read false.
    Grid->SetTotals(true);
    for (int i = 0; i < Grid->Dimensions()->Count(); ++i)
        EXPECT_TRUE(Grid->Dimensions()->Items(i)->Subtotals());
    Grid->SetTotals(false);
    EXPECT_FALSE(Grid->Totals());
    // Two fixed rows and two years come first, so the grand total is row 4.
    EXPECT_EQ(Grid->RowHeights(4), 0); // the grand total row of Year
}

TEST_F(PivraGridLayout, RunWhoseFirstRowsAreHiddenShowsItsTextOnItsFirstShownRow) {
    PivotYearRegionByProduct();
    // Heights are set by hand here, so the rule depends on the row's height alone and not on why
    // it is hidden.
    Grid->SetRowHeights(2, 0); // 2020 East
    Grid->SetRowHeights(3, 0); // 2020 West
    const QStringList picture = Picture();
    // Both regions of 2020 are hidden, so the year moves down to the subtotal row, the first of
    // the run still shown.
    EXPECT_EQ(picture[4], "| | r^ 2020 | r^* 小計/總計 | D* 50 | D* 20 | D* 70");
    // A shown row before the hidden ones keeps the run's text where it is.
    Grid->SetRowHeights(2, 20);
    EXPECT_EQ(Picture()[4], "| | r | r^* 小計/總計 | D* 50 | D* 20 | D* 70");
}

// ---- Display items

TEST_F(PivraGridLayout, DisplayItemsFollowTheSourcesDimensionsAndSummaries) {
    TDisplayDims& dims = *Grid->Dimensions();
    ASSERT_EQ(dims.Count(), 5);
    // The dimensions come first, in the source's order, then the summaries. Other tests rely on
    // this: item 3 is Amount, the summary shown at first.
    const char* names[] = {"Region", "Year", "Product", "Amount", "Qty"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dims.Items(i)->FieldName(), names[i]);
    // Outside a form being read the grid keeps FieldName itself.
    dims.Items(0)->SetFieldName("Other");
    EXPECT_EQ(dims.Items(0)->FieldName(), "Region");
}

TEST_F(PivraGridLayout, ResyncKeepsSettingsOfTheRightNumberOfItemsAndRebuildsAnyOther) {
    TDisplayDims& dims = *Grid->Dimensions();
    dims.Items(1)->SetDisplayName("Sale year");
    dims.Items(1)->SetAlignment(taRightJustify);
    dims.Items(3)->SetFormat("0.00");
    dims.Items(3)->SetColor(clYellow);
    // Closing the cube empties the grid down to a single cell, but the display items stay.
    // Reopening finds five items for five fields and keeps their settings.
    Sales.Close();
    EXPECT_FALSE(Grid->LaidOut());
    EXPECT_EQ(Grid->RowCount(), 1);
    EXPECT_EQ(Grid->ColCount(), 1);
    Sales.Open();
    EXPECT_EQ(dims.Items(1)->DisplayName(), "Sale year");
    EXPECT_EQ(dims.Items(1)->Alignment(), taRightJustify);
    EXPECT_EQ(dims.Items(3)->Color(), clYellow);
    EXPECT_EQ(Picture()[1], "o- | R+ Sale year | c^ East | c^ North | c^ West | c^* 小計/總計");
    // The format applies to cells without orders too: North in 2020 is blank without one and shows
    // 0.00 here.
    EXPECT_EQ(Picture()[2], "| | r^ 2020 | D 30.00 | D 0.00 | D 40.00 | D* 70.00");

    dims.Add(); // six items for five: rebuilt with defaults
    // Any other count rebuilds the whole collection, so the settings of the five fitting items are
    // lost along with the extra one.
    Grid->SyncDimensions();
    ASSERT_EQ(dims.Count(), 5);
    EXPECT_EQ(dims.Items(1)->DisplayName(), "");
    EXPECT_EQ(dims.Items(3)->Format(), "");
    EXPECT_EQ(dims.Items(1)->FieldName(), "Year");
}

TEST_F(PivraGridLayout, AssignCopiesTheSettingsButNotTheFieldName) {
    TDisplayDims& dims = *Grid->Dimensions();
    dims.Items(0)->SetDisplayName("Area");
    dims.Items(0)->SetColor(clAqua);
    dims.Items(0)->SetSubtotals(false);
    dims.Items(0)->SetAlignment(taLeftJustify);
    dims.Items(0)->SetFormat("x");
    dims.Items(2)->Assign(dims.Items(0));
    EXPECT_EQ(dims.Items(2)->DisplayName(), "Area");
    EXPECT_EQ(dims.Items(2)->Color(), clAqua);
    EXPECT_FALSE(dims.Items(2)->Subtotals());
    EXPECT_EQ(dims.Items(2)->Alignment(), taLeftJustify);
    EXPECT_EQ(dims.Items(2)->Format(), "x");
    // The field name ties an item to its place in the source, so copying Region's settings leaves
    // Product's name alone.
    EXPECT_EQ(dims.Items(2)->FieldName(), "Product");
    dims.Items(2)->Assign(Grid->CaptionFont()); // not a display item: nothing
    EXPECT_EQ(dims.Items(2)->DisplayName(), "Area");
}

// ---- The faults mended

TEST_F(PivraGridLayout, DefaultRowHeightKeepsHiddenSubtotalRowsHidden) {
    PivotYearRegionByProduct();
    Grid->Dimensions()->Items(0)->SetSubtotals(false);
    // Setting the default height goes over all rows, so the rows hidden through Region's item must
    // be set back to 0 afterwards.
    Grid->SetDefaultRowHeight(30);
    for (int row = 2; row < Grid->RowCount(); ++row)
        EXPECT_EQ(Grid->RowHeights(row), row == 4 || row == 8 ? 0 : 30) << "row " << row;
}

TEST_F(PivraGridLayout, MissingSummaryItemReadsAsDefaults) {
    // Summary items follow the three dimensions, so summary 0 uses item 3.
    Grid->Dimensions()->Items(3)->SetFormat("0.00");
    Grid->Dimensions()->Items(3)->SetAlignment(taLeftJustify);
    EXPECT_EQ(Grid->SummarySettings().Alignment, taLeftJustify);
    // The source takes a summary beyond its summaries and asks for a repaint.
    Source.SetCurrentSummary(7);
    EXPECT_EQ(Grid->SummarySettings().Format, "");
    EXPECT_EQ(Grid->SummarySettings().Alignment, taCenter);
    EXPECT_EQ(Grid->SummarySettings().Color, clNone);
    EXPECT_TRUE(Grid->SummarySettings().Subtotals);
    TRecordedMessages messages;
    {
        // For this scope messages go to the recorder instead of a dialog, so an exception shown
        // while painting ends up in its list. The scope ends before the recorder goes away.
        TUiServiceScope<TMessageService> scope(messages);
        Grid->show();
        Grid->grab();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(messages.Shown, QStringList()) << "a paint with the item missing raised nothing";

    // An application shortens the collection under the current summary.
    Source.SetCurrentSummary(0);
    // Deletes from the end, since removing item 3 first would move item 4 into its place.
    Grid->Dimensions()->Delete(4);
    Grid->Dimensions()->Delete(3);
    // Amount is current again but has no item, so the 0.00 format is gone and 30 appears plain.
    EXPECT_EQ(Picture()[2], "| | r^ 2020 | D 30 | D | D 40 | D* 70");
}

// ---- Notifications

TEST_F(PivraGridLayout, SummaryChangeShowsTheOtherSummary) {
    Source.SetCurrentSummary(1);
    // Counts of Qty in place of amounts: 3 + 4 = 7. The same cells stay blank, and the rows and
    // columns do not change.
    EXPECT_EQ(Picture()[2], "| | r^ 2020 | D 3 | D | D 4 | D* 7");
    EXPECT_EQ(Grid->RowCount(), 5);
}

TEST_F(PivraGridLayout, LayoutChangeAndSourceChangeLayTheGridOutAgain) {
    Source.ToggleDimension(dgRows, 1, false); // open Product after Year
    EXPECT_EQ(Grid->OpenRowDims(), 2);
    EXPECT_EQ(Grid->FixedCols(), 3);
    // Without a source the grid falls back to one row and one column and reports no open
    // dimensions.
    Grid->SetPivraSource(nullptr);
    EXPECT_FALSE(Grid->LaidOut());
    EXPECT_EQ(Grid->RowCount(), 1);
    EXPECT_EQ(Grid->ColCount(), 1);
    EXPECT_EQ(Grid->OpenRowDims(), 0);
    QString text;
    TAlignment alignment;
    TPivraDrawState state;
    // Cell (0, 0) still exists in the empty grid and may be asked for; it must give empty text
    // without a source to look at.
    Grid->GetCellText(0, 0, text, alignment, state);
    EXPECT_EQ(text, "");
    Grid->SetPivraSource(&Source);
    // Which dimensions are open is kept in the source, so Product is still open when the source
    // comes back.
    EXPECT_EQ(Grid->OpenRowDims(), 2);
}

TEST_F(PivraGridLayout, DestroyedSourceLeavesTheGridEmpty) {
    auto source = std::make_unique<TPivraSource>();
    source->SetPivraCube(&Sales.Cube);
    Grid->SetPivraSource(source.get());
    ASSERT_TRUE(Grid->LaidOut());
    // The grid does not own its source. When the source goes first, the grid must drop its pointer
    // and its layout, or its next paint would use a dead object.
    source.reset();
    EXPECT_EQ(Grid->PivraSource(), nullptr);
    EXPECT_FALSE(Grid->LaidOut());
}

// ---- Pivot buttons on the grid

class TFakeButton : public QWidget, public TPivotButtonClient {
public:
    explicit TFakeButton(QWidget* Parent) : QWidget(Parent) {}
    // Keeps what it is given, so a test can see which source the grid handed over.
    void SetPivraSource(TPivraSource* Value) override { Source = Value; }
    // Counts refreshes only. The tests use the count as a sign that a layout ran.
    void UpdateFromSource() override { ++Updates; }
    TPivraSource* Source = nullptr;
    int Updates = 0;
};

TEST_F(PivraGridLayout, ButtonsOnTheGridTakeItsSourceAndRefreshAfterEachLayout) {
    // The grid owns the button as its child widget, so the test does not delete it.
    auto* button = new TFakeButton(Grid.get());
    // While the QWidget constructor runs, the child is not yet a TFakeButton. Processing events
    // lets the grid take it in once it is complete.
    QCoreApplication::processEvents();
    EXPECT_EQ(button->Source, &Source);
    // The button may already have been refreshed on being taken in, so only the increase counts.
    const int before = button->Updates;
    Source.ToggleDimension(dgRows, 1, false);
    EXPECT_GT(button->Updates, before);
}

// Regression: only buttons created on the grid itself took its source. A pivot button inserted
// into the grid's form (owned by the form, wherever it stands) takes it as well, while the grid
// has a source.
TEST_F(PivraGridLayout, AButtonInsertedIntoTheGridsFormTakesItsSource) {
    QWidget form;
    auto* panel = new QWidget(&form);
    Grid->setParent(panel);
    auto* onForm = new TFakeButton(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(onForm->Source, &Source);
    Grid->SetPivraSource(nullptr);
    auto* later = new TFakeButton(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(later->Source, nullptr) << "without a source there is nothing to give";
    Grid->setParent(nullptr); // the fixture owns the grid
}

// A layout refreshes the grid's pivot buttons: a button that is not refreshed shows that no
// relayout ran.
TEST_F(PivraGridLayout, ItemChangesBeforeTheFirstActiveSyncCauseNoRelayout) {
    TPivraGrid fresh;
    // The collection starts out in its updating state, so changes to items are stored without a
    // relayout until a source has been active.
    ASSERT_TRUE(fresh.Dimensions()->Updating);
    auto* button = new TFakeButton(&fresh);
    // Run before the count is taken, so that a refresh for the new button itself is not mistaken
    // for a relayout.
    QCoreApplication::processEvents();
    const int before = button->Updates;
    auto* item = static_cast<TDisplayDim*>(fresh.Dimensions()->Add());
    item->SetSubtotals(false); // stored; no source, no layout to redo
    EXPECT_FALSE(item->Subtotals());
    EXPECT_EQ(button->Updates, before) << "no relayout";
    EXPECT_FALSE(fresh.LaidOut());
    EXPECT_EQ(fresh.RowCount(), 1);
}

// ---- Design time and scrolling

TEST_F(PivraGridLayout, DesignerSizesBecomeTheDefaultOfEveryDataColumnAndRow) {
    Grid->SetDesigning(true);
    // Sizes the column of North alone; while designing, that width becomes the default for the
    // label and data columns.
    Grid->SetColWidths(Grid->GridColOf(1), 60);
    EXPECT_EQ(Grid->DefaultColWidth(), 60);
    for (int col = Grid->GridColOf(0); col < Grid->ColCount(); ++col)
        EXPECT_EQ(Grid->ColWidths(col), 60) << "column " << col;
    // The outliner column keeps its fixed width.
    EXPECT_EQ(Grid->ColWidths(0), 16);

    // Year's subtotal is the grand total in row 4. It is hidden first, so that the new height
    // below has a hidden row to pass over.
    Grid->Dimensions()->Items(1)->SetSubtotals(false); // the grand total row hidden
    Grid->SetRowHeights(2, 26);
    EXPECT_EQ(Grid->DefaultRowHeight(), 26);
    EXPECT_EQ(Grid->RowHeights(3), 26);
    EXPECT_EQ(Grid->RowHeights(4), 0);
}

TEST_F(PivraGridLayout, ScrollingFiresOnTopLeftChanged) {
    PivotYearRegionByProduct();
    // Ten rows of 20 pixels need about 200, twice the height given here, so there is something to
    // scroll.
    Grid->resize(300, 100);
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    int fired = 0;
    Grid->OnTopLeftChanged = [&](QObject* Sender) {
        EXPECT_EQ(Sender, Grid.get());
        ++fired;
    };
    Grid->SetTopRow(Grid->FixedRows() + 2);
    // Moving the top row by two at once is one change and fires one event.
    EXPECT_EQ(fired, 1);

    TRecordedMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    // The handler's exception must not leave SetTopRow; its text is shown through the message
    // service, which the recorder stands in for.
    Grid->OnTopLeftChanged = [](QObject*) { throw Exception("scrolled"); };
    // A different row from the one above, since the event needs an actual change.
    Grid->SetTopRow(Grid->FixedRows() + 1);
    EXPECT_EQ(messages.Shown, QStringList{"scrolled"});
}

// The grid's handlers once caught only the suite's exceptions: a standard one left the handler
// and went on through the event loop.
TEST_F(PivraGridLayout, AStandardExceptionOfTheScrollHandlerIsShownToo) {
    PivotYearRegionByProduct();
    Grid->resize(300, 100);
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    TRecordedMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    Grid->OnTopLeftChanged = [](QObject*) { throw std::runtime_error("no room to scroll"); };
    Grid->SetTopRow(Grid->FixedRows() + 1);
    EXPECT_EQ(messages.Shown, QStringList{"no room to scroll"});
}

TEST_F(PivraGridLayout, ANotificationDuringTheGridsOwnHandlingIsDropped) {
    // Pivots the source from inside its own refresh, that is, while the grid is still handling the
    // notification that caused the refresh.
    struct TPivotingButton : TFakeButton {
        using TFakeButton::TFakeButton;
        void UpdateFromSource() override {
            TFakeButton::UpdateFromSource();
            // The base call has already counted, so this holds in the second update only. Later
            // updates do not toggle again, which would close Product or go on without end.
            if (Updates == 2) Source->ToggleDimension(dgRows, 1, false); // Product opens
        }
    };
    auto* button = new TPivotingButton(Grid.get());
    // Set by hand because no events are processed here. That also keeps extra refreshes from
    // upsetting the count.
    button->Source = &Source;
    Grid->Layout();                              // the button's first update
    // Update 2 opens Product inside this call. The source takes the change, but its notification
    // reaches a busy grid and is dropped, not queued, so the two disagree afterwards: 2 open row
    // dimensions against 1.
    Source.ToggleDimension(dgColumns, 0, false); // the grid lays out; the button pivots again
    EXPECT_EQ(Source.OpenRowDims(), 2);
    EXPECT_EQ(Grid->OpenRowDims(), 1) << "the grid was busy when Product opened";
}

} // namespace

} // namespace pivra
