#pragma once
#include "pivra/core_export.h"
// The component classes of the pivot source that a form file may name (TPivraSource). The
// program, or a test that reads forms, calls this before reading.

namespace pivra {

PIVRA_CORE_EXPORT void RegisterSourceClasses();

} // namespace pivra
