/*
 * Builds the dimensions, their builders and the summaries of a TDataCache from the cube map and
 * the facts of a dataset. The facts are copied out first, so building the structures needs no
 * access to the dataset. CreateStructures makes two passes: items that take a field come first,
 * then the averages, which look up their finished sum in the cache by map index. Unsupported types
 * surface as an error naming the field.
 */
#include "cube/cachestructures.h"

#include "cube/cubemessages.h"
#include "cube/datacache.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

namespace pivra {

namespace {

bool IsStringField(TFieldType DataType) {
    return DataType == ftString || DataType == ftFixedChar || DataType == ftWideString;
}

// Fields whose own display format a definition takes over.
bool HasDisplayFormat(TFieldType DataType) {
    switch (DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return true;
    default:
        return false;
    }
}

// Two types are in play: DataType is the one the cache holds, while Field.DataType decides which
// precision and format carry over. A float field binned into sets is held as text, yet its
// Precision still comes from the float. The item's own format wins over the field's.
TFieldDefinition DefinitionOf(const TCubeDim& Item, const TFieldFacts& Field, TFieldType DataType) {
    TFieldDefinition definition;
    definition.DisplayWidth = Field.DisplayWidth;
    definition.SetDataType(DataType);
    const bool hasPrecision = Field.DataType == ftFloat || Field.DataType == ftCurrency;
    definition.Precision = hasPrecision ? Field.Precision : 0;
    definition.FieldNo = Field.FieldNo;
    if (!Item.Format().isEmpty())
        definition.DisplayFormat = Item.Format();
    else if (HasDisplayFormat(Field.DataType))
        definition.DisplayFormat = Field.DisplayFormat;
    return definition;
}

[[noreturn]] void RaiseUnsupportedField(const TFieldFacts& Field, const QString& TypeName) {
    throw EUnsupportedTypeError(
        FormatMessage(CubeMessages::UnsupportedFieldType(), {Field.Name, TypeName}));
}

// Runs Make, turning the value arrays' unsupported-type error into the field's message.
template <class F>
auto ForField(const TFieldFacts& Field, F&& Make) {
    // Only the unsupported-type error is reworded; others, such as a refusal for memory, pass
    // unchanged. The handler needs no return value because RaiseUnsupportedField never returns.
    try {
        return Make();
    } catch (const EUnsupportedTypeError&) {
        RaiseUnsupportedField(Field, FieldTypeName(Field.DataType));
    }
}

} // namespace

// ---- Facts of a dataset

TFieldFacts FieldFactsOf(const TField& Field) {
    TFieldFacts facts;
    facts.Name = Field.FieldName();
    facts.Index = Field.Index();
    facts.FieldNo = Field.FieldNo();
    facts.DataType = Field.DataType();
    facts.DisplayWidth = Field.DisplayWidth();
    facts.Precision = Field.Precision();
    facts.DisplayFormat = Field.DisplayFormat();
    return facts;
}

TDataSetFacts DataSetFactsOf(TDataSet& DataSet, bool RawRecords, bool CountRecords) {
    TDataSetFacts facts;
    for (int i = 0; i < DataSet.FieldCount(); ++i)
        facts.Fields.push_back(FieldFactsOf(*DataSet.Fields(i)));
    // The limit is applied in 64 bits, before the narrowing to int32_t. Without CountRecords the
    // dataset is not asked for its count, and 1 stands in as the initial size.
    facts.RecordCount =
        CountRecords ? int32_t(std::min<int64_t>(DataSet.RecordCount(), TBaseArray::MaxCapacity))
                     : 1;
    facts.RawRecords = RawRecords;
    return facts;
}

// ---- Dimensions

void CreateDimension(TDataCache& Cache, const TCubeDim& Item, const TFieldFacts& Field,
                     const TDataSetFacts& DataSet, TBuilderDims& Builders) {
    // Set bins replace the field's values with text, so the dimension and its builder must both be
    // made for strings.
    const TFieldType dataType = Item.BinType() == binSet ? ftString : Field.DataType;
    auto dim = ForField(Field, [&] { return std::make_unique<TDimension>(1, dataType); });
    dim->Kind = Item.DimensionType();
    dim->FieldIndex = Field.Index;
    dim->FieldName = Field.Name;
    dim->Definition = DefinitionOf(Item, Field, dataType);
    // The builder is made before the dimension joins the cache, so a refusal (a type, or the
    // memory guard for a large record count) leaves both lists as they were.
    auto builder = ForField(
        Field, [&] { return std::make_unique<TBuilderDim>(DataSet.RecordCount, dataType); });
    builder->FieldIndex = Field.Index;
    builder->FieldName = Field.Name;
    const int32_t position = Cache.AddDimension(std::move(dim));
    // The builder goes to the position its dimension got, keeping both lists in the same order.
    // With 3 builders, position 1 inserts before the second, and position 3 or more appends.
    const auto at = Builders.begin() + std::min<ptrdiff_t>(position, ptrdiff_t(Builders.size()));
    Builders.insert(at, std::move(builder));
}

// ---- Summaries

void CreateSummary(TDataCache& Cache, const TCubeDim& Item, const TFieldFacts& Field,
                   const TDataSetFacts& DataSet) {
    // Text cannot be totalled: string fields, and the other fields whose values are text (memos).
    if (IsStringField(Field.DataType)) RaiseUnsupportedField(Field, FieldTypeName(ftString));
    // This error names the field's own type, whereas fixed and wide strings above are all reported
    // as ftString.
    if (FieldVarType(Field.DataType) == varString)
        RaiseUnsupportedField(Field, FieldTypeName(Field.DataType));
    // A raw count is made from the record count alone, without the field's type; a count over
    // other records is stored by field type like any summary.
    const bool rawCount = Item.DimensionType() == dimCount && DataSet.RawRecords;
    auto summary = ForField(Field, [&] {
        return rawCount ? TSummary::CreateRawCount(DataSet.RecordCount)
                        : std::make_unique<TSummary>(DataSet.RecordCount, Field.DataType);
    });
    summary->Kind = Item.DimensionType();
    summary->FieldIndex = Field.Index;
    summary->Name = Field.Name;
    // The averages find their sum through this index, so it has to equal the item's position in
    // the map, which is what ResolveAverage returns.
    summary->MapIndex = Item.Index();
    summary->Lookup = &TDataCache::LookupCell;
    // A raw count holds integers whatever its field holds, and shows them so.
    summary->Definition = DefinitionOf(Item, Field, rawCount ? ftInteger : Field.DataType);
    Cache.AddSummary(std::move(summary));
}

// Makes a summary that has no field of its own. It must run after the sum it rests on has joined
// the cache.
void CreateSummary(TDataCache& Cache, const TCubeDim& Item, const TDimensionItems& Map) {
    auto summary = std::make_unique<TSummary>(1, ftFloat);
    summary->Kind = Item.DimensionType();
    int32_t sumIndex = -1;
    // ResolveAverage refuses every kind but dimAverage, so any other derived summary ends here
    // with an error.
    if (!ResolveAverage(*summary, Item.BaseName(), Map, sumIndex, Item.DimensionType()))
        throw ECacheError(CubeMessages::CannotBuildSummary());
    summary->FieldIndex = -1;
    summary->Definition.Name = Item.Fieldname();
    summary->Name = Item.BaseName();
    summary->MapIndex = Item.Index();
    // The average shows like its sum: an average of a currency sum is a double shown as currency.
    const TSummary* sum = Cache.FindSummaryByMapIndex(sumIndex);
    // The map can hold a sum that is inactive and so was never built; ResolveAverage does not
    // check for that.
    if (!sum) throw ECacheError(CubeMessages::CannotBuildSummary());
    summary->Definition.DisplayWidth = sum->Definition.DisplayWidth;
    summary->Definition.SetDataType(sum->Definition.DataType());
    summary->Definition.Precision = sum->Definition.Precision;
    summary->Definition.DisplayFormat = sum->Definition.DisplayFormat;
    summary->Lookup = &TDataCache::LookupAverage;
    Cache.AddSummary(std::move(summary));
}

// Picks the operands of an average over BaseName. The first count of all records under another
// base name wins; failing that, the last count over BaseName itself. Given 0: sum of Price, 1:
// count of Price, 2: count of all records under ID, the average of Price uses 0 and 2; without
// item 2 it uses 0 and 1.
bool ResolveAverage(TSummary& Summary, const QString& BaseName, const TDimensionItems& Map,
                    int32_t& SumIndex, TDimFlags Kind) {
    int32_t countIndex = -1;
    int32_t sameBaseCount = -1; // the last count over BaseName
    for (int32_t i = 0; i < Map.Count(); ++i) {
        const TDimensionItem& item = *Map.Items(i);
        if (item.DimensionType() != dimCount) continue;
        if (item.BaseName() != BaseName && CountsAllRecords(item)) {
            countIndex = i;
            break;
        }
        if (item.BaseName() == BaseName) sameBaseCount = i;
    }
    if (countIndex < 0) countIndex = sameBaseCount;
    int32_t sumIndex = -1;
    // Unlike the count over the same base, the first matching sum is taken.
    for (int32_t i = 0; i < Map.Count() && sumIndex < 0; ++i) {
        const TDimensionItem& item = *Map.Items(i);
        if (item.BaseName() == BaseName && item.DimensionType() == dimSum) sumIndex = i;
    }
    // On failure the caller gets -1 and Summary keeps the aggregate it had.
    SumIndex = -1;
    if (countIndex < 0 || sumIndex < 0 || Kind != dimAverage) return false;
    Summary.Aggregate.SetAverage(sumIndex, countIndex);
    SumIndex = sumIndex;
    return true;
}

// ---- The whole set

void CreateStructures(TDataCache& Cache, const TCubeDims& Map, const TDataSetFacts& DataSet,
                      TBuilderDims& Builders) {
    // Fields and map items pair up by position, so the loop ends with the shorter list.
    for (size_t f = 0; f < DataSet.Fields.size() && int32_t(f) < Map.Count(); ++f) {
        const TCubeDim& item = *Map.Items(int32_t(f));
        // Derived items take no field; they come in the second pass.
        if (!item.Active() || item.DerivedFrom() >= 0) continue;
        if (item.DimensionType() == dimDimension)
            CreateDimension(Cache, item, DataSet.Fields[f], DataSet, Builders);
        else
            CreateSummary(Cache, item, DataSet.Fields[f], DataSet);
    }
    // Covers the whole map, since derived items may lie beyond the last field.
    for (int32_t i = 0; i < Map.Count(); ++i) {
        const TCubeDim& item = *Map.Items(i);
        if (item.Active() && item.DimensionType() != dimDimension && item.DerivedFrom() >= 0)
            CreateSummary(Cache, item, Map);
    }
}

// ---- Display formats

void RefreshDisplayFormats(TDataCache& Cache, const TCubeDims& Map, const TDataSetFacts& DataSet) {
    for (int32_t i = 0; i < Map.Count() && size_t(i) < DataSet.Fields.size(); ++i) {
        const TCubeDim& item = *Map.Items(i);
        if (item.DimensionType() != dimDimension) continue;
        // Looked up by field name, because positions in the cache need not follow the map.
        // Dimensions that were not built are skipped.
        TDimension* dim = Cache.FindDimension(DataSet.Fields[size_t(i)].Name);
        if (!dim) continue;
        if (!item.Format().isEmpty()) dim->Definition.DisplayFormat = item.Format();
        // Comes last so that a bin format overrides the item's format. With neither, the dimension
        // keeps the format it has.
        if (item.IsBinned()) dim->Definition.DisplayFormat = item.BinFormat();
    }
}

} // namespace pivra
