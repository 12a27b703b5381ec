#pragma once
#include "pivra/widgets_export.h"
// Makes the cross-tab grid known to assistive technology as a table of its data cells with the
// row and column labels as headers. Installed once, by the first grid made.

namespace pivra {

PIVRA_WIDGETS_EXPORT void InstallPivraGridAccessibility();

} // namespace pivra
