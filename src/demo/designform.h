#pragma once
// `pivra-demo --design FORM`: the form file FORM opened the way a form designer opens it, its
// components designing (no handler runs, the cube builds only to its design data level), and the
// cube editor shown on the form's cube, with the design-time controls. When the editor tells the
// form's designer hook of a change (OK), the form is written back to FORM; otherwise FORM stays
// untouched.

#include <QString>

namespace pivra {

// Runs the design session over the form file Path. Returns true when the form was written back.
// Raises Exception naming the file when it cannot be read or written, when it holds no cube, or
// when the cube's dataset cannot be read (the editor could not open on it); Path is unchanged then.
bool DesignFormFile(const QString& Path);

// Writes Text to Path as UTF-8 through a temporary file beside it that is renamed over Path, so
// that a failed write leaves the old file whole. Raises Exception naming the file on failure.
void WriteFormFileAtomically(const QString& Path, const QString& Text);

} // namespace pivra
