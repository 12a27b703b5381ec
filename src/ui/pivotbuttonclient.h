#pragma once
// What the grid and the graph ask of the pivot buttons a form places on them. The buttons live in
// src/pivot/ and implement this interface, so that the grid and the graph reach them without
// depending on the pivot panel.

#include "pivra/widgets_export.h"
#include <QList>

class QWidget;

namespace pivra {

class TPivraSource;

class PIVRA_WIDGETS_EXPORT TPivotButtonClient {
public:
    virtual ~TPivotButtonClient() = default;
    // Points the button at Source (nullptr: none) and re-reads its state from it.
    virtual void SetPivraSource(TPivraSource* Source) = 0;
    // Re-reads the button's caption, kind and look from its source.
    virtual void UpdateFromSource() = 0;
};

// The direct child widgets of Parent that are pivot buttons, in child order.
PIVRA_WIDGETS_EXPORT QList<TPivotButtonClient*> ChildPivotButtons(const QWidget* Parent);

} // namespace pivra
