// The cross-tab grid handed on: ExportCsv and ExportXlsx of what is shown, the selection copied
// with Ctrl+C as text and HTML, Copy All, the tooltip text of clipped cells, the menu key.

#include "grid/gridtesting.h"
#include "platform/exceptions.h"
#include "source/viewxlsx.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "support/xlsxreadback.h"
#include "ui/color.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

namespace pivra {

namespace {

// Compares what leaves the grid as whole texts, so that a change in a separator, blank or label
// shows up. Each test arranges the cube view through Source and the dimension items, then calls an
// export or copy and checks the CSV lines, clipboard formats or the workbook read back. Most
// expectations rest on the same few sales, whose total is 210. Selections are given in grid
// coordinates, hence GridColOf and GridRowOf around the view positions.
class PivraGridExport : public PivraGridFixture {
public:
    // Exports into memory and splits at line feeds; the empty piece after the last line end is
    // dropped. A carriage return would stay in the strings and fail the comparison.
    QStringList Csv() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Grid->ExportCsv(buffer);
        return QString::fromUtf8(buffer.data()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PivraGridExport, CsvHoldsCaptionsLabelsAndValuesWithoutTheOutliner) {
    // Three heading lines come first: the summary, the column dimension, then the row caption with
    // the column labels. No sale exists for North in 2020, so that field is empty rather than 0.
    // The grid has not been shown: the export needs no visible window.
    EXPECT_EQ(Csv(),
              (QStringList{"Amount,,,,", ",Region,,,", "Year,East,North,West,小計/總計",
                           "2020,30,,40,70", "2021,30,60,50,140", "小計/總計,60,60,90,210"}));
}

TEST_F(PivraGridExport, CsvLeavesHiddenRowsOutAndQuotesWhatNeedsIt) {
    PivotYearRegionByProduct();
    // The subtotal rows belong to the dimension being added up, so switching them off on Region
    // removes the totals per year, while the grand total in the last line stays.
    Grid->Dimensions()->Items(0)->SetSubtotals(false); // Region's subtotal rows
    // The comma in the name is also the field separator, which is why this one field comes out
    // quoted.
    Grid->Dimensions()->Items(1)->SetDisplayName("Year, sold");
    EXPECT_EQ(Csv(), (QStringList{
                         "Amount,,,,", ",,Product,,", "\"Year, sold\",Region,Apple,Pear,小計/總計",
                         "2020,East,10,20,30", ",West,40,,40", "2021,East,30,,30", ",North,,60,60",
                         ",West,,50,50", "小計/總計,小計/總計,80,130,210"}));
}

TEST_F(PivraGridExport, CsvWithoutAnOpenColumnDimensionNamesTheSummaryOverItsColumn) {
    // Closes Region, so that a single data column is left with no member to name it; its heading
    // is the summary instead.
    Source.ToggleDimension(dgColumns, 0, false);
    EXPECT_EQ(Csv(),
              (QStringList{"Amount,", "Year,Amount", "2020,70", "2021,140", "小計/總計,210"}));
    Grid->Dimensions()->Items(3)->SetDisplayName("Sold");
    EXPECT_EQ(Csv().mid(0, 2), (QStringList{"Sold,", "Year,Sold"})) << "the summary's display name";
}

TEST_F(PivraGridExport, CsvHeadingNamesTheDrilledDimension) {
    PivotYearRegionByProduct();
    // The last argument picks the member by its position: Apple is 0 and Pear is 1. Drilling fixes
    // Product to that member, so the heading names both, and 20 is the Pear figure of 2020 East.
    Source.DrillDimensionAt(dgColumns, 0, true, 1); // Product drilled to Pear
    EXPECT_EQ(Csv().mid(0, 3),
              (QStringList{"Amount,Product = Pear,", "Year,Region,Amount", "2020,East,20"}));
}

// The names of the column dimensions stand above the first data columns written: with the first
// column hidden they move to the next one, so that no dimension goes unnamed.
TEST_F(PivraGridExport, CsvOfAHiddenFirstColumnNamesTheColumnDimensionAboveTheNext) {
    // A width of 0 hides the column. The totals still include it: 2020 stays at 70, which is the
    // hidden 30 and the 40 of West.
    Grid->SetColWidths(Grid->GridColOf(0), 0); // East
    EXPECT_EQ(Csv(), (QStringList{"Amount,,,", ",Region,,", "Year,North,West,小計/總計",
                                  "2020,,40,70", "2021,60,50,140", "小計/總計,60,90,210"}));
}

TEST_F(PivraGridExport, CtrlCCopiesTheSelectionWithItsLabels) {
    PivotYearRegionByProduct();
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    // From 2020 West / Apple to the 2020 subtotal / Pear.
    Grid->SetSelection(
        {Grid->GridColOf(0), Grid->GridRowOf(1), Grid->GridColOf(1), Grid->GridRowOf(2)});
    // The key press goes through the grid's own key handling, which is why the window had to be
    // exposed first.
    QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Unlike the CSV, the text repeats 2020 on each line, so that pasted rows stand by themselves.
    // West has no Pear, which leaves a tab at the end of its line.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Year\tRegion\tApple\tPear\n2020\tWest\t40\t\n2020\t小計/總計\t50\t20\n");
    // The grand total alone, read with SelectionText and without the clipboard: one cell still
    // brings its headings and both row labels.
    Grid->SetSelection(
        {Grid->GridColOf(2), Grid->GridRowOf(7), Grid->GridColOf(2), Grid->GridRowOf(7)});
    EXPECT_EQ(Grid->SelectionText(), "Year\tRegion\t小計/總計\n小計/總計\t小計/總計\t210\n");
}

TEST_F(PivraGridExport, CtrlCAlsoPutsAnHtmlTableWithMergedRunsTotalsAndFormats) {
    PivotYearRegionByProduct();
    Grid->Dimensions()->Items(3)->SetFormat("#,##0.00"); // Amount
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    // 2020 East to the 2020 subtotal, Apple and Pear.
    Grid->SetSelection(
        {Grid->GridColOf(0), Grid->GridRowOf(0), Grid->GridColOf(1), Grid->GridRowOf(2)});
    QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml() && data->hasText());
    // The display format shows West's Pear, which no record has, as the grid does: 0.00. It
    // carries no number.
    EXPECT_EQ(data->text().toStdString(),
              "Year\tRegion\tApple\tPear\n2020\tEast\t10.00\t20.00\n"
              "2020\tWest\t40.00\t0.00\n2020\t小計/總計\t50.00\t20.00\n");
    // This goes into each cell that carries a number. The 0.00 of West's Pear has neither the
    // style nor an x:num.
    const QString number = " style=\"mso-number-format:'#,##0.00'\"";
    // The selection covers three rows of 2020, hence rowspan 3 and no Year cell in the next two
    // rows. x:num holds the plain value beside the formatted text, 10 beside 10.00, and bold marks
    // the subtotal row.
    const QString expected =
        QString("<table xmlns:x=\"urn:schemas-microsoft-com:office:excel\" border=\"1\" "
                "cellspacing=\"0\">\n"
                "<tr><th>Year</th><th>Region</th><th>Apple</th><th>Pear</th></tr>\n"
                "<tr><th rowspan=\"3\">2020</th><th>East</th><td x:num=\"10\"") +
        number + ">10.00</td><td x:num=\"20\"" + number +
        ">20.00</td></tr>\n"
        "<tr><th>West</th><td x:num=\"40\"" +
        number +
        ">40.00</td><td>0.00</td></tr>\n"
        "<tr><th><b>小計/總計</b></th><td x:num=\"50\"" +
        number + "><b>50.00</b></td><td x:num=\"20\"" + number +
        "><b>20.00</b></td></tr>\n"
        "</table>\n";
    EXPECT_EQ(data->html().toStdString(), expected.toStdString());
}

TEST_F(PivraGridExport, HtmlMergesColumnRunsAndEscapesTexts) {
    // Region and Product on the columns, Year on the rows: the Region runs span their products.
    Source.MoveDimension(dgRows, dgColumns, false, 1, 1);
    // The dimension moved above arrives closed; this opens it below Region.
    Source.ToggleDimension(dgColumns, 1, false);
    Grid->Dimensions()->Items(1)->SetDisplayName("<Year> & co");
    // Four columns: Apple, Pear and the subtotal of East, then Pear of North. East therefore spans
    // 3, and North, cut to one column by the selection, gets no colspan.
    Grid->SetSelection({Grid->GridColOf(0), Grid->GridRowOf(0), Grid->GridColOf(3),
                        Grid->GridRowOf(0)}); // East Apple .. North Pear, 2020
    const QString html = Grid->SelectionHtml();
    EXPECT_TRUE(html.contains("<tr><td></td><th colspan=\"3\">East</th><th>North</th></tr>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<tr><th>&lt;Year&gt; &amp; co</th><th>Apple</th><th>Pear</th>"
                              "<th><b>小計/總計</b></th><th>Pear</th></tr>"))
        << html.toStdString();
}

TEST_F(PivraGridExport, CopyAllPutsTheWholeTableOnTheClipboard) {
    // A selection of one cell shows that Copy All does not depend on it.
    Grid->SetSelection({Grid->GridColOf(1), Grid->GridRowOf(1), Grid->GridColOf(1),
                        Grid->GridRowOf(1)}); // one cell
    Grid->CopyAllToClipboard();
    // The table starts with the line of captions and column labels; the two title lines of the CSV
    // are not part of it.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Year\tEast\tNorth\tWest\t小計/總計\n2020\t30\t\t40\t70\n"
              "2021\t30\t60\t50\t140\n小計/總計\t60\t60\t90\t210\n");
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->html().contains("<th>West</th>"));
}

