// The progress window on the screen: the form's settings, the stage captions and the bar while a
// cube builds inside it, a cancel by the button, by Escape and by a close request in each build
// stage, a timer closing the table mid-build, and the wait cursor of a build without the window.

#include "cube/pivracube.h"
#include "cube/progressdialog.h"
#include "dimmap/cubedim.h"
#include "platform/exceptions.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "support/salescube.h"
#include "ui/progresswindow.h"
#include "ui/qtuiservices.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace pivra {

namespace {

const QString kUserCanceled = QStringLiteral("你放棄了資料統計.");
const QString kGrouping = QStringLiteral("群組資料中 ...");
const QString kSearching = QStringLiteral("搜尋資料中...");
const QString kIndexing = QStringLiteral("建置 Amount 之索引...");

// The progress form on the screen now, or nullptr.
TProgressForm* ShownProgressForm() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TProgressForm*>(widget); form && form->isVisible())
            return form;
    return nullptr;
}

int ProgressFormCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TProgressForm*>(widget)) ++count;
    return count;
}

// The Qt event queue with a clock that passes the poll interval on every reading, so that every
// poll runs the queue; OnRun sees the shown form before each run.
class TSteppedQtEvents : public TQtEventService {
public:
    void ProcessMessages() override {
        if (OnRun) OnRun(ShownProgressForm());
        TQtEventService::ProcessMessages();
    }
    std::chrono::milliseconds Now() const override {
        FTime += TProgressDialog::EventInterval;
        return FTime;
    }
    std::function<void(TProgressForm*)> OnRun;

private:
    mutable std::chrono::milliseconds FTime{0};
};

// Region, Year, Amount, Qty over 40 records; the cube's map makes Region and Year dimensions and
// Amount a sum. With Grouping, Qty is an inactive item, so the build groups the records.
class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data.AddField("Region", ftString, 10);
        Data.AddField("Year", ftInteger);
        Data.AddField("Amount", ftFloat);
        Data.AddField("Qty", ftInteger);
        for (int i = 0; i < 40; ++i)
            Data.AppendRecord({Variant(QString(QChar(u'A' + i % 4))), Variant(2000 + i),
                               Variant(double(i)), Variant(i)});
        Cube.SetDataSet(&Data);
        SetMap(false);
    }
    void SetMap(bool Grouping) {
        TCubeDims map;
        AddItem(map, "Region", dimDimension);
        AddItem(map, "Year", dimDimension);
        AddItem(map, "Amount", dimSum);
        AddItem(map, "Qty", dimSum, Grouping ? diInactive : diActive);
        Cube.SetDimensionMap(&map);
    }

    TQtProgressWindowService Windows;
    TUiServiceScope<TProgressWindowService> WindowScope{Windows};
    TSteppedQtEvents Events;
    TUiServiceScope<TEventService> EventScope{Events};
    TMemoryDataSet Data;
    TPivraCube Cube;
};

TEST_F(ProgressWindowTest, TheFormIsApplicationModalWithoutTitleBarButtonsAThirdDown) {
    bool seen = false;
    Events.OnRun = [&](TProgressForm* Form) {
        if (seen || !Form) return;
        seen = true;
        EXPECT_TRUE(Form->isModal());
        EXPECT_EQ(Form->windowModality(), Qt::ApplicationModal);
        const Qt::WindowFlags flags = Form->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
        EXPECT_EQ(Form->size(), QSize(394, 116));
        EXPECT_EQ(Form->objectName(), QString("ProgressDialog"));
        EXPECT_EQ(Form->CancelButton()->text(), QString("&Cancel"));
        EXPECT_EQ(Form->CancelButton()->geometry(), QRect(160, 80, 75, 25));
        EXPECT_EQ(Form->ProgressBar()->geometry(), QRect(8, 48, 377, 17));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize frame = Form->frameGeometry().size();
        EXPECT_EQ(Form->frameGeometry().topLeft(),
                  screen.topLeft() + QPoint((screen.width() - frame.width()) / 2,
                                            (screen.height() - frame.height()) / 3));
    };
    Data.Open();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Cube.Active());
    EXPECT_EQ(ProgressFormCount(), 0) << "the window goes with the dialog";
}

TEST_F(ProgressWindowTest, TheCaptionNamesEachStageAndTheBarStepsThroughIt) {
    SetMap(true);
    QStringList captions;
    std::map<QString, std::vector<int>> positions; // bar values seen per stage
    std::map<QString, int> maxima;
    Events.OnRun = [&](TProgressForm* Form) {
        if (!Form) return;
        const QString caption = Form->windowTitle();
        if (captions.isEmpty() || captions.back() != caption) captions << caption;
        positions[caption].push_back(Form->ProgressBar()->value());
        maxima[caption] = Form->ProgressBar()->maximum();
    };
    Data.Open();
    ASSERT_TRUE(Cube.Active());
    EXPECT_EQ(captions, QStringList({kGrouping, kSearching, kIndexing}));
    EXPECT_EQ(maxima[kGrouping], 40) << "a range of the record count";
    // A range of 40 steps the bar by one on every poll.
    const std::vector<int>& grouped = positions[kGrouping];
    ASSERT_EQ(grouped.size(), 40u);
    for (size_t i = 1; i < grouped.size(); ++i)
        EXPECT_EQ(grouped[i], std::min(grouped[i - 1] + 1, 40)) << "poll " << i;
}

