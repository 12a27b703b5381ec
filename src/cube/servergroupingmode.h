#pragma once
// Whether a cube over a server's table or query lets the server group the records. In a
// Q_NAMESPACE so that the cube's published property streams it as an identifier ("sgAuto").

#include "pivra/core_export.h"
#include <QObject>

namespace pivra {

namespace PivraCubeEnums {
Q_NAMESPACE_EXPORT(PIVRA_CORE_EXPORT)

enum TServerGrouping {
    sgAuto,   // the server groups where the map allows it; otherwise the records are streamed
    sgNever,  // the records are always streamed to the cube
    sgAlways, // the server groups; a map it cannot group fails the build, naming the reason
};
Q_ENUM_NS(TServerGrouping)

} // namespace PivraCubeEnums

using PivraCubeEnums::TServerGrouping;
using enum PivraCubeEnums::TServerGrouping;

} // namespace pivra
