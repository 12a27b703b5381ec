/*
 * Converts between cell addresses and coordinates by mixed-radix arithmetic over the shape that
 * SetShape lays down. The strides computed there serve AddressOf in one direction, KeyEntry and
 * HasAllEntry in the other. Entering a key only moves a counter, and reads are limited to
 * addresses below it. SetShape comes first, since it also resets that counter.
 */
#include "cube/cellkeys.h"

#include "arrays/numericarrays.h"
#include "cube/cubemessages.h"
#include "platform/exceptions.h"

namespace pivra {

namespace {

[[noreturn]] void RaiseIndexError(int64_t Index) {
    throw EArrayError(FormatMessage(CubeMessages::IndexOutOfRange(), {QString::number(Index)}));
}

} // namespace

void TCellKeys::SetShape(const std::vector<int32_t>& ValueCounts) {
    FCounts = ValueCounts;
    FStrides.assign(FCounts.size(), 1);
    int64_t product = 1;
    for (size_t i = FCounts.size(); i-- > 0;) {
        // Counts {2, 3} give strides {4, 1} and 12 cells.
        FStrides[i] = product;
        // Saturates far above any table that can be numbered, so the product cannot overflow.
        product = std::min<int64_t>(product * (int64_t(FCounts[i]) + 1), int64_t(1) << 40);
    }
    FShapeCells = product;
    Clear();
}

void TCellKeys::SetSize(int32_t N) {
    if (N < FCount) RaiseIndexError(N);
    FCapacity = N;
}

int32_t TCellKeys::Add(std::span<const int16_t> Key) {
    const int64_t address = AddressOf(Key);
    // A malformed key gives address -1 and fails here too, as does a repeated or skipped cell.
    if (address != FCount) RaiseIndexError(address);
    return AddNext();
}

int32_t TCellKeys::AddNext(int32_t N) noexcept {
    FCount += N;
    // SetSize is a reservation, not a limit: entering past it raises the capacity.
    if (FCount > FCapacity) FCapacity = FCount;
    return FCount;
}

void TCellKeys::Clear() {
    FCount = 0;
    FCapacity = 0;
}

void TCellKeys::CheckCell(int32_t Cell) const {
    if (Cell < 0 || Cell >= FCount) RaiseIndexError(Cell);
}

int16_t TCellKeys::KeyEntry(int32_t Cell, int32_t Dim) const {
    CheckCell(Cell);
    const size_t i = size_t(Dim);
    // With counts {2, 3}, cell 7 has slots 7 / 4 % 3 = 1 and 7 / 1 % 4 = 3, the all-values slot,
    // so its key is (1, -1).
    const int64_t slot = (Cell / FStrides.at(i)) % (int64_t(FCounts[i]) + 1);
    return slot == FCounts[i] ? int16_t(-1) : int16_t(slot);
}

void TCellKeys::GetKey(int32_t Cell, TSmallIntArray& Key) const {
    CheckCell(Cell);
    Key.Clear();
    for (int32_t dim = 0; dim < DimensionCount(); ++dim)
        Key.SetItems(dim, KeyEntry(Cell, dim));
}

bool TCellKeys::HasAllEntry(int32_t Cell) const {
    CheckCell(Cell);
    for (size_t i = 0; i < FCounts.size(); ++i)
        if ((Cell / FStrides[i]) % (int64_t(FCounts[i]) + 1) == FCounts[i]) return true;
    return false;
}

int64_t TCellKeys::AddressOf(std::span<const int16_t> Key) const noexcept {
    if (Key.size() != FCounts.size()) return -1;
    int64_t address = 0;
    for (size_t i = 0; i < FCounts.size(); ++i) {
        const int32_t entry = Key[i];
        if (entry < -1 || entry >= FCounts[i]) return -1;
        address += (entry == -1 ? FCounts[i] : entry) * FStrides[i];
    }
    return address;
}

int64_t TCellKeys::MemorySize() const noexcept {
    return int64_t(FCounts.capacity() * sizeof(int32_t) + FStrides.capacity() * sizeof(int64_t));
}

} // namespace pivra
