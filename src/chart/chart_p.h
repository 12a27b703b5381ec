#pragma once
// The machinery of TCustomChart, not part of its API: the QChart a refresh built and the view has
// not taken yet, the update bracket, the refresh waiting in the event loop, the pan under way, and
// the helpers that hand a built chart to the view and discard the old one. Only the chart's own
// files, its series (which join and leave its list) and its tests (through their test peer)
// include this header; applications use chart.h.

#include "chart/chart.h"

#include "pivra/widgets_export.h"
#include <QPoint>

class QChart;

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TCustomChart::TPrivate {
    explicit TPrivate(TCustomChart& Chart) : q(Chart) {}

    // Puts the chart of the last refresh into the view.
    void ShowBuiltChart();
    // Shows the built chart and lays it out, for a paint.
    void PrepareToPaint();
    // Deletes a chart the view no longer shows, from the event loop (it may hold many items).
    void Discard(QChart* Chart);
    // A series joins the end of the list (given the first free palette colour when it has
    // none) or leaves it; the drawing is out of date.
    void InsertSeries(TChartSeries* Series);
    void DetachSeries(TChartSeries* Series);
    // The first palette index whose colour no series of the chart has (0 when all are taken).
    int FreePaletteIndex() const;

    TCustomChart& q;

    QChart* Built = nullptr;    // built by the last refresh and not yet shown; owned
    int UpdateCount = 0;        // BeginUpdate nesting
    bool Dirty = true;          // the QChart does not show the model
    bool RefreshPosted = false; // a refresh from the event loop is pending
    bool Panning = false;       // the middle button is down, dragging the plot
    QPoint PanFrom;             // the mouse position the pan last moved from
};

} // namespace pivra
