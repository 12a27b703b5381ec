#pragma once
// Printing a built cube: its dimensions with their members, its summaries, and every cell
// address, detail or total, in address order, at which at least one summary has a value.
//
// Each writer walks the cells twice: the first walk reads every cell and prints nothing, so a cell
// that cannot be read fails before anything is written; the second prints as it reads. Neither
// keeps the cells, so memory does not grow with the cells printed.

#include <QTextStream>

namespace pivra {

class TCustomDataStore;

// One JSON object: {"dimensions":[{"name":N,"members":[TEXT,...]},...],"summaries":[N,...],
// "cells":[{"coord":[I,...],"values":[V,...]},...]}; coord entries are member indexes or -1 for
// all members; values are numbers (currency exact), ISO-8601 date texts, strings, Booleans, or
// null where a summary has no value.
void WriteCubeJson(TCustomDataStore& Cube, QTextStream& Out);

// The same cells as CSV: a header of the dimension names, "level" and the summary names, then
// one line per cell: each dimension's member text (empty where the cell is a total over the
// dimension), the level (the names of the dimensions the cell totals, joined by "+"; empty for a
// detail cell), and the values (empty where a summary has none).
void WriteCubeCsv(TCustomDataStore& Cube, QTextStream& Out);

} // namespace pivra
