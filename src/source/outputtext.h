#pragma once
// The pieces of text that the written forms of a view or a cube are made of (viewtablewriters.h,
// the pivra command): JSON strings and values, CSV fields, and the width of a text on a terminal.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

// Text as a quoted JSON string, with the characters JSON requires escaped.
PIVRA_CORE_EXPORT QString JsonString(const QString& Text);

// A value as JSON (Quote) or as a CSV field's text (not Quote): numbers as numbers (currency as an
// exact decimal), dates as ISO-8601 text (the date alone when it has no time of day), Booleans as
// true/false, texts quoted only for JSON; empty and null, and a float that is not finite (JSON
// has no infinities), as null in JSON and as nothing in CSV.
PIVRA_CORE_EXPORT QString ValueText(const Variant& Value, bool Quote);

// Text as one CSV field: quoted (its quotes doubled) when it holds a comma, a quote or a line
// break.
PIVRA_CORE_EXPORT QString CsvField(const QString& Text);

// Text with its control characters (C0, DEL, C1: the start of a terminal's escape sequences)
// written as visible escapes: \n, \r, \t, else \xHH; every other character as it is.
PIVRA_CORE_EXPORT QString VisibleText(const QString& Text);

// The columns Text takes on a terminal, by grapheme cluster (utf8proc's widths): East Asian wide
// and full-width characters and emoji take two, combining marks none, every other character one.
PIVRA_CORE_EXPORT int TerminalWidth(const QString& Text);

} // namespace pivra
