// TMemoryDataSet: fields and records in memory, filled from code.

#include "platform/classname.h"
#include "platform/datasource.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/memorydataset.h"
#include "support/messageof.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Runs an in-memory dataset through its public calls. Fields and records go in with AddField and
// AppendRecord, or as whole columns with AssignColumns, and after Open the typed reads on
// Fields(i) return the current record's values. Most tests begin with FillOrders, so its six
// fields, three records and exact values are shared expectations: a change there must be followed
// in them. Tests of refused input compare the message text and then check that the stored data
// stayed as it was. The link class writes dataset notifications to a log in the order they arrive,
// so a test can compare the whole sequence.
class TRecordingLink : public TDataLink {
public:
    std::vector<std::string> Log;

protected:
    // The callback brings no state with it, so the new one is read from Active() at the moment of
    // the call.
    void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
    void LayoutChanged() override { Log.push_back("layout"); }
};

// The demo's fields with three records, the last one all null but the customer.
void FillOrders(TMemoryDataSet& data) {
    // The last argument makes the field required, so a record with null here is refused; the third
    // is the size, which only Region sets to something other than 0.
    data.AddField(QStringLiteral("CustNo"), ftFloat, 0, true);
    data.AddField(QStringLiteral("SaleDate"), ftDateTime);
    data.AddField(QStringLiteral("ItemsTotal"), ftCurrency);
    data.AddField(QStringLiteral("Region"), ftString, 12);
    data.AddField(QStringLiteral("Qty"), ftSmallint);
    data.AddField(QStringLiteral("Paid"), ftBoolean);
    // Dates count days with the time as a fraction, so 37622.75 is 18:00 on its day. Currency is
    // given in ten-thousandths: 123400 is 12.34.
    data.AppendRecord({Variant(1221.0), Variant::FromDate(37622.75), Variant::FromCurrency(123400),
                       Variant("North"), Variant(int16_t(3)), Variant(true)});
    // Values of other types convert to the field's type.
    data.AppendRecord({Variant(int32_t(1231)), Variant(37623.0), Variant(12.5),
                       Variant(int32_t(42)), Variant("7"), Variant(int32_t(0))});
    // Mixes Variant::Null() with the empty Variant() on purpose: both must read back as null.
    data.AppendRecord({Variant(1351.0), Variant::Null(), Variant::Null(), Variant(),
                       Variant::Null(), Variant::Null()});
}

TEST(MemoryDataSet, FieldsRecordsAndTypedReads) {
    TMemoryDataSet data;
    FillOrders(data);
    data.Open();
    ASSERT_EQ(data.FieldCount(), 6);
    EXPECT_EQ(data.RecordCount(), 3);
    EXPECT_EQ(data.Fields(0)->DataType(), ftFloat);
    EXPECT_TRUE(data.Fields(0)->Required());
    EXPECT_EQ(data.Fields(3)->Size(), 12);
    EXPECT_STREQ(ShortClassName(data.Fields(4)->metaObject()), "TSmallintField");

    // Open stands on the first record, so no First() is needed before reading.
    EXPECT_EQ(data.Fields(0)->AsFloat(), 1221.0);
    EXPECT_EQ(data.Fields(1)->AsVariant().VarType(), varDate);
    EXPECT_EQ(data.Fields(2)->AsCurrency(), 123400);
    EXPECT_EQ(data.Fields(2)->AsVariant().VarType(), varCurrency);
    // A smallint column hands out its values as varInteger, although an int16_t went in.
    EXPECT_EQ(data.Fields(4)->AsVariant().VarType(), varInteger);
    EXPECT_TRUE(data.Fields(5)->AsBoolean());
    data.Next();
    // The second record was given an int32_t here; the double shows that values are converted to
    // the column's type and do not keep their own.
    EXPECT_EQ(data.Fields(0)->AsVariant().VarType(), varDouble);
    // 12.5 went in as a double and comes out as 12.5 * 10000 = 125000.
    EXPECT_EQ(data.Fields(2)->AsCurrency(), 125000);
    EXPECT_EQ(data.Fields(3)->AsString(), QStringLiteral("42"));
    EXPECT_EQ(data.Fields(4)->AsInteger(), 7);
    EXPECT_FALSE(data.Fields(5)->AsBoolean());
    data.Next();
    // Starts at 1 because CustNo, field 0, is the one value this record has.
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(data.Fields(i)->IsNull()) << i;
        EXPECT_TRUE(data.Fields(i)->AsVariant().IsNull()) << i;
    }
    // Moves off the last record; Eof is expected only after this step, and First() must clear it
    // again.
    data.Next();
    EXPECT_TRUE(data.Eof());
    data.First();
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(data.Fields(0)->AsFloat(), 1221.0);
}

