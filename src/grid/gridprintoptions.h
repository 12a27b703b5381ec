#pragma once
// Printing the cross-tab grid (TCustomPivraGrid::Print, ExportPdf): what the grid shows, hidden
// rows and columns left out, in its colours and fonts, across as many pages as it needs. Every
// page repeats the title block (the summary and the dimensions pinned to one member), the header
// rows and the label columns, and carries its number; a run of labels cut by a page shows its
// label again at the page's top (left). Pages run down, then across. A chart, when given, has a
// page of its own after the grid's.

#include "pivra/widgets_export.h"
#include <QPageLayout>

class QWidget;

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TGridPrintOptions {
    // Scales the table so that all its columns fit the page's width; the pages then run down only.
    bool FitToWidth = false;
    // Drawn on a page of its own, as large as the page allows at its own proportions.
    QWidget* Chart = nullptr;
    // The page size, orientation and margins of ExportPdf; an invalid layout takes A4 portrait
    // with 15 mm margins. Print uses the printer's own layout.
    QPageLayout PageLayout;
};

} // namespace pivra
