/*
 * Lets a PostgreSQL server do the grouping of a cube's records, provided its result would equal
 * the cube's own. PlanServerGrouping goes through the dataset's fields, turns each into a grouped
 * expression, an aggregate or a NULL placeholder, and returns either a SELECT with its parameters
 * or a refusal with the reason. The first field that cannot be translated faithfully refuses the
 * whole plan. GroupOnServer then runs a plan's statement and feeds the resulting rows to
 * GroupRecords in place of the dataset. Column f of the statement stands for field f and map item
 * f, and that alignment must be kept.
 */
#include "cube/servergrouping.h"

#include "cube/cubebuildmessages.h"
#include "cube/cubemessages.h"
#include "cube/groupingpath.h"
#include "cube/progressdialog.h"
#include "dimmap/binning.h"
#include "dimmap/cubedim.h"
#include "engine/cursordataset.h"
#include "engine/dbdataset.h"
#include "engine/postgresengine.h"
#include "engine/query.h"
#include "engine/table.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <QSet>

namespace pivra {

namespace {

// The comparison is exact and case-sensitive, so the lists below must spell the type names just as
// the engine reports them.
bool OneOf(const QString& Type, std::initializer_list<const char*> Types) {
    for (const char* type : Types)
        if (Type == QLatin1String(type)) return true;
    return false;
}

// Types whose equality on the server is the cube's equality of the values it reads.
bool GroupsAsTheCube(const QString& Type) {
    // A type not listed here makes its dimension refuse the plan, so add one only when values
    // equal on the server are also equal once the cube has read them.
    return OneOf(Type,
                 {"bool", "int2", "int4", "int8", "oid", "float4", "float8", "numeric", "money",
                  "date", "time", "timestamp", "timestamptz", "text", "varchar", "bpchar", "name"});
}

bool IsDateType(const QString& Type) {
    return OneOf(Type, {"date", "timestamp", "timestamptz"});
}

// Types whose least and greatest value the cube reads as the server orders them.
bool OrdersAsTheCube(const QString& Type) {
    // Text types are left out because the server orders them by collation, which need not agree
    // with the cube's string order.
    return OneOf(Type, {"int2", "int4", "int8", "oid", "float4", "float8", "numeric", "money",
                        "date", "time", "timestamp", "timestamptz"});
}

// The decimals a numeric column declares, or -1.
int DeclaredScale(const TColumnInfo& Column) {
    // PostgreSQL packs precision and scale into the modifier and adds 4. For numeric(10,2) it is
    // 10 * 65536 + 2 + 4 = 655366; less 4, the low 16 bits give 2. A numeric without declared
    // precision has -1 and returns -1 here.
    if (Column.EngineType != u"numeric" || Column.TypeModifier < 4) return -1;
    return (Column.TypeModifier - 4) & 0xffff;
}

// Composes the statement: the columns, their parameters and the dimensions' positions.
class TStatement {
public:
    // Keeps a reference only, so the connection must outlive the statement.
    explicit TStatement(const TPostgresConnection& Connection) : FConnection(Connection) {}