TEST(MemoryDataSet, RefusedRecordsLeaveTheDataAsItWas) {
    TMemoryDataSet data;
    // The object name becomes the "Memory1: " prefix of the messages; a dataset without a name
    // reports without a prefix, as the whole-column test expects.
    data.setObjectName(QStringLiteral("Memory1"));
    FillOrders(data);
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { data.AppendRecord({Variant(1.0)}); }).toStdString(),
              "Memory1: A record of 1 values for 6 fields");
    // Six values for six fields, so the count is accepted and the null in the required field is
    // what gets refused.
    EXPECT_EQ(MessageOf<EDatabaseError>([&] {
                  data.AppendRecord(
                      {Variant::Null(), Variant(), Variant(), Variant(), Variant(), Variant()});
              }).toStdString(),
              "Memory1: Field 'CustNo' must have a value");
    // A value that does not convert: the Variant's own message, after the field's name.
    const std::string overflow =
        MessageOf<EDatabaseError>([&] {
            // 70000 is above 32767, the largest smallint, so the fifth value fails after the ones
            // before it were acceptable.
            data.AppendRecord({Variant(1.0), Variant(), Variant(), Variant(),
                               Variant(int32_t(70000)), Variant()});
        }).toStdString();
    // rfind with position 0 can match only at the start, which makes this a starts-with test; the
    // rest of the message is not fixed beyond containing the value.
    EXPECT_EQ(overflow.rfind("Memory1: Field 'Qty': ", 0), 0u) << overflow;
    EXPECT_NE(overflow.find("70000"), std::string::npos) << overflow;
    const std::string text = MessageOf<EDatabaseError>([&] {
                                 data.AppendRecord({Variant(1.0), Variant(), Variant("abc"),
                                                    Variant(), Variant(), Variant()});
                             }).toStdString();
    EXPECT_EQ(text.rfind("Memory1: Field 'ItemsTotal': ", 0), 0u) << text;
    EXPECT_NE(text.find("'abc'"), std::string::npos) << text;
    // Counts records while the dataset is still closed: none of the refused ones left a row
    // behind.
    EXPECT_EQ(data.StoredRecordCount(), 3);
    // Names are compared without regard to case, so "custno" collides with CustNo.
    EXPECT_EQ(MessageOf<EDatabaseError>([&] {
                  data.AddField(QStringLiteral("custno"), ftInteger);
              }).toStdString(),
              "Memory1: Duplicate field name 'custno'");
    data.Open();
    EXPECT_EQ(data.RecordCount(), 3);
}

TEST(MemoryDataSet, AddingAFieldWhileOpenTellsTheLinksOfTheNewLayout) {
    TMemoryDataSet data;
    data.AddField(QStringLiteral("A"), ftInteger);
    data.AppendRecord({Variant(int32_t(1))});
    // Locals are destroyed in reverse order, so the link goes before the source and the source
    // before the dataset they refer to.
    TDataSource source;
    source.SetDataSet(&data);
    TRecordingLink link;
    // Connected before Open, otherwise the log would miss the "active" entry.
    link.SetDataSource(&source);
    data.Open();
    data.AddField(QStringLiteral("B"), ftString);
    // Comparing the whole log also proves that adding a field does not close and reopen the
    // dataset, which would add more entries.
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "layout"}));
    ASSERT_EQ(data.FieldCount(), 2);
    EXPECT_TRUE(data.Fields(1)->IsNull()) << "an earlier record holds null in the new field";
    EXPECT_EQ(data.Fields(0)->AsInteger(), 1);
    // Appending to the open dataset leaves the current record where it was, so one Next() reaches
    // the new one.
    data.AppendRecord({Variant(int32_t(2)), Variant("two")});
    data.Next();
    EXPECT_EQ(data.Fields(1)->AsString(), QStringLiteral("two"));
}

TEST(MemoryDataSet, EmptyDataSetAndClearFields) {
    TMemoryDataSet data;
    data.setObjectName(QStringLiteral("Memory1"));
    FillOrders(data);
    data.Open();
    // Removes the records but leaves the dataset open with its fields, which is why ClearFields is
    // still refused below.
    data.EmptyDataSet();
    EXPECT_EQ(data.RecordCount(), 0);
    EXPECT_TRUE(data.Eof());
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { data.ClearFields(); }).toStdString(),
              "Memory1: Cannot perform this operation on an open dataset");
    data.Close();
    // Allowed once closed. The dataset can then be opened with no fields at all and is at Eof at
    // once.
    data.ClearFields();
    data.Open();
    EXPECT_EQ(data.FieldCount(), 0);
    EXPECT_TRUE(data.Eof());
}

