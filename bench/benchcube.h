#pragma once
// The benchmarks' cubes over generated records: a memory dataset of integer dimension fields and
// one float field, one record per combination of members, and the map that makes the integer
// fields dimensions and the float field a sum.

#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "platform/memorydataset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pivra {

// Adds the integer fields Dimensions and the float field Sum to Data, then one record per
// combination of members 0 .. Members[i] - 1 of the dimensions (the last one varying fastest)
// with the sum Value gives for that combination.
inline void FillCombinations(TMemoryDataSet& Data, const QStringList& Dimensions,
                             const QString& Sum, const std::vector<int>& Members,
                             const std::function<double(const std::vector<int>&)>& Value) {
    for (const QString& name : Dimensions)
        Data.AddField(name, ftInteger);
    Data.AddField(Sum, ftFloat);
    std::vector<int> at(Members.size(), 0);
    std::vector<Variant> record(Members.size() + 1);
    for (;;) {
        for (size_t d = 0; d < at.size(); ++d)
            record[d] = Variant(at[d]);
        record.back() = Variant(Value(at));
        Data.AppendRecord(record);
        size_t d = at.size();
        while (d-- > 0 && ++at[d] == Members[d])
            at[d] = 0;
        if (d == size_t(-1)) return;
    }
}

// Gives Cube the map of the fields Dimensions as dimensions and Sum as their sum, all active.
inline void SetDimensionsAndSum(TPivraCube& Cube, const QStringList& Dimensions,
                                const QString& Sum) {
    TCubeDims map;
    for (const QString& name : Dimensions)
        map.AddFieldItem(name, dimDimension);
    map.AddFieldItem(Sum, dimSum).SetName(Sum); // the summary named as its field
    Cube.SetDimensionMap(&map);
}

} // namespace pivra
