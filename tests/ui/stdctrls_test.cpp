// The standard controls and the form: TSplitter resizing the control it sits beside, TRadioGroup's
// items, columns, choice and click, and TForm read from a form file with its controls stacked by
// their stored tops, OnCreate bound by name and a failing create handler shown as a message.

#include "platform/classregistry.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "platform/writer.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "ui/form.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Checks the standard controls as they come out of a form's text. Each test reads kForm, or a copy
// with one name spoilt, into a form whose invokable methods the text names as handlers, then looks
// at layout, choices, dragging or errors. The handlers note their sender before they throw, so a
// test can tell that a handler ran even when it fails. Where a failure is expected to be shown, a
// recording message service stands in for the message box during that test. The classes have to be
// registered before the first form is read.
class TTestForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    // Q_INVOKABLE puts the method in the meta-object, where it can be found by the name the form
    // text gives. Without it, OnCreate = FormCreate would have nothing to bind to.
    Q_INVOKABLE void FormCreate(QObject* Sender) {
        Created.push_back(Sender);
        if (!Failure.isEmpty()) throw Exception(Failure);
    }
    Q_INVOKABLE void GroupClick(QObject* Sender) {
        Clicks.push_back(Sender);
        if (!ClickFailure.isEmpty()) throw Exception(ClickFailure);
    }
    QList<QObject*> Created, Clicks;
    // An empty text means the handler succeeds. Any other text is what it throws.
    QString Failure, ClickFailure;
};

class TRecordingMessages : public TMessageService {
public:
    // Returns at once, where a real box would block the test until someone closed it.
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

class StdControlsTest : public ::testing::Test {
protected:
    // Runs once, ahead of the suite's first test. TTestForm is registered as well, since the text
    // names it as the class of the form.
    static void SetUpTestSuite() {
        RegisterPanelClasses();
        RegisterStdControlClasses();
        RegisterFormClasses();
        RegisterControlClass<TTestForm>();
    }
};

// The controls in creation order Splitter1, Top1, Group1, Rest1; Splitter1's stored top puts it
// under Top1.
const char* const kForm = R"(object Form1: TTestForm
  Left = 10
  Top = 20
  Width = 308
  Height = 227
  Caption = 'A form '
  OnCreate = FormCreate
  object Splitter1: TSplitter
    Left = 0
    Top = 41
    Width = 300
    Height = 3
    Cursor = crVSplit
    Align = alTop
  end
  object Top1: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 41
    Align = alTop
  end
  object Group1: TRadioGroup
    Left = 0
    Top = 44
    Width = 300
    Height = 48
    Align = alTop
    Caption = 'Kind'
    Columns = 3
    ItemIndex = 1
    Items.Strings = (
      'One'
      'Two'
      'Three'
      'Four')
    OnClick = GroupClick
  end
  object Rest1: TPanel
    Left = 0
    Top = 92
    Width = 300
    Height = 108
    Align = alClient
  end
end
)";

TEST_F(StdControlsTest, AFormReadsItsSettingsAndStacksTopControlsByTheirStoredTop) {
    TTestForm form;
    form.ReadForm(QString::fromLatin1(kForm));
    EXPECT_EQ(form.objectName(), QString("Form1"));
    EXPECT_EQ(form.Caption(), QString("A form "));
    // The stored 308 by 227 includes a frame of 8 by 27, which leaves 300 by 200 for the controls.
    EXPECT_EQ(form.size(), QSize(300, 200)) << "the client area inside the stored frame";
    EXPECT_EQ(form.pos(), QPoint(10, 20));
    auto* top = form.findChild<TPanel*>("Top1");
    auto* splitter = form.findChild<TSplitter*>("Splitter1");
    auto* group = form.findChild<TRadioGroup*>("Group1");
    auto* rest = form.findChild<TPanel*>("Rest1");
    ASSERT_TRUE(top && splitter && group && rest);
    // The heights add up to the client height: 41 for the panel, 3 for the splitter, 48 for the
    // group and 108 for the rest make 200. Each top is the sum of the heights above it.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 41));
    EXPECT_EQ(splitter->geometry(), QRect(0, 41, 300, 3)) << "under the panel, as stored";
    EXPECT_EQ(group->geometry(), QRect(0, 44, 300, 48));
    EXPECT_EQ(rest->geometry(), QRect(0, 92, 300, 108));
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitVCursor);
    EXPECT_TRUE(form.Created.isEmpty()) << "reading runs no handler";
    EXPECT_TRUE(form.Clicks.isEmpty());
    // What is written reads back to the same form.
    const QString written = WriteComponentToText(&form);
    EXPECT_TRUE(written.contains("    Cursor = crVSplit\n    Align = alTop\n"))
        << written.toStdString();
    // A second form is read from the written text and written again. Equal texts show that writing
    // loses nothing that reading would need.
    TTestForm again;
    again.ReadForm(written);
    EXPECT_EQ(WriteComponentToText(&again), written);
}

TEST_F(StdControlsTest, DoCreateRunsTheBoundHandlerAndShowsWhatItRaises) {
    TRecordingMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    TTestForm form;
    form.ReadForm(QString::fromLatin1(kForm));
    // ReadForm only binds the handler, and DoCreate is what runs it. The result tells whether it
    // ran without raising.
    EXPECT_TRUE(form.DoCreate());
    EXPECT_EQ(form.Created, QList<QObject*>({&form}));
    form.Failure = QStringLiteral("no table");
    EXPECT_FALSE(form.DoCreate());
    // One message for two calls: the successful first call showed nothing.
    EXPECT_EQ(messages.Shown, QStringList({"no table"}));
}

