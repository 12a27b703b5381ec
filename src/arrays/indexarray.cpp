/*
 * Keeps owned cell keys in a vector while counting capacity and memory itself. SetSize and Grow
 * ask the memory guard first, then ResizeBlock reserves the room and books the bytes. Add fills
 * the reserved slots, and the destructor returns what was booked for them.
 */
#include "arrays/indexarray.h"

#include "arrays/arraymessages.h"
#include "arrays/memoryguard.h"
#include "platform/exceptions.h"

namespace pivra {

TIndexArray::~TIndexArray() {
    while (!FItems.empty())
        FItems.pop_back(); // last first
    AddMemoryInUse(-FCapacity * ReferenceSize);
}

void TIndexArray::SetSize(int32_t N) {
    if (N < Count() || N > TBaseArray::MaxCapacity)
        throw EArrayError(FormatMessage(ArrayMessages::IndexOutOfRange(), {QString::number(N)}));
    CheckAccountedRoom(N * ReferenceSize);
    ResizeBlock(N);
}

void TIndexArray::Grow() {
    const int32_t newCapacity = FCapacity + TBaseArray::GrowDelta(FCapacity);
    const int64_t newBytes = newCapacity * ReferenceSize;
    // The guard gets the whole new block, as reserve allocates it before freeing the old one: from
    // 100 to 125 references that is 500 bytes, with a growth of 100.
    CheckHeapRoom(newBytes, newBytes - FCapacity * ReferenceSize);
    ResizeBlock(newCapacity);
}

void TIndexArray::ResizeBlock(int32_t NewCapacity) {
    // Reserving comes first because it can throw, and the accounting must then be unchanged.
    if (NewCapacity > FCapacity) FItems.reserve(size_t(NewCapacity));
    const int64_t change = (int64_t(NewCapacity) - FCapacity) * ReferenceSize;
    AddMemoryInUse(change);
    FMemorySize += change;
    FCapacity = NewCapacity;
}

int32_t TIndexArray::Add(std::unique_ptr<TSmallIntArray> Keys) {
    if (!Keys) throw EArrayError(ArrayMessages::GeneralArrayError());
    if (Count() == FCapacity) {
        if (!FGrowOnDemand)
            throw EArrayError(
                FormatMessage(ArrayMessages::IndexOutOfRange(), {QString::number(Count())}));
        Grow();
    }
    // Read before the move below empties Keys.
    FMemorySize += int64_t(Keys->Capacity()) * Keys->ItemSize();
    FItems.push_back(std::move(Keys));
    return Count();
}

void TIndexArray::CheckItem(int32_t I) const {
    // As unsigned, -1 becomes 4294967295, so one comparison refuses both ends.
    if (uint32_t(I) >= uint32_t(Count()))
        throw EArrayError(FormatMessage(ArrayMessages::IndexOutOfRange(), {QString::number(I)}));
}

TSmallIntArray& TIndexArray::Items(int32_t I) {
    CheckItem(I);
    return *FItems[size_t(I)];
}

const TSmallIntArray& TIndexArray::Items(int32_t I) const {
    CheckItem(I);
    return *FItems[size_t(I)];
}

} // namespace pivra
