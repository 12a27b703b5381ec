#pragma once
// Reading the records of a CSV text in parts at once, one thread a part, where the text allows
// it: the parts are cut at line breaks, so a part is sure to start on a record only while no
// field is quoted (a quoted field may hold a line break). A part that meets a quoted field, a
// fault or a value its column's kind cannot hold gives up, and the whole text is then read in one
// pass, which reports what one pass reports: the parts never change what the read gives.

#include "engine/csvcolumn_p.h"
#include "engine/csvsource_p.h"

#include "pivra/core_export.h"
#include <optional>
#include <vector>

namespace pivra::PivraCsv {

// What the start of the text decided, for every part alike.
struct TCsvLayout {
    char Delimiter = ',';
    int64_t RecordsBegin = 0;        // the byte where the records start (after a header)
    std::vector<TCsvColumn> Columns; // empty, of the given types
};

// The parts worth reading at once for Bytes of records: one for every few megabytes, at most
// as many as the processors this process may use (UsableProcessors); 1 where parts gain nothing.
PIVRA_CORE_EXPORT size_t CsvPartsWorthReading(int64_t Bytes);

// The columns of the records of Source from Layout.RecordsBegin on, read in Parts parts at once
// and joined in order; nullopt where a part gave up (the one-pass read is then needed) or Source
// cannot be read in parts.
std::optional<std::vector<TCsvColumn>> ReadCsvInParts(const TByteSource& Source,
                                                      const TCsvLayout& Layout, size_t Parts);

} // namespace pivra::PivraCsv

namespace pivra {

// Reads the file Path as ReadCsvFile does, in Parts parts at once where the text allows it (1:
// in one pass); true when it was read in parts, false when it needed the one pass. For tests of
// the parts on small files, which ReadCsvFile reads in one pass.
PIVRA_CORE_EXPORT bool ReadCsvFileInParts(const QString& Path, const TCsvOptions& Options,
                                          TMemoryDataSet& DataSet, size_t Parts);

} // namespace pivra
