// The demo's main form: its form file read without running handlers (every setting in place, and
// written back to the same text), one build inside the progress window, the chart that each
// radio item gives, an unreadable table, and the sample table written when missing.

#include "chart/seriesclasses.h"
#include "cube/pivracube.h"
#include "cube/progressdialog.h"
#include "demo/demostart.h"
#include "demo/mainform.h"
#include "engine/table.h"
#include "graph/pivragraph.h"
#include "grid/pivragrid.h"
#include "pivot/pivotpanel.h"
#include "platform/exceptions.h"
#include "platform/writer.h"
#include "sample/sampleorders.h"
#include "source/pivrasource.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "ui/panel.h"
#include "ui/progresswindow.h"
#include "ui/qtuiservices.h"
#include "ui/stdctrls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pivra {

namespace {

class TRecordingMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

// PIVRA_DATA is a temporary folder for the length of a test.
class DemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDemoClasses(); }
    void SetUp() override { qputenv("PIVRA_DATA", Data.path().toUtf8()); }
    void TearDown() override { qunsetenv("PIVRA_DATA"); }
    std::unique_ptr<TForm1> ReadBundledForm() { return CreateMainForm(BundledMainFormText()); }

    QTemporaryDir Data;
    TRecordingMessages Messages;
    TUiServiceScope<TMessageService> MessageScope{Messages};
};

TEST_F(DemoTest, TheFormFileReadsWithoutHandlersAndWritesBackToTheSameText) {
    const QString text = BundledMainFormText();
    const std::unique_ptr<TForm1> form = CreateMainForm(text);
    EXPECT_EQ(form->QVG(), nullptr) << "no handler ran";
    EXPECT_FALSE(form->Table1()->Active());
    EXPECT_EQ(WriteComponentToText(form.get()), text);
}

// Valid form files without a component the demo's code uses crashed it (the handlers found
// nothing by the name): they are an error naming the component and the form file.
TEST_F(DemoTest, AFormWithoutAComponentTheDemoNeedsIsAnErrorNamingIt) {
    const QString text = BundledMainFormText();
    QString withoutRadioGroup = text;
    const qsizetype from = withoutRadioGroup.indexOf("  object RadioGroup1: TRadioGroup");
    const qsizetype to = withoutRadioGroup.indexOf("  object Panel1: TPanel");
    ASSERT_GT(to, from);
    withoutRadioGroup.remove(from, to - from);
    const struct {
        const char* Change;
        QString Text;
        const char* Missing;
    } cases[] = {
        {"Table1 renamed",
         QString(text)
             .replace("object Table1: TTable", "object Orders1: TTable")
             .replace("DataSet = Table1", "DataSet = Orders1"),
         "Table1 of class TTable"},
        {"Table1 a query",
         QString(text).replace("object Table1: TTable\n    TableName = 'orders.DB'\n",
                               "object Table1: TQuery\n"),
         "Table1 of class TTable"},
        {"RadioGroup1 removed", withoutRadioGroup, "RadioGroup1 of class TRadioGroup"},
        {"Panel1 renamed", QString(text).replace("object Panel1: TPanel", "object Panel2: TPanel"),
         "Panel1 of class TPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        ASSERT_NE(c.Text, text);
        const QString message = MessageOf<Exception>([&] { CreateMainForm(c.Text, "my.form"); });
        EXPECT_TRUE(message.contains("\"my.form\"")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.Missing)) << message.toStdString();
    }
}

// The text with the first "Height = ..." after Marker replaced by Height.
QString WithHeight(const QString& Text, const char* Marker, const char* Height) {
    const qsizetype at = Text.indexOf("Height = ", Text.indexOf(QLatin1String(Marker)));
    return QString(Text).replace(at, Text.indexOf(u'\n', at) - at, QLatin1String(Height));
}

// A negative height (shown as 0 high) reads and writes back as it stands, and the controls
// stacked after it keep their places from one read to the next (the grid's Top went from 41 to
// 44 when its Height was -3). Values whose edges would overflow are read errors naming the line.
TEST_F(DemoTest, OddHeightsOfTheFormReadBackOrAreErrorsNamingTheLine) {
    const struct {
        const char* Control;
        int GridTop; // where the grid stands once the form is laid out
    } cases[] = {{"object PivraGrid1:", 41},
                 {"object PivraPivot1:", 0}, // the pivot panel above it shows 0 high
                 {"object Splitter1:", 41},
                 {"object RadioGroup1:", 41},
                 {"object Form1:", 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Control);
        const QString text = WithHeight(BundledMainFormText(), c.Control, "Height = -3");
        const QString written = WriteComponentToText(CreateMainForm(text).get());
        EXPECT_EQ(written.count("Height = -3"), 1) << written.toStdString();
        EXPECT_EQ(WriteComponentToText(CreateMainForm(written).get()), written);
        EXPECT_EQ(CreateMainForm(written)->PivraGrid1()->Top(), c.GridTop);
    }
    const QString overflowing =
        WithHeight(BundledMainFormText(), "object Form1:", "Height = -2147483648");
    EXPECT_EQ(MessageOf<EReadError>([&] { CreateMainForm(overflowing, "my.form"); }),
              "Line 5: -2147483648 is out of range for property 'Height'");
}