TEST_F(StdControlsTest, UnknownNamesInAFormAreReadErrorsNamingTheLine) {
    // Each row spoils one name and expects the number of the line it stands on, counted from 1 at
    // the object line of the form. A line added to kForm moves these numbers.
    const struct {
        const char* Replace;
        const char* With;
        const char* Message;
    } cases[] = {
        {"TSplitter", "TSpliter", "Line 8: class 'TSpliter' not found"},
        {"Columns = 3", "Colums = 3", "Line 30: property 'Colums' does not exist in TRadioGroup"},
        {"OnCreate = FormCreate", "OnCreate = FormMake",
         "Line 7: method 'FormMake' does not exist in TTestForm"},
        {"OnClick = GroupClick", "OnClick = GroupClik",
         "Line 37: method 'GroupClik' does not exist in TTestForm"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(kForm);
        text.replace(QLatin1String(c.Replace), QLatin1String(c.With));
        TTestForm form;
        // Stays empty if nothing is thrown, so a missing error fails the comparison.
        QString message;
        try {
            form.ReadForm(text);
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QString::fromLatin1(c.Message));
        // The rows fail at different depths. The bad class stops at the first control, while the
        // bad OnClick comes when the splitter and the first panel have already been read, so those
        // have to be removed again.
        EXPECT_EQ(form.findChild<TPanel*>(), nullptr) << "nothing of the text is left";
        EXPECT_EQ(form.findChild<TSplitter*>(), nullptr);
    }
}

TEST_F(StdControlsTest, TheRadioGroupLaysItsItemsInColumnsAndClicksOnAChoice) {
    TTestForm form;
    form.ReadForm(QString::fromLatin1(kForm));
    form.show();
    auto* group = form.findChild<TRadioGroup*>("Group1");
    ASSERT_EQ(group->Items(), QStringList({"One", "Two", "Three", "Four"}));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_TRUE(group->Button(1)->isChecked());
    // Four items in three columns: two rows, filled column by column.
    EXPECT_EQ(group->Button(0)->x(), group->Button(1)->x());
    // Column 0 holds items 0 and 1, column 1 holds items 2 and 3, and the third column stays
    // empty. Items 0 and 1 thus share an x, and items 0 and 2 share a y.
    EXPECT_LT(group->Button(0)->y(), group->Button(1)->y());
    EXPECT_GT(group->Button(2)->x(), group->Button(0)->x());
    EXPECT_EQ(group->Button(2)->y(), group->Button(0)->y());

    QTest::mouseClick(group->Button(3), Qt::LeftButton);
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_FALSE(group->Button(1)->isChecked());
    EXPECT_EQ(form.Clicks, QList<QObject*>({group}));
    QTest::mouseClick(group->Button(3), Qt::LeftButton); // the same choice again
    EXPECT_TRUE(group->Button(3)->isChecked());
    // OnClick reports a change of choice, not each press of the mouse.
    EXPECT_EQ(form.Clicks.size(), 1);
    // A change made in code calls OnClick just as a mouse click does, so a handler that sets
    // ItemIndex itself can be entered again.
    group->SetItemIndex(0); // in code too
    EXPECT_EQ(form.Clicks.size(), 2);
    group->SetItemIndex(7);
    EXPECT_EQ(group->ItemIndex(), -1) << "beyond the items: none";
}

// A click comes from the event loop: what its handler raises is shown, not thrown through Qt.
TEST_F(StdControlsTest, WhatAClickHandlerRaisesIsShownAsAMessage) {
    TRecordingMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    TTestForm form;
    form.ReadForm(QString::fromLatin1(kForm));
    form.show();
    // Set after reading, so the exception can come only from the click.
    form.ClickFailure = QStringLiteral("no chart");
    auto* group = form.findChild<TRadioGroup*>("Group1");
    QTest::mouseClick(group->Button(2), Qt::LeftButton);
    EXPECT_EQ(messages.Shown, QStringList({"no chart"}));
    // The failure does not take the choice back: the group stays on the clicked item.
    EXPECT_EQ(group->ItemIndex(), 2);
}

TEST_F(StdControlsTest, DraggingTheSplitterResizesTheControlAboveIt) {
    TTestForm form;
    form.ReadForm(QString::fromLatin1(kForm));
    form.show();
    auto* top = form.findChild<TPanel*>("Top1");
    auto* splitter = form.findChild<TSplitter*>("Splitter1");
    // The splitter finds its control by position: Top1 is the one directly above it, although the
    // text creates it after the splitter.
    ASSERT_EQ(splitter->ResizedControl(), top);
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(10, 1));
    QTest::mouseMove(splitter, QPoint(10, 21));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(10, 21));
    // The drag goes from y 1 to y 21 within the splitter, so the panel grows by 20, from 41 to 61,
    // and the splitter moves down with its lower edge.
    EXPECT_EQ(top->height(), 61);
    EXPECT_EQ(splitter->y(), 61);
    // Never below MinSize.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(10, 1));
    QTest::mouseMove(splitter, QPoint(10, -100));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(10, -100));
    // Dragging up by 101 from a height of 61 would give -40, so the height stops at the minimum.
    // The form text sets no MinSize, so 30 is the splitter's own starting value.
    EXPECT_EQ(top->height(), 30);
}

} // namespace

} // namespace pivra

#include "stdctrls_test.moc"
