// The grid's label and caption menus carry the analyst's items for the pressed level's
// dimension: chosen through the open popup, they sort, cut, filter and change how values show,
// and the grid follows; "其他" of a top N cannot be drilled to.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"
#include "ui/analysismenu.h"

#include <QCoreApplication>

namespace pivra {

namespace {

class PivraGridAnalysis : public PivraGridFixture {
public:
    void SetUp() override {
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
        FSaved = AnalysisPrompts();
    }
    void TearDown() override {
        Grid->GridMenu()->hide();
        AnalysisPrompts() = FSaved;
    }
    void OpenAt(int ViewCol, int ViewRow) {
        Click(PointIn(ViewCol, ViewRow), Qt::RightButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid->GridMenu()));
    }
    // The open menu's action captioned Caption, in a submenu Under when given.
    QAction* Action(const QString& Caption, const QString& Under = {}) {
        QMenu* menu = Grid->GridMenu();
        if (!Under.isEmpty()) {
            menu = nullptr;
            for (QAction* action : Grid->GridMenu()->actions())
                if (action->text() == Under) menu = action->menu();
        }
        if (!menu) return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == Caption) return action;
        return nullptr;
    }
    // Chooses an action and lets the queued command run.
    void Trigger(QAction* Action) {
        ASSERT_NE(Action, nullptr);
        Action->trigger();
        Grid->GridMenu()->hide();
        QCoreApplication::processEvents();
    }
    TAnalysisPrompts FSaved;
};

TEST_F(PivraGridAnalysis, TheLabelMenuSortsFiltersAndShowsShares) {
    // Rows Year, columns Region (East, North, West): sort the columns by value, descending.
    OpenAt(0, -1); // the East column label
    Trigger(Action("Value descending", TAnalysisCaptions::Sort));
    EXPECT_EQ(Source.GetDimAnalysis(0).Sort, msValueDesc);
    // By the records: West 90, East 60, North 60 (a tie keeps member order).
    EXPECT_EQ(Picture()[1].section(" | ", 2), "c^ West | c^ East | c^ North | c^* 小計/總計");

    AnalysisPrompts().AskFilter = [](QWidget*, TPivraSource&, int32_t) {
        return std::optional<QStringList>(QStringList{"North", "West"});
    };
    OpenAt(0, -1);
    Trigger(Action(TAnalysisCaptions::Filter));
    EXPECT_EQ(Source.GetDimAnalysis(0).Kept, (QStringList{"North", "West"}));
    EXPECT_EQ(Picture()[1].section(" | ", 2), "c^ West | c^ North | c^* 小計/總計");
    EXPECT_TRUE(Picture().last().endsWith("D* 150")) << "the total over the kept members";

    OpenAt(-1, 0); // the 2020 row label
    Trigger(Action("% of row total", TAnalysisCaptions::ShowValuesAs));
    EXPECT_EQ(Source.ShowValuesAs(), svRowTotal);
    // 2020: West 40 of 40 (North has no 2020).
    EXPECT_EQ(Picture()[2], "| | r^ 2020 | D 100.0% | D | D* 100.0%");
}

TEST_F(PivraGridAnalysis, TopNFromTheCaptionMenuAndNoDrillToOthers) {
    AnalysisPrompts().AskTopCount = [](QWidget*, const QString& Dimension, int32_t, bool) {
        EXPECT_EQ(Dimension, "Region");
        return std::optional<std::pair<int32_t, bool>>({1, false});
    };
    OpenAt(0, -2); // the column caption: Region
    Trigger(Action(TAnalysisCaptions::TopN));
    EXPECT_EQ(Source.GetDimAnalysis(0).TopCount, 1);
    EXPECT_EQ(Picture()[1].section(" | ", 2), "c^ West | c^ 其他 | c^* 小計/總計");
    OpenAt(1, -1); // 其他
    Grid->GridMenu()->FindCommand(0)->trigger();
    EXPECT_EQ(Source.GetDimState(0), psOpen) << "no drill to the folded members";
}

} // namespace

} // namespace pivra
