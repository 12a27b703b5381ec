// The cross-tab grid in a form file: the demo form's grid block read, its settings and display
// items in place, written back the same, and the grid laid out over a source that becomes
// active later.

#include "grid/gridtesting.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "source/sourceclasses.h"
#include "support/qstringprinter.h"
#include "ui/panel.h"

namespace pivra {

namespace {

// The demo's grid with the settings of its form, over a source without a cube.
const QString DemoForm = QStringLiteral(R"(object Form1: TPanel
  object PivraGrid1: TPivraGrid
    Left = 0
    Top = 41
    Width = 688
    Height = 120
    DefaultColWidth = 100
    DefaultRowHeight = 20
    CaptionColor = clActiveCaption
    CaptionFont.Charset = DEFAULT_CHARSET
    CaptionFont.Color = clCaptionText
    CaptionFont.Height = -11
    CaptionFont.Name = 'MS Sans Serif'
    CaptionFont.Style = []
    DataColor = clInfoBk
    DataSumColor = clNone
    DataFont.Charset = DEFAULT_CHARSET
    DataFont.Color = clWindowText
    DataFont.Height = -11
    DataFont.Name = 'MS Sans Serif'
    DataFont.Style = []
    LabelFont.Charset = DEFAULT_CHARSET
    LabelFont.Color = clWindowText
    LabelFont.Height = -11
    LabelFont.Name = 'MS Sans Serif'
    LabelFont.Style = []
    LabelColor = clBtnFace
    LabelSumColor = clInactiveCaption
    PivraSource = PivraSource1
    Dimensions = <
      item
        FieldName = 'CustNo'
        Color = clNone
        Alignment = taCenter
        Subtotals = True
      end
      item
        FieldName = 'SaleDate'
        Color = clNone
      end
      item
        FieldName = 'ItemsTotal'
        Subtotals = True
      end>
    Totals = True
    ShowCubeEditor = False
    Align = alTop
    Color = clBtnFace
    GridLineWidth = 1
    GridLineColor = clWindowText
  end
  object PivraSource1: TPivraSource
  end
end
)");

class PivraGridForm : public ::testing::Test {
public:
    // The reader creates objects by class name, so the panel, source and grid classes have to be
    // registered before a form is read. This runs ahead of each test, so the same registrations
    // are repeated within one process.
    void SetUp() override {
        RegisterPanelClasses();
        RegisterSourceClasses();
        RegisterPivraGridClasses();
    }
    // Reads Text into a form the caller has already created and looks the grid up by its object
    // name. A fatal gtest assertion can't be used in a function that returns a value, so a missing
    // grid is only recorded here and the callers assert the pointer before using it. The pointer
    // is good only as long as Form lives.
    TPivraGrid* ReadForm(TPanel& Form, const QString& Text) {
        ReadComponentFromText(Text, &Form);
        auto* grid = Form.findChild<TPivraGrid*>("PivraGrid1");
        EXPECT_NE(grid, nullptr);
        return grid;
    }
};

TEST_F(PivraGridForm, DemoGridBlockIsReadWithItsSettingsAndWrittenBackTheSame) {
    TPanel form;
    TPivraGrid* grid = ReadForm(form, DemoForm);
    ASSERT_NE(grid, nullptr);
    auto* source = form.findChild<TPivraSource*>("PivraSource1");
    // The grid's block names PivraSource1 before that object appears in the text, so the reference
    // can be resolved only once the later block has been read.
    EXPECT_EQ(grid->PivraSource(), source);
    EXPECT_EQ(grid->Align(), alTop);
    EXPECT_EQ(grid->Height(), 120);
    // DemoForm has no Options line, so this is the set a grid starts with; the next test drops
    // cgOutliner from it to get a different value.
    EXPECT_EQ(grid->Options(), cgGridLines | cgOutliner | cgPivotable);
    EXPECT_EQ(grid->CaptionFont()->Color(), clCaptionText);
    EXPECT_EQ(grid->LabelSumColor(), clInactiveCaption);
    ASSERT_EQ(grid->Dimensions()->Count(), 3);
    EXPECT_EQ(grid->Dimensions()->Items(0)->FieldName(), "CustNo");
    EXPECT_EQ(grid->Dimensions()->Items(1)->FieldName(), "SaleDate");
    EXPECT_EQ(grid->Dimensions()->Items(2)->FieldName(), "ItemsTotal");
    EXPECT_TRUE(grid->Totals());
    EXPECT_FALSE(grid->ShowCubeEditor());
    EXPECT_FALSE(grid->LaidOut()); // the source has no cube yet
    EXPECT_FALSE(grid->ComponentState().Contains(csLoading));

    const QString written = WriteComponentToText(&form);
    EXPECT_TRUE(written.contains("PivraSource = PivraSource1")) << written.toStdString();
    EXPECT_TRUE(written.contains("FieldName = 'SaleDate'")) << written.toStdString();
    TPanel again;
    TPivraGrid* copy = ReadForm(again, written);
    ASSERT_NE(copy, nullptr);
    // The comparison is between two writings, not with DemoForm: the first writing is read into a
    // second form, and writing that one must give the same text, so nothing written is lost or
    // altered by reading it.
    EXPECT_EQ(WriteComponentToText(&again), written);
    EXPECT_EQ(copy->Dimensions()->Count(), 3);
}

TEST_F(PivraGridForm, ChangedSettingsSurviveTheRoundTrip) {
    TPanel form;
    TPivraGrid* grid = ReadForm(form, DemoForm);
    ASSERT_NE(grid, nullptr);
    grid->SetOptions(cgGridLines | cgPivotable);
    grid->SetDefaultColWidth(80);
    grid->SetGridLineColor(clRed);
    grid->SetShowCubeEditor(true);
    grid->Dimensions()->Items(1)->SetDisplayName(QStringLiteral("年"));
    grid->Dimensions()->Items(2)->SetFormat("#,##0.00");
    grid->Dimensions()->Items(0)->SetSubtotals(false);
    TPanel again;
    TPivraGrid* copy = ReadForm(again, WriteComponentToText(&form));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Options(), cgGridLines | cgPivotable);
    EXPECT_EQ(copy->DefaultColWidth(), 80);
    EXPECT_EQ(copy->GridLineColor(), clRed);
    EXPECT_TRUE(copy->ShowCubeEditor());
    EXPECT_EQ(copy->Dimensions()->Items(1)->DisplayName(), QStringLiteral("年"));
    EXPECT_EQ(copy->Dimensions()->Items(2)->Format(), "#,##0.00");
    EXPECT_FALSE(copy->Dimensions()->Items(0)->Subtotals());
    // SaleDate has no Subtotals line in DemoForm and still reads True, the default, so the False
    // set on item 0 has stayed with that item.
    EXPECT_TRUE(copy->Dimensions()->Items(1)->Subtotals());
}

TEST_F(PivraGridForm, ReadItemsAreKeptWhenTheSourceBecomesActiveWithAsManyItems) {
    TPanel form;
    TPivraGrid* grid = ReadForm(form, DemoForm);
    ASSERT_NE(grid, nullptr);
    grid->Dimensions()->Items(1)->SetDisplayName("Sale year");
    // Five items for the sales cube's three dimensions and two summaries.
    grid->Dimensions()->Add();
    grid->Dimensions()->Add();
    grid->Dimensions()->Items(1)->SetColor(clAqua);
    TSalesCube sales;
    sales.Open();
    // Attaching the open cube makes the grid match its items to the source. Three items read plus
    // two added make five, the number the source needs, so their settings are kept; any other
    // number would be rebuilt with defaults. FieldName is the exception: it follows the source,
    // and item 1 turns from SaleDate to Year.
    grid->PivraSource()->SetPivraCube(&sales.Cube);
    EXPECT_TRUE(grid->LaidOut());
    ASSERT_EQ(grid->Dimensions()->Count(), 5);
    EXPECT_EQ(grid->Dimensions()->Items(1)->DisplayName(), "Sale year");
    EXPECT_EQ(grid->Dimensions()->Items(1)->Color(), clAqua);
    EXPECT_EQ(grid->Dimensions()->Items(1)->FieldName(), "Year");
    // sales is declared after form and so destroyed first, while the source lives on in form;
    // detaching here keeps the source from holding on to a cube that is gone.
    grid->PivraSource()->SetPivraCube(nullptr);
}

// A form root with a method to bind the scroll event to.
class TScrollForm : public TPanel {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method into the meta-object, where it can be found by the name given in
    // the form text.
    Q_INVOKABLE void GridScrolled(QObject* Sender) { Senders << Sender; }
    QList<QObject*> Senders;
};

TEST_F(PivraGridForm, OnTopLeftChangedIsBoundByMethodNameAndWrittenBack) {
    TScrollForm form;
    ReadComponentFromText(QStringLiteral("object Form1: TScrollForm\n"
                                         "  object PivraGrid1: TPivraGrid\n"
                                         "    OnTopLeftChanged = GridScrolled\n"
                                         "  end\n"
                                         "end\n"),
                          &form);
    auto* grid = form.findChild<TPivraGrid*>("PivraGrid1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->OnTopLeftChanged);
    // The handler is called directly instead of by scrolling, so the test needs no shown window
    // and checks only the binding: the object passed in must arrive as Sender.
    grid->OnTopLeftChanged(grid);
    EXPECT_EQ(form.Senders, QList<QObject*>{grid});
    EXPECT_TRUE(WriteComponentToText(&form).contains("OnTopLeftChanged = GridScrolled"));
}

} // namespace

} // namespace pivra

#include "gridform_test.moc"
