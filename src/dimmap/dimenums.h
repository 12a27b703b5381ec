#pragma once
// The enumerations of the dimension map. They live in a Q_NAMESPACE so that the published
// properties using them stream as identifiers ("dimSum", "diAsNeeded", "binYear"); the using
// declarations below make the types and values usable without the namespace.

#include "pivra/core_export.h"
#include <QObject>

namespace pivra {

namespace PivraDimMap {
Q_NAMESPACE_EXPORT(PIVRA_CORE_EXPORT)

// What a map item is: a grouping field (dimension) or the kind of summary it computes.
enum TDimFlags {
    dimDimension,
    dimSum,
    dimCount,
    dimAverage,
    dimMin,
    dimMax,
    dimGenericAgg,
    dimUnknown,
};
Q_ENUM_NS(TDimFlags)

// The designer's choice of when an item is loaded into the cube.
enum TActiveFlags {
    diActive,   // always
    diAsNeeded, // when some view needs it
    diInactive, // never
};
Q_ENUM_NS(TActiveFlags)

// How the values of a dimension are grouped before they reach the cube.
enum TBinType {
    binNone,
    binYear,
    binQuarter,
    binMonth,
    binSet,    // one chosen set of values against all others
    binCustom, // keeps whatever bin function and format were installed
};
Q_ENUM_NS(TBinType)

} // namespace PivraDimMap

using PivraDimMap::TActiveFlags;
using PivraDimMap::TBinType;
using PivraDimMap::TDimFlags;
using enum PivraDimMap::TDimFlags;
using enum PivraDimMap::TActiveFlags;
using enum PivraDimMap::TBinType;

} // namespace pivra
