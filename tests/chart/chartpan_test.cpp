// Panning with the middle button: a drag scrolls the plot by the distance the mouse moved, the
// release ends it, and AllowPanning off leaves the middle button to Qt Charts (and ends a pan
// under way). The pan under way is the chart's machinery, read through its test peer.

#include "chart/chart_p.h"
#include "charttesting.h"

#include <QTest>
#include <gtest/gtest.h>
#include <QtCharts/QValueAxis>

namespace pivra {

// The tests' view of the chart's machinery (chart/chart_p.h).
class TCustomChartTestPeer {
public:
    explicit TCustomChartTestPeer(const TCustomChart& Chart) : FChart(Chart) {}
    bool Panning() const { return FChart.d->Panning; }

private:
    const TCustomChart& FChart;
};

namespace {

class ChartPanTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.AddSeries(&TBarSeries::staticMetaObject, "s", {10, 20, 30, 40});
        f.Owner()->resize(640, 480);
        f.Owner()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Owner()));
        f.Chart()->grab(); // the view takes the built chart and lays it out
    }
    // The value axis' range as shown.
    std::pair<double, double> ValueRange() const {
        auto* axis = ValueAxis(f.Chart()->chart());
        return axis ? std::pair{axis->min(), axis->max()} : std::pair{0.0, 0.0};
    }
    QWidget* Viewport() const { return f.Chart()->viewport(); }
    TCustomChartTestPeer Peer() const { return TCustomChartTestPeer(*f.Chart()); }

    TChartFixture f;
    const QPoint From{320, 240};
};

TEST_F(ChartPanTest, AMiddleDragScrollsThePlotUntilTheRelease) {
    ASSERT_NE(ValueAxis(f.Chart()->chart()), nullptr);
    const auto before = ValueRange();
    QTest::mousePress(Viewport(), Qt::MiddleButton, Qt::NoModifier, From);
    EXPECT_TRUE(Peer().Panning());
    QMouseEvent move(QEvent::MouseMove, From + QPoint(0, 40), Viewport()->mapToGlobal(From),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &move);
    const auto moved = ValueRange();
    EXPECT_GT(moved.first, before.first) << "dragged down, the plot shows higher values";
    EXPECT_DOUBLE_EQ(moved.second - moved.first, before.second - before.first)
        << "a pan scrolls, it does not zoom";
    QTest::mouseRelease(Viewport(), Qt::MiddleButton, Qt::NoModifier, From + QPoint(0, 40));
    EXPECT_FALSE(Peer().Panning());
    QMouseEvent after(QEvent::MouseMove, From + QPoint(0, 80), Viewport()->mapToGlobal(From),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &after);
    EXPECT_EQ(ValueRange(), moved) << "a move after the release scrolls nothing";
}

TEST_F(ChartPanTest, WithoutAllowPanningTheMiddleButtonDoesNotPan) {
    f.Chart()->SetAllowPanning(false);
    const auto before = ValueRange();
    QTest::mousePress(Viewport(), Qt::MiddleButton, Qt::NoModifier, From);
    EXPECT_FALSE(Peer().Panning());
    QMouseEvent move(QEvent::MouseMove, From + QPoint(0, 40), Viewport()->mapToGlobal(From),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &move);
    EXPECT_EQ(ValueRange(), before);
    QTest::mouseRelease(Viewport(), Qt::MiddleButton, Qt::NoModifier, From + QPoint(0, 40));
}

TEST_F(ChartPanTest, TurningPanningOffEndsAPanUnderWay) {
    QTest::mousePress(Viewport(), Qt::MiddleButton, Qt::NoModifier, From);
    ASSERT_TRUE(Peer().Panning());
    f.Chart()->SetAllowPanning(false);
    EXPECT_FALSE(Peer().Panning());
    const auto before = ValueRange();
    QMouseEvent move(QEvent::MouseMove, From + QPoint(0, 40), Viewport()->mapToGlobal(From),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &move);
    EXPECT_EQ(ValueRange(), before);
    QTest::mouseRelease(Viewport(), Qt::MiddleButton, Qt::NoModifier, From + QPoint(0, 40));
}

} // namespace

} // namespace pivra
