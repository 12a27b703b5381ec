// The pivot buttons' quick menu carries the analyst's items; a filtered dimension's button shows
// a mark and tells the count kept in its tooltip.

#include "pivottesting.h"

#include "ui/analysismenu.h"

#include <QCoreApplication>

namespace pivra {

namespace {

class PivotAnalysisTest : public PivotPanelTest {
protected:
    void SetUp() override {
        PivotPanelTest::SetUp();
        FSaved = AnalysisPrompts();
    }
    void TearDown() override {
        AnalysisPrompts() = FSaved;
        PivotPanelTest::TearDown();
    }
    // Opens Dim's quick menu and chooses Caption (in the submenu Under when given).
    void Choose(int Dim, const QString& Caption, const QString& Under = {}) {
        QTest::mouseClick(Button(Dim), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QMenu* menu = Button(Dim)->Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        if (!Under.isEmpty()) {
            QMenu* sub = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == Under) sub = action->menu();
            ASSERT_NE(sub, nullptr) << Under.toStdString();
            menu = sub;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == Caption) chosen = action;
        ASSERT_NE(chosen, nullptr) << Caption.toStdString();
        chosen->trigger();
        Button(Dim)->Menu()->hide();
        QCoreApplication::processEvents(); // the command runs after the menu's handling
        FlushDeletes();
    }
    TAnalysisPrompts FSaved;
};

TEST_F(PivotAnalysisTest, TheQuickMenuSortsAndFiltersAndTheButtonShowsTheFilter) {
    Choose(0, "Label descending", TAnalysisCaptions::Sort);
    EXPECT_EQ(Source.GetDimAnalysis(0).Sort, msLabelDesc);

    const QImage before = Button(0)->grab().toImage();
    EXPECT_FALSE(Button(0)->Hint().contains("filter"));
    AnalysisPrompts().AskFilter = [](QWidget*, TPivraSource&, int32_t Dim) {
        EXPECT_EQ(Dim, 0);
        return std::optional<QStringList>(QStringList{"East", "West"});
    };
    Choose(0, TAnalysisCaptions::Filter);
    EXPECT_EQ(Source.GetKeptCount(0), 2);
    EXPECT_TRUE(Button(0)->Hint().contains("filter: 2 of 3 kept"))
        << Button(0)->Hint().toStdString();
    // The mark: the funnel's stem in the top right corner.
    const QImage after = Button(0)->grab().toImage();
    const int size = std::max(6, Button(0)->height() / 4);
    const QPoint stem(Button(0)->width() - 3 - size / 2, 2 + size * 3 / 4);
    EXPECT_EQ(after.pixelColor(stem), QColor(0x1f, 0x6f, 0xd0));
    EXPECT_NE(before.pixelColor(stem), QColor(0x1f, 0x6f, 0xd0));

    AnalysisPrompts().AskFilter = [](QWidget*, TPivraSource&, int32_t) {
        return std::optional<QStringList>(); // cancelled
    };
    Choose(0, TAnalysisCaptions::Filter);
    EXPECT_EQ(Source.GetKeptCount(0), 2) << "a cancelled filter changes nothing";
}

} // namespace

} // namespace pivra
