#pragma once
// The dense grouping of a memory dataset: the grouping path's shortcut when the records are held
// in memory and the key columns have few distinct values. Each key column is read as a column and
// its values encoded once into member codes (an integer-valued column through a direct array over
// its range, date bins through a per-day array, other values through a dictionary); the sums are
// accumulated into a dense array over the combined codes, in record order; then each combination
// met is posted into the grouping store once, with its merged sums. The store then sorts and reads
// back exactly as when every record is posted: the same keys, the same merged values.
//
// Merging follows the store's sum rules for every record in record order (so that floating-point
// sums add in the same order), and keys are told apart by the slots the store gives them (a null
// key and its null substitute are one key, as in the store).
//
// Many records without floating-point sums are grouped in contiguous parts, each on a thread of
// its own with its own codes and cells, merged in record order at the end: integer, currency and
// count sums, least and greatest values come out the same in any order. A part gives up where
// a running currency total leaves a bound that keeps every running total of one pass inside the
// type, so that an overflow is raised exactly where one pass raises it.

#include "pivra/core_export.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace pivra {

class TCubeDim;
class TDataSet;
class TField;
class TGroupingStore;

// A key column: its field and, for a binned dimension, its map item.
struct PIVRA_CORE_EXPORT TDenseKey {
    const TField* Field;
    TCubeDim* BinnedItem; // nullptr: the field's values are the keys
};

// A sum column: its field, and whether it counts the records whose value is not null.
struct PIVRA_CORE_EXPORT TDenseSum {
    const TField* Field;
    bool RawCount;
};

// Groups every record of DataSet (its cursor open) into Store, whose key and sum columns are
// Keys and Sums in order and which holds no row yet, and leaves the cursor past the last record.
// Returns false, with nothing read, posted or moved, when the shortcut does not apply: a dataset
// other than a memory dataset, calculated fields, a progress dialog current (whose polls go per
// record), a key or sum column of a type, read or binning other than the ones above, a sum
// column without a merge rule, or more than about four million cells. It also gives up (false,
// nothing posted) where a record would raise (a bin function, a currency sum's overflow), so that
// the record-by-record grouping raises it as it does.
PIVRA_CORE_EXPORT bool GroupDense(TDataSet& DataSet, const std::vector<TDenseKey>& Keys,
                                  const std::vector<TDenseSum>& Sums, TGroupingStore& Store);

// The dense grouping of a dataset read record by record, for the datasets GroupDense declines
// (a database cursor, calculated fields, a progress dialog current): as the cursor stands on each
// record, its keys and sums are read with the same reads the record-by-record grouping makes, into
// a buffer of block columns (date-time texts are kept as text); each full buffer is parsed,
// encoded and merged into the dense array as GroupDense merges a memory dataset's columns, on a
// thread of its own while the next buffer is read (unless the machine has one core or a key bins
// by an application's own function), and the combinations are posted into the store at the end.
// Where a block's keys would outgrow the array, the combinations merged so far are posted, then
// the records not merged one by one, and every later record goes to the store as it is read. A
// bin function that raises, a date-time text that does not parse (the cursor's error), or a
// currency sum's overflow (EVariantError "Arithmetic overflow", as the store's Post raises it)
// raises once its buffer is merged: at most two buffers' records (65,536) later than the
// record-by-record grouping would; a read's own error waits for the merges of the records read
// before it, so that an earlier record's error comes first. Where every column reads its cursor's
// column straight, records are read a block at a time (AddBlock). A SQLite table of many records
// (MinimumRangeRecords, 200,000 by its estimate) without floating-point sums or an application's
// bin function is read in rowid ranges on the usable processors, each by a reader of its own
// (the table's own cursor is not moved), with the cells, the errors and their order of the pass
// over the records one by one (see denserecordblocks_p.h).
class PIVRA_CORE_EXPORT TDenseRecords {
public:
    // The grouping does not apply (Add false for every record) when a key or sum column is of a
    // type or binning other than GroupDense takes, or a sum column has no merge rule.
    TDenseRecords(const std::vector<TDenseKey>& Keys, const std::vector<TDenseSum>& Sums,
                  TGroupingStore& Store);
    ~TDenseRecords();
    // Whether the grouping applies (before any record is read).
    bool Applies() const;
    // Reads every record of DataSet, the dataset of the key and sum fields, from its first on,
    // merges them and posts the combinations into the store. A record the grouping does not
    // take (it does not apply, or has handed over) goes to PostRecord, which posts it into the
    // store as the cursor stands on it. Passed(n) follows each step over n records (for the
    // progress's polls). Raises as said above.
    void ReadAll(TDataSet& DataSet, const std::function<void()>& PostRecord,
                 const std::function<void(size_t)>& Passed);

private:
    // Takes the record the cursor stands on; false when the caller is to post it into the store
    // itself (the grouping does not apply, or has handed over).
    bool Add();
    // Takes the records from DataSet's current one on, as many as the buffer has room for, by
    // one block read (TDataSet::ReadBlock), and leaves DataSet on the record after them; the
    // number taken. 0 where the record must go to Add instead: the grouping does not apply or
    // has handed over, its columns are not read by block, or the block cannot take the record.
    size_t AddBlock(TDataSet& DataSet);
    // Merges the records of the last block and posts the combinations merged, unless the
    // grouping handed over.
    void Finish();

    struct TState;
    std::unique_ptr<TState> F;
};

} // namespace pivra
