#pragma once
// Every cell of a built cube with a value, for the outputs that list a cube in long form (the
// `pivra cube` command, a workbook's cells sheet).

#include "arrays/numericarrays.h"
#include "cube/datacache.h"
#include "cube/pivracube.h"
#include "platform/variant.h"

#include <cstdint>
#include <vector>

namespace pivra {

// Calls Visit(Coord, Values) for every cell address of the cube in address order (last dimension
// fastest, each dimension's members in order and then all members) at which some summary has a
// value; Values holds each summary's value there, Empty where it has none. Nothing of the walk is
// kept, so its memory does not grow with the cells. The walk leaves marks of totals read; the
// caller resets them (TDataCache::ResetTotals) when it is done.
template <class TVisit>
void ForEachCubeCell(TCustomDataStore& Cube, TVisit&& Visit) {
    const int dims = Cube.DimensionCount();
    const int sums = Cube.SummaryCount();
    TDataCache& cache = Cube.DataCache();
    TSmallIntArray coord;
    for (int d = 0; d < dims; ++d)
        coord.SetItems(d, int16_t(0));
    std::vector<Variant> values(static_cast<size_t>(sums));
    for (;;) {
        bool any = false;
        for (int s = 0; s < sums; ++s) {
            Variant& value = values[size_t(s)];
            value = Variant();
            if (cache.LookupAsFirstRead(coord, s, value))
                any = true;
            else
                value = Variant();
        }
        if (any) Visit(coord, values);
        int d = dims - 1;
        for (; d >= 0; --d) {
            const int16_t digit = coord.Items(d);
            if (digit == -1) {
                coord.SetItems(d, int16_t(0)); // wraps; the next dimension to the left advances
                continue;
            }
            coord.SetItems(d, digit + 1 < Cube.GetValueCount(d) ? int16_t(digit + 1) : int16_t(-1));
            break;
        }
        if (d < 0) break;
    }
}

} // namespace pivra
