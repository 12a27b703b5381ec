/*
 * Serialises access to one inner array with a mutex that is not recursive, so a thread that has
 * called Lock must work on the returned reference and not call the other methods before Unlock.
 */
#include "arrays/threadcustomarray.h"

namespace pivra {

TThreadCustomArray::TThreadCustomArray(int32_t InitialCapacity, int32_t DataType)
    : FArray(std::make_unique<TCustomArray>(InitialCapacity, DataType)) {}

TThreadCustomArray::~TThreadCustomArray() {
    std::lock_guard guard(FLock);
    FArray.reset();
}

TCustomArray& TThreadCustomArray::Lock() {
    FLock.lock();
    return *FArray;
}

void TThreadCustomArray::Unlock() {
    FLock.unlock();
}

int32_t TThreadCustomArray::AddUnique(const Variant& Value) {
    std::lock_guard guard(FLock);
    // Search and insertion share one hold of the lock, so two threads cannot both find the value
    // missing and add it twice.
    if (FArray->IndexOf(Value) != -1) return -1;
    return FArray->Add(Value);
}

void TThreadCustomArray::GetValue(int32_t Index, Variant& Value) const {
    std::lock_guard guard(FLock);
    FArray->GetValue(Index, Value);
}

int64_t TThreadCustomArray::MemoryUsage() const {
    std::lock_guard guard(FLock);
    return FArray->MemoryUsage();
}

} // namespace pivra
