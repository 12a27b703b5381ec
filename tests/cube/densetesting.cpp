/*
 * Fills a grouping store one record at a time and turns a store into text, so that two ways of
 * grouping the same data can be compared as strings. Keys and sums match the store's columns by
 * position, so both lists must follow the order of the types the store was built with.
 * GroupByRecords lets TDenseRecords do the reading and lends it PostRecord for the records it
 * hands back.
 */
#include "densetesting.h"

#include "dimmap/cubedim.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/field.h"

namespace pivra {

void PostRecord(const std::vector<TDenseKey>& Keys, const std::vector<TDenseSum>& Sums,
                TGroupingStore& Store) {
    {
        for (size_t k = 0; k < Keys.size(); ++k) {
            const TField& field = *Keys[k].Field;
            const int key = int(k);
            Variant value = field.AsVariant();
            // Binning rewrites the local value before the null test, so the key posted, null or
            // not, is the binned one.
            if (Keys[k].BinnedItem) Keys[k].BinnedItem->BinValue(value);
            if (value.IsNull())
                Store.SetKeyNull(key);
            else if (Store.KeyType(key) == varCurrency)
                Store.SetKeyCurrency(key, value.AsCurrency());
            else if (Store.KeyType(key) == varBoolean)
                Store.SetKeyBoolean(key, value.AsBoolean());
            else if (Store.KeyType(key) == varInteger)
                Store.SetKeyInteger(key, value.AsInteger());
            else if (Store.KeyType(key) == varString)
                Store.SetKeyString(key, value.AsString());
            else
                Store.SetKeyFloat(key, value.AsDouble());
        }
        for (size_t s = 0; s < Sums.size(); ++s) {
            const TField& field = *Sums[s].Field;
            const int sum = int(s);
            // A raw count comes before the null test because a null field counts as 0 and is not a
            // null sum: with M null, a sum of M gets null and a count of M gets 0.
            if (Sums[s].RawCount)
                Store.SetSumInteger(sum, field.IsNull() ? 0 : 1);
            else if (field.IsNull())
                Store.SetSumNull(sum);
            else if (Store.SumType(sum) == varCurrency)
                Store.SetSumCurrency(sum, field.AsCurrency());
            else if (Store.SumType(sum) == varDouble)
                Store.SetSumFloat(sum, field.AsFloat());
            else
                Store.SetSumInteger(sum, field.AsInteger());
        }
        Store.Post();
    }
}

void PostRecords(TDataSet& Data, const std::vector<TDenseKey>& Keys,
                 const std::vector<TDenseSum>& Sums, TGroupingStore& Store) {
    // Starts from the first record wherever the cursor stood and leaves it at the end, so a second
    // reading needs its own First.
    for (Data.First(); !Data.Eof(); Data.Next())
        PostRecord(Keys, Sums, Store);
}

std::string StoreRows(TGroupingStore& Store) {
    // Rows are compared by position, so the order in which records were met must not show; this
    // reorders the caller's store.
    Store.Sort();
    std::string text;
    for (int64_t row = 0; row < Store.RowCount(); ++row) {
        for (int k = 0; k < Store.KeyCount(); ++k)
            text += Store.KeyIsNull(row, k) ? std::string("null")
                    : Store.KeyType(k) == varCurrency || Store.KeyType(k) == varBoolean ||
                            Store.KeyType(k) == varInteger
                        ? std::to_string(Store.KeyType(k) == varCurrency ? Store.KeyCurrency(row, k)
                                                                         : Store.KeyInteger(row, k))
                        : std::to_string(Store.KeyFloat(row, k));
        text += " |";
        for (int s = 0; s < Store.SumCount(); ++s)
            text += Store.SumIsNull(row, s) ? std::string(" null")
                    : Store.SumType(s) == varDouble
                        ? " " + std::to_string(Store.SumFloat(row, s))
                        : " " + std::to_string(Store.SumInteger(row, s));
        text += "\n";
    }
    return text;
}

bool GroupByRecords(TDataSet& Data, const std::vector<TDenseKey>& Keys,
                    const std::vector<TDenseSum>& Sums, TGroupingStore& Store, size_t* Passed) {
    TDenseRecords dense(Keys, Sums, Store);
    const bool applies = dense.Applies();
    size_t passed = 0;
    // ReadAll runs whatever Applies answered. The total is written out at each report, so a caller
    // still has the count so far if the reading raises.
    dense.ReadAll(
        Data, [&] { PostRecord(Keys, Sums, Store); },
        [&](size_t Records) {
            passed += Records;
            if (Passed) *Passed = passed;
        });
    return applies;
}

} // namespace pivra
