// TDayBins: date bins kept per day give exactly what the map item's bin function gives for each
// date, whatever its time of day, and raise what it raises.

#include "cube/daybins.h"
#include "dimmap/cubedim.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pivra {

namespace {

// What the item's bin function makes of a date: its date, "null", or "error: <message>".
std::string BinnedByItem(TCubeDim& Item, TDateTime Date) {
    try {
        Variant value = Variant::FromDate(Date);
        Item.BinValue(value);
        if (value.IsNull() || value.IsEmpty()) return "null";
        return std::to_string(value.AsDate());
    } catch (const Exception& e) {
        return "error: " + e.Message().toStdString();
    }
}

std::string BinnedPerDay(TDayBins& Bins, TDateTime Date) {
    try {
        bool null = false;
        double bin = 0;
        Bins.BinOf(Date, null, bin);
        return null ? "null" : std::to_string(bin);
    } catch (const Exception& e) {
        return "error: " + e.Message().toStdString();
    }
}

// Dates around the turns of days, months and years, before and after day 0, days that share a
// slot (4096 days apart), and dates outside the calendar.
std::vector<TDateTime> Dates() {
    std::vector<TDateTime> dates;
    const double days[] = {37621,        37622, 37711, 37712, 37802, 41000,   41000 + 4096,
                           41000 - 4096, 0,     1,     -1,    -2,    -693593, 2958465};
    const double times[] = {0, 0.25, 0.5, 0.999, 0.99999999, 0.999999995, 1e-9};
    for (double day : days)
        for (double time : times)
            dates.push_back(day >= 0 ? day + time : day - time);
    for (double outside : {-693594.0, -700000.0, 2958466.0, 1e7, -1e9})
        dates.push_back(outside);
    return dates;
}

struct TBinCase {
    TBinType Bin;
    const char* StartValue; // empty: no start date
};

TEST(DayBins, EveryDateBinsAsTheItemBinsIt) {
    const TBinCase cases[] = {
        {binYear, ""},           {binYear, "2003-01-01"},    {binYear, "2003-04-01"},
        {binQuarter, ""},        {binQuarter, "2003-02-15"}, {binMonth, ""},
        {binMonth, "2003-07-10"}};
    for (const TBinCase& c : cases) {
        TCubeDims map;
        TCubeDim& item = *map.Add();
        item.SetFieldType(ftDateTime);
        item.SetBinType(c.Bin);
        if (*c.StartValue)
            item.SetStartDate(EncodeDate(std::stoi(std::string(c.StartValue, 4)),
                                         std::stoi(std::string(c.StartValue + 5, 2)),
                                         std::stoi(std::string(c.StartValue + 8, 2))));
        TDayBins bins(item);
        // Twice over: the second round reads the kept bins.
        for (int round = 0; round < 2; ++round)
            for (TDateTime date : Dates())
                EXPECT_EQ(BinnedPerDay(bins, date), BinnedByItem(item, date))
                    << "bin " << int(c.Bin) << " start '" << c.StartValue << "' date " << date
                    << " round " << round;
    }
}

TEST(DayBins, AppliesToDateBinsOfDateFieldsOnly) {
    TMemoryDataSet data;
    data.AddField(QStringLiteral("SaleDate"), ftDateTime);
    data.AddField(QStringLiteral("Day"), ftDate);
    data.AddField(QStringLiteral("Region"), ftString, 10);
    data.Open();
    TCubeDims map;
    TCubeDim& item = *map.Add();
    item.SetFieldType(ftDateTime);
    for (TBinType bin : {binYear, binQuarter, binMonth}) {
        item.SetBinType(bin);
        EXPECT_TRUE(TDayBins::Applies(item, *data.Fields(0))) << int(bin);
        EXPECT_TRUE(TDayBins::Applies(item, *data.Fields(1))) << int(bin);
        EXPECT_FALSE(TDayBins::Applies(item, *data.Fields(2))) << int(bin);
    }
    item.SetBinType(binNone);
    EXPECT_FALSE(TDayBins::Applies(item, *data.Fields(0)));
    item.SetBinType(binSet);
    EXPECT_FALSE(TDayBins::Applies(item, *data.Fields(0)));
}

} // namespace

} // namespace pivra
