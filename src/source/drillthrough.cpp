// The records behind a cell: the cell's members become conditions on the dataset's fields, then
// either one parameterised statement for the engine or a filter over a memory dataset's records.
#include "source/drillthrough.h"

#include "arrays/customarray.h"
#include "dimmap/bindata.h"
#include "dimmap/binning.h"
#include "dimmap/cubedim.h"
#include "dimmap/dimensionitem.h"
#include "engine/engineconnection.h"
#include "engine/query.h"
#include "engine/table.h"
#include "engine/valuetext.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "source/pivrasource.h"

#include <QCoreApplication>
#include <cmath>

namespace pivra {

namespace {

// ---- Conditions

// What one member asks of its field's value.
struct TMemberTest {
    enum TKind { IsNull, Range, In, NotIn } Kind = In;
    Variant A, B;                // Range: [A, B)
    std::vector<Variant> Values; // In, NotIn
    bool OrNull = false;         // In, NotIn: a null value passes too
};

// A field whose value must pass one of Tests.
struct TFieldTest {
    QString Field;
    std::vector<TMemberTest> Tests;
};

[[noreturn]] void CannotSelect(const QString& Dimension, const QString& Why) {
    throw Exception(FormatMessage(
        QCoreApplication::translate("pivra::Source", "The records of %s cannot be selected: %s"),
        {Dimension, Why}));
}

TMemberTest ValuesIn(std::vector<Variant> Values, bool OrNull) {
    TMemberTest test;
    test.Values = std::move(Values);
    test.OrNull = OrNull;
    return test;
}

bool IsNumber(const Variant& Value) {
    switch (Value.VarType()) {
    case varSmallint:
    case varInteger:
    case varInt64:
    case varSingle:
    case varDouble:
    case varCurrency:
        return true;
    default:
        return false;
    }
}

// A member's own value: equal to it, or null for the null member. The cube keeps a null number
// as 0, so the member 0 of a number stands for the nulls too.
TMemberTest ValueTest(const Variant& Value) {
    if (IsNumber(Value)) return ValuesIn({Value}, Value.AsDouble() == 0);
    if (!Value.IsNull() && !Value.IsEmpty()) return ValuesIn({Value}, false);
    TMemberTest test;
    test.Kind = TMemberTest::IsNull;
    return test;
}

// ---- Date bins: ranges of days

TDateTime FirstOfMonth(int MonthIndex) { // months since January of year 0
    return EncodeDate(MonthIndex / 12, MonthIndex % 12 + 1, 1);
}

// The first day of Year on or after month Month, day Day (29 February: 1 March where the year
// has none), the day from which the year's dates count in the next fiscal year.
TDateTime DayOnOrAfter(int Year, int Month, int Day) {
    if (Day > DaysInAMonth(Year, Month)) return FirstOfMonth(Year * 12 + Month);
    return EncodeDate(Year, Month, Day);
}

void AddRange(std::vector<TMemberTest>& Tests, TDateTime From, TDateTime To) {
    if (From >= To) return; // no day of it
    TMemberTest test;
    test.Kind = TMemberTest::Range;
    test.A = Variant::FromDate(From);
    test.B = Variant::FromDate(To);
    Tests.push_back(std::move(test));
}

// The dates that the date bin Bin (the first day of a month: see binning.h) stands for, as the
// item's year, quarter or month bins make it: with a fiscal start (a start date other than 1
// January) a year runs from its start day in the calendar year before; a quarter's months are
// counted from the start month (its day is not looked at); a month is that month of the fiscal
// year, so the start month of fiscal year Y is made of its days from the start day on in Y - 1
// and of those before it in Y.
std::vector<TMemberTest> DateBinTests(const TCubeDim& Item, TDateTime Bin) {
    int year = 0, month = 0, day = 0;
    DecodeDate(Bin, year, month, day);
    int startMonth = 1, startDay = 1, startYear = 0;
    if (Item.StartDate() != 0) DecodeDate(Item.StartDate(), startYear, startMonth, startDay);
    const bool fiscal = Item.StartDate() != 0 && !(startMonth == 1 && startDay == 1);
    const int thisMonth = year * 12 + month - 1; // the bin's month, from January of year 0
    std::vector<TMemberTest> tests;
    switch (Item.BinType()) {
    case binYear:
        if (fiscal)
            AddRange(tests, DayOnOrAfter(year - 1, startMonth, startDay),
                     DayOnOrAfter(year, startMonth, startDay));
        else
            AddRange(tests, FirstOfMonth(year * 12), FirstOfMonth(year * 12 + 12));
        break;
    case binQuarter: {
        // The month part of a quarter's bin holds its number.
        const int first = (fiscal ? year - 1 : year) * 12 + startMonth - 1 + (month - 1) * 3;
        AddRange(tests, FirstOfMonth(first), FirstOfMonth(first + 3));
        break;
    }
    default: // binMonth
        if (!fiscal || month < startMonth) {
            AddRange(tests, FirstOfMonth(thisMonth), FirstOfMonth(thisMonth + 1));
        } else if (month > startMonth) {
            AddRange(tests, FirstOfMonth(thisMonth - 12), FirstOfMonth(thisMonth - 11));
        } else {
            AddRange(tests, DayOnOrAfter(year - 1, month, startDay), FirstOfMonth(thisMonth - 11));
            AddRange(tests, FirstOfMonth(thisMonth), DayOnOrAfter(year, month, startDay));
        }
        break;
    }
    return tests;
}

// ---- Set bins: the members each bin claims

// A member of a bin's array as a value of its field: a Boolean array keeps codes (False 0, True
// 65535, the null code 2), read back as Booleans; false for the null code, which only a null
// value meets (and FindSetBin finds).
bool BinMemberValue(const TCustomArray& Members, int32_t Index, Variant& Value) {
    Members.GetValue(Index, Value);
    if (Members.DataType() != varBoolean) return true;
    const int32_t code = Value.AsInteger();
    if (code == Members.NullBoolean()) return false;
    Value = Variant(code != 0);
    return true;
}

// The records of the set bin Name, as BinBySet bins a value: into the first bin holding it, the
// other-values bin for a value no bin holds (a null compares as its bin's null substitute). So
// a bin is its values that no bin before it claims; the other-values bin is every value that
// no other bin claims. The bins must hold values of the field's own type: a value converted to
// another type on the way (1.5 into an integer bin) is no equality a statement can ask.
std::vector<TMemberTest> SetBinTests(const TCubeDim& Item, const QString& Name,
                                     const QString& Dimension) {
    const TBinData& bins = *Item.BinData();
    const int fieldType = FieldVarType(Item.FieldType());
    for (int b = 0; b < bins.BinCount(); ++b)
        if (bins.BinArray(b).DataType() != fieldType)
            CannotSelect(Dimension,
                         QCoreApplication::translate("pivra::Source",
                                                     "its bins hold values of another type than "
                                                     "its field"));
    const QString other = bins.OtherBinName();
    const auto claimOf = [&](const Variant& Value) {
        Variant probe;
        const int bin = FindSetBin(bins, Value, probe);
        return bin < 0 ? other : bins.BinName(bin);
    };
    const bool isOther = Name == other;
    std::vector<Variant> values; // isOther: the values other bins claim; else Name's own
    for (int b = 0; b < bins.BinCount(); ++b) {
        const TCustomArray& members = bins.BinArray(b);
        for (int32_t i = 0; i < members.Count(); ++i) {
            Variant value;
            if (!BinMemberValue(members, i, value)) continue;
            Variant probe;
            if (FindSetBin(bins, value, probe) != b) continue; // an earlier bin's
            const QString claim = bins.BinName(b);
            if (isOther ? claim != other : claim == Name) values.push_back(value);
        }
    }
    const bool nullHere = claimOf(Variant::Null()) == Name;
    TMemberTest test = ValuesIn(std::move(values), nullHere);
    if (isOther) test.Kind = TMemberTest::NotIn;
    return {std::move(test)};
}

std::vector<TMemberTest> MemberTests(const TPivraSource& Source, int32_t Dim, int32_t Member,
                                     const TCubeDim& Item) {
    QString dimension;
    Source.GetDimensionName(Dim, dimension);
    Variant value = Variant::Null(); // a null member leaves it so
    Source.GetMemberValue(Dim, Member, value);
    const TBinFunction function = Item.BinFunction();
    const auto refuse = [&] {
        CannotSelect(dimension, QCoreApplication::translate(
                                    "pivra::Source", "its binning is the application's own"));
    };
    switch (Item.BinType()) {
    case binNone:
        return {ValueTest(value)};
    case binYear:
    case binQuarter:
    case binMonth:
        if (function != (Item.BinType() == binYear      ? BinByYear
                         : Item.BinType() == binQuarter ? BinByQuarter
                                                        : BinByMonth))
            refuse();
        // The bin functions pass any value but a date unchanged (a null member stays null).
        if (value.VarType() != varDate) return {ValueTest(value)};
        return DateBinTests(Item, value.AsDate());
    case binSet:
        if (function != BinBySet) refuse();
        if (!Item.BinData()) return {ValueTest(value)}; // the values themselves
        return SetBinTests(Item, value.AsString(), dimension);
    default:
        refuse();
    }
    return {};
}

std::vector<TFieldTest> CellTests(const TPivraSource& Source,
                                  const std::vector<std::vector<int32_t>>& Members) {
    const TCubeDims* map = Source.PivraCube() ? Source.PivraCube()->DimensionMap() : nullptr;
    if (!map || !Source.Active())
        throw Exception(QCoreApplication::translate(
            "pivra::Source", "The records cannot be selected: the source shows no cube"));
    std::vector<TFieldTest> tests;
    for (int32_t dim = 0; dim < int32_t(Members.size()); ++dim) {
        if (Members[size_t(dim)].empty()) continue;
        const int index = map->LoadedItemIndex(dim, true);
        if (index < 0) continue;
        const TCubeDim& item = *map->Items(index);
        TFieldTest test{item.Fieldname(), {}};
        for (const int32_t member : Members[size_t(dim)])
            for (TMemberTest& one : MemberTests(Source, dim, member, item))
                test.Tests.push_back(std::move(one));
        tests.push_back(std::move(test));
    }
    return tests;
}

// ---- The engine: one statement, every value a parameter

QString Placeholder(std::vector<Variant>& Params, const Variant& Value) {
    Params.push_back(Value);
    return QStringLiteral("$%1").arg(Params.size());
}

// A date at midnight as its day's text ("2003-01-31"); any other value as it is.
Variant AsDayText(const Variant& Value) {
    if (Value.VarType() != varDate || Value.AsDate() != std::trunc(Value.AsDate())) return Value;
    return Variant(DateTimeToIsoText(Value.AsDate()).left(10));
}

// Tests whose dates are compared with a field of days (a date field) as days' texts. A statement
// binds a date with its time ("2003-01-31 00:00:00"); SQLite keeps a date column as "YYYY-MM-DD"
// text, which sorts before that: a day's records would fail "= day" and a range's first day, and
// the day after a range would pass. A server's date column reads either text as the same day.
std::vector<TFieldTest> WithDayTexts(const TDBDataSet& DataSet, std::vector<TFieldTest> Tests) {
    for (TFieldTest& field : Tests) {
        const TField* column = DataSet.FindField(field.Field);
        if (!column || column->DataType() != ftDate) continue;
        for (TMemberTest& test : field.Tests) {
            test.A = AsDayText(test.A);
            test.B = AsDayText(test.B);
            for (Variant& value : test.Values)
                value = AsDayText(value);
        }
    }
    return Tests;
}

// Column's value in Values (NotIn: in none of them), with a null passing where OrNull says.
QString ValuesSql(const QString& Column, const TMemberTest& Test, std::vector<Variant>& Params) {
    const bool in = Test.Kind == TMemberTest::In;
    QString sql;
    if (Test.Values.empty()) {
        sql = in ? QStringLiteral("1 = 0") : Column + " IS NOT NULL";
    } else if (Test.Values.size() == 1) {
        sql = Column + (in ? " = " : " <> ") + Placeholder(Params, Test.Values[0]);
    } else {
        QStringList places;
        for (const Variant& value : Test.Values)
            places << Placeholder(Params, value);
        sql = Column + (in ? " IN (" : " NOT IN (") + places.join(", ") + ")";
    }
    return Test.OrNull ? "(" + sql + " OR " + Column + " IS NULL)" : sql;
}

QString TestSql(const QString& Column, const TMemberTest& Test, std::vector<Variant>& Params) {
    switch (Test.Kind) {
    case TMemberTest::IsNull:
        return Column + " IS NULL";
    case TMemberTest::In:
    case TMemberTest::NotIn:
        return ValuesSql(Column, Test, Params);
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

// Adds Value to Sum (a null Sum while nothing was added).
void AddToSum(Variant& Sum, const Variant& Value) {
    if (Value.IsNull() || Value.IsEmpty()) return;
    Sum = Variant((Sum.IsNull() ? 0.0 : Sum.AsDouble()) + Value.AsDouble());
}

TCellRecords SelectFromEngine(TDBDataSet& DataSet, const std::vector<TFieldTest>& Tests,
                              int64_t Limit, const QString& SumOf) {
    TEngineConnection* connection = DataSet.DBHandle();
    if (!connection)
        throw Exception(QCoreApplication::translate(
            "pivra::Source", "The records cannot be selected: the dataset is closed"));
    QString from;
    if (const auto* table = qobject_cast<TTable*>(&DataSet))
        from = QuoteIdentifier(table->TableInDatabase());
    else if (const auto* query = qobject_cast<TQuery*>(&DataSet))
        // The newlines keep a trailing line comment of the statement from swallowing the ")".
        from = "(\n" + StatementBody(query->Text()) + "\n) AS pivra_source";
    else
        throw Exception(QCoreApplication::translate(
            "pivra::Source", "The records cannot be selected from this dataset"));
    TCellRecords records;
    const QString where = WhereSql(WithDayTexts(DataSet, Tests), records.Parameters);
    records.Statement = "SELECT * FROM " + from + where;
    if (Limit >= 0) records.Statement += QStringLiteral("\nLIMIT %1").arg(Limit);
    TStatementRows rows = connection->SelectRows(records.Statement, records.Parameters, Limit);
    records.Columns = rows.Columns;
    records.Rows = std::move(rows.Rows);
    records.Count = int64_t(records.Rows.size());
    const qsizetype sumColumn = SumOf.isEmpty() ? -1 : records.Columns.indexOf(SumOf);
    if (sumColumn >= 0)
        for (const auto& row : records.Rows)
            AddToSum(records.Sum, row[size_t(sumColumn)]);
    // Fewer rows than the limit are all of them; only a full page needs them counted.
    if (Limit >= 0 && records.Count >= Limit) {
        const QString sum = sumColumn >= 0 ? ", sum(" + QuoteIdentifier(SumOf) + ")" : QString();
        records.CountStatement =
            "SELECT count(*)" + sum + " FROM (SELECT * FROM " + from + where + ") AS pivra_records";
        const TStatementRows count =
            connection->SelectRows(records.CountStatement, records.Parameters, 1);
        records.Count = count.Rows.empty() ? 0 : count.Rows[0][0].AsInt64();
        if (sumColumn >= 0 && !count.Rows.empty()) {
            records.Sum = Variant::Null();
            AddToSum(records.Sum, count.Rows[0][1]);
        }
    }
    return records;
}

// ---- Any other dataset: its records, one by one

bool Passes(const Variant& Value, const TMemberTest& Test) {
    const bool null = Value.IsNull() || Value.IsEmpty();
    switch (Test.Kind) {
    case TMemberTest::IsNull:
        return null;
    case TMemberTest::In:
    case TMemberTest::NotIn: {
        if (null) return Test.OrNull;
        bool listed = false;
        for (const Variant& value : Test.Values)
            listed = listed || Value.Compare(value) == vrEqual;
        return listed == (Test.Kind == TMemberTest::In);
    }
    case TMemberTest::Range:
        return !null && Value.Compare(Test.A) != vrLessThan && Value.Compare(Test.B) == vrLessThan;
    }
    return false;
}

TCellRecords FilterInMemory(TDataSet& DataSet, const std::vector<TFieldTest>& Tests, int64_t Limit,
                            const QString& SumOf) {
    TCellRecords records;
    std::vector<TField*> fields;
    for (int f = 0; f < DataSet.FieldCount(); ++f) {
        fields.push_back(DataSet.Fields(f));
        records.Columns << fields.back()->FieldName();
    }
    TField* summed = SumOf.isEmpty() ? nullptr : DataSet.FindField(SumOf);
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
        if (summed) AddToSum(records.Sum, summed->AsVariant());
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
                           int64_t Limit, const QString& SumOf) {
    const std::vector<TFieldTest> tests = CellTests(Source, Members);
    TDataSet* dataSet = Source.PivraCube()->DataSet();
    if (!dataSet || !dataSet->Active())
        throw Exception(QCoreApplication::translate(
            "pivra::Source", "The records cannot be selected: the dataset is closed"));
    if (auto* engine = qobject_cast<TDBDataSet*>(dataSet))
        return SelectFromEngine(*engine, tests, Limit, SumOf);
    return FilterInMemory(*dataSet, tests, Limit, SumOf);
}

TCellRecords ReadCellRecords(TPivraSource& Source, int32_t Row, int32_t Col, int64_t Limit,
                             const QString& SumOf) {
    std::vector<std::vector<int32_t>> members;
    Source.GetCellMembers(Row, Col, members);
    return ReadRecordsOf(Source, members, Limit, SumOf);
}

} // namespace pivra
