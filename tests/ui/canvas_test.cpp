// TCanvas: lines that stop before their end point, fills, opaque clipped text, raised edges, and
// a canvas used outside painting.

#include "ui/canvas.h"
#include "widgetsupport/grabcheck.h"
#include "widgetsupport/qtprinters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// A white 40 x 30 image with a canvas drawing on it.
class CanvasFixture : public ::testing::Test {
protected:
    // FPainter has to be active on the image before FCanvas.Begin receives it, because the canvas
    // draws through that painter.
    void SetUp() override {
        FImage = QImage(40, 30, QImage::Format_RGB32);
        FImage.fill(Qt::white);
        FPainter.begin(&FImage);
        FCanvas.Begin(&FPainter);
    }
    // Closes the canvas before its painter, the reverse of SetUp. The tests call it once, after
    // the last drawing call, and check pixels on the image it returns.
    QImage Done() {
        FCanvas.End();
        FPainter.end();
        return FImage;
    }

    QImage FImage;
    QPainter FPainter;
    TCanvas FCanvas;
};

TEST_F(CanvasFixture, LineToStopsBeforeItsEndPointAndMovesThePen) {
    FCanvas.Pen().Color = clBlack;
    FCanvas.MoveTo(5, 5);
    FCanvas.LineTo(15, 5);
    FCanvas.LineTo(15, 20);
    FCanvas.LineTo(5, 20);
    EXPECT_EQ(FCanvas.PenPos(), QPoint(5, 20));
    const QImage image = Done();
    const QColor black(Qt::black), white(Qt::white);
    EXPECT_EQ(PixelAt(image, 5, 5), black);
    EXPECT_EQ(PixelAt(image, 14, 5), black);
    EXPECT_EQ(PixelAt(image, 15, 5), black) << "drawn by the next line, which starts there";
    EXPECT_EQ(PixelAt(image, 15, 19), black);
    EXPECT_EQ(PixelAt(image, 15, 20), black) << "the third line's start";
    EXPECT_EQ(PixelAt(image, 6, 20), black);
    // Each line leaves out its own end point, and the next line fills it by starting there. No
    // line follows the third one, so (5, 20) stays white.
    EXPECT_EQ(PixelAt(image, 5, 20), white) << "the last end point stays empty";
    EXPECT_EQ(PixelAt(image, 16, 5), white);
}

// A width of 2 around x = 10 covers columns 9 and 10, so column 11 must stay white.
TEST_F(CanvasFixture, AWidePenIsCentredAndAZeroWidthPenDrawsNothing) {
    FCanvas.Pen().Color = clRed;
    FCanvas.Pen().Width = 2;
    FCanvas.MoveTo(10, 2);
    FCanvas.LineTo(10, 12);
    FCanvas.Pen().Width = 0;
    FCanvas.MoveTo(20, 2);
    FCanvas.LineTo(20, 12);
    const QImage image = Done();
    EXPECT_EQ(PixelAt(image, 9, 5), QColor(Qt::red));
    EXPECT_EQ(PixelAt(image, 10, 5), QColor(Qt::red));
    EXPECT_EQ(PixelAt(image, 11, 5), QColor(Qt::white));
    // The strip covers columns 18 to 22, two to each side of the line at x = 20, so a stray line
    // of one pixel would show.
    EXPECT_EQ(CountPixelsUnlike(image, QRect(18, 0, 5, 30), QColor(Qt::white), 0), 0);
}

TEST_F(CanvasFixture, TextRectFillsItsRectangleAndClipsTheText) {
    FCanvas.Brush().Color = clYellow;
    FCanvas.Font()->SetColor(clBlack);
    FCanvas.Font()->SetHeight(-16);
    // The rectangle covers pixels 2 to 21 both ways. Eight wide letters starting at x = 4 run well
    // past its right edge, so the clip has something to cut.
    FCanvas.TextRect(QRect(2, 2, 20, 20), 4, 3, QStringLiteral("WWWWWWWW"));
    const QImage image = Done();
    EXPECT_EQ(PixelAt(image, 2, 2), QColor(Qt::yellow));
    EXPECT_EQ(PixelAt(image, 21, 21), QColor(Qt::yellow));
    EXPECT_GT(CountPixelsUnlike(image, QRect(2, 2, 20, 20), QColor(Qt::yellow)), 20) << "text";
    EXPECT_EQ(CountPixelsUnlike(image, QRect(22, 0, 18, 30), QColor(Qt::white), 0), 0)
        << "nothing beyond the clip";
}

// The first flag asks for the top and left sides, the second for the bottom and right ones.
// QRect(5, 5, 10, 8) ends at x = 14 and y = 12, which is where the shadow is looked for.
TEST_F(CanvasFixture, ARaisedEdgeIsLightAboveAndLeftAndShadowedBelowAndRight) {
    FCanvas.DrawRaisedEdge(QRect(5, 5, 10, 8), true, true);
    FCanvas.DrawRaisedEdge(QRect(25, 5, 10, 8), false, true);
    const QImage image = Done();
    const QColor light = Rgb8(ColorToQColor(clBtnHighlight));
    const QColor shadow = Rgb8(ColorToQColor(clBtnShadow));
    EXPECT_EQ(PixelAt(image, 5, 8), light);
    EXPECT_EQ(PixelAt(image, 9, 5), light);
    EXPECT_EQ(PixelAt(image, 14, 8), shadow);
    EXPECT_EQ(PixelAt(image, 9, 12), shadow);
    EXPECT_EQ(PixelAt(image, 25, 8), QColor(Qt::white)) << "no top-left side asked";
    EXPECT_EQ(PixelAt(image, 34, 8), shadow);
}

TEST(Canvas, OutsidePaintingItMeasuresButDrawsNothing) {
    // Begin is not called here, so measuring text has to work without a painter.
    TCanvas canvas;
    EXPECT_FALSE(canvas.IsDrawing());
    canvas.FillRect(QRect(0, 0, 5, 5)); // warns
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 4); // warns, and still moves the pen
    EXPECT_EQ(canvas.PenPos(), QPoint(4, 4));
    canvas.Font()->SetHeight(-16);
    const int narrow = canvas.TextWidth(QStringLiteral("i"));
    const int wide = canvas.TextWidth(QStringLiteral("WWWW"));
    EXPECT_GT(wide, 4 * narrow);
    EXPECT_GE(canvas.TextHeight(QStringLiteral("W")), 16);
}

} // namespace

} // namespace pivra