TEST_F(DemoTest, TheFormHoldsEverySettingOfTheDemo) {
    const std::unique_ptr<TForm1> form = ReadBundledForm();
    EXPECT_EQ(form->objectName(), QString("Form1"));
    EXPECT_EQ(form->Caption(), QString("Pivra Cube Components Demo "));
    EXPECT_EQ(QRect(form->FormLeft(), form->FormTop(), form->FormWidth(), form->FormHeight()),
              QRect(192, 107, 696, 480));
    EXPECT_EQ(form->Font()->Name(), QString("MS Sans Serif"));
    EXPECT_EQ(form->Font()->Height(), -11);

    // Creation order, and the stacking by stored tops: the splitter sits under the grid.
    QStringList order;
    for (QObject* child : form->children())
        if (AsComponent(child) && !child->objectName().isEmpty()) order << child->objectName();
    EXPECT_EQ(order, QStringList({"Splitter1", "PivraPivot1", "PivraGrid1", "RadioGroup1", "Panel1",
                                  "Table1", "PivraCube1", "PivraSource1"}));
    EXPECT_EQ(form->PivraPivot1()->geometry(), QRect(0, 0, 688, 41));
    EXPECT_EQ(form->PivraGrid1()->geometry(), QRect(0, 41, 688, 120));
    EXPECT_EQ(form->Splitter1()->geometry(), QRect(0, 161, 688, 3));
    EXPECT_EQ(form->RadioGroup1()->geometry(), QRect(0, 164, 688, 48));
    EXPECT_EQ(form->Panel1()->geometry(), QRect(0, 212, 688, 241));
    EXPECT_EQ(form->Splitter1()->Cursor(), PivraCursors::crVSplit);

    EXPECT_EQ(form->PivraPivot1()->PivraSource(), form->PivraSource1());
    EXPECT_EQ(form->PivraGrid1()->PivraSource(), form->PivraSource1());
    EXPECT_FALSE(form->PivraGrid1()->ShowCubeEditor());
    EXPECT_TRUE(form->PivraGrid1()->Totals());
    ASSERT_EQ(form->PivraGrid1()->Dimensions()->Count(), 3);
    EXPECT_EQ(form->RadioGroup1()->Caption(), QString("Graph Type"));
    EXPECT_EQ(form->RadioGroup1()->Columns(), 7);
    EXPECT_EQ(form->RadioGroup1()->ItemIndex(), 0);
    EXPECT_EQ(form->RadioGroup1()->Items(),
              QStringList({"BarSeries", "PieSeries", "HorizBarSeries", "AreaSeries", "PointSeries",
                           "LineSeries", "FastLineSeries"}));
    EXPECT_EQ(form->Panel1()->Caption(), QString("[Pivra Graph]"));

    EXPECT_EQ(form->Table1()->TableName(), QString("orders.DB"));
    TPivraCube& cube = *form->PivraCube1();
    EXPECT_EQ(cube.DataSet(), form->Table1());
    EXPECT_TRUE(cube.ShowProgressDialog());
    EXPECT_EQ(cube.MaxDimensions(), 5);
    EXPECT_EQ(cube.MaxSummaries(), 10);
    EXPECT_EQ(cube.MaxCells(), 0);
    const TCubeDims& map = *cube.DimensionMap();
    ASSERT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Items(0)->Fieldname(), QString("CustNo"));
    EXPECT_EQ(map.Items(1)->Name(), QString("SaleYear"));
    EXPECT_EQ(map.Items(1)->BinType(), binYear);
    EXPECT_EQ(map.Items(1)->StartDate(), 37622.0);
    EXPECT_EQ(map.Items(2)->DimensionType(), dimSum);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(map.Items(i)->ActiveFlag(), diAsNeeded) << "item " << i;
    EXPECT_EQ(form->PivraSource1()->PivraCube(), &cube);
}

