// A run of row labels whose first rows are scrolled out of view shows its label at the top of
// what is shown of it, as a grab of the viewport sees it; the cell's own text stays the Part's
// (empty), so copies and handlers read what they read before.

#include "grid/gridtesting.h"
#include "widgetsupport/grabcheck.h"

namespace pivra {

namespace {

class PivraGridLabelInView : public PivraGridFixture {
public:
    void SetUp() override {
        PivotYearRegionByProduct(); // rows Year (2020, 2021) > Region, each year a run of 4
        Grid->resize(700, 130);     // a few rows of data in view
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }
    // The pixels of a cell inside its edges.
    QImage Inside(const QImage& Image, int ViewCol, int ViewRow) const {
        return Image.copy(ViewCellRect(ViewCol, ViewRow).adjusted(1, 1, -1, -1));
    }
    QColor Background(const QImage& Image, int ViewCol, int ViewRow) const {
        const QRect r = ViewCellRect(ViewCol, ViewRow);
        return PixelAt(Image, r.left() + 2, r.bottom() - 2);
    }
};

TEST_F(PivraGridLabelInView, TheRunsLabelMovesToItsFirstRowInView) {
    // 2020's run: East, West and its subtotal (view rows 0 .. 2); 2021's from row 3.
    auto blank = [this](const QImage& Image, int ViewRow) {
        return CountPixelsUnlike(Image, ViewCellRect(-2, ViewRow).adjusted(1, 1, -1, -1),
                                 Background(Image, -2, ViewRow)) == 0;
    };
    const QImage top = GrabImage(Grid->viewport());
    const QImage label2020 = Inside(top, -2, 0);
    ASSERT_FALSE(blank(top, 0)) << "the run's first row shows 2020";
    EXPECT_TRUE(blank(top, 1)) << "the rows after it are blank";

    Grid->SetTopRow(Grid->GridRowOf(1)); // 2020's first row scrolled out of view
    const QImage scrolled = GrabImage(Grid->viewport());
    KeepGrab(scrolled, QStringLiteral("grid-label-in-view"));
    EXPECT_EQ(Inside(scrolled, -2, 1), label2020) << "2020 at the top of what is shown of it";
    EXPECT_TRUE(blank(scrolled, 2)) << "once only";
    QString text;
    TAlignment alignment;
    TPivraDrawState state = 0;
    Grid->GetCellText(1, -2, text, alignment, state);
    EXPECT_TRUE(text.isEmpty()) << "the cell's text is what it was";

    Grid->SetTopRow(Grid->GridRowOf(2));
    const QImage further = GrabImage(Grid->viewport());
    EXPECT_EQ(Inside(further, -2, 2), label2020) << "down to its subtotal row";
    EXPECT_FALSE(blank(further, 3)) << "2021 starts its own run";

    Grid->SetTopRow(Grid->GridRowOf(0));
    EXPECT_TRUE(blank(GrabImage(Grid->viewport()), 1)) << "back in view: the label is at its start";
}

} // namespace

} // namespace pivra
