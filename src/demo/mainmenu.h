#pragma once
// The demo's menu bar, added in code (the form file stays as it is): File > Open Table... makes
// the cube read another table (demo/opentable.h), File > Export CSV... writes the cross-tab as
// `pivra view --format csv` does, File > Exit closes the form, Cube > Edit Cube... opens the cube
// editor on the form's cube. And the window's remembered geometry.

#include <QString>

namespace pivra {

class TForm1;
class TPivraSource;

// Puts the menu bar on Form, above its controls.
void AddMainMenu(TForm1& Form);

// Writes the view of Source (active) to File as CSV, one line per grid row. Raises Exception
// naming the file when it cannot be written, and "The cube is not built" when Source is inactive.
void ExportViewCsv(TPivraSource& Source, const QString& File);

// The geometry of Form's window and the height of its grid as the last run left them (QSettings);
// nothing on the first run.
void RestoreFormGeometry(TForm1& Form);
void SaveFormGeometry(const TForm1& Form);

} // namespace pivra
