// The cross-tab grid as text: ExportCsv of what is shown, the selection copied with Ctrl+C, the
// tooltip text of clipped cells, the menu key.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>

namespace pivra {

namespace {

class PivraGridExport : public PivraGridFixture {
public:
    QStringList Csv() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Grid->ExportCsv(buffer);
        return QString::fromUtf8(buffer.data()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PivraGridExport, CsvHoldsCaptionsLabelsAndValuesWithoutTheOutliner) {
    EXPECT_EQ(Csv(), (QStringList{",Region,,,", "Year,East,North,West,小計/總計", "2020,30,,40,70",
                                  "2021,30,60,50,140", "小計/總計,60,60,90,210"}));
}

TEST_F(PivraGridExport, CsvLeavesHiddenRowsOutAndQuotesWhatNeedsIt) {
    PivotYearRegionByProduct();
    Grid->Dimensions()->Items(0)->SetSubtotals(false); // Region's subtotal rows
    Grid->Dimensions()->Items(1)->SetDisplayName("Year, sold");
    EXPECT_EQ(Csv(),
              (QStringList{",,Product,,", "\"Year, sold\",Region,Apple,Pear,小計/總計",
                           "2020,East,10,20,30", ",West,40,,40", "2021,East,30,,30",
                           ",North,,60,60", ",West,,50,50", "小計/總計,小計/總計,80,130,210"}));
}

TEST_F(PivraGridExport, CsvWithoutAnOpenColumnDimensionStartsWithTheRowCaptions) {
    Source.ToggleDimension(dgColumns, 0, false);
    EXPECT_EQ(Csv(), (QStringList{"Year,", "2020,70", "2021,140", "小計/總計,210"}));
}

// The caption of a column level stands above its view column, as the grid draws it: with that
// column hidden the grid shows no caption, and the export writes none.
TEST_F(PivraGridExport, CsvOfAHiddenFirstColumnHasNoColumnCaption) {
    Grid->SetColWidths(Grid->GridColOf(0), 0); // East
    EXPECT_EQ(Csv(), (QStringList{"Year,North,West,小計/總計", "2020,,40,70", "2021,60,50,140",
                                  "小計/總計,60,90,210"}));
}

TEST_F(PivraGridExport, CtrlCCopiesTheSelectionWithItsLabels) {
    PivotYearRegionByProduct();
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    // From 2020 West / Apple to the 2020 subtotal / Pear.
    Grid->SetSelection(
        {Grid->GridColOf(0), Grid->GridRowOf(1), Grid->GridColOf(1), Grid->GridRowOf(2)});
    QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Year\tRegion\tApple\tPear\n2020\tWest\t40\t\n2020\t小計/總計\t50\t20\n");
    Grid->SetSelection(
        {Grid->GridColOf(2), Grid->GridRowOf(7), Grid->GridColOf(2), Grid->GridRowOf(7)});
    EXPECT_EQ(Grid->SelectionText(), "Year\tRegion\t小計/總計\n小計/總計\t小計/總計\t210\n");
}

TEST_F(PivraGridExport, TooltipTextIsTheWholeTextOfAClippedCellOnly) {
    Grid->SetDefaultColWidth(24);
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    const QPoint total = PointIn(-1, 2);
    EXPECT_EQ(Grid->ClippedTextAt(total.x(), total.y()), "小計/總計");
    Grid->SetDefaultColWidth(100);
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
    const QRect current = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_EQ(menu->PopupPoint(),
              Grid->viewport()->mapToGlobal(QPoint(current.left(), current.bottom() + 1)));
    menu->hide();
}

} // namespace

} // namespace pivra