TEST(MemoryDataSet, PersistentFieldsBindByName) {
    TMemoryDataSet data;
    data.setObjectName(QStringLiteral("Memory1"));
    FillOrders(data);
    // Fields created in code before Open replace the automatic ones: only these two are bound, so
    // FieldCount is 2 and not 6.
    auto* total = new TCurrencyField(&data);
    total->SetFieldName(QStringLiteral("ItemsTotal"));
    total->SetDisplayFormat(QStringLiteral("#,##0.00"));
    total->SetDisplayWidth(14);
    auto* cust = new TIntegerField(&data); // a float column read as integers
    cust->SetFieldName(QStringLiteral("CustNo"));
    data.Open();
    ASSERT_EQ(data.FieldCount(), 2);
    EXPECT_EQ(data.Fields(0), total);
    // Fields are indexed in order of creation, but FieldNo is the column's position counted from
    // 1: ItemsTotal is the third column.
    EXPECT_EQ(total->FieldNo(), 3);
    EXPECT_EQ(total->DisplayWidth(), 14);
    EXPECT_EQ(total->DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(cust->AsInteger(), 1221);
    EXPECT_EQ(cust->AsVariant().VarType(), varInteger);
    data.Close();
    // Deleting a field takes it out of the dataset's list as well, leaving only the total.
    delete cust;
    EXPECT_EQ(data.FieldCount(), 1);
    // An integer field may read a float column, but a date field cannot read a boolean one; Open
    // is where this is found out.
    auto* paid = new TDateField(&data);
    paid->SetFieldName(QStringLiteral("Paid"));
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { data.Open(); }).toStdString(),
              "Memory1: Type mismatch for field 'Paid', expecting: Date actual: Boolean");
}

TEST(MemoryDataSet, IntegerRangeOfTheFieldType) {
    TMemoryDataSet data;
    data.setObjectName(QStringLiteral("Memory1"));
    data.AddField(QStringLiteral("Big"), ftInteger);
    data.AppendRecord({Variant(int32_t(70000))});
    auto* small = new TSmallintField(&data);
    small->SetFieldName(QStringLiteral("Big"));
    // Opening succeeds, since a smallint field may bind to an integer column; the range is checked
    // when a value is read.
    data.Open();
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { small->AsInteger(); }).toStdString(),
              "Memory1: 70000 is not a valid value for field "
              "'Big'. The allowed range is -32768 to 32767");
}

// Whole columns replace the fields and records; columns that do not fit together are refused,
// naming the field, and the dataset is as it was.
TEST(MemoryDataSet, WholeColumnsReplaceTheFieldsAndRecords) {
    using TValues = TMemoryDataSet::TColumnValues;
    // Builds a fresh valid set on each call, so that every refused variant differs from it in one
    // detail only.
    const auto columns = [] {
        std::vector<TValues> values(2);
        values[0].Def = {QStringLiteral("N"), ftInteger};
        values[0].Integers = {4, 0, 6};
        // A 1 marks the row as null, and the 0 at the same place in Integers is just a filler that
        // keeps the lengths equal.
        values[0].Nulls = {0, 1, 0};
        values[1].Def = {QStringLiteral("T"), ftString};
        values[1].Texts = {QStringLiteral("a"), QStringLiteral("b"), QString()};
        values[1].Nulls = {0, 0, 1};
        return values;
    };
    TMemoryDataSet data;
    FillOrders(data);
    std::vector<TValues> shorter = columns();
    shorter[1].Texts.pop_back();
    std::vector<TValues> floats = columns();
    floats[0].Def.DataType = ftFloat; // its values are in Integers
    std::vector<TValues> twice = columns();
    twice[1].Def.Name = QStringLiteral("n");
    const struct {
        // A pointer, because the table is const and its sets must still be movable into
        // AssignColumns. Each set is used once.
        std::vector<TValues>* Columns;
        const char* Error;
    } refused[] = {
        {&shorter, "Field 'T': its values do not match its type or the record count"},
        {&floats, "Field 'N': its values do not match its type or the record count"},
        {&twice, "Duplicate field name 'n'"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(MessageOf<EDatabaseError>([&] {
                      data.AssignColumns(std::move(*c.Columns));
                  }).toStdString(),
                  c.Error);
        EXPECT_EQ(data.ColumnStorage(0), TMemoryDataSet::TStorage::Float)
            << "CustNo is still there";
        EXPECT_EQ(data.StoredRecordCount(), 3);
    }
    // The dataset is closed here, and the two new columns take the place of all six old fields
    // along with their records.
    data.AssignColumns(columns());
    ASSERT_EQ(data.StoredRecordCount(), 3);
    EXPECT_TRUE(data.HasNulls(0));
    data.Open();
    ASSERT_EQ(data.FieldCount(), 2);
    EXPECT_EQ(data.Fields(0)->AsInteger(), 4);
    EXPECT_EQ(data.Fields(1)->AsString(), QStringLiteral("a"));
    data.Next();
    EXPECT_TRUE(data.Fields(0)->IsNull());
    data.Next();
    EXPECT_EQ(data.Fields(0)->AsInteger(), 6);
    EXPECT_TRUE(data.Fields(1)->IsNull());
    data.Close();
}

} // namespace

} // namespace pivra
