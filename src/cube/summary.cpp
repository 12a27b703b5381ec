/*
 * Stores one value per data row and keeps enough beside the array to tell a stored null from its
 * substitute. Writes go through SetValue or a typed store that skips the Variant, and then through
 * MarkRow, except that raw counts tally their nulls in FRawNullCount. MarkRow asks the total rule
 * at the moment of the write, so Kind has to be set before the first row is stored.
 */
#include "cube/summary.h"

#include "cube/indexinfo.h"
#include "dimmap/dimensionitem.h"

namespace pivra {

TTotalRule TotalRuleOf(TDimFlags Kind) {
    switch (Kind) {
    case dimMin:
        return trMinimum;
    case dimMax:
        return trMaximum;
    case dimAverage:
        return trNone;
    // Counts land here too: a kind without a case of its own is added up.
    default:
        return trSum;
    }
}

// Integer values are held in 64 bits: a row that aggregates records (the grouping path, rows
// merged by the scan) may sum past 32 bits, as a total may.
TSummary::TSummary(int32_t Capacity, TFieldType DataType)
    : TCustomArray(Capacity, FieldVarType(DataType), true) {}

std::unique_ptr<TSummary> TSummary::CreateRawCount(int32_t Capacity) {
    auto summary = std::make_unique<TSummary>(Capacity, ftInteger);
    summary->Kind = dimCount;
    summary->FCountsRawValues = true;
    return summary;
}

// ---- Storing

void TSummary::SetValue(int32_t Row, const Variant& Value) {
    const bool isNull = Value.IsNull() || Value.IsEmpty();
    if (FCountsRawValues) {
        TCustomArray::SetValue(Row, Variant(int32_t(isNull ? 0 : 1)));
        // The array sees an ordinary 0, so the null is tallied apart: after three null records
        // Count() and FRawNullCount are both 3 and AllValuesNull holds.
        if (isNull) ++FRawNullCount;
        return;
    }
    TCustomArray::SetValue(Row, Value);
    MarkRow(Row, isNull);
}

void TSummary::SetNull(int32_t Row) {
    SetValue(Row, Variant::Null());
}

void TSummary::SetInteger(int32_t Row, int32_t Value) {
    // A raw count must go through SetValue, which turns a 7 into 1; the cast below relies on the
    // type test.
    if (FCountsRawValues || DataType() != varInteger) {
        SetValue(Row, Variant(Value));
        return;
    }
    static_cast<TLargeIntArray&>(Storage()).SetItems(Row, Value);
    MarkRow(Row, false);
}

void TSummary::SetFloat(int32_t Row, double Value) {
    if (FCountsRawValues || (DataType() != varDouble && DataType() != varDate)) {
        SetValue(Row, Variant(Value));
        return;
    }
    static_cast<TDoubleArray&>(Storage()).SetItems(Row, Value);
    MarkRow(Row, false);
}

void TSummary::SetCurrency(int32_t Row, int64_t TenThousandths) {
    if (FCountsRawValues || DataType() != varCurrency) {
        SetValue(Row, Variant::FromCurrency(TenThousandths));
        return;
    }
    static_cast<TCurrencyArray&>(Storage()).SetItems(Row, TenThousandths);
    MarkRow(Row, false);
}

void TSummary::MarkRow(int32_t Row, bool IsNull) {
    if (TotalRule() == trSum || TotalRule() == trNone)
        return; // a null adds nothing: its substitute 0 serves
    if (!IsNull) {
        if (IsNullRow(Row)) {
            FNullRows[size_t(Row)] = 0;
            --FNullRowCount;
        }
        return;
    }
    // Marks grow only when a null arrives: a first null at row 5 makes six entries, with rows 0 to
    // 4 unmarked.
    if (Row >= int32_t(FNullRows.size())) FNullRows.resize(size_t(Row) + 1, 0);
    if (FNullRows[size_t(Row)] == 0) {
        FNullRows[size_t(Row)] = 1;
        ++FNullRowCount;
    }
}

// ---- Reading

bool TSummary::AllValuesNull() const noexcept {
    return Count() == 0 || NullCount() + FRawNullCount >= Count();
}

int64_t TSummary::MemoryUsage() const {
    int64_t bytes = TCustomArray::MemoryUsage() + int64_t(FNullRows.capacity());
    if (CellIndex) bytes += CellIndex->RowsMemory();
    return bytes;
}

void TSummary::ClearRows() {
    TCustomArray::Clear();
    // The tallies go with the rows, or AllValuesNull would count nulls of rows already removed.
    FRawNullCount = 0;
    FNullRows.clear();
    FNullRowCount = 0;
}

} // namespace pivra
