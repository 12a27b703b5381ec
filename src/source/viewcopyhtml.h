#pragma once
// A TViewTable as the HTML table a copy puts on the clipboard beside its tab-separated text, in
// the same shape (one header row per open column level, the row dimensions' names in the last of
// them, then one row per table row), so that a paste into a spreadsheet or a document keeps it:
// each run of a label is one merged header cell, subtotal and total labels and values are bold,
// and each value carries its number (x:num) and its number format (mso-number-format) besides
// the text it shows.

#include "source/viewtable.h"

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

PIVRA_CORE_EXPORT QString ViewCopyHtml(const TViewTable& View);

} // namespace pivra
