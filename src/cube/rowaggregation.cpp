#include "cube/rowaggregation.h"

#include "arrays/numericarrays.h"
#include "arrays/stringarray.h"
#include "cube/datacache.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace pivra {

namespace {

// Entry D of every row's coordinate: the index of the builder's value in its dimension, read
// through the arrays' own type. Rows mostly repeat the value of the row before, which is tried
// before the search.
template <class TArray>
void TypedIndexes(const TDimension& Dim, const TBuilderDim& Builder, size_t Dims, size_t D,
                  std::vector<int32_t>& Coords) {
    const auto& values = static_cast<const TArray&>(Dim.Storage());
    const auto& rows = static_cast<const TArray&>(Builder.Storage());
    int32_t hint = -1;
    for (int32_t r = 0; r < rows.Count(); ++r) {
        const auto value = rows.Items(r);
        const int32_t index =
            hint >= 0 && values.Items(hint) == value ? hint : values.IndexOf(value);
        Coords[size_t(r) * Dims + D] = index;
        hint = index;
    }
}

void DimensionIndexes(const TDimension& Dim, const TBuilderDim& Builder, size_t Dims, size_t D,
                      std::vector<int32_t>& Coords) {
    if (Dim.DataType() != Builder.DataType()) {
        for (int32_t r = 0; r < Builder.Count(); ++r)
            Coords[size_t(r) * Dims + D] = Dim.IndexOf(Builder.GetValue(r));
        return;
    }
    switch (Dim.DataType()) {
    case varSmallint:
        return TypedIndexes<TSmallIntArray>(Dim, Builder, Dims, D, Coords);
    case varInteger:
        return TypedIndexes<TIntArray>(Dim, Builder, Dims, D, Coords);
    case varSingle:
        return TypedIndexes<TSingleArray>(Dim, Builder, Dims, D, Coords);
    case varDouble:
    case varDate:
        return TypedIndexes<TDoubleArray>(Dim, Builder, Dims, D, Coords);
    case varCurrency:
        return TypedIndexes<TCurrencyArray>(Dim, Builder, Dims, D, Coords);
    case varBoolean:
        return TypedIndexes<TWordArray>(Dim, Builder, Dims, D, Coords);
    default:
        return TypedIndexes<TStringArray>(Dim, Builder, Dims, D, Coords);
    }
}

// The coordinate of every data row, flattened: Dims entries per row. A value missing from its
// dimension gives the index -1, which no cell matches.
std::vector<int32_t> RowCoordinates(const TDataCache& Cache, const TBuilderDims& Builders,
                                    int32_t& Rows) {
    const size_t dims = Builders.size();
    Rows = 0;
    for (const auto& builder : Builders)
        Rows = std::max(Rows, builder->Count());
    std::vector<int32_t> coords(size_t(Rows) * dims, -1);
    for (size_t d = 0; d < dims; ++d)
        DimensionIndexes(*Cache.Dimensions(int32_t(d)), *Builders[d], dims, d, coords);
    return coords;
}

int CompareRows(const std::vector<int32_t>& Coords, size_t Dims, int32_t A, int32_t B) {
    for (size_t d = 0; d < Dims; ++d) {
        const int32_t a = Coords[size_t(A) * Dims + d];
        const int32_t b = Coords[size_t(B) * Dims + d];
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

// The merged value of Summary over the rows Begin .. End - 1 of Order.
Variant MergedValue(const TSummary& Summary, const std::vector<int32_t>& Order, size_t Begin,
                    size_t End) {
    // Rows of a delivered average that fall in one cell are added, as a store merges them.
    const TTotalRule rule = Summary.TotalRule() == trNone ? trSum : Summary.TotalRule();
    Variant result;
    bool any = false;
    for (size_t i = Begin; i < End; ++i) {
        const int32_t row = Order[i];
        if (row >= Summary.Count()) continue;
        if (rule != trSum && Summary.IsNullRow(row)) continue;
        const Variant value = Summary.GetValue(row);
        if (!any) {
            result = value;
            any = true;
        } else if (rule == trSum) {
            result = result + value;
        } else if (rule == trMinimum ? value < result : result < value) {
            result = value;
        }
    }
    return any ? result : Variant::Null();
}

} // namespace

bool RowsStrictlyAscending(const TDataCache& Cache, const TBuilderDims& Builders) {
    int32_t rows = 0;
    const std::vector<int32_t> coords = RowCoordinates(Cache, Builders, rows);
    for (int32_t r = 1; r < rows; ++r)
        if (CompareRows(coords, Builders.size(), r - 1, r) >= 0) return false;
    return true;
}

void AggregateRows(TDataCache& Cache, TBuilderDims& Builders) {
    const size_t dims = Builders.size();
    int32_t rows = 0;
    const std::vector<int32_t> coords = RowCoordinates(Cache, Builders, rows);
    std::vector<int32_t> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t A, int32_t B) { return CompareRows(coords, dims, A, B) < 0; });
    // The first position of each combination in order, and the end.
    std::vector<size_t> starts;
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || CompareRows(coords, dims, order[i - 1], order[i]) != 0) starts.push_back(i);
    starts.push_back(order.size());
    const size_t groups = starts.size() - 1;

    for (size_t d = 0; d < dims; ++d) {
        auto& builder = Builders[d];
        // The builder holds values of the type of its cache dimension's field.
        const TFieldType fieldType = Cache.Dimensions(int32_t(d))->Definition.DataType();
        auto merged = std::make_unique<TBuilderDim>(int32_t(groups), fieldType);
        merged->FieldIndex = builder->FieldIndex;
        merged->FieldName = builder->FieldName;
        merged->Definition = builder->Definition;
        for (size_t g = 0; g < groups; ++g) {
            const int32_t row = order[starts[g]];
            merged->SetValue(int32_t(g),
                             builder->IsNullValue(row) ? Variant::Null() : builder->GetValue(row));
        }
        builder = std::move(merged);
    }
    for (int32_t s = 0; s < Cache.SummaryCount(); ++s) {
        TSummary& summary = *Cache.Summaries(s);
        if (summary.IsDerived()) continue;
        // A sum keeps no null mark per row (its nulls are stored as 0), but a summary whose
        // every value is null stays so, combination by combination: the view's suppression of
        // empty rows and columns asks exactly that.
        const bool allNull = summary.AllValuesNull() && !summary.CountsRawValues();
        std::vector<Variant> values;
        values.reserve(groups);
        for (size_t g = 0; g < groups; ++g)
            values.push_back(allNull ? Variant::Null()
                                     : MergedValue(summary, order, starts[g], starts[g + 1]));
        summary.ClearRows();
        for (size_t g = 0; g < groups; ++g) {
            if (summary.CountsRawValues()) // a count of records already: kept as it is
                static_cast<TCustomArray&>(summary).SetValue(int32_t(g), values[g]);
            else
                summary.SetValue(int32_t(g), values[g]);
        }
    }
}

} // namespace pivra
