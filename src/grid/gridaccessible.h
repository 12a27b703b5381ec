#pragma once
// Makes the cross-tab grid known to assistive technology as a table of its data cells with the
// row and column labels as headers. Installed once, by the first grid made.

namespace pivra {

void InstallPivraGridAccessibility();

} // namespace pivra
