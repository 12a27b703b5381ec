// The records behind a cell: the cell's members become conditions on the dataset's fields, then
// either one parameterised statement for the engine or a filter over a memory dataset's records.
#include "source/drillthrough.h"

#include "dimmap/cubedim.h"
#include "engine/engineconnection.h"
#include "engine/query.h"
#include "engine/table.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "source/pivrasource.h"

namespace pivra {

namespace {

// ---- Conditions

// What one member asks of its field's value.
struct TMemberTest {
    enum TKind { Equal, NotEqual, IsNull, Range } Kind = Equal;
    Variant A, B; // the value (Equal, NotEqual) or the range [A, B)
};

// A field whose value must pass one of Tests.
struct TFieldTest {
    QString Field;
    std::vector<TMemberTest> Tests;
};

[[noreturn]] void CannotSelect(const QString& Dimension, const QString& Why) {
    throw Exception(FormatMessage(QStringLiteral("The records of %s cannot be selected: %s"),
                                  {Dimension, Why}));
}

// The first day of the calendar bin a date bin's value stands for, and the months it spans.
void DateBinRange(const TCubeDim& Item, const Variant& Value, const QString& Dimension,
                  TMemberTest& Test) {
    int year = 0, month = 0, day = 0;
    if (Value.VarType() != varDate) CannotSelect(Dimension, QStringLiteral("its bin is no date"));
    DecodeDate(Value.AsDate(), year, month, day);
    int start = month, months = 1;
    if (Item.BinType() == binYear) months = 12;
    if (Item.BinType() == binQuarter) {
        start = (month - 1) * 3 + 1; // the month part of a quarter's value holds its number
        months = 3;
    }
    const int next = start - 1 + months; // months after January of the year, zero-based
    Test.Kind = TMemberTest::Range;
    Test.A = Variant::FromDate(EncodeDate(year, start, 1));
    Test.B = Variant::FromDate(EncodeDate(year + next / 12, next % 12 + 1, 1));
}

bool CalendarBins(const TCubeDim& Item) {
    if (Item.StartDate() == 0) return true;
    int year = 0, month = 0, day = 0;
    DecodeDate(Item.StartDate(), year, month, day);
    return month == 1 && day == 1;
}

TMemberTest MemberTest(const TPivraSource& Source, int32_t Dim, int32_t Member,
                       const TCubeDim& Item) {
    QString dimension;
    Source.GetDimensionName(Dim, dimension);
    Variant value = Variant::Null(); // a null member leaves it so
    Source.GetMemberValue(Dim, Member, value);
    TMemberTest test;
    switch (Item.BinType()) {
    case binNone:
        test.Kind = value.IsNull() || value.IsEmpty() ? TMemberTest::IsNull : TMemberTest::Equal;
        test.A = value;
        return test;
    case binYear:
    case binQuarter:
    case binMonth:
        if (!CalendarBins(Item))
            CannotSelect(dimension,
                         QStringLiteral("its years start on another day than 1 January"));
        DateBinRange(Item, value, dimension, test);
        return test;
    case binSet:
        if (!Item.StartValue().isEmpty()) {
            QString name;
            Source.GetMemberName(Dim, Member, name);
            test.Kind = name == Item.StartValue() ? TMemberTest::Equal : TMemberTest::NotEqual;
            test.A = Variant(Item.StartValue());
            return test;
        }
        CannotSelect(dimension, QStringLiteral("it is binned in sets of several values"));
    default:
        CannotSelect(dimension, QStringLiteral("its binning is the application's own"));
    }
}

std::vector<TFieldTest> CellTests(const TPivraSource& Source,
                                  const std::vector<std::vector<int32_t>>& Members) {
    const TCubeDims* map = Source.PivraCube() ? Source.PivraCube()->DimensionMap() : nullptr;
    if (!map || !Source.Active())
        throw Exception(QStringLiteral("The records cannot be selected: the source shows no cube"));
    std::vector<TFieldTest> tests;
    for (int32_t dim = 0; dim < int32_t(Members.size()); ++dim) {
        if (Members[size_t(dim)].empty()) continue;
        const int index = map->LoadedItemIndex(dim, true);
        if (index < 0) continue;
        const TCubeDim& item = *map->Items(index);
        TFieldTest test{item.Fieldname(), {}};
        for (const int32_t member : Members[size_t(dim)])
            test.Tests.push_back(MemberTest(Source, dim, member, item));
        tests.push_back(std::move(test));
    }
    return tests;
}

// ---- The engine: one statement, every value a parameter

QString Placeholder(std::vector<Variant>& Params, const Variant& Value) {
    Params.push_back(Value);
    return QStringLiteral("$%1").arg(Params.size());
}

QString TestSql(const QString& Column, const TMemberTest& Test, std::vector<Variant>& Params) {
    switch (Test.Kind) {
    case TMemberTest::IsNull:
        return Column + " IS NULL";
    case TMemberTest::Equal:
        return Column + " = " + Placeholder(Params, Test.A);
    case TMemberTest::NotEqual:
        return "(" + Column + " <> " + Placeholder(Params, Test.A) + " OR " + Column + " IS NULL)";
    case TMemberTest::Range: {
        const QString from = Placeholder(Params, Test.A);
        return "(" + Column + " >= " + from + " AND " + Column + " < " +
               Placeholder(Params, Test.B) + ")";
    }
    }
    return {};
}

QString WhereSql(const std::vector<TFieldTest>& Tests, std::vector<Variant>& Params) {
    QStringList conditions;
    for (const TFieldTest& field : Tests) {
        const QString column = QuoteIdentifier(field.Field);
        QStringList any;
        for (const TMemberTest& test : field.Tests)
            any << TestSql(column, test, Params);
        conditions << "(" + any.join(" OR ") + ")";
    }
    return conditions.isEmpty() ? QString() : "\nWHERE " + conditions.join("\n  AND ");
}

TCellRecords SelectFromEngine(TDBDataSet& DataSet, const std::vector<TFieldTest>& Tests,
                              int64_t Limit) {
    TEngineConnection* connection = DataSet.DBHandle();
    if (!connection)
        throw Exception(QStringLiteral("The records cannot be selected: the dataset is closed"));
    QString from;
    if (const auto* table = qobject_cast<TTable*>(&DataSet))
        from = QuoteIdentifier(table->TableInDatabase());
    else if (const auto* query = qobject_cast<TQuery*>(&DataSet))
        // The newlines keep a trailing line comment of the statement from swallowing the ")".
        from = "(\n" + StatementBody(query->Text()) + "\n) AS pivra_source";
    else
        throw Exception(QStringLiteral("The records cannot be selected from this dataset"));
    TCellRecords records;
    const QString where = WhereSql(Tests, records.Parameters);
    records.Statement = "SELECT * FROM " + from + where;
    if (Limit >= 0) records.Statement += QStringLiteral("\nLIMIT %1").arg(Limit);
    TStatementRows rows = connection->SelectRows(records.Statement, records.Parameters, Limit);
    records.Columns = rows.Columns;
    records.Rows = std::move(rows.Rows);
    const TStatementRows count = connection->SelectRows("SELECT count(*) FROM (SELECT * FROM " +
                                                            from + where + ") AS pivra_records",
                                                        records.Parameters, 1);
    records.Count = count.Rows.empty() ? 0 : count.Rows[0][0].AsInt64();
    return records;
}

// ---- Any other dataset: its records, one by one

bool Passes(const Variant& Value, const TMemberTest& Test) {
    const bool null = Value.IsNull() || Value.IsEmpty();
    switch (Test.Kind) {
    case TMemberTest::IsNull:
        return null;
    case TMemberTest::Equal:
        return !null && Value.Compare(Test.A) == vrEqual;
    case TMemberTest::NotEqual:
        return null || Value.Compare(Test.A) != vrEqual;
    case TMemberTest::Range:
        return !null && Value.Compare(Test.A) != vrLessThan && Value.Compare(Test.B) == vrLessThan;
    }
    return false;
}

TCellRecords FilterInMemory(TDataSet& DataSet, const std::vector<TFieldTest>& Tests,
                            int64_t Limit) {
    TCellRecords records;
    std::vector<TField*> fields;
    for (int f = 0; f < DataSet.FieldCount(); ++f) {
        fields.push_back(DataSet.Fields(f));
        records.Columns << fields.back()->FieldName();
    }
    std::vector<TField*> tested;
    for (const TFieldTest& test : Tests)
        tested.push_back(DataSet.FieldByName(test.Field));
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
        bool passes = true;
        for (size_t t = 0; passes && t < Tests.size(); ++t) {
            const Variant value = tested[t] ? tested[t]->AsVariant() : Variant::Null();
            passes = false;
            for (const TMemberTest& test : Tests[t].Tests)
                passes = passes || Passes(value, test);
        }
        if (!passes) continue;
        ++records.Count;
        if (Limit >= 0 && int64_t(records.Rows.size()) >= Limit) continue;
        std::vector<Variant> row;
        for (TField* field : fields)
            row.push_back(field->AsVariant());
        records.Rows.push_back(std::move(row));
    }
    return records;
}

} // namespace

TCellRecords ReadRecordsOf(TPivraSource& Source, const std::vector<std::vector<int32_t>>& Members,
                           int64_t Limit) {
    const std::vector<TFieldTest> tests = CellTests(Source, Members);
    TDataSet* dataSet = Source.PivraCube()->DataSet();
    if (!dataSet || !dataSet->Active())
        throw Exception(QStringLiteral("The records cannot be selected: the dataset is closed"));
    if (auto* engine = qobject_cast<TDBDataSet*>(dataSet))
        return SelectFromEngine(*engine, tests, Limit);
    return FilterInMemory(*dataSet, tests, Limit);
}

TCellRecords ReadCellRecords(TPivraSource& Source, int32_t Row, int32_t Col, int64_t Limit) {
    std::vector<std::vector<int32_t>> members;
    Source.GetCellMembers(Row, Col, members);
    return ReadRecordsOf(Source, members, Limit);
}

} // namespace pivra
