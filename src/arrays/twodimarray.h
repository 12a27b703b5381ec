#pragma once
// TTwoDimArray: a fixed grid of 16-bit integers (the header tables of a pivot view), held as one
// TSmallIntArray per column so that the rows of a column are contiguous. Element (Row, Col) is
// element Row of column Col.

#include "arrays/numericarrays.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TTwoDimArray {
public:
    // Bytes the memory guard counts for each column reference.
    static constexpr int64_t ReferenceSize = 4;

    TTwoDimArray() = default;
    TTwoDimArray(const TTwoDimArray&) = delete;
    TTwoDimArray& operator=(const TTwoDimArray&) = delete;
    ~TTwoDimArray();

    int32_t RowCount() const noexcept { return FRowCount; }
    int32_t ColCount() const noexcept { return FColCount; }

    // Makes Cols empty columns (Cols >= 1) of capacity Rows, replacing any earlier ones. The
    // memory guard refuses when Cols x 4 bytes and MemoryInUse together pass MemoryLimit; a
    // refusal leaves the grid as it was.
    void SetSize(int32_t Rows, int32_t Cols);

    // Row in 0 .. RowCount - 1, else EDynArrayRangeError "列序超出範圍 : %d"; then Col in
    // 0 .. ColCount - 1, else "欄序超出範圍 : %d". The column's own rule follows: a read needs
    // Row below the column's Count, a write at the column's Count appends.
    int16_t GetValue(int32_t Row, int32_t Col) const;
    void SetValue(int32_t Row, int32_t Col, int16_t Value);

private:
    void CheckCell(int32_t Row, int32_t Col) const;
    void FreeColumns() noexcept;

    int32_t FRowCount = 0;
    int32_t FColCount = 0;
    int64_t FAccountedSize = 0; // bytes of the column block counted in MemoryInUse
    std::vector<std::unique_ptr<TSmallIntArray>> FColumns; // ColCount columns, each of RowCount
};

} // namespace pivra