TEST_F(PivraGridExport, WorkbookHoldsWhatTheGridShowsInItsColours) {
    PivotYearRegionByProduct();
    Grid->Dimensions()->Items(0)->SetSubtotals(false); // Region's subtotal rows
    Grid->Dimensions()->Items(3)->SetFormat("0.0");
    Grid->Dimensions()->Items(3)->SetDisplayName("Sold");
    Grid->SetDataColor(clYellow);
    QTemporaryDir folder;
    const QString file = folder.filePath("grid.xlsx");
    Grid->ExportXlsx(file);
    QString error;
    const QJsonObject book = ReadXlsx(file, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QJsonObject view = book["View"].toObject();
    EXPECT_EQ(SheetRowTexts(view, 0), QStringList({"Sold", "", "", "", ""}));
    EXPECT_EQ(SheetRowTexts(view, 2),
              QStringList({"Year", "Region", "Apple", "Pear", "小計/總計"}));
    // The subtotal rows are left out: 2020 East, West; 2021 East, North, West; the total.
    const QStringList rows[] = {
        {"2020", "East", "10", "20", "30"}, {"", "West", "40", "", "40"},
        {"2021", "East", "30", "", "30"},   {"", "North", "", "60", "60"},
        {"", "West", "", "50", "50"},       {"小計/總計", "小計/總計", "80", "130", "210"}};
    // Sheet rows count from 0 here, and the first three are headings, so the data starts at row 3.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(SheetRowTexts(view, 3 + r), rows[r]) << "row " << r;
    // Cell names count from 1, so sheet row 3 is A4: 2020 covers its two regions in A4:A5 and 2021
    // its three in A6:A8.
    EXPECT_EQ(view["merged"].toArray(), QJsonArray({"A4:A5", "A6:A8"}));
    // The Apple figure of 2020 East. Its text was read as 10 above although the format is 0.0, so
    // number and format are stored apart.
    const QJsonObject detail = SheetCell(view, 3, 2);
    EXPECT_EQ(detail["fmt"].toString(), "0.0");
    EXPECT_EQ(detail["fill"].toString(), "FFFF00") << "the grid's data colour";
    // The label colour was not set in this test; the mask drops the alpha byte to get the same six
    // digits as the fill.
    EXPECT_EQ(SheetCell(view, 3, 0)["fill"].toString(),
              QString::number(ColorToQColor(clBtnFace).rgb() & 0xFFFFFF, 16).toUpper())
        << "the label colour";
    EXPECT_TRUE(SheetCell(view, 8, 2)["bold"].toBool());

    // Without a source there is nothing to export, and the call must throw with this message.
    Grid->SetPivraSource(nullptr);
    EXPECT_EQ(MessageOf<Exception>([&] { Grid->ExportXlsx(file); }), "The cube is not built");
}

TEST_F(PivraGridExport, TooltipTextIsTheWholeTextOfAClippedCellOnly) {
    Grid->SetDefaultColWidth(24);
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    const QPoint total = PointIn(-1, 2);
    EXPECT_EQ(Grid->ClippedTextAt(total.x(), total.y()), "小計/總計");
    Grid->SetDefaultColWidth(100);
    // The new column width moves the cells, so the point is worked out again.
    const QPoint fits = PointIn(-1, 2);
    EXPECT_EQ(Grid->ClippedTextAt(fits.x(), fits.y()), "");
    EXPECT_EQ(Grid->ClippedTextAt(690, 390), ""); // outside the cells
}

TEST_F(PivraGridExport, MenuKeyOpensTheGridMenuBelowTheCurrentCell) {
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    QTest::keyClick(Grid.get(), Qt::Key_F10, Qt::ShiftModifier);
    TQuickMenu* menu = Grid->GridMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(menu->FindCommand(0)->Caption(), "小計 開/關");
    // Col and Row are grid coordinates already, so CellRect takes them without conversion.
    const QRect current = Grid->CellRect(Grid->Col(), Grid->Row());
    // The menu opens one pixel below the cell, so that the cell stays visible; the point is
    // converted because popups are placed in screen coordinates.
    EXPECT_EQ(menu->PopupPoint(),
              Grid->viewport()->mapToGlobal(QPoint(current.left(), current.bottom() + 1)));
    // Closes the popup, so that it does not stay open beyond this test.
    menu->hide();
}

} // namespace

} // namespace pivra
