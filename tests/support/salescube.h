#pragma once
// A small sales cube for the tests of the pivot source and the controls over it: a memory dataset
// of orders (Region, Year, Product, Amount, Qty) and a cube whose map makes the first three
// dimensions (in that order) and Amount and Qty sums. Open() builds it without a progress window.
//
//   Region  Year  Product  Amount  Qty
//   East    2020  Apple      10     1
//   East    2020  Pear       20     2
//   East    2021  Apple      30     3
//   West    2020  Apple      40     4
//   West    2021  Pear       50     5
//   North   2021  Pear       60     6
//
// Members are in ascending order: Region East(0) North(1) West(2); Year 2020(0) 2021(1);
// Product Apple(0) Pear(1). North has no 2020 and no Apple, so suppression has work to do.

#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"

#include <QString>

namespace pivra {

class TSalesCube {
public:
    TSalesCube() {
        Data.setObjectName("Orders");
        Data.AddField("Region", ftString, 10);
        Data.AddField("Year", ftInteger);
        Data.AddField("Product", ftString, 10);
        Data.AddField("Amount", ftFloat);
        Data.AddField("Qty", ftInteger);
        Cube.setObjectName("Cube");
        Cube.SetShowProgressDialog(false);
        TCubeDims map;
        AddItem(map, "Region", dimDimension);
        AddItem(map, "Year", dimDimension);
        AddItem(map, "Product", dimDimension);
        AddItem(map, "Amount", dimSum);
        AddItem(map, "Qty", dimSum);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Data);
    }

    // Fills the dataset with the six orders above (once) and opens it, which builds the cube.
    void Open() {
        if (Data.StoredRecordCount() == 0) {
            const struct {
                const char* Region;
                int Year;
                const char* Product;
                double Amount;
                int Qty;
            } orders[] = {{"East", 2020, "Apple", 10, 1}, {"East", 2020, "Pear", 20, 2},
                          {"East", 2021, "Apple", 30, 3}, {"West", 2020, "Apple", 40, 4},
                          {"West", 2021, "Pear", 50, 5},  {"North", 2021, "Pear", 60, 6}};
            for (const auto& o : orders)
                Data.AppendRecord({Variant(QString::fromLatin1(o.Region)), Variant(o.Year),
                                   Variant(QString::fromLatin1(o.Product)), Variant(o.Amount),
                                   Variant(o.Qty)});
        }
        Data.Open();
    }
    void Close() { Data.Close(); }

    TMemoryDataSet Data;
    TPivraCube Cube;
};

} // namespace pivra
