#pragma once
// What the pivot panel and its buttons read from a cube's dimension map: the map item behind a
// loaded dimension, the items a cube loads only on demand, and a map change that loads more.

#include "pivra/widgets_export.h"
#include <QString>
#include <vector>

namespace pivra {

class TCubeDim;
class TCubeDims;
class TPivraCube;
class TPivraSource;

// The cube of Source's view, or nullptr.
PIVRA_WIDGETS_EXPORT TPivraCube* SourceCube(const TPivraSource* Source);

// Index in Map of the item that is the Dim-th loaded dimension, or -1.
PIVRA_WIDGETS_EXPORT int LoadedDimensionItem(const TCubeDims& Map, int Dim);

// The value a fixed dimension Dim of Source shows: the first value of the first bin of its map
// item's set binning, formatted without a format; empty without bin data.
PIVRA_WIDGETS_EXPORT QString FixedValueText(const TPivraSource& Source, int Dim);

// Indexes of the items of Map that are not loaded and may be loaded (ActiveFlag not diInactive),
// in map order.
PIVRA_WIDGETS_EXPORT std::vector<int> OnDemandItems(const TCubeDims& Map);

// "需求之資訊無法載入. "
PIVRA_WIDGETS_EXPORT QString CannotLoadMessage();

// Hands Map to Cube (ApplyDimensionMap with a rebuild); a map error is raised again as an
// Exception whose message is CannotLoadMessage() followed by the error's.
PIVRA_WIDGETS_EXPORT void ApplyMapOrExplain(TPivraCube& Cube, TCubeDims& Map);

// A copy of Cube's map in which item Index asks to be loaded and nothing else does: a dimension
// or a plain summary itself; a derived summary (an average) through its sum and its count, when
// both exist.
PIVRA_WIDGETS_EXPORT void AskToLoad(TCubeDims& Copy, int Index);

} // namespace pivra
