// The demo's Table1 read from a form: a table with persistent fields, opened when the form is
// loaded, and written back with its fields.

#include "engine/engineinterface.h"
#include "platform/field.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "sample/sampleorders.h"
#include "support/streamtestcomponents.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Reads a form from text in which a TTable holds three persistent fields, and checks the table as
// read and the form as written back. SetUp registers the classes, puts the demo orders in a
// temporary folder and points PIVRA_DATA to it, which is how a TableName without a DatabaseName
// finds its file. One test opens the table itself and compares it with the first generated order;
// the other has Active in the text, so that reading the form opens it.
const char* const kForm = R"(object Form1: TStreamForm
  object Table1: TTable
    TableName = 'orders.DB'
    object Table1CustNo: TFloatField
      FieldName = 'CustNo'
    end
    object Table1SaleDate: TDateTimeField
      FieldName = 'SaleDate'
    end
    object Table1ItemsTotal: TCurrencyField
      FieldName = 'ItemsTotal'
      DisplayFormat = '#,##0.00'
    end
  end
end
)";

class DataSetFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text names classes such as TTable, so they must be registered before the form is
        // read.
        RegisterDataSetClasses();
        RegisterEngineClasses();
        EnsureDemoOrders(FData.path());
        qputenv("PIVRA_DATA", FData.path().toUtf8());
    }
    void TearDown() override { qunsetenv("PIVRA_DATA"); }
    QTemporaryDir FData;
};

TEST_F(DataSetFormTest, DemoTableWithPersistentFields) {
    TStreamForm form;
    ReadComponentFromText(QString::fromLatin1(kForm), &form);
    auto* table = form.findChild<TTable*>(QStringLiteral("Table1"));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->Active());
    table->Open();
    ASSERT_EQ(table->FieldCount(), 3);
    EXPECT_EQ(table->Fields(0)->objectName(), QStringLiteral("Table1CustNo"));
    EXPECT_EQ(table->Fields(0)->DataType(), ftFloat);
    EXPECT_EQ(table->Fields(1)->DataType(), ftDateTime);
    EXPECT_EQ(table->Fields(2)->DataType(), ftCurrency);
    EXPECT_EQ(table->Fields(2)->DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(table->RecordCount(), 5000);
    // The first generated order, read through the persistent fields.
    TSampleOrderGenerator generator{TSampleOrderOptions()};
    TSampleOrder order;
    ASSERT_TRUE(generator.Next(order));
    EXPECT_EQ(table->Fields(0)->AsFloat(), order.CustNo);
    // The tolerance is in days: 1e-9 of a day is less than a tenth of a millisecond.
    EXPECT_NEAR(table->Fields(1)->AsDateTime(), order.SaleDate, 1e-9);
    EXPECT_EQ(table->Fields(2)->AsCurrency(), order.ItemsTotal);
    EXPECT_EQ(table->EngineCursorFieldCount(), 3);
}

TEST_F(DataSetFormTest, ActiveInTheFormOpensWhenLoadedAndWritesBack) {
    QString text = QString::fromLatin1(kForm);
    // Active is put before TableName and the fields on purpose: a table that opened as soon as it
    // read Active would not yet have a name.
    text.replace(QStringLiteral("    TableName = 'orders.DB'\n"),
                 QStringLiteral("    Active = True\n    TableName = 'orders.DB'\n"));
    TStreamForm form;
    ReadComponentFromText(text, &form);
    auto* table = form.findChild<TTable*>(QStringLiteral("Table1"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Active()) << "opened once the whole form was read";
    EXPECT_EQ(table->FieldCount(), 3);
    // The form writes its own Left; the table writes Active first, as it was read.
    text.replace(QStringLiteral("TStreamForm\n"), QStringLiteral("TStreamForm\n  Left = 0\n"));
    EXPECT_EQ(WriteComponentToText(&form), text);
}

} // namespace

} // namespace pivra
