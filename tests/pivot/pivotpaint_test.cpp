// What the pivot buttons draw, checked on their grab(): the caption icons, the summary's and the
// on-demand button's texts, the name of a dimension, the split of a long name in two lines, name=
// above a drilled member with the glyph, and a face too narrow for any text.

#include "pivottesting.h"

#include "pivot/buttontextfit.h"
#include "widgetsupport/grabcheck.h"

#include <QFontMetrics>

namespace pivra {

namespace {

// Ink (pixels unlike the face colour) in Region of Button's grab.
int InkIn(TPivotButton* Button, const QRect& Region) {
    Button->repaint();
    const QImage image = GrabImage(Button);
    KeepGrab(image,
             QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const QColor face = PixelAt(image, 1, Button->height() / 2);
    return CountPixelsUnlike(image, Region, face);
}

// Year is called SaleYear.
class PivotPaintTest : public PivotPanelTest {
protected:
    void PrepareMap(TCubeDims& Map) override { Map.Items(1)->SetName(QStringLiteral("SaleYear")); }

    int LineHeight(TPivotButton* Button) {
        return QFontMetrics(Button->font()).boundingRect(QStringLiteral("XXX")).height();
    }
};

TEST_F(PivotPaintTest, ANarrowButtonSplitsSaleYearIntoTwoLines) {
    TPivotButton* year = Button(1);
    const int t = LineHeight(year);
    const QFontMetrics metrics(year->font());
    const int width = metrics.horizontalAdvance(QStringLiteral("SaleY")) + 4;
    year->setGeometry(year->x(), 0, width, 3 * t);
    // Two lines: Sale on top, Year under it; one line would lie across the middle.
    const int d = (3 * t - 2 * t) / 2;
    EXPECT_GT(InkIn(year, QRect(0, d, width, t / 2)), 0) << "the top line";
    EXPECT_GT(InkIn(year, QRect(0, 3 * t - t - d + t / 2, width, t / 2)), 0) << "the main line";

    year->setGeometry(year->x(), 0, 400, 3 * t);
    EXPECT_EQ(InkIn(year, QRect(2, 2, 396, d + t / 3)), 0) << "wide enough: one line, no top";
}

TEST_F(PivotPaintTest, ADrilledButtonShowsNameEqualsAboveAllValuesAndTheGlyph) {
    Source.DrillDimensionAt(dgRows, 1, false, -1); // Product
    TPivotButton* product = Button(2);
    ASSERT_TRUE(product->Flat());
    const int t = LineHeight(product);
    product->setGeometry(product->x(), 0, 155, 2 * t + 8);
    const QFontMetrics metrics(product->font());
    const TButtonTextLayout layout =
        FitButtonText("Product=", "所有值", true, 155, 2 * t + 8, t, t * 3 / 4,
                      [&metrics](const QString& Text) { return metrics.horizontalAdvance(Text); });
    ASSERT_EQ(layout.Top, QStringLiteral("Product="));
    EXPECT_GT(InkIn(product, QRect(layout.TopX, layout.TopY, 40, t)), 0) << "Product=";
    EXPECT_GT(InkIn(product, QRect(layout.MainX, layout.MainY, layout.GlyphX - layout.MainX, t)), 0)
        << "所有值";
    EXPECT_GT(InkIn(product, QRect(layout.GlyphX, layout.MainY, t * 3 / 4, t)), 0) << "glyph";
    EXPECT_EQ(InkIn(product, QRect(layout.GlyphX + t, 2, 150 - layout.GlyphX - t, 2 * t + 4)), 0)
        << "nothing after the glyph";
}

TEST_F(PivotPaintTest, CaptionsDrawTheirGroupIcon) {
    TPivotButton* rows = Panel->RowsCaption();
    TPivotButton* cols = Panel->ColsCaption();
    const QRect centre((rows->width() - 16) / 2, (rows->height() - 16) / 2, 16, 16);
    EXPECT_GT(InkIn(rows, centre), 20);
    EXPECT_EQ(InkIn(rows, QRect(0, 0, rows->width(), centre.top() - 1)), 0)
        << "only the icon, centred";
    EXPECT_NE(GrabImage(rows), GrabImage(cols)) << "rows and columns differ";
}

TEST_F(PivotPaintTest, ASummaryButtonDrawsTheCurrentSummarysName) {
    TPivotButton* summary = Panel->SummaryButton();
    EXPECT_GT(InkIn(summary, summary->rect().adjusted(2, 2, -2, -2)), 0);
    const QImage before = GrabImage(summary);
    Source.SetCurrentSummary(1);
    summary->repaint();
    EXPECT_NE(GrabImage(summary), before) << "Qty instead of Amount";
}

TEST_F(OnDemandPanelTest, TheOnDemandButtonDrawsItsText) {
    TPivotButton* onDemand = Panel->InactiveButton();
    ASSERT_NE(onDemand, nullptr);
    EXPECT_GT(InkIn(onDemand, onDemand->rect().adjusted(2, 2, -2, -2)), 20) << "未啟用之統計軸";
}

TEST_F(PivotPaintTest, AButtonNarrowerThanItsMarginsPaintsNothing) {
    TPivotButton* year = Button(1);
    year->setGeometry(year->x(), 0, 3, 41);
    EXPECT_EQ(InkIn(year, year->rect().adjusted(1, 1, -1, -1)), 0);
}

} // namespace

} // namespace pivra

namespace pivra {

namespace {

// At a device pixel ratio above 1 (the ctest pivra_widgets_high_dpi runs this under
// QT_SCALE_FACTOR=2) the caption's icon is drawn at the device's resolution: its navy lines are
// whole device pixels, with no colour blended between the navy and the white a scaled-up picture
// would leave.
TEST_F(PivotPaintTest, HighDpiCaptionIconsAreDrawnSharp) {
    TPivotButton* rows = Panel->RowsCaption();
    const qreal ratio = rows->devicePixelRatioF();
    if (ratio <= 1) GTEST_SKIP() << "device pixel ratio " << ratio;
    rows->repaint();
    const QImage image = GrabImage(rows);
    ASSERT_EQ(image.width(), qRound(rows->width() * ratio));
    const QColor navy(0, 0, 128), white(Qt::white);
    const QColor face = PixelAt(image, 1, image.height() / 2);
    const int size = qRound(16 * ratio);
    const QRect icon((image.width() - size) / 2, (image.height() - size) / 2, size, size);
    int navyPixels = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) {
            const QColor c = PixelAt(image, x, y);
            navyPixels += c == navy;
            EXPECT_TRUE(c == navy || c == white || c == face)
                << "a blended pixel at " << x << ", " << y << ": " << c.name().toStdString();
        }
    EXPECT_GT(navyPixels, 0);
}

} // namespace

} // namespace pivra
