/*
 * Parses one SELECT into select items and grouping items and gives access to them by index. Parse
 * hands the text to libpg_query, picks out the single SELECT or raises, and sets up the schema and
 * the node builder, which then turn the target list and the GROUP BY clause into node trees. The
 * results are built in local lists and moved into the statement last, so a failed parse leaves the
 * old content in place. Texts and names are worked out on first use and cached in the nodes and
 * items, which share ownership of the source text.
 */
#include "engine/sqlparser.h"

#include "engine/sqlnodebuilder.h"
#include "engine/sqlparsermessages.h"
#include "engine/sqlschema.h"
#include "engine/sqlsource.h"
#include "platform/exceptions.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pivra {

namespace {

[[noreturn]] void RaiseIndex(int Index) {
    throw EListError(
        FormatMessage(SqlParserMessages::ListIndexOutOfBounds(), {QString::number(Index)}));
}

template <typename T>
void CheckIndex(const std::vector<T>& List, int Index) {
    // Index is tested for being negative first; an index equal to the size is already outside.
    // With two items, 0 and 1 pass, while -1 and 2 raise.
    if (Index < 0 || Index >= int(List.size())) RaiseIndex(Index);
}

[[noreturn]] void RaiseStatement(const QString& Pattern, const TSqlSource& Source) {
    throw EDatabaseError(FormatMessage(Pattern, {Source.Quoted()}));
}

// The one SELECT of the parse tree; raises for anything else.
QJsonObject SelectOf(const TPgParse& Parse, const TSqlSource& Source) {
    if (!Parse.Ok) {
        // A position is reported only when the parser gives one; it counts from 1, so 0 means that
        // there is none.
        if (Parse.CursorPos > 0)
            throw EDatabaseError(
                FormatMessage(SqlParserMessages::SyntaxErrorAt(),
                              {Source.Quoted(), Parse.Error, QString::number(Parse.CursorPos)}));
        throw EDatabaseError(
            FormatMessage(SqlParserMessages::SyntaxError(), {Source.Quoted(), Parse.Error}));
    }
    const QJsonArray statements = Parse.Tree.object().value("stmts").toArray();
    // Text that holds only blanks or comments parses without error but gives no statement.
    if (statements.isEmpty()) throw EDatabaseError(SqlParserMessages::NoStatement());
    if (statements.size() > 1) RaiseStatement(SqlParserMessages::MoreThanOneStatement(), Source);
    const QJsonObject statement = statements[0].toObject().value("stmt").toObject();
    if (!statement.contains("SelectStmt")) RaiseStatement(SqlParserMessages::NotASelect(), Source);
    const QJsonObject select = statement.value("SelectStmt").toObject();
    // Must come before the test for a target list: the node that joins the two sides of a UNION
    // has no list of its own and would be reported as not being a SELECT.
    if (select.value("op").toString() != "SETOP_NONE")
        RaiseStatement(SqlParserMessages::SetOperation(), Source);
    // VALUES (1) is also a SelectStmt in the PostgreSQL grammar, but one without a target list.
    if (!select.contains("targetList")) RaiseStatement(SqlParserMessages::NotASelect(), Source);
    return select;
}

// The expressions of a grouping clause, with ROLLUP, CUBE and GROUPING SETS opened up.
void CollectGroupingExpressions(const QJsonValue& Item, QJsonArray& Expressions) {
    // Flattens the nesting depth first and keeps the written order: GROUPING SETS ((a), ROLLUP (b,
    // c)) gives a, b, c. The empty set () adds nothing, and an expression that is repeated is
    // added each time.
    const QJsonObject object = Item.toObject();
    if (object.contains("GroupingSet")) {
        for (const QJsonValue& member :
             object.value("GroupingSet").toObject().value("content").toArray())
            CollectGroupingExpressions(member, Expressions);
    } else if (object.contains("List")) {
        for (const QJsonValue& member : object.value("List").toObject().value("items").toArray())
            CollectGroupingExpressions(member, Expressions);
    } else if (!object.isEmpty()) {
        Expressions.append(Item);
    }
}

// The select item whose alias is Name, or -1.
int AliasedTarget(const QJsonArray& Targets, const QString& Name) {
    // The comparison is exact, on names as the parser gives them, and the first match wins. The
    // result is an index into the target list, counted from 0.
    for (int i = 0; i < Targets.size(); ++i)
        if (Targets[i].toObject().value("ResTarget").toObject().value("name").toString() == Name)
            return i;
    return -1;
}

} // namespace

// ---- TSqlNode

TSqlNode::~TSqlNode() = default;

const TSqlNode& TSqlNode::Argument(int Index) const {
    CheckIndex(FArguments, Index);
    return *FArguments[size_t(Index)];
}