// The Qt progress window; every poll runs the event queue, and each run is counted.
class WindowedDemoTest : public DemoTest {
protected:
    class TCountingEvents : public TQtEventService {
    public:
        void ProcessMessages() override {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<TProgressForm*>(widget) && widget->isVisible()) ++WindowRuns;
            TQtEventService::ProcessMessages();
        }
        std::chrono::milliseconds Now() const override {
            FTime += TProgressDialog::EventInterval;
            return FTime;
        }
        int WindowRuns = 0;

    private:
        mutable std::chrono::milliseconds FTime{0};
    };

    void SetUp() override {
        DemoTest::SetUp();
        EnsureOrdersTable(Data.path());
    }
    // The form read and created, as the program starts it.
    std::unique_ptr<TForm1> StartForm() {
        std::unique_ptr<TForm1> form = ReadBundledForm();
        form->PivraCube1()->BeforeOpen = [this](TCustomDataStore*) { ++Builds; };
        EXPECT_TRUE(form->DoCreate()) << Messages.Shown.join('\n').toStdString();
        return form;
    }

    TQtProgressWindowService Windows;
    TUiServiceScope<TProgressWindowService> WindowScope{Windows};
    TCountingEvents Events;
    TUiServiceScope<TEventService> EventScope{Events};
    int Builds = 0;
};

TEST_F(WindowedDemoTest, StartingBuildsTheCubeOnceInTheWindowAndShowsABarChart) {
    const std::unique_ptr<TForm1> form = StartForm();
    EXPECT_EQ(Builds, 1);
    EXPECT_GT(Events.WindowRuns, 0) << "the build ran inside the progress window";
    ASSERT_TRUE(form->PivraCube1()->Active());
    EXPECT_EQ(form->PivraCube1()->DimensionCount(), 2);
    EXPECT_TRUE(form->PivraCube1()->UseGrouping()) << "the year bin groups the records";
    TPivraGraph* chart = form->QVG();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->parentWidget(), form->Panel1());
    EXPECT_EQ(chart->Align(), alClient);
    EXPECT_EQ(chart->Title()->Text(), QStringList({"Sale Orders Summerize Report"}));
    EXPECT_EQ(chart->PivraSource(), form->PivraSource1());
    ASSERT_GT(chart->SeriesCount(), 0);
    for (TChartSeries* series : chart->SeriesList())
        EXPECT_EQ(series->metaObject(), &TBarSeries::staticMetaObject);
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(WindowedDemoTest, EachRadioItemReplacesTheChartByOneOfItsSeriesClass) {
    const std::unique_ptr<TForm1> form = StartForm();
    form->show();
    const TChartSeriesClass classes[] = {
        &TBarSeries::staticMetaObject,      &TPieSeries::staticMetaObject,
        &THorizBarSeries::staticMetaObject, &TAreaSeries::staticMetaObject,
        &TPointSeries::staticMetaObject,    &TLineSeries::staticMetaObject,
        &TFastLineSeries::staticMetaObject};
    // From the last item back to the first, so that every click changes the choice.
    for (int item = 6; item >= 0; --item) {
        SCOPED_TRACE(form->RadioGroup1()->Items()[item].toStdString());
        QPointer<TPivraGraph> before = form->QVG();
        QList<QPointer<TChartSeries>> earlier;
        for (TChartSeries* series : before->SeriesList())
            earlier << series;
        QTest::mouseClick(form->RadioGroup1()->Button(item), Qt::LeftButton);
        EXPECT_EQ(form->RadioGroup1()->ItemIndex(), item);
        EXPECT_TRUE(before.isNull()) << "the old chart went at once";
        for (const QPointer<TChartSeries>& series : earlier)
            EXPECT_TRUE(series.isNull()) << "with its series";
        EXPECT_EQ(form->findChildren<QObject*>(QStringLiteral("QVG")).size(), 1);
        ASSERT_NE(form->QVG(), nullptr);
        ASSERT_GT(form->QVG()->SeriesCount(), 0);
        for (TChartSeries* series : form->QVG()->SeriesList())
            EXPECT_EQ(series->metaObject(), classes[item]);
    }
    EXPECT_EQ(Builds, 1) << "changing the chart builds no cube";
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(WindowedDemoTest, TheScreenshotIsTheFormsOwnRenderingOnceItHasPainted) {
    const QString file = QDir(Data.path()).filePath("shot.png");
    const std::unique_ptr<TForm1> unbuilt = ReadBundledForm();
    EXPECT_EQ(MessageOf<Exception>([&] { SaveFormScreenshot(*unbuilt, file); }),
              QString("The form shows no chart"));
    EXPECT_FALSE(QFile::exists(file));

    const std::unique_ptr<TForm1> form = StartForm();
    SaveFormScreenshot(*form, file);
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form->size() * form->devicePixelRatio());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(DemoTest, AnUnreadableTableShowsItsMessageAndNoChart) {
    QFile junk(QDir(Data.path()).filePath("orders.DB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // What opening that table says.
    TTable probe;
    probe.SetTableName("orders.DB");
    const QString expected = MessageOf<Exception>([&] { probe.Open(); });
    ASSERT_NE(expected, QString("nothing raised"));

    const std::unique_ptr<TForm1> form = ReadBundledForm();
    EXPECT_FALSE(form->DoCreate());
    EXPECT_EQ(Messages.Shown, QStringList({expected}));
    EXPECT_EQ(form->QVG(), nullptr);
    EXPECT_FALSE(form->PivraCube1()->Active());
}

TEST_F(DemoTest, TheSampleTableIsWrittenWhenMissingAndNeverOverAnExistingOne) {
    const QString folder = QDir(Data.path()).filePath("new/data");
    const QString path = EnsureOrdersTable(folder);
    EXPECT_EQ(path, QDir(folder).filePath("orders.DB"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"orders.DB"}))
        << "no temporary file is left";
    TTable table;
    table.SetDatabaseName(path);
    table.SetTableName("orders");
    table.Open();
    EXPECT_EQ(table.RecordCount(), TSampleOrderOptions().OrderCount);
    table.Close();

    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
    existing.write("mine");
    existing.close();
    EXPECT_EQ(EnsureOrdersTable(folder), path);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("mine"));
}

TEST_F(DemoTest, AFormFileThatCannotBeReadNamesTheFile) {
    const QString missing = QDir(Data.path()).filePath("none.form");
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    ReadFormFile(missing);
                }).startsWith("Cannot read the form file \"" + QDir::toNativeSeparators(missing)));
}

} // namespace

} // namespace pivra