    QString Name(const QString& Identifier) const {
        return FConnection.EscapeIdentifier(Identifier);
    }
    // $n of a new parameter holding an integer.
    QString IntegerParameter(int Value) {
        // The value is appended first, so the list's size is its 1-based number: the first
        // parameter becomes $1. The cast fixes the type, which keeps the quarter's division below
        // an integer division.
        FParameters << QString::number(Value);
        return QStringLiteral("CAST($%1 AS integer)").arg(FParameters.size());
    }
    void AddColumn(const QString& Expression, bool Grouped) {
        // A grouped column is noted by its position in the select list, counted from 1 after
        // appending. If the second and fourth columns are dimensions, the clause reads GROUP BY 2,
        // 4, and no expression with its parameters has to be repeated.
        FColumns << Expression;
        if (Grouped) FGroupBy << QString::number(FColumns.size());
    }
    TServerGroupingPlan Plan(const QString& Source) const {
        TServerGroupingPlan plan;
        // Columns and group positions are joined in the order they were added, and the parameter
        // list goes along unchanged because the $n in the text refer to it by position.
        plan.Sql = "SELECT " + FColumns.join(QStringLiteral(", ")) + " FROM " + Source +
                   " AS pivra_source GROUP BY " + FGroupBy.join(QStringLiteral(", "));
        plan.Parameters = FParameters;
        return plan;
    }

private:
    const TPostgresConnection& FConnection;
    QStringList FColumns, FGroupBy, FParameters;
};

// The bin of a date column's value as the item's year, quarter or month bin makes it.
QString DateBinExpression(TStatement& Statement, const TCubeDim& Item, const QString& Column,
                          const QString& Type) {
    // A date-time is taken at the millisecond it rounds to, as the cube's date decoding does.
    const QString date =
        Type == u"date" ? Column : "(" + Column + " + interval '0.5 milliseconds')";
    // The added half millisecond can carry into the next year: 2023-12-31 23:59:59.9996 counts as
    // 2024. Year, month and day must therefore all be taken from the shifted value, not from the
    // column.
    const QString year = "CAST(date_part('year', " + date + ") AS integer)";
    const QString month = "CAST(date_part('month', " + date + ") AS integer)";
    const QString day = "CAST(date_part('day', " + date + ") AS integer)";
    int startYear = 0, startMonth = 1, startDay = 1;
    // A start date of 0 means none is set, and the start then stays at 1 January.
    if (Item.StartDate() != 0) DecodeDate(Item.StartDate(), startYear, startMonth, startDay);
    // A start on 1 January is the calendar year, so it needs no shift and is treated like no start
    // date.
    const bool fiscal = Item.StartDate() != 0 && !(startMonth == 1 && startDay == 1);
    if (Item.BinType() == binQuarter) {
        const QString start = Statement.IntegerParameter(startMonth);
        // Counts months from the start month, wrapping round the year. With a start in April,
        // February gives (2 - 4 + 12) % 12 = 10, then 10 / 3 + 1 = 4, and May gives 1 / 3 + 1 = 1.
        const QString quarter = "((" + month + " - " + start + " + 12) % 12) / 3 + 1";
        const QString shift =
            fiscal ? " + CASE WHEN " + month + " >= " + start + " THEN 1 ELSE 0 END" : QString();
        // The quarter number stands in the month's place. With a start in April, May 2023 becomes
        // 2024-01-01 and February 2023 becomes 2023-04-01. A null date stays null, since its year
        // is null.
        return "make_date(" + year + shift + ", " + quarter + ", 1)";
    }
    QString fiscalYear = year;
    if (fiscal) {
        const QString sm = Statement.IntegerParameter(startMonth);
        const QString sd = Statement.IntegerParameter(startDay);
        // The pairs compare month first, then day. With a start on 6 April, 5 April 2023 stays in
        // 2023 while 6 April 2023 counts as 2024.
        fiscalYear += " + CASE WHEN (" + month + ", " + day + ") >= (" + sm + ", " + sd +
                      ") THEN 1 ELSE 0 END";
    }
    // Only the year is shifted; a month bin keeps the calendar month. With that start, 6 April
    // 2023 gives 2024-04-01 as a month bin and 2024-01-01 as a year bin.
    return "make_date(" + fiscalYear + ", " + (Item.BinType() == binMonth ? month : "1") + ", 1)";
}

// A dimension's grouped expression, or a refusal.
QString DimensionExpression(TStatement& Statement, const TCubeDim& Item, const TColumnInfo& Info,
                            QString& Refusal) {
    const QString column = Statement.Name(Info.Name);
    const QString& type = Info.EngineType;
    // Tested before the bin type, so it also holds for binned dimensions. On refusal the returned
    // text is empty and only Refusal counts.
    if (!GroupsAsTheCube(type)) {
        Refusal = FormatMessage(CubeTexts::tr("the server does not group dimension %s of type %s "
                                              "as the cube does"),
                                {Item.Fieldname(), type});
        return {};
    }
    switch (Item.BinType()) {
    case binNone:
        return column;
    case binYear:
    case binQuarter:
    case binMonth:
        // The server can reproduce only these known bin functions. Any other one leaves the switch
        // and ends in the refusal at the bottom.
        if (Item.BinFunction() != BinByYear && Item.BinFunction() != BinByQuarter &&
            Item.BinFunction() != BinByMonth)
            break;
        // A time column passes the grouping test above but has no year, quarter or month, so it is
        // turned away here.
        if (!IsDateType(type)) {
            Refusal = FormatMessage(
                CubeTexts::tr("dimension %s bins values of type %s, which are no dates"),
                {Item.Fieldname(), type});
            return {};
        }
        return DateBinExpression(Statement, Item, column, type);
    case binSet:
        // Its own values, binned by the cube, so that the members met reach the bin data.
        if (Item.BinFunction() == BinBySet) return column;
        break;
    default:
        break;
    }
    Refusal = FormatMessage(CubeTexts::tr("dimension %s bins by a function of the application"),
                            {Item.Fieldname()});
    return {};
}

// A numeric value as the cube reads it: rounded to four decimals, half to even.
QString CurrencyOf(const QString& Column) {
    // PostgreSQL's round takes a numeric half away from zero, so exact halves after an even fourth
    // decimal are cut off instead. 1.00005 scales to 10000.5, and 10000 is even, giving 1.0000;
    // 1.00015 scales to 10001.5, and 10001 is odd, so round gives 1.0002.
    return "CASE WHEN mod(abs(" + Column + ") * 10000, 1) = 0.5 AND mod(trunc(abs(" + Column +
           ") * 10000), 2) = 0 THEN trunc(" + Column + ", 4) ELSE round(" + Column + ", 4) END";
}

// A summary's aggregate, or a refusal.
QString SummaryExpression(TStatement& Statement, const TCubeDim& Item, const TColumnInfo& Info,
                          bool RawRecords, QString& Refusal) {
    const QString column = Statement.Name(Info.Name);
    const QString& type = Info.EngineType;
    switch (Item.DimensionType()) {
    case dimSum:
        // These add up exactly in any record order: the server sums int2 and int4 as bigint, and
        // money is fixed-point.
        if (OneOf(type, {"int2", "int4", "money"})) return "SUM(" + column + ")";
        if (type == u"numeric") {
            const int scale = DeclaredScale(Info);
            // With at most four declared decimals each value is already exact and is added as it
            // is. Otherwise each value is rounded before the sum, because rounding the total could
            // differ: 0.00004 three times adds up to 0, not to 0.0001.
            return "SUM(" + (scale >= 0 && scale <= 4 ? column : CurrencyOf(column)) + ")";
        }
        if (OneOf(type, {"int8", "oid", "float4", "float8"})) {
            Refusal = FormatMessage(CubeTexts::tr("summary %s adds floating-point values, whose "
                                                  "rounding follows the order of the records"),
                                    {Item.Fieldname()});
            return {};
        }
        break;
    case dimCount:
        // COUNT of a column skips its nulls. When the rows are not raw records, the column holds
        // counts already and they are added: 3 and 4 give 7, where counting the rows would give 2.
        if (RawRecords) return "COUNT(" + column + ")";
        if (OneOf(type, {"int2", "int4", "int8"})) return "SUM(" + column + ")";
        break;
    case dimMin:
        if (OrdersAsTheCube(type)) return "MIN(" + column + ")";
        break;
    case dimMax:
        if (OrdersAsTheCube(type)) return "MAX(" + column + ")";
        break;
    default:
        Refusal = FormatMessage(
            CubeTexts::tr("summary %s is not a sum, count, minimum or maximum of its field"),
            {Item.Fieldname()});
        return {};
    }
    Refusal = FormatMessage(CubeTexts::tr("the server does not aggregate summary %s of type %s "
                                          "as the cube does"),
                            {Item.Fieldname(), type});
    return {};
}

// Sql and Parameters keep their defaults, so callers must look at Refusal before using a plan.
TServerGroupingPlan Refused(const QString& Reason) {
    TServerGroupingPlan plan;
    plan.Refusal = Reason;
    return plan;
}

TPostgresConnection* ServerOf(const TDataSet& DataSet) {
    // Gives nullptr both for a dataset that is not an engine dataset and for one whose connection
    // is not PostgreSQL. A non-null result thus also proves that the cast to TDBDataSet succeeds.
    const auto* engine = qobject_cast<const TDBDataSet*>(&DataSet);
    return engine ? dynamic_cast<TPostgresConnection*>(engine->DBHandle()) : nullptr;
}

// The table, or the query's text as a subquery (a newline keeps a trailing line comment from
// swallowing the parenthesis).
QString SourceOf(const TDataSet& DataSet, const TStatement& Statement) {
    // Relies on PlanServerGrouping having admitted only tables and queries: what is not a table is
    // taken for a query, and its cast is not tested.
    if (const auto* table = qobject_cast<const TTable*>(&DataSet))
        return Statement.Name(table->TableInDatabase());
    return "(\n" + StatementBody(qobject_cast<const TQuery*>(&DataSet)->Text()) + "\n)";
}

// Whether the dataset's fields are its cursor's columns, one by one, with no name twice.
QString FieldsRefusal(const TDataSet& DataSet, const TEngineCursor& Cursor, bool FieldsMatch) {
    if (DataSet.OnCalcFields) return CubeTexts::tr("the dataset calculates fields (OnCalcFields)");
    // The counts are compared first so that Cursor.Column(f) stays within range in the loop, which
    // ends at the first mismatch.
    bool match = FieldsMatch && DataSet.FieldCount() == Cursor.ColumnCount();
    QSet<QString> names;
    for (int f = 0; match && f < DataSet.FieldCount(); ++f) {
        const TField& field = *DataSet.Fields(f);
        match = field.FieldKind() == TField::fkData && field.FieldName() == Cursor.Column(f).Name;
        // A name that occurs twice would be ambiguous in the statement, which refers to the
        // source's columns by name alone.
        if (names.contains(field.FieldName()))
            return FormatMessage(CubeTexts::tr("two columns are named %s"), {field.FieldName()});
        names.insert(field.FieldName());
    }
    return match ? QString()
                 : CubeTexts::tr("the dataset's fields are not the columns of its table or query");
}

} // namespace

TServerGroupingPlan PlanServerGrouping(const TCubeDims& Map, const TDataSet& DataSet,
                                       bool RawRecords, bool FieldsMatch) {
    TPostgresConnection* server = ServerOf(DataSet);
    const auto* engine = qobject_cast<const TDBDataSet*>(&DataSet);
    // The order of the tests matters: engine may be null, but not once server is known to be set.
    if (!server || !engine->EngineCursor() ||
        (!qobject_cast<const TTable*>(&DataSet) && !qobject_cast<const TQuery*>(&DataSet)))
        return Refused(CubeTexts::tr("the dataset is not a table or query of a PostgreSQL server"));
    const TEngineCursor& cursor = *engine->EngineCursor();
    if (const QString refusal = FieldsRefusal(DataSet, cursor, FieldsMatch); !refusal.isEmpty())
        return Refused(refusal);
    TStatement statement(*server);
    for (int f = 0; f < DataSet.FieldCount(); ++f) {
        const TCubeDim* item = f < Map.Count() ? Map.Items(f) : nullptr;
        if (!item || !item->Active() || item->DerivedFrom() >= 0) {
            // The placeholder keeps the later columns at their field's position. If field 1 is
            // inactive, the list reads like a, NULL, c and field 2 is still the third column. It
            // is not grouped, so it does not split any group.
            statement.AddColumn(QStringLiteral("NULL"), false);
            continue;
        }
        QString refusal;
        const bool dimension = item->DimensionType() == dimDimension;
        const QString expression =
            dimension ? DimensionExpression(statement, *item, cursor.Column(f), refusal)
                      : SummaryExpression(statement, *item, cursor.Column(f), RawRecords, refusal);
        if (!refusal.isEmpty()) return Refused(refusal);
        // Only dimensions enter the GROUP BY; summaries are aggregates over each combination of
        // them.
        statement.AddColumn(expression, dimension);
    }
    return statement.Plan(SourceOf(DataSet, statement));
}

void GroupOnServer(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet,
                   const TServerGroupingPlan& Plan, const TDataSetFacts& Facts,
                   TBuilderDims& Builders, const TStringArray::TCompareProc& EngineCompare,
                   const TCapacityErrorEvent& OnLowCapacity) {
    TPostgresConnection* server = ServerOf(DataSet);
    // The connection is looked up again because a plan carries only text and parameters. The plan
    // must come without a refusal, as its Sql is sent as it stands.
    if (!server) throw ECacheError(CubeBuildMessages::DataSetHint());
    // The range is 0 because the number of groups is not known before the server has answered.
    BeginProgressStage(ProgressMessages::ServerGrouping(), 0);
    // The callback polls the dialog, so a cancel leaves it as EUserCanceled; with no dialog
    // current it does nothing.
    TCursorDataSet rows(server->OpenStreamed(Plan.Sql, Plan.Parameters, [] { PollProgress(); }));
    rows.OpenCursor();
    // The server's rows take the dataset's place, and their columns line up with the same Map.
    // ServerGroups tells GroupRecords that they are groups, not single records.
    GroupRecords(Cache, Map, rows, Facts, Builders, EngineCompare, OnLowCapacity,
                 TGroupingInput::ServerGroups);
}

} // namespace pivra
