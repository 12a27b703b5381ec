#pragma once
// Helpers shared by the storage array tests: raising checks with exact messages, snapshots for
// "a refused operation leaves the array unchanged", and a scoped memory limit.

#include "arrays/memoryguard.h"
#include "arrays/typedarrays.h"
#include "platform/exceptions.h"

#include "support/qstringprinter.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace pivra {

// Succeeds when F raises exactly an E (or a kind of it) whose message is Message.
template <class E, class F>
::testing::AssertionResult Raises(F&& f, const QString& Message) {
    try {
        f();
    } catch (const E& e) {
        if (e.Message() == Message) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message was \"" << e.what() << "\", expected \""
                                             << Message.toStdString() << "\"";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "another exception: " << e.what();
    }
    return ::testing::AssertionFailure()
           << "nothing raised, expected \"" << Message.toStdString() << "\"";
}

inline QString IndexError(qint64 Index) {
    return QStringLiteral("陣列序超出範圍 : %1").arg(Index);
}
inline const QString kLowCapacity = QStringLiteral("電腦記憶體不足,請減少資料顯示欄位總數 .");
inline const QString kDuplicateItem = QStringLiteral("陣列中有重複之項目");

// The elements 0 .. Count - 1 of a typed array.
template <class TArray>
std::vector<typename TArray::ValueType> Elements(const TArray& Array) {
    std::vector<typename TArray::ValueType> out;
    for (int32_t i = 0; i < Array.Count(); ++i)
        out.push_back(Array.Items(i));
    return out;
}

// What an observer can see of a typed array.
template <class TArray>
struct TSnapshot {
    int32_t Count;
    int32_t Capacity;
    std::vector<typename TArray::ValueType> Items;
    bool operator==(const TSnapshot&) const = default;
};

template <class TArray>
TSnapshot<TArray> Snapshot(const TArray& Array) {
    return {Array.Count(), Array.Capacity(), Elements(Array)};
}

template <class TArray>
std::ostream& operator<<(std::ostream& out, const TSnapshot<TArray>& s) {
    out << "Count " << s.Count << ", Capacity " << s.Capacity << ", items {";
    for (const auto& item : s.Items)
        out << " " << ::testing::PrintToString(item);
    return out << " }";
}

// Sets the memory limit for the life of the object, then goes back to the measured one.
class TScopedMemoryLimit {
public:
    explicit TScopedMemoryLimit(int64_t Bytes) { SetMemoryLimit(Bytes); }
    ~TScopedMemoryLimit() { ResetMemoryLimit(); }
    TScopedMemoryLimit(const TScopedMemoryLimit&) = delete;
    TScopedMemoryLimit& operator=(const TScopedMemoryLimit&) = delete;
};

} // namespace pivra
