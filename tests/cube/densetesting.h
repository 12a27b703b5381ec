#pragma once
// The grouping store as the record-by-record grouping fills it, and its rows as text: what the
// dense grouping's tests compare it with.

#include "cube/densegrouping.h"

#include <string>
#include <vector>

namespace pivra {

class TDataSet;
class TGroupingStore;

// The cursor's record posted as the grouping path posts it, for the key and sum kinds the dense
// grouping takes (and string keys).
void PostRecord(const std::vector<TDenseKey>& Keys, const std::vector<TDenseSum>& Sums,
                TGroupingStore& Store);
// Every record of Data posted so, from the first.
void PostRecords(TDataSet& Data, const std::vector<TDenseKey>& Keys,
                 const std::vector<TDenseSum>& Sums, TGroupingStore& Store);
// The records grouped as the cursor reads them (TDenseRecords), each one it hands over posted;
// whether the grouping applied. Passed, when given, gets the records it said it passed.
bool GroupByRecords(TDataSet& Data, const std::vector<TDenseKey>& Keys,
                    const std::vector<TDenseSum>& Sums, TGroupingStore& Store,
                    size_t* Passed = nullptr);
// The rows of Store after its sort: keys and sums as text.
std::string StoreRows(TGroupingStore& Store);

} // namespace pivra
