/*
 * Stores a grid as separate columns and reports the size of the column references to the memory
 * guard. SetSize prepares a complete new set before it drops the old one, so both exist for a
 * moment. Cell access checks the grid's bounds first and then leaves the row to the column's own
 * rules.
 */
#include "arrays/twodimarray.h"

#include "arrays/arraymessages.h"
#include "arrays/memoryguard.h"
#include "platform/exceptions.h"

namespace pivra {

TTwoDimArray::~TTwoDimArray() {
    FreeColumns();
}

void TTwoDimArray::FreeColumns() noexcept {
    FColumns.clear();
    // Zeroing the size after taking it off the count makes a second call harmless to the count.
    AddMemoryInUse(-FAccountedSize);
    FAccountedSize = 0;
}

void TTwoDimArray::SetSize(int32_t Rows, int32_t Cols) {
    if (Cols < 1)
        throw EDynArrayRangeError(
            FormatMessage(ArrayMessages::ColumnOutOfRange(), {QString::number(Cols)}));
    const int64_t blockSize = Cols * ReferenceSize;
    CheckAccountedRoom(blockSize);
    // Build the new columns aside: a column the guard refuses leaves the old grid in place.
    std::vector<std::unique_ptr<TSmallIntArray>> columns;
    columns.reserve(size_t(Cols));
    // Columns start with capacity but no elements, so cells must first be written in row order:
    // row 0, then row 1. Reading a row not yet written fails in the column.
    for (int32_t col = 0; col < Cols; ++col)
        columns.push_back(std::make_unique<TSmallIntArray>(Rows));
    FreeColumns();
    FColumns = std::move(columns);
    FAccountedSize = blockSize;
    AddMemoryInUse(blockSize);
    FRowCount = Rows;
    FColCount = Cols;
}

void TTwoDimArray::CheckCell(int32_t Row, int32_t Col) const {
    // Unsigned comparisons, so that a negative index fails them too.
    if (uint32_t(Row) >= uint32_t(FRowCount))
        throw EDynArrayRangeError(
            FormatMessage(ArrayMessages::RowOutOfRange(), {QString::number(Row)}));
    if (uint32_t(Col) >= uint32_t(FColCount))
        throw EDynArrayRangeError(
            FormatMessage(ArrayMessages::ColumnOutOfRange(), {QString::number(Col)}));
}

int16_t TTwoDimArray::GetValue(int32_t Row, int32_t Col) const {
    CheckCell(Row, Col);
    return FColumns[size_t(Col)]->Items(Row);
}

void TTwoDimArray::SetValue(int32_t Row, int32_t Col, int16_t Value) {
    CheckCell(Row, Col);
    FColumns[size_t(Col)]->SetItems(Row, Value);
}

} // namespace pivra
