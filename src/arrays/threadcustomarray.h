#pragma once
// TThreadCustomArray: a TCustomArray behind one lock. Each operation holds the lock for its whole
// duration; Lock and Unlock let a caller hold it across several operations on the inner array.

#include "arrays/customarray.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <memory>
#include <mutex>

namespace pivra {

class PIVRA_CORE_EXPORT TThreadCustomArray {
public:
    TThreadCustomArray(int32_t InitialCapacity, int32_t DataType);
    TThreadCustomArray(const TThreadCustomArray&) = delete;
    TThreadCustomArray& operator=(const TThreadCustomArray&) = delete;
    ~TThreadCustomArray();

    // Enters the lock and hands out the inner array; the caller must Unlock.
    TCustomArray& Lock();
    void Unlock();

    // Adds Value unless an equal one is present: its index, or -1 when it was already there.
    int32_t AddUnique(const Variant& Value);
    void GetValue(int32_t Index, Variant& Value) const;
    int64_t MemoryUsage() const;

private:
    mutable std::mutex FLock;             // guards FArray
    std::unique_ptr<TCustomArray> FArray; // the inner array
};

} // namespace pivra
