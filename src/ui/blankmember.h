#pragma once
// How a member whose text is empty (a null value, an empty string) is shown where a label must
// say something: the chart's categories and series, and the grid's label cells draw a grey
// placeholder in its place. The member's text itself stays empty: cell texts, copies, exports
// and the command-line output show it as it is.

#include "ui/color.h"

#include <QCoreApplication>
#include <QString>

namespace pivra {

// "(空白)": blank (in the language in force).
inline QString BlankMemberText() {
    return QCoreApplication::translate("pivra::Ui", "(空白)");
}

// The placeholder's colour.
constexpr TColor BlankMemberColor = clGray;

} // namespace pivra
