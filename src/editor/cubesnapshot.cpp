/*
 * Copies a cube's limits, map and open states on construction and writes them back on request.
 * Limits and map are restored by separate calls. RestoreMap weighs the cube's present map and
 * state against the remembered ones to choose between closing the dataset, just setting the map,
 * and building again. A failed build ends with the cube closed under its old map.
 */
#include "editor/cubesnapshot.h"

#include "cube/pivracube.h"
#include "platform/exceptions.h"

namespace pivra {

namespace {

bool SameItem(const TCubeDim& A, const TCubeDim& B) {
    return A.Fieldname() == B.Fieldname() && A.Name() == B.Name() && A.Format() == B.Format() &&
           A.BaseName() == B.BaseName() && A.FieldType() == B.FieldType() &&
           A.DimensionType() == B.DimensionType() && A.ActiveFlag() == B.ActiveFlag() &&
           A.Active() == B.Active() && A.DerivedFrom() == B.DerivedFrom() &&
           A.BinType() == B.BinType() && A.StartValue() == B.StartValue() &&
           A.StartDate() == B.StartDate();
}

} // namespace

// Items are compared by position, so the same items in another order count as a different map.
bool SameMap(const TCubeDims& A, const TCubeDims& B) {
    if (A.Count() != B.Count()) return false;
    for (int i = 0; i < A.Count(); ++i)
        if (!SameItem(*A.Items(i), *B.Items(i))) return false;
    return true;
}

TCubeSnapshot::TCubeSnapshot(TPivraCube& Cube)
    : FMaxDimensions(Cube.MaxDimensions()), FMaxSummaries(Cube.MaxSummaries()),
      FMaxCells(Cube.MaxCells()), FMap(std::make_unique<TCubeDims>()), FCubeActive(Cube.Active()),
      FDataSetActive(Cube.DataSet() && Cube.DataSet()->Active()),
      FCurrentSummary(Cube.CurrentSummary()) {
    FMap->Assign(Cube.DimensionMap());
}

TCubeSnapshot::~TCubeSnapshot() = default;

void TCubeSnapshot::RestoreLimits(TPivraCube& Cube) const {
    Cube.SetMaxDimensions(FMaxDimensions);
    Cube.SetMaxSummaries(FMaxSummaries);
    Cube.SetMaxCells(FMaxCells);
}

QString TCubeSnapshot::RestoreMap(TPivraCube& Cube) const {
    TDataSet* dataSet = Cube.DataSet();
    const bool changed = !SameMap(*Cube.DimensionMap(), *FMap);
    try {
        // Tested first: closing the dataset closes the cube as well, so the old map needs no build
        // here even when it differs.
        if (dataSet && !FDataSetActive && dataSet->Active()) {
            dataSet->Close(); // closes the cube, too
            Cube.SetDimensionMap(FMap.get());
        } else if (!FCubeActive || (Cube.Active() && !changed)) {
            Cube.SetDimensionMap(FMap.get());
        } else if (Cube.Active()) {
            // The build gets a copy, so FMap is still untouched if this throws and the handler
            // below has to set it.
            TCubeDims map;
            map.Assign(FMap.get());
            Cube.ApplyDimensionMap(&map, true);
        } else {
            // A rebuild under the refused map failed and left the cube closed.
            Cube.SetDimensionMap(FMap.get());
            Cube.SetActive(true);
        }
    } catch (const Exception& e) {
        // Whatever the build says, the cube must not keep a map that is not the one it had.
        Cube.SetActive(false);
        Cube.SetDimensionMap(FMap.get());
        return e.Message();
    }
    return {};
}

} // namespace pivra
