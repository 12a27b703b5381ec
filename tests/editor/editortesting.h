#pragma once
// Shared by the cube editor tests: fakes of the message and help services and of a form's
// designer, and a fixture with a form that owns an orders dataset and a cube over it, an editor
// loaded with that cube and shown (not modally, so that the test drives it with QtTest input),
// and the input helpers the tests use. Controls are found by their objectNames.
//
//   Region  SaleDate   Amount  Qty
//   East    3/1/2020     10     1
//   East    7/1/2021     20     2
//   West    3/1/2020     30     3
//   North   7/1/2021     40     4
//
// The cube's map: Region and SaleDate dimensions, Amount and Qty sums, all diActive.

#include "cube/pivracube.h"
#include "editor/cubeeditor.h"
#include "platform/datetime.h"
#include "platform/designer.h"
#include "platform/memorydataset.h"
#include "platform/uiservices.h"

#include "support/countingdesigner.h"
#include "support/mapitem.h"
#include "support/qstringprinter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pivra {

// Records the messages shown and the questions asked; answers the questions from a script
// (No once the script is used up, as the headless default does).
class TFakeMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    bool ConfirmYesNo(const QString& Text) override {
        Asked << Text;
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    QStringList Shown, Asked;
    std::deque<bool> Answers;
};

class TFakeHelp : public THelpService {
public:
    bool HelpContext(int32_t Context) override {
        Contexts.push_back(Context);
        return true;
    }
    std::vector<int32_t> Contexts;
};

struct TFieldSpec {
    const char* Name;
    TFieldType Type;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        Form.setObjectName("Form1");
        Data = new TMemoryDataSet(&Form);
        Data->setObjectName("Orders");
        Cube = new TPivraCube(&Form);
        Cube->setObjectName("Cube");
        Cube->SetShowProgressDialog(false);
        Cube->SetDataSet(Data);
        Cube->BeforeOpen = [this](TCustomDataStore*) { ++Builds; };
        SetFields(
            {{"Region", ftString}, {"SaleDate", ftDate}, {"Amount", ftFloat}, {"Qty", ftInteger}});
        TCubeDims map;
        AddItem(map, "Region", ftString, dimDimension);
        AddItem(map, "SaleDate", ftDate, dimDimension);
        AddItem(map, "Amount", ftFloat, dimSum);
        AddItem(map, "Qty", ftInteger, dimSum);
        Cube->SetDimensionMap(&map);
    }
    ~EditorTest() override { Editor.reset(); }

    void SetFields(std::initializer_list<TFieldSpec> Fields) {
        Data->ClearFields();
        for (const TFieldSpec& field : Fields)
            Data->AddField(field.Name, field.Type, field.Type == ftString ? 10 : 0);
    }
    void AppendOrders() {
        const struct {
            const char* Region;
            int Year, Month;
            double Amount;
            int Qty;
        } orders[] = {{"East", 2020, 3, 10, 1},
                      {"East", 2021, 7, 20, 2},
                      {"West", 2020, 3, 30, 3},
                      {"North", 2021, 7, 40, 4}};
        for (const auto& o : orders)
            Data->AppendRecord({Variant(QString::fromLatin1(o.Region)),
                                Variant::FromDate(EncodeDate(o.Year, o.Month, 1)),
                                Variant(o.Amount), Variant(o.Qty)});
    }
    // Fills the dataset and opens it, which builds the cube.
    void OpenCube() {
        AppendOrders();
        Data->Open();
        ASSERT_TRUE(Cube->Active());
    }

    // The cube's map item Index, to change before the editor is loaded.
    TCubeDim& CubeItem(int Index) { return *Cube->DimensionMap()->Items(Index); }

    // A new editor loaded with the cube and shown, not modally.
    TQsxCubeEditor& Load() {
        Editor = std::make_unique<TQsxCubeEditor>();
        EXPECT_TRUE(Editor->LoadCube(Cube));
        Editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        return *Editor;
    }

    template <class Widget>
    Widget* Find(const char* Name) const {
        Widget* widget = Editor->findChild<Widget*>(QString::fromLatin1(Name));
        EXPECT_NE(widget, nullptr) << "no control " << Name;
        return widget;
    }
    QListWidget* List() const { return Find<QListWidget>("FieldList"); }
    QLineEdit* Edit(const char* Name) const { return Find<QLineEdit>(Name); }
    QComboBox* Combo(const char* Name) const { return Find<QComboBox>(Name); }
    QLabel* Label(const char* Name) const { return Find<QLabel>(Name); }

    // Clicks a button near its left end, where a radio button has its mark.
    void Click(const char* Name) {
        QAbstractButton* button = Find<QAbstractButton>(Name);
        const QPoint at(std::min(8, button->width() / 2), button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
    // Clicks line Row of the field list.
    void ClickRow(int Row) {
        QListWidget* list = List();
        const QRect rect = list->visualItemRect(list->item(Row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Replaces the text of an edit as a user does: select all, type.
    void Type(const char* Name, const QString& Text) {
        QLineEdit* edit = Edit(Name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!Text.isEmpty()) QTest::keyClicks(edit, Text);
    }
    // Chooses entry Index of a combo box as a user does: opens its list, moves to the entry and
    // presses Enter there (stepping through the closed box would choose every entry between).
    void Choose(const char* Name, int Index) {
        QComboBox* combo = Combo(Name);
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        view->setCurrentIndex(combo->model()->index(Index, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }
    void ShowMemoryPage() {
        QTabWidget* pager = Find<QTabWidget>("Pager");
        pager->setCurrentWidget(Find<QWidget>("MemoryControl"));
    }
    void PressKey(QWidget* Target, Qt::Key Key) { QTest::keyClick(Target, Key); }

    bool Closed() const { return !Editor->isVisible(); }
    int Result() const { return Editor->result(); }

    QObject Form;
    TMemoryDataSet* Data = nullptr; // owned by Form
    TPivraCube* Cube = nullptr;     // owned by Form
    int Builds = 0;                 // BeforeOpen events
    TFakeMessages Messages;
    TFakeHelp Help;
    TUiServiceScope<TMessageService> MessageScope{Messages};
    TUiServiceScope<THelpService> HelpScope{Help};
    std::unique_ptr<TQsxCubeEditor> Editor;
};

} // namespace pivra
