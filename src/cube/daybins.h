#pragma once
// The date bins of a map item (by year, quarter or month), kept per day: a date bin depends on the
// day of the date alone, so the item's bin function runs once for each day met instead of once
// for each record. The days kept are a fixed number of slots, each holding the last day that fell
// on it, so memory does not follow the days met.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <array>
#include <cmath>
#include <cstdint>

namespace pivra {

class TCubeDim;
class TField;

class PIVRA_CORE_EXPORT TDayBins {
public:
    // Whether the bins of Item over the values of Field can be kept per day: a year, quarter or
    // month bin over a data field of a date type, whose values are dates.
    static bool Applies(const TCubeDim& Item, const TField& Field);
    // Whether the item bins with the suite's own year, quarter or month function, which reads
    // nothing that changes: bins of several TDayBins of the item may be made on several threads
    // at once (an application's own function may not allow that).
    static bool BinsOnAnyThread(const TCubeDim& Item);

    explicit TDayBins(TCubeDim& Item) : FItem(Item) {}

    // Whether a date lies inside the calendar and away from the end of its day, where its bin is
    // that of its day: Day is then the whole days towards zero (without a library call). For
    // callers that keep bins per day themselves; the other dates go through BinOf one by one.
    static bool WithinDay(TDateTime Date, int64_t& Day) {
        if (!(std::fabs(Date) < kCalendarDays)) return false;
        Day = int64_t(Date);
        return std::fabs(Date - double(Day)) < kEndOfDay;
    }

    // The bin of a date, as the item's BinValue makes it of Variant::FromDate(Date): Null is true
    // when that bin is null or empty (Bin is then 0), else Bin is its date. Raises what the bin
    // function raises for the date.
    void BinOf(TDateTime Date, bool& Null, double& Bin) {
        // Inline, the day kept for a date away from the end of its day (see BinOfAnyDate).
        int64_t day = 0;
        if (WithinDay(Date, day)) {
            const TSlot& slot = FSlots[size_t(day) & (kSlots - 1)];
            if (slot.Day == day) {
                Null = slot.Bin == kNullBin;
                Bin = Null ? 0 : double(slot.Bin);
                return;
            }
        }
        BinOfAnyDate(Date, Null, Bin);
    }

private:
    // A day and its bin as a day number (date bins fall on whole days); a bin that is not a
    // whole day is never kept. 8 bytes, so that the slots of the days met stay in the nearest
    // cache.
    struct TSlot {
        int32_t Day = INT32_MIN; // the day this slot holds; INT32_MIN: none yet
        int32_t Bin = 0;         // the bin's day number, or kNullBin
    };
    static constexpr int32_t kNullBin = INT32_MIN;
    // Beyond this many days from 30 December 1899 a date lies outside the calendar (1 January
    // 0001 to 31 December 9999): such dates are binned one by one, never kept.
    static constexpr double kCalendarDays = 4.0e6;
    // Closer than this to the end of its day a date may round to the next day's millisecond.
    static constexpr double kEndOfDay = 0.99999999;
    static constexpr size_t kSlots = 4096; // a power of two: a day's slot is its low bits

    void BinOfAnyDate(TDateTime Date, bool& Null, double& Bin);
    void Compute(TDateTime Date, bool& Null, double& Bin) const;

    TCubeDim& FItem;
    std::array<TSlot, kSlots> FSlots{};
};

} // namespace pivra
