#pragma once
// What the editor may change on a cube, remembered so that a refused OK, or a Cancel after the
// cell counts were fetched, can give the cube back as it was: its limits, its map, whether it and
// its dataset were open, and its current summary.

#include "pivra/widgets_export.h"
#include <cstdint>
#include <memory>

class QString;

namespace pivra {

class TCubeDims;
class TPivraCube;

class PIVRA_WIDGETS_EXPORT TCubeSnapshot {
public:
    explicit TCubeSnapshot(TPivraCube& Cube);
    ~TCubeSnapshot();
    TCubeSnapshot(const TCubeSnapshot&) = delete;
    TCubeSnapshot& operator=(const TCubeSnapshot&) = delete;

    // The limits as they were.
    void RestoreLimits(TPivraCube& Cube) const;
    // The map as it was, built again when the cube is open and its map changed; a dataset that
    // was closed and has been opened since is closed again. Returns the message of a failure to
    // rebuild (empty when none); the map is back in any case.
    QString RestoreMap(TPivraCube& Cube) const;

    int32_t CurrentSummary() const { return FCurrentSummary; }

private:
    int32_t FMaxDimensions, FMaxSummaries, FMaxCells;
    std::unique_ptr<TCubeDims> FMap; // a copy of the cube's map
    bool FCubeActive;                // the cube was open
    bool FDataSetActive;             // its dataset was open (false without one)
    int32_t FCurrentSummary;
};

// Whether two maps describe the same items with the same settings and load states.
PIVRA_WIDGETS_EXPORT bool SameMap(const TCubeDims& A, const TCubeDims& B);

} // namespace pivra
