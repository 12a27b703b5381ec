#include "dimmap/binning.h"

#include "arrays/customarray.h"
#include "dimmap/cubedim.h"
#include "platform/dateformat.h"
#include "platform/datetime.h"
#include "platform/numberformat.h"

#include <algorithm>

namespace pivra {

namespace {

struct TYmd {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

TYmd Decode(TDateTime Date) {
    TYmd d;
    DecodeDate(Date, d.Year, d.Month, d.Day);
    return d;
}

// Whether a start date shifts the year of the dates on or after its day: a
// start that is set and is not 1 January.
bool IsFiscalStart(TDateTime StartDate) {
    if (StartDate == 0) return false;
    const TYmd s = Decode(StartDate);
    return !(s.Month == 1 && s.Day == 1);
}

// The fiscal year of a date: the calendar year, plus one from the start's month
// and day on.
int FiscalYear(const TYmd& Date, TDateTime StartDate) {
    if (!IsFiscalStart(StartDate)) return Date.Year;
    const TYmd s = Decode(StartDate);
    const bool onOrAfterStart =
        Date.Month > s.Month || (Date.Month == s.Month && Date.Day >= s.Day);
    return onOrAfterStart ? Date.Year + 1 : Date.Year;
}

// Date moved on by Months months, the day clamped to the target month, the time
// of day kept.
TDateTime AddMonths(TDateTime Date, int Months) {
    const TYmd d = Decode(Date);
    const int monthIndex = d.Year * 12 + (d.Month - 1) + Months;
    const int year = monthIndex / 12;
    const int month = monthIndex % 12 + 1;
    const int day = std::min(d.Day, DaysInAMonth(year, month));
    return ComposeDateTime(EncodeDate(year, month, day), TimeOf(Date));
}

} // namespace

// ---- Bin functions

void BinByYear(TCubeDim& Item, Variant& Value) {
    if (Value.VarType() != varDate) return;
    const TYmd d = Decode(Value.AsDate());
    Value = Variant::FromDate(EncodeDate(FiscalYear(d, Item.StartDate()), 1, 1));
}

void BinByMonth(TCubeDim& Item, Variant& Value) {
    if (Value.VarType() != varDate) return;
    const TYmd d = Decode(Value.AsDate());
    Value = Variant::FromDate(EncodeDate(FiscalYear(d, Item.StartDate()), d.Month, 1));
}

void BinByQuarter(TCubeDim& Item, Variant& Value) {
    if (Value.VarType() != varDate) return;
    const TYmd d = Decode(Value.AsDate());
    const int startMonth = Item.StartDate() == 0 ? 1 : Decode(Item.StartDate()).Month;
    // Quarters are runs of three months from the start month, wrapping from
    // December to January.
    const int quarter = ((d.Month - startMonth + 12) % 12) / 3 + 1;
    // Unlike years and months, only the month decides whether the fiscal year has
    // begun.
    int year = d.Year;
    if (IsFiscalStart(Item.StartDate()) && d.Month >= startMonth) ++year;
    Value = Variant::FromDate(EncodeDate(year, quarter, 1));
}

namespace {

bool HoldsMember(const TCustomArray& Members, const Variant& Value) {
    for (int i = 0; i < Members.Count(); ++i) {
        Variant member;
        Members.GetValue(i, member);
        if (member == Value) return true;
    }
    return false;
}

} // namespace

int FindSetBin(const TBinData& Bins, const Variant& Value, Variant& Probe) {
    // A value converted for one bin stays converted for the bins after it.
    Probe = Value;
    for (int b = 0; b < Bins.BinCount(); ++b) {
        const TCustomArray& members = Bins.BinArray(b);
        if (Probe.VarType() != members.DataType()) {
            Variant converted;
            members.ConvertValue(Probe, converted);
            Probe = converted;
        }
        // A Boolean array gives its members as their stored codes (True is 65535), which no
        // Boolean equals: it is searched by code, a null as the null code.
        const bool found = members.DataType() == varBoolean
                               ? members.IndexOf(Value.IsNull() ? Variant(int32_t(2)) : Probe) >= 0
                               : HoldsMember(members, Probe);
        if (found) return b;
    }
    return -1;
}

void BinBySet(TCubeDim& Item, Variant& Value) {
    TBinData* bins = Item.BinData();
    if (!bins) return;
    Variant probe;
    const int bin = FindSetBin(*bins, Value, probe);
    if (bin >= 0) {
        Value = Variant(bins->BinName(bin));
        return;
    }
    bins->AddValue(bins->OtherBinName(), probe);
    Value = Variant(bins->OtherBinName());
}

// ---- Bin ranges

void GetBinRange(const TCubeDim& Item, const Variant& Value, Variant& Range) {
    int months = 0;
    switch (Item.BinType()) {
    case binYear:
        months = 12;
        break;
    case binQuarter:
        months = 3;
        break; // the month part holds the quarter number
    case binMonth:
        months = 1;
        break;
    case binSet:
        if (Item.BinData()) {
            Item.BinData()->GetBinValues(FormatVariant(Value, QString()), Range);
            return;
        }
        Range = Variant::FromByte(0);
        return;
    default:
        Range = Variant::FromByte(0);
        return;
    }
    if (Value.VarType() != varDate) {
        Range = Variant::FromByte(0);
        return;
    }
    Range = Variant::FromArray({Value, Variant::FromDate(AddMonths(Value.AsDate(), months))});
}

// ---- Display text

QString FormatVariant(const Variant& Value, const QString& Format,
                      const TFormatSettings& Settings) {
    switch (Value.VarType()) {
    case varInteger:
    case varDouble:
        return FormatFloat(Format, Value.AsDouble(), Settings);
    case varCurrency:
        return FormatCurr(Format, Value.AsCurrency(), Settings);
    case varDate:
        return FormatDateTime(Format, Value.AsDate(), Settings);
    default:
        return Value.AsString();
    }
}

QString FormatVariant(const Variant& Value, const QString& Format) {
    return FormatVariant(Value, Format, FormatSettings());
}

} // namespace pivra
