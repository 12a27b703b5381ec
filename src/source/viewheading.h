#pragma once
// What a view shows besides its cells, for the exports that hand it on: the summary its cells
// hold, the dimensions pinned to one member (drilled by the user or fixed by the map's binning),
// and how the summary's values are shown.

#include "source/excelformat.h"

#include "pivra/core_export.h"
#include <QStringList>

namespace pivra {

class TFieldDefinition;
class TPivraSource;

// The current summary's name, then "Name = Member" for every dimension that is drilled or fixed
// to one member, in dimension order ("SaleYear = 2004"). A dimension drilled to all members
// restricts nothing and is left out. Empty when the source is not active.
PIVRA_CORE_EXPORT QStringList ViewHeading(const TPivraSource& Source);

// How the cube shows the current summary's values: its kind (float, currency, date; integers,
// Booleans and the rest as general values) and its display format.
PIVRA_CORE_EXPORT TValueFormat ViewValueFormat(const TPivraSource& Source);
// The same for any summary or dimension of a cube by its field definition.
PIVRA_CORE_EXPORT TValueFormat ValueFormatOf(const TFieldDefinition& Definition);

} // namespace pivra
