#include "cube/daybins.h"

#include "dimmap/binning.h"
#include "dimmap/cubedim.h"
#include "platform/datetime.h"
#include "platform/field.h"

#include <cmath>

namespace pivra {

bool TDayBins::Applies(const TCubeDim& Item, const TField& Field) {
    const TBinType bin = Item.BinType();
    if (bin != binYear && bin != binQuarter && bin != binMonth) return false;
    // A date-time field reads its values as dates (a calculated field holds what was set).
    return Field.FieldKind() == TField::fkData && qobject_cast<const TDateTimeField*>(&Field);
}

bool TDayBins::BinsOnAnyThread(const TCubeDim& Item) {
    const TBinFunction function = Item.BinFunction();
    return function == BinByYear || function == BinByQuarter || function == BinByMonth;
}

void TDayBins::Compute(TDateTime Date, bool& Null, double& Bin) const {
    Variant value = Variant::FromDate(Date);
    FItem.BinValue(value);
    Null = value.IsNull() || value.IsEmpty();
    Bin = Null ? 0 : value.AsDate();
}

void TDayBins::BinOfAnyDate(TDateTime Date, bool& Null, double& Bin) {
    if (!(std::fabs(Date) < kCalendarDays)) {
        Compute(Date, Null, Bin);
        return;
    }
    // The day exactly as DecodeDate finds it: rounded to the millisecond, then the whole days
    // towards zero. Away from the end of a day the rounding cannot reach the next day, and the
    // whole days are the day; the day's own number decodes to the same calendar date.
    int64_t day = int64_t(Date);
    if (!(std::fabs(Date - double(day)) < kEndOfDay))
        day = int64_t(std::nearbyint(Date * double(MSecsPerDay))) / MSecsPerDay;
    TSlot& slot = FSlots[size_t(day) & (kSlots - 1)];
    if (slot.Day != day) {
        Compute(double(day), Null, Bin); // may raise: the slot is taken only after
        if (!Null && !(Bin == std::trunc(Bin) && std::fabs(Bin) < kCalendarDays)) return;
        slot = {int32_t(day), Null ? kNullBin : int32_t(Bin)};
        return;
    }
    Null = slot.Bin == kNullBin;
    Bin = Null ? 0 : double(slot.Bin);
}

} // namespace pivra