// A cancel by each of the three ways, in each stage: the opener gets the cancel message, the cube
// is closed and no window is left.
TEST_F(ProgressWindowTest, CancelByButtonEscapeOrCloseInEveryStage) {
    enum TWay { Button, Escape, Close };
    const struct {
        TWay Way;
        bool Grouping;
        QString Stage;
    } cases[] = {
        {Button, false, kSearching}, {Escape, false, kSearching}, {Close, false, kSearching},
        {Button, true, kGrouping},   {Escape, true, kGrouping},   {Close, true, kGrouping},
        {Button, false, kIndexing},  {Escape, true, kIndexing},   {Close, false, kIndexing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << c.Way << " in " << c.Stage.toStdString());
        Data.Close();
        SetMap(c.Grouping);
        bool acted = false;
        Events.OnRun = [&](TProgressForm* Form) {
            if (acted || !Form || Form->windowTitle() != c.Stage) return;
            acted = true;
            if (c.Way == Button)
                QTest::mouseClick(Form->CancelButton(), Qt::LeftButton);
            else if (c.Way == Escape)
                QTest::keyClick(Form, Qt::Key_Escape);
            else
                Form->close();
            EXPECT_TRUE(Form->isVisible()) << "only a request: the build ends the window";
        };
        EXPECT_EQ(MessageOf<ECacheError>([&] { Data.Open(); }), kUserCanceled);
        EXPECT_TRUE(acted);
        EXPECT_FALSE(Cube.Active());
        EXPECT_EQ(Cube.DimensionCount(), 0);
        EXPECT_EQ(ProgressDialog(), nullptr);
        EXPECT_EQ(ProgressFormCount(), 0);
    }
}

// Regression: a timer that closed the table while the cube built cleared the cache under the
// scan. The close cancels the build quietly and the cube ends closed with its table.
TEST_F(ProgressWindowTest, ATimerClosingTheTableMidBuildClosesTheCube) {
    bool fired = false;
    QTimer::singleShot(0, [&] {
        fired = true;
        Data.Close();
    });
    Data.Open();
    EXPECT_TRUE(fired);
    EXPECT_FALSE(Data.Active());
    EXPECT_FALSE(Cube.Active());
    EXPECT_EQ(ProgressFormCount(), 0);
    Data.Open();
    EXPECT_TRUE(Cube.Active()) << "the next open builds again";
}

// Nothing the work raises leaves through the window's event handler: an empty message and a
// throw of no exception class still fail the build, after the window has gone.
TEST_F(ProgressWindowTest, AnyFailureOfTheWorkReachesTheCallerAfterTheWindow) {
    const struct {
        std::function<void()> Fail;
        QString Message;
    } cases[] = {
        {[] { throw Exception(QString()); }, QString()},
        {[] { throw 42; }, QStringLiteral("Unknown exception")},
    };
    for (const auto& c : cases) {
        bool inWindow = false;
        EXPECT_EQ(MessageOf<ECacheError>([&] {
                      ExecuteProgressDialog([&](TProgressDialog&) {
                          inWindow = ShownProgressForm() != nullptr;
                          c.Fail();
                      });
                  }),
                  c.Message);
        EXPECT_TRUE(inWindow);
        EXPECT_EQ(ProgressFormCount(), 0);
    }
}

// Without the window the wait cursor shows over the build and goes again, also on an error.
TEST(QtWaitCursor, ShowsDuringABuildWithoutTheWindowAndIsRestoredOnError) {
    TQtCursorService cursor;
    TUiServiceScope<TCursorService> scope(cursor);
    TMemoryDataSet data;
    data.AddField("Region", ftString, 10);
    data.AddField("Amount", ftFloat);
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    AddItem(map, "Region", dimDimension);
    AddItem(map, "Amount", dimSum);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&data);
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing build" : "build");
        data.Close();
        bool building = false;
        std::optional<Qt::CursorShape> during;
        cube.BeforeOpen = [&](TCustomDataStore*) { building = true; };
        data.OnCalcFields = [&](TDataSet*) {
            if (!building || during) return;
            during = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                       : Qt::ArrowCursor;
            if (fail) throw ECacheError(QStringLiteral("broken"));
        };
        if (data.StoredRecordCount() == 0) data.AppendRecord({Variant(QString("A")), Variant(1.0)});
        if (fail)
            EXPECT_EQ(MessageOf<ECacheError>([&] { data.Open(); }), QString("broken"));
        else
            data.Open();
        EXPECT_EQ(during, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        building = false;
    }
}

} // namespace

} // namespace pivra