const QString& TSqlNode::Text() const {
    if (FText) return *FText;
    int from = FStart;
    // The search also sets FEnd, the end of the expression, which TSqlSelectItem::Name needs to
    // look for the alias behind it. The lower bound on the second argument keeps it from lying
    // before the start.
    if (!FSource->FindExpression(FStart, std::max(FStart, FLastLocation), FShape, from, FEnd)) {
        // Not met in practice: every node's text parses on its own. Fall back to the text up to
        // the start of its last token, which at least names what the node holds.
        FEnd = std::max(FStart, FLastLocation);
    }
    FText = FSource->Slice(from, FEnd).trimmed();
    return *FText;
}

// Searches the arguments depth first. A subquery's inner SELECT is not among the arguments, so
// (SELECT max(x) FROM t) contains no summary here.
bool TSqlNode::ContainsSummary() const {
    if (FAggregate) return true;
    for (const auto& argument : FArguments)
        if (argument->ContainsSummary()) return true;
    return false;
}

// ---- TSqlSelectItem

TSqlSelectItem::~TSqlSelectItem() = default;

const QString& TSqlSelectItem::Name() const {
    if (FName) return *FName;
    const TSqlNode& expression = *FExpression;
    // Needed even when there is an alias: Text() sets FEnd, and AliasAfter below starts from it.
    const QString& text = expression.Text();
    if (!FAlias.isEmpty()) {
        FName =
            expression.FSource ? expression.FSource->AliasAfter(expression.FEnd, FAlias) : FAlias;
    } else if (expression.Kind() == nkField && expression.FSource) {
        // The column's name as written: without qualifier, quotes or enclosing parentheses,
        // as long as it is the name the parser read.
        QString written = text;
        // Takes off one pair of parentheses per turn, with the blanks inside it: "( (CustNo) )"
        // becomes "(CustNo)" and then "CustNo".
        while (written.startsWith(u'(') && written.endsWith(u')'))
            written = written.mid(1, written.size() - 2).trimmed();
        written = LastNamePart(written);
        const QJsonArray fields =
            expression.FShape.toObject().value("ColumnRef").toObject().value("fields").toArray();
        const QString parsed =
            fields.last().toObject().value("String").toObject().value("sval").toString();
        // CustNo folds to the parsed custno, so the user's spelling is kept. When the text does
        // not match the parsed name, the parsed name is used instead.
        FName = written == parsed || FoldName(written) == parsed ? written : parsed;
    } else {
        FName = text;
    }
    return *FName;
}

// ---- TSqlStatement

TSqlStatement::TSqlStatement() = default;
TSqlStatement::~TSqlStatement() = default;

TSqlParseResult TSqlStatement::Parse(TEngineConnection* Database, const QString& Sql) {
    // Held by shared pointer because the nodes read their texts from it long after Parse has
    // returned. The schema and the builder are needed only during the call.
    auto source = std::make_shared<const TSqlSource>(Sql);
    // Tested before parsing, since libpg_query takes a C string and would read the statement only
    // up to the NUL.
    if (Sql.contains(QChar(0))) RaiseStatement(SqlParserMessages::NulCharacter(), *source);
    const TPgParse parse = ParsePgQuery(source->Utf8());
    const QJsonObject select = SelectOf(parse, *source);
    const TSqlSchema schema(Database, select);
    const TSqlNodeBuilder builder(source, schema);
    const QJsonArray targets = select.value("targetList").toArray();

    auto selectItems = BuildSelectItems(builder, schema, targets);
    auto groupingItems = BuildGroupingItems(builder, schema, *source, targets,
                                            select.value("groupClause").toArray());
    // Nothing raises past this point: the statement changes only when the parse succeeded.
    FSelectItems = std::move(selectItems);
    FGroupingItems = std::move(groupingItems);
    // HAVING alone also makes a grouped query, even though it leaves the list of grouping items
    // empty.
    FHasGroupingClause = select.contains("groupClause") || select.contains("havingClause");
    // Comes last because the answer is given for the items and the flag that have just been
    // stored.
    return GroupingState();
}

