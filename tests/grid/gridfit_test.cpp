// Fitted columns of the cross-tab grid over the sales cube: FitColumns and a double-click on a
// column's right border make every shown text fit its cell (measured with the font the cell is
// drawn in), the grid menu offers "Fit columns" when asked to, AutoFitColumns fits after each
// layout and is stored only when set, and a data cell too narrow for its number shows "###".

#include "grid/gridtesting.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "source/sourceclasses.h"
#include "support/qstringprinter.h"
#include "ui/panel.h"
#include "widgetsupport/grabcheck.h"

#include <QFontMetrics>

namespace pivra {

namespace {

class PivraGridFit : public PivraGridFixture {
public:
    void SetUp() override {
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }
    void TearDown() override { Grid->GridMenu()->hide(); }

    // The font a shown cell's text is drawn in (the same choice the drawing makes).
    const TFont* FontOf(TPivraDrawState State) const {
        if (State & dsData) return Grid->DataFont();
        if (State & (dsRowCaption | dsColCaption)) return Grid->CaptionFont();
        if (State & (dsRowLabel | dsColLabel)) return Grid->LabelFont();
        return Grid->Font();
    }
    // The widest text of grid column Col among the shown rows, with the image beside a button;
    // 0 for a column without text.
    int WidestText(int Col) {
        int widest = 0;
        for (int row = 0; row < Grid->RowCount(); ++row) {
            if (Grid->RowHeights(row) == 0) continue;
            QString text;
            TAlignment alignment;
            TPivraDrawState state = 0;
            Grid->GetCellText(Grid->ViewRowOf(row), Grid->ViewColOf(Col), text, alignment, state);
            if (text.isEmpty()) continue;
            int width = QFontMetrics(FontOf(state)->ToQFont()).horizontalAdvance(text);
            if (state & (dsExpandable | dsCollapsible)) width += TCustomPivraGrid::ImageSize;
            widest = std::max(widest, width);
        }
        return widest;
    }
    // Every shown text of grid column Col fits its cell, and the column is no wider than its
    // widest text needs (a few pixels of margin).
    void ExpectFitted(int Col) {
        const int widest = WidestText(Col);
        const int width = Grid->ColWidths(Col);
        EXPECT_GE(width - 2, widest) << "column " << Col << " cuts its widest text";
        EXPECT_LE(width - widest, 8) << "column " << Col << " is wider than its text";
        for (int row = 0; row < Grid->RowCount(); ++row) {
            if (Grid->RowHeights(row) == 0) continue;
            const QRect r = Grid->CellRect(Col, row);
            if (r.isEmpty()) continue;
            EXPECT_EQ(Grid->ClippedTextAt(r.center().x(), r.center().y()), "")
                << "cell " << Col << "," << row;
        }
    }
};

// Columns far too narrow and far too wide both come to their texts' widths.
TEST_F(PivraGridFit, FitColumnsMakesEveryTextFitItsCell) {
    for (const int start : {20, 300}) {
        Grid->SetDefaultColWidth(start);
        PivotYearRegionByProduct(); // two row levels: captions with buttons, long total labels
        Grid->FitColumns();
        EXPECT_EQ(Grid->ColWidths(0), TCustomPivraGrid::OutlinerButtonWidth) << "the outliner";
        for (int c = 1; c < Grid->ColCount(); ++c)
            ExpectFitted(c);
        Source.ToggleDimension(dgRows, 1, false); // back to the default view for the next start
    }
}

// A hidden subtotal column stays hidden; the shown ones are fitted.
TEST_F(PivraGridFit, FitColumnsKeepsHiddenColumnsHidden) {
    Grid->Dimensions()->Items(Source.FindDimension(dgColumns, 0, true))->SetSubtotals(false);
    const int last = Grid->ColCount() - 1; // the column total
    ASSERT_EQ(Grid->ColWidths(last), 0);
    Grid->FitColumns();
    EXPECT_EQ(Grid->ColWidths(last), 0);
    ExpectFitted(last - 1);
}

TEST_F(PivraGridFit, ADoubleClickOnAColumnsRightBorderFitsThatColumn) {
    Grid->SetDefaultColWidth(30);
    const int target = Grid->GridColOf(3); // the total column, "小計/總計" in the labels
    const QRect r = Grid->CellRect(target, 0);
    const QPoint border(r.left() + r.width() - 1, r.center().y());
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, border);
    ExpectFitted(target);
    EXPECT_GT(Grid->ColWidths(target), 30);
    EXPECT_EQ(Grid->ColWidths(Grid->GridColOf(2)), 30) << "the other columns stay";

