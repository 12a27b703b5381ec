// The panel in plain Qt layouts: its size hint is one button row (a horizontal panel) so that a
// QVBoxLayout gives it its natural height, before and after it has buttons.

#include "pivot/pivottesting.h"

#include <QTableView>
#include <QVBoxLayout>

namespace pivra {

namespace {

// A window with the panel over the sales cube above an expanding view, in a QVBoxLayout.
class PanelInLayoutTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        Sales.Open();
        Source.SetPivraCube(&Sales.Cube);
        auto* layout = new QVBoxLayout(&Window);
        Panel = new TPivraPivot(&Window);
        layout->addWidget(Panel);
        layout->addWidget(new QTableView(&Window), 1);
        Window.resize(700, 400);
    }
    void Show() {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QCoreApplication::processEvents();
    }

    TRecordingMessages Messages;
    TSalesCube Sales;
    TPivraSource Source;
    QWidget Window;
    TPivraPivot* Panel = nullptr;
};

} // namespace

TEST_F(PanelInLayoutTest, AHorizontalPanelIsOneButtonRowHighAndItsButtonsAreSeen) {
    Panel->SetPivraSource(&Source);
    Show();
    const int row = Panel->ButtonHeight() + 2 * Panel->BorderWidth();
    EXPECT_EQ(Panel->sizeHint().height(), row);
    EXPECT_EQ(Panel->height(), row) << "the layout gives the panel its natural height";
    ASSERT_GT(Panel->ButtonCount(), 0);
    // Every shown button lies inside the panel, at the full button height.
    for (TPivotButton* button :
         {Panel->SummaryButton(), Panel->RowsCaption(), Panel->ColsCaption()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->height(), Panel->ButtonHeight());
        EXPECT_TRUE(Panel->rect().contains(button->geometry())) << Bounds(button).x();
    }
    // Wide enough for the buttons side by side at their width, never less than one button.
    EXPECT_GE(Panel->sizeHint().width(), 3 * Panel->ButtonWidth());
    EXPECT_EQ(Panel->minimumSizeHint(),
              QSize(Panel->ButtonWidth(), Panel->ButtonHeight()) +
                  QSize(2 * Panel->BorderWidth(), 2 * Panel->BorderWidth()));
}

TEST_F(PanelInLayoutTest, WithoutASourceThePanelKeepsItsRowHeight) {
    Show();
    EXPECT_EQ(Panel->height(), Panel->ButtonHeight() + 2 * Panel->BorderWidth());
}

TEST_F(PanelInLayoutTest, AVerticalPanelIsOneButtonWideAndAsLongAsItsButtons) {
    Panel->SetGroupLayout(xtVertical);
    Panel->SetPivraSource(&Source);
    const QSize hint = Panel->sizeHint();
    EXPECT_EQ(hint.width(), Panel->ButtonWidth() + 2 * Panel->BorderWidth());
    EXPECT_GE(hint.height(), 3 * Panel->ButtonHeight());
}

} // namespace pivra