std::vector<std::unique_ptr<TSqlSelectItem>>
TSqlStatement::BuildSelectItems(const TSqlNodeBuilder& Builder, const TSqlSchema& Schema,
                                const QJsonArray& Targets) {
    std::vector<std::unique_ptr<TSqlSelectItem>> items;
    for (const QJsonValue& target : Targets) {
        const QJsonObject resTarget = target.toObject().value("ResTarget").toObject();
        const QJsonObject value = resTarget.value("val").toObject();
        // A * that the schema can expand stands for one item per column.
        const QStringList parts = value.contains("ColumnRef")
                                      ? ColumnRefParts(value.value("ColumnRef").toObject())
                                      : QStringList();
        // Up to two parts are expanded: * and o.*. A longer form such as main.orders.*, or a star
        // for which the schema returns no columns, goes on to Build and stays one nkStar item.
        if (!parts.isEmpty() && parts.last() == "*" && parts.size() <= 2) {
            if (const auto columns = Schema.StarColumns(parts.size() == 2 ? parts[0] : QString())) {
                for (const TSqlField& column : *columns) {
                    std::unique_ptr<TSqlSelectItem> item(new TSqlSelectItem);
                    item->FExpression = TSqlNodeBuilder::FieldReference(column);
                    item->FName = column.Name;
                    items.push_back(std::move(item));
                }
                // The star itself gets no item. SELECT *, x on a table with three columns gives
                // four items.
                continue;
            }
        }
        std::unique_ptr<TSqlSelectItem> item(new TSqlSelectItem);
        // The item's own location, which also takes in an opening parenthesis.
        item->FExpression = Builder.Build(value, resTarget.value("location").toInt(-1));
        item->FAlias = resTarget.value("name").toString();
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::unique_ptr<TSqlNode>>
TSqlStatement::BuildGroupingItems(const TSqlNodeBuilder& Builder, const TSqlSchema& Schema,
                                  const TSqlSource& Source, const QJsonArray& Targets,
                                  const QJsonArray& GroupClause) {
    QJsonArray expressions;
    // ROLLUP, CUBE and GROUPING SETS are opened up first, so the loop below resolves positions and
    // aliases inside them too.
    for (const QJsonValue& item : GroupClause)
        CollectGroupingExpressions(item, expressions);
    std::vector<std::unique_ptr<TSqlNode>> items;
    for (const QJsonValue& expression : expressions) {
        const QJsonObject object = expression.toObject();
        // A number names a select item by its position; so does a bare name that is a select
        // item's alias and no column of the tables.
        int targetIndex = -1;
        const QJsonObject constant = object.value("A_Const").toObject();
        // Only an integer counts as a position; other constants are built as ordinary expressions.
        // A missing number reads as 0 and raises below, like any position outside 1 to the number
        // of targets.
        if (constant.contains("ival")) {
            const int position = constant.value("ival").toObject().value("ival").toInt();
            if (position < 1 || position > Targets.size())
                throw EDatabaseError(FormatMessage(SqlParserMessages::GroupingPosition(),
                                                   {QString::number(position), Source.Quoted()}));
            targetIndex = position - 1;
        } else if (object.contains("ColumnRef")) {
            const QStringList name = ColumnRefParts(object.value("ColumnRef").toObject());
            // A column of the tables takes precedence over an alias of the same name, and a
            // qualified name is never taken for an alias. In SELECT a AS x FROM t GROUP BY x, the
            // item is a, unless t has a column x.
            if (name.size() == 1 && !Schema.HasColumn(name[0]))
                targetIndex = AliasedTarget(Targets, name[0]);
        }
        if (targetIndex < 0) {
            items.push_back(Builder.Build(expression));
            continue;
        }
        const QJsonObject resTarget = Targets[targetIndex].toObject().value("ResTarget").toObject();
        // Builds a second tree from the select item's expression instead of sharing its node. Both
        // have the same shape, and removing the select item later leaves this grouping item
        // intact.
        items.push_back(
            Builder.Build(resTarget.value("val"), resTarget.value("location").toInt(-1)));
    }
    return items;
}

const TSqlSelectItem& TSqlStatement::SelectItem(int Index) const {
    CheckIndex(FSelectItems, Index);
    return *FSelectItems[size_t(Index)];
}

// Destroys the item, so references obtained from SelectItem for it become invalid. Later items
// move down by one; a loop that removes several should run from the end.
void TSqlStatement::RemoveSelectItem(int Index) {
    CheckIndex(FSelectItems, Index);
    FSelectItems.erase(FSelectItems.begin() + Index);
}

const TSqlNode& TSqlStatement::GroupingItem(int Index) const {
    CheckIndex(FGroupingItems, Index);
    return *FGroupingItems[size_t(Index)];
}

// FHasGroupingClause keeps the value Parse gave it, even when the last grouping item is removed.
void TSqlStatement::RemoveGroupingItem(int Index) {
    CheckIndex(FGroupingItems, Index);
    FGroupingItems.erase(FGroupingItems.begin() + Index);
}

// The field is copied into the new node, so the caller's object need not outlive the call. An
// equal item that is already present is not looked for.
void TSqlStatement::AddGroupingItem(const TSqlField& Field) {
    FGroupingItems.push_back(TSqlNodeBuilder::FieldReference(Field));
}

} // namespace pivra