    // A double-click inside a cell fits nothing.
    Grid->SetDefaultColWidth(30);
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, PointIn(3, 0));
    EXPECT_EQ(Grid->ColWidths(target), 30);
}

TEST_F(PivraGridFit, FitColumnsIsChosenFromTheGridMenu) {
    Grid->SetDefaultColWidth(30);
    Grid->SetShowFitColumns(true);
    Click(PointIn(1, -2), Qt::RightButton); // a blank cell right of the column caption
    TQuickMenu* menu = Grid->GridMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    TQuickMenuItem* item = menu->FindCommand(3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Fit columns");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    for (int c = 1; c < Grid->ColCount(); ++c)
        ExpectFitted(c);
}

TEST_F(PivraGridFit, AutoFitColumnsFitsAfterEachLayoutAndOnlyWhileSet) {
    Grid->SetDefaultColWidth(30);
    Grid->SetAutoFitColumns(true); // fits the present layout at once
    for (int c = 1; c < Grid->ColCount(); ++c)
        ExpectFitted(c);
    PivotYearRegionByProduct();
    for (int c = 1; c < Grid->ColCount(); ++c)
        ExpectFitted(c);
    Grid->SetAutoFitColumns(false);
    Source.ToggleDimension(dgRows, 1, false);
    for (int c = 1; c < Grid->ColCount(); ++c)
        EXPECT_EQ(Grid->ColWidths(c), 30) << "column " << c;
}

// A number too wide for its cell draws exactly as the text "###" drawn in a cell of the same
// kind; a label too wide keeps its text (left-justified and clipped).
TEST_F(PivraGridFit, ANumberTooWideForItsCellIsDrawnAsHashes) {
    Grid->SetDataColor(clWhite);
    Grid->SetDefaultColWidth(60);
    Grid->OnPivraDrawCell = [](QObject*, int Col, int Row, QString& Value, TFont*&, TColor&,
                               TGridDrawState, TPivraDrawState) {
        if (Col == 2 && Row == 0) Value = QStringLiteral("###");
        if (Col == 2 && Row == 1) Value = QStringLiteral("20,009,538,562.29");
    };
    const QImage image = GrabImage(Grid->viewport());
    KeepGrab(image, QStringLiteral("grid-hashes"));
    const QRect hashes = ViewCellRect(2, 0).adjusted(1, 1, -1, -1);
    const QRect number = ViewCellRect(2, 1).adjusted(1, 1, -1, -1);
    ASSERT_EQ(hashes.size(), number.size());
    EXPECT_EQ(image.copy(number), image.copy(hashes));
    EXPECT_NE(image.copy(ViewCellRect(2, 0).adjusted(1, 1, -1, -1)),
              image.copy(ViewCellRect(2, 2).adjusted(1, 1, -1, -1)))
        << "another number draws differently: the comparison tells texts apart";
}

// ---- The form

class PivraGridFitForm : public ::testing::Test {
public:
    void SetUp() override {
        RegisterPanelClasses();
        RegisterSourceClasses();
        RegisterPivraGridClasses();
    }
};

TEST_F(PivraGridFitForm, AutoFitColumnsIsWrittenOnlyWhenSet) {
    TPanel form;
    ReadComponentFromText(QStringLiteral("object Form1: TPanel\n"
                                         "  object PivraGrid1: TPivraGrid\n"
                                         "  end\n"
                                         "end\n"),
                          &form);
    auto* grid = form.findChild<TPivraGrid*>("PivraGrid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->AutoFitColumns());
    const QString plain = WriteComponentToText(&form);
    EXPECT_FALSE(plain.contains("AutoFitColumns")) << plain.toStdString();

    grid->SetAutoFitColumns(true);
    const QString written = WriteComponentToText(&form);
    EXPECT_TRUE(written.contains("AutoFitColumns = True")) << written.toStdString();
    TPanel again;
    ReadComponentFromText(written, &again);
    auto* copy = again.findChild<TPivraGrid*>("PivraGrid1");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->AutoFitColumns());
}

} // namespace

} // namespace pivra
