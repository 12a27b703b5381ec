#pragma once
// The demo's dark look (pivra-demo --dark): Qt's Fusion style with a dark palette in which every
// role the suite draws with is set, the tooltip colours and the disabled selection included, so
// that no light colour of the default palette is left among the dark ones.

#include <QPalette>

class QApplication;

namespace pivra {

// Light text on dark greys; a blue selection dark enough for white text.
QPalette DarkPalette();

// Fusion and DarkPalette for the whole application.
void UseDarkLook(QApplication& App);

} // namespace pivra
