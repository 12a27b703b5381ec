/*
 * Turns one expression of libpg_query's JSON parse tree into a tree of TSqlNode objects. Build
 * reads the node type from the wrapper's key, records shape and position, and sends calls and
 * operators to their own helpers. Arguments go through AddArgument, which calls Build again, so
 * the recursion follows the nesting of the SQL expression. The name tables decide which calls
 * summarise their rows and which category the other calls fall in. The nodes share the builder's
 * statement source and take their text from it later, on first use.
 */
#include "engine/sqlnodebuilder.h"

#include <QJsonArray>
#include <QSet>

namespace pivra {

namespace {

// Aggregate functions of SQLite and PostgreSQL. A call of one of these summarises its rows (unless
// it is a window call, with OVER).
const QSet<QString>& AggregateNames() {
    // The names are lower case and are looked up after FoldName. An aggregate that is not listed
    // still counts as a summary when its call uses aggregate syntax such as DISTINCT or FILTER.
    static const QSet<QString> names = {
        "sum",
        "total",
        "avg",
        "count",
        "min",
        "max",
        "group_concat",
        "string_agg",
        "array_agg",
        "json_agg",
        "jsonb_agg",
        "json_group_array",
        "json_group_object",
        "json_object_agg",
        "jsonb_object_agg",
        "xmlagg",
        "stddev",
        "stddev_pop",
        "stddev_samp",
        "variance",
        "var_pop",
        "var_samp",
        "bool_and",
        "bool_or",
        "every",
        "bit_and",
        "bit_or",
        "bit_xor",
        "corr",
        "covar_pop",
        "covar_samp",
        "regr_avgx",
        "regr_avgy",
        "regr_count",
        "regr_intercept",
        "regr_r2",
        "regr_slope",
        "regr_sxx",
        "regr_sxy",
        "regr_syy",
        "mode",
        "percentile_cont",
        "percentile_disc",
        "median",
    };
    return names;
}

// Expects a folded name. For stddev the result is nkOther, yet the call still counts as a summary,
// because BuildFunctionCall sets FAggregate independently of the kind.
TSqlNodeKind SummaryKind(const QString& Name) {
    if (Name == "sum" || Name == "total") return nkSum;
    if (Name == "avg") return nkAverage;
    if (Name == "count") return nkCount;
    if (Name == "min") return nkMin;
    if (Name == "max") return nkMax;
    return nkOther; // a summary of no known kind
}

// The kind of a call of a function that does not summarise.
TSqlNodeKind ScalarFunctionKind(const QString& Name) {
    static const QSet<QString> numeric = {
        "abs",  "round", "ceil",    "ceiling", "floor",  "sqrt",         "power", "pow",
        "exp",  "ln",    "log",     "log10",   "log2",   "mod",          "sign",  "trunc",
        "div",  "cbrt",  "degrees", "radians", "sin",    "cos",          "tan",   "asin",
        "acos", "atan",  "atan2",   "pi",      "random", "width_bucket",
    };
    static const QSet<QString> text = {
        "replace", "lpad",      "rpad",      "initcap",    "left",        "right",
        "concat",  "concat_ws", "reverse",   "repeat",     "printf",      "format",
        "char",    "chr",       "translate", "split_part", "quote_ident", "quote_literal",
        "to_char", "md5",       "overlay",   "quote",      "soundex",     "hex",
    };
    // These give one of their arguments (or the first that is not NULL).
    static const QSet<QString> passThrough = {"coalesce", "ifnull", "nullif", "greatest",
                                              "least",    "min",    "max",    "iif"};
    if (Name == "upper" || Name == "ucase") return nkUpper;
    if (Name == "lower" || Name == "lcase") return nkLower;
    if (Name == "substr" || Name == "substring") return nkSubstring;
    if (Name == "trim" || Name == "btrim" || Name == "ltrim" || Name == "rtrim") return nkTrim;
    if (numeric.contains(Name)) return nkNumericFunction;
    if (text.contains(Name)) return nkStringFunction;
    // min and max get here only with two or more arguments, so max(a, b) becomes nkCoalesce while
    // max(a) has already been taken as a summary.
    if (passThrough.contains(Name)) return nkCoalesce;
    return nkFunction;
}

// Takes the last part of the name, since an operator can be qualified: OPERATOR(pg_catalog.+)
// gives "+". Without a name the result is empty and matches no operator.
QString OperatorName(const QJsonObject& Expression) {
    const QJsonArray name = Expression.value("name").toArray();
    if (name.isEmpty()) return {};
    return name.last().toObject().value("String").toObject().value("sval").toString();
}

} // namespace

std::unique_ptr<TSqlNode> TSqlNodeBuilder::Build(const QJsonValue& Expression, int Start) const {
    std::unique_ptr<TSqlNode> node(new TSqlNode);
    const QJsonObject wrapper = Expression.toObject();
    // An expression object has a single key, its node type, and the value under that key holds the
    // members. An empty or absent expression gives an empty type and ends in the last branch as
    // nkOther without arguments.
    const QString type = wrapper.isEmpty() ? QString() : wrapper.begin().key();
    const QJsonObject body = wrapper.value(type).toObject();
    node->FShape = StripLocations(Expression);
    node->FSource = FSource;
    // The caller passes a Start when it knows a better one than the tree holds, such as a select
    // item's location before an opening parenthesis. Arguments are built without it.
    node->FStart = Start >= 0 ? Start : FirstLocation(Expression);
    node->FLastLocation = LastLocation(Expression);

    if (type == "ColumnRef") {
        const QStringList parts = ColumnRefParts(body);
        // A qualified star such as o.* also ends in "*", so it becomes nkStar and is never looked
        // up as a column.
        node->FKind = parts.last() == "*" ? nkStar : nkField;
        if (node->FKind == nkField) node->FField = FSchema.Resolve(parts);
    } else if (type == "A_Const") {
        node->FKind = nkConstant;
    } else if (type == "FuncCall") {
        BuildFunctionCall(*node, body);
    } else if (type == "A_Expr") {
        BuildOperator(*node, body);
    } else if (type == "TypeCast") {
        node->FKind = nkCast;
        // Only the converted value is an argument; the target type stays in FShape, so casts to
        // different types still differ in shape.
        AddArgument(*node, body.value("arg"));
    } else if (type == "CaseExpr") {
        node->FKind = nkCase;
        // The order is operand, then each condition with its result, then the ELSE value: CASE x
        // WHEN 1 THEN a ELSE b END gives x, 1, a, b. Absent parts are skipped without a
        // placeholder, so an argument's index alone does not tell its role.
        AddArgument(*node, body.value("arg"));
        for (const QJsonValue& when : body.value("args").toArray()) {
            const QJsonObject branch = when.toObject().value("CaseWhen").toObject();
            AddArgument(*node, branch.value("expr"));
            AddArgument(*node, branch.value("result"));
        }
        AddArgument(*node, body.value("defresult"));
    } else if (type == "CoalesceExpr" || type == "MinMaxExpr") {
        // The grammar has node types of its own for COALESCE, GREATEST and LEAST, so they do not
        // arrive as function calls. They get the same kind that ScalarFunctionKind gives ifnull.
        node->FKind = nkCoalesce;
        AddArguments(*node, body.value("args"));
    } else if (type == "SubLink") {
        // The subquery's own summaries are not this statement's: only the tested expression of
        // x IN (SELECT ...) is an argument.
        node->FKind = nkSubquery;
        AddArgument(*node, body.value("testexpr"));
    } else {
        // Conditions, tests, rows, arrays and the like: no category, arguments where they have
        // any.
        node->FKind = nkOther;
        for (const char* member : {"args", "elements"})
            AddArguments(*node, body.value(member));
        AddArgument(*node, body.value("arg"));
    }
    return node;
}

void TSqlNodeBuilder::BuildFunctionCall(TSqlNode& Node, const QJsonObject& Call) const {
    const QJsonArray nameParts = Call.value("funcname").toArray();
    const QString schema =
        nameParts.size() > 1
            ? nameParts.first().toObject().value("String").toObject().value("sval").toString()
            : QString();
    const QString name =
        FoldName(nameParts.last().toObject().value("String").toObject().value("sval").toString());
    // The name tables describe built-in functions only. A call such as my.sum(x) is therefore no
    // summary by its name, and its kind is nkOther.
    const bool builtin = schema.isEmpty() || schema == "pg_catalog";
    const QJsonArray arguments = Call.value("args").toArray();
    const bool window = Call.contains("over");
    // Syntax that only aggregate calls take marks a summary even when the name is unknown:
    // my_agg(DISTINCT x) sets FAggregate and gets the kind nkOther.
    const bool aggregateSyntax = Call.value("agg_star").toBool() ||
                                 Call.value("agg_distinct").toBool() ||
                                 Call.contains("agg_order") || Call.contains("agg_filter") ||
                                 Call.value("agg_within_group").toBool();
    bool aggregate = aggregateSyntax || (builtin && AggregateNames().contains(name));
    // min(a, b) and max(a, b) are SQLite's scalar functions: the smaller or larger argument.
    if ((name == "min" || name == "max") && arguments.size() > 1 && !aggregateSyntax)
        aggregate = false;
    // Has to come after the tests above, as it overrides them all. Summaries inside the arguments
    // still count: in sum(sum(x)) OVER () the outer call is none, but ContainsSummary finds the
    // inner one.
    if (window) aggregate = false; // a window call gives a value per row

    Node.FAggregate = aggregate;
    if (aggregate)
        Node.FKind = builtin ? SummaryKind(name) : nkOther;
    else
        Node.FKind = window || !builtin ? nkOther : ScalarFunctionKind(name);
    if (Call.value("agg_star").toBool()) {
        // COUNT(*): the * is the one argument, a text without a place of its own.
        std::unique_ptr<TSqlNode> star(new TSqlNode);
        star->FKind = nkStar;
        // Text() returns this fixed text at once. The node has no FSource, so the text must be set
        // here.
        star->FText = QStringLiteral("*");
        star->FShape = QJsonObject{{"A_Star", QJsonObject()}};
        Node.FArguments.push_back(std::move(star));
    }
    AddArguments(Node, arguments);
}

void TSqlNodeBuilder::BuildOperator(TSqlNode& Node, const QJsonObject& Operator) const {
    const QString kind = Operator.value("kind").toString();
    const QString name = OperatorName(Operator);
    const bool binary = Operator.contains("lexpr") && Operator.contains("rexpr");
    Node.FKind = nkOther;
    // NULLIF(a, b) is parsed as an operator expression, not as a function call, and passes on the
    // type of its arguments like COALESCE.
    if (kind == "AEXPR_NULLIF") {
        Node.FKind = nkCoalesce;
    } else if (kind == "AEXPR_OP") {
        static const QSet<QString> arithmetic = {"+", "-", "*", "/", "%", "^"};
        if (binary && arithmetic.contains(name))
            Node.FKind = nkArithmetic;
        else if (binary && name == "||")
            Node.FKind = nkConcat;
        else if (!Operator.contains("lexpr") && (name == "-" || name == "+"))
            Node.FKind = nkNegate;
    }
    AddArgument(Node, Operator.value("lexpr"));
    // For x IN (1, 2) the right side is a list, which AddArgument opens up, so the node has the
    // three arguments x, 1 and 2.
    AddArgument(Node, Operator.value("rexpr"));
}

void TSqlNodeBuilder::AddArgument(TSqlNode& Node, const QJsonValue& Expression) const {
    // Optional members that the tree lacks come in as undefined values and end here, so callers
    // need not test for them.
    if (!Expression.isObject()) return;
    const QJsonObject object = Expression.toObject();
    if (object.contains("List")) {
        AddArguments(Node, object.value("List").toObject().value("items"));
        return;
    }
    Node.FArguments.push_back(Build(Expression));
}

void TSqlNodeBuilder::AddArguments(TSqlNode& Node, const QJsonValue& List) const {
    for (const QJsonValue& item : List.toArray())
        AddArgument(Node, item);
}

// Builds a node without a source: text and shape are set by hand. The shape is that of an
// unqualified column reference with the folded name, as the parser would give it, so that the node
// can be compared with nodes built from the statement.
std::unique_ptr<TSqlNode> TSqlNodeBuilder::FieldReference(const TSqlField& Field) {
    std::unique_ptr<TSqlNode> node(new TSqlNode);
    node->FKind = nkField;
    node->FField = Field;
    node->FText = Field.Name;
    node->FShape = QJsonObject{
        {"ColumnRef",
         QJsonObject{{"fields", QJsonArray{QJsonObject{
                                    {"String", QJsonObject{{"sval", FoldName(Field.Name)}}}}}}}}};
    return node;
}

} // namespace pivra
