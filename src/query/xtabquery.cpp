#include "query/xtabquery.h"

#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "query/querymessages.h"

#include <algorithm>

namespace pivra {

// Failure notes:
// - A statement the parser refuses raises the parser's EDatabaseError; the lists keep what they
//   held before (empty for a new analyser), the statement is released.
// - A regrouped statement with an expression among its plain select items raises
//   EQParseException "An expression cannot be used for a grouping field".
// - An item that cannot be recorded (a summary without argument) is left out, the other items
//   are recorded, and Analyze then raises Exception with the last such item's message.

namespace {

// The kinds whose summary type is decided by their arguments, by category.
bool IsNumericKind(TSqlNodeKind Kind) {
    return Kind == nkArithmetic || Kind == nkNegate || Kind == nkNumericFunction;
}
bool IsStringKind(TSqlNodeKind Kind) {
    return Kind == nkConcat || Kind == nkUpper || Kind == nkLower || Kind == nkSubstring ||
           Kind == nkTrim || Kind == nkStringFunction;
}
bool IsPassThroughKind(TSqlNodeKind Kind) {
    return Kind == nkCase || Kind == nkFunction || Kind == nkCast || Kind == nkCoalesce;
}

// dimGenericAgg when some argument is a summary of any kind, else dimDimension.
TDimFlags SummaryTypeByArguments(const TSqlNode& Node) {
    for (int i = 0; i < Node.ArgumentCount(); ++i) {
        const TDimFlags type = TXtabQuery::ExpressionSummaryType(Node.Argument(i));
        if (type >= dimSum && type <= dimGenericAgg) return dimGenericAgg;
    }
    return dimDimension;
}

// The type of the first argument whose type is known.
TFieldType FieldTypeFromArguments(const TSqlNode& Node) {
    for (int i = 0; i < Node.ArgumentCount(); ++i) {
        const TFieldType type = TXtabQuery::ExpressionFieldType(Node.Argument(i));
        if (type != ftUnknown) return type;
    }
    return ftUnknown;
}

bool CannotBeTabulated(TFieldType Type) {
    return Type == ftUnknown || Type == ftBytes || Type == ftBlob;
}

} // namespace

TXtabQuery::TXtabQuery() = default;

TXtabQuery::~TXtabQuery() = default;

// ---- Classification

TDimFlags TXtabQuery::ExpressionSummaryType(const TSqlNode& Node) {
    switch (Node.Kind()) {
    case nkAverage:
        return dimAverage;
    case nkCount:
        return dimCount;
    case nkMax:
        return dimMax;
    case nkMin:
        return dimMin;
    case nkSum:
        return dimSum;
    case nkField:
        return dimDimension;
    default:
        break;
    }
    if (IsNumericKind(Node.Kind()) || IsStringKind(Node.Kind()) || IsPassThroughKind(Node.Kind()))
        return SummaryTypeByArguments(Node);
    return dimUnknown; // subqueries, constants, conditions, unknown summaries
}

TFieldType TXtabQuery::ExpressionFieldType(const TSqlNode& Node) {
    switch (Node.Kind()) {
    case nkAverage:
    case nkCount:
    case nkSum:
        return ftFloat;
    case nkField:
        return Node.Field() ? Node.Field()->DataType : ftUnknown;
    default:
        break;
    }
    if (IsNumericKind(Node.Kind())) return ftFloat;
    if (IsStringKind(Node.Kind())) return ftString;
    return FieldTypeFromArguments(Node);
}

TFieldType TXtabQuery::ProjectorFieldType(const TSqlSelectItem& Item) {
    const TFieldType type = ExpressionFieldType(Item.Expression());
    if (type == ftUnknown && Item.Expression().Kind() == nkFunction) return ftFloat;
    return type;
}

// ---- Analysis

void TXtabQuery::Analyze(const QString& SQL) {
    FStatement.reset();
    auto statement = std::make_unique<TSqlStatement>();
    const TSqlParseResult result = statement->Parse(FDatabaseHandle, SQL);
    FStatement = std::move(statement);
    if (result == prNoGrouping || result == prUngroupedItem) Regroup();
    FParsed = true;
    if (FRemoveUntabulated) RemoveUntabulatedItems();
    BuildLists();
}

void TXtabQuery::Regroup() {
    while (FStatement->GroupingItemCount() > 0)
        FStatement->RemoveGroupingItem(0);
    for (int i = 0; i < FStatement->SelectItemCount(); ++i) {
        const TSqlNode& expression = FStatement->SelectItem(i).Expression();
        if (ExpressionSummaryType(expression) != dimDimension) continue;
        if (expression.Kind() != nkField)
            throw EQParseException(QueryMessages::ExpressionAsGroupingField());
        if (expression.Field()) FStatement->AddGroupingItem(*expression.Field());
    }
    BuildLists();
}

void TXtabQuery::RemoveUntabulatedItems() {
    bool removed = false;
    for (int i = FStatement->SelectItemCount() - 1; i >= 0; --i) {
        if (!CannotBeTabulated(ProjectorFieldType(FStatement->SelectItem(i)))) continue;
        FStatement->RemoveSelectItem(i);
        removed = true;
    }
    if (removed)
        UiService<TMessageService>().ShowMessage(QueryMessages::UntabulatedFieldsRemoved());
}

void TXtabQuery::ClearLists() {
    FDimensionItems.clear();
    FSummaryItems.clear();
    FProjectors.clear();
}

void TXtabQuery::BuildLists() {
    ClearLists();
    QString failure; // the message of the last item that could not be recorded
    for (int i = 0; i < FStatement->SelectItemCount(); ++i) {
        auto record = std::make_unique<recProjectorInfo>();
        recProjectorInfo* R = record.get();
        FProjectors.push_back(std::move(record));
        R->Index = i + 1;
        try {
            RecordItem(FStatement->SelectItem(i), *R);
            (R->DimensionType == dimDimension ? FDimensionItems : FSummaryItems).push_back(R);
        } catch (const Exception& e) {
            FProjectors.pop_back(); // R is the last record and is in no other list yet
            failure = e.Message();
        }
    }
    if (!failure.isEmpty()) throw Exception(failure);
}

void TXtabQuery::RecordItem(const TSqlSelectItem& Item, recProjectorInfo& R) {
    const TSqlNode& e = Item.Expression();
    R.DimensionType = ExpressionSummaryType(e);
    R.Name = Item.Name();
    R.Expression = e.Text();
    if (R.DimensionType == dimDimension) {
        if (e.Kind() == nkField && e.Field()) {
            R.BaseName = e.Field()->Name;
            R.FieldType = e.Field()->DataType;
        } else {
            R.FieldType = ftUnknown;
            R.BaseName = R.Expression;
        }
        return;
    }
    // A summary, or an item of unknown kind.
    if (R.Name.toUpper() == QueryMessages::CountAll()) {
        R.FieldType = ftUnknown;
        R.BaseName = QStringLiteral("*");
        return;
    }
    const int arguments = e.ArgumentCount();
    if (arguments == 0) throw EQParseException(QueryMessages::NoArgument());
    if (arguments == 1) {
        const TSqlNode& g = e.Argument(0);
        if (g.Kind() == nkField && g.Field()) {
            R.BaseName = g.Field()->Name;
            R.FieldType = g.Field()->DataType;
        } else {
            R.BaseName = g.Text();
            R.FieldType = ExpressionFieldType(g);
        }
        return;
    }
    R.FieldType = ftUnknown;
    R.BaseName = R.Expression;
}

// ---- Results

uint8_t TXtabQuery::CrossTabStatus() const {
    if (DimensionCount() == 0) return 1;
    if (SummaryCount() == 0) return 2;
    if (!GroupingComplete()) return 3;
    return 0;
}

bool TXtabQuery::GroupingComplete() const {
    const int groupingItems = FStatement ? FStatement->GroupingItemCount() : 0;
    return groupingItems >= DimensionCount();
}

void TXtabQuery::GetProjectorInfo(int Index, recProjectorInfo& Info) const {
    if (Index < 0 || Index >= ProjectorCount())
        throw EListError(
            FormatMessage(QueryMessages::ListIndexOutOfBounds(), {QString::number(Index)}));
    Info = *FProjectors[size_t(Index)];
}

} // namespace pivra
