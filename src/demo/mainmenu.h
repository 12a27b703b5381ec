#pragma once
// The demo's menu bar, added in code (the form file stays as it is): File > Open Table... makes
// the cube read another table (demo/opentable.h), File > Export CSV... writes the cross-tab as
// `pivra view --format csv` does, Export XLSX... writes it as a workbook with the chart and the
// cube's cells, Print..., Print Preview... and Export PDF... print the grid and the chart (Fit to
// Page Width scales the grid to the page's width), File > Exit closes the form, Cube > Edit
// Cube... opens the cube editor on the form's cube. And the window's remembered geometry.

#include "grid/gridprintoptions.h"

#include <QString>

namespace pivra {

class TForm1;
class TPivraSource;

// Puts the menu bar on Form, above its controls.
void AddMainMenu(TForm1& Form);

// Writes the view of Source (active) to File as CSV, one line per grid row. Raises Exception
// naming the file when it cannot be written, and "The cube is not built" when Source is inactive.
void ExportViewCsv(TPivraSource& Source, const QString& File);

// Writes the grid of Form as shown to File as a workbook: the view, the chart's picture when
// there is a chart, and the cube's every cell. Raises Exception naming the file when it cannot be
// written, and "The cube is not built" when the source is inactive.
void ExportFormXlsx(TForm1& Form, const QString& File);

// How the File menu prints: the chart on a page of its own, fitted to the page's width when
// File > Fit to Page Width is checked.
TGridPrintOptions FormPrintOptions(TForm1& Form);

// The geometry of Form's window and the height of its grid as the last run left them (QSettings);
// nothing on the first run.
void RestoreFormGeometry(TForm1& Form);
void SaveFormGeometry(const TForm1& Form);

} // namespace pivra