namespace pivra {

namespace {

// The widgets of Form that Tab can reach: shown, enabled and taking the focus by Tab (a widget
// that hands its focus to another, as a scroll area's viewport does, is reached as that one).
QList<QWidget*> TabControls(QWidget& Form) {
    QList<QWidget*> controls;
    for (QWidget* widget : Form.findChildren<QWidget*>())
        if (widget->isVisibleTo(&Form) && widget->isEnabled() && !widget->focusProxy() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            controls << widget;
    return controls;
}

QString Described(const QWidget* Widget) {
    if (!Widget) return QStringLiteral("(none)");
    const QWidget* parent = Widget->parentWidget();
    return QString::fromLatin1(Widget->metaObject()->className()) + u' ' + Widget->objectName() +
           u' ' + Widget->property("text").toString() + QStringLiteral(" in ") +
           (parent ? QString::fromLatin1(parent->metaObject()->className()) + u' ' +
                         parent->objectName()
                   : QStringLiteral("nothing"));
}

// Presses Key (Tab or Shift+Tab) on the focused widget until the focus is back where it began:
// the widgets it passed through, in order.
QList<QWidget*> TabWalk(Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
    QList<QWidget*> walked;
    QWidget* start = QApplication::focusWidget();
    for (int press = 0; press < 500; ++press) {
        QWidget* now = QApplication::focusWidget();
        if (!now) break;
        if (walked.isEmpty() || walked.last() != now) walked << now;
        QTest::keyClick(now, Key, Modifiers);
        if (QApplication::focusWidget() == start) return walked;
    }
    ADD_FAILURE() << "the walk never came back to " << Described(start).toStdString();
    return walked;
}

} // namespace

// A keyboard user reaches every control of the form by Tab alone, the grid included (whose
// cells Tab walks first), and comes round to the start; Shift+Tab walks back the same way.
TEST_F(WindowedDemoTest, TabAloneReachesEveryControlOfTheFormAndComesRound) {
    const std::unique_ptr<TForm1> form = StartForm();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QList<QWidget*> controls = TabControls(*form);
    ASSERT_TRUE(controls.contains(form->PivraGrid1()));
    const auto buttons = form->PivraPivot1()->findChildren<QWidget*>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.first()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), buttons.first());
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        const QList<QWidget*> walked = TabWalk(key, modifiers);
        for (QWidget* control : controls)
            EXPECT_TRUE(walked.contains(control))
                << (modifiers ? "Shift+Tab" : "Tab") << " never reached "
                << Described(control).toStdString();
    }
}

} // namespace pivra
