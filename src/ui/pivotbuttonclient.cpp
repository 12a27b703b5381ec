/*
 * Finds pivot buttons among a widget's direct children by dynamic_cast, as their interface is not
 * a QObject class.
 */
#include "ui/pivotbuttonclient.h"

#include <QWidget>

namespace pivra {

QList<TPivotButtonClient*> ChildPivotButtons(const QWidget* Parent) {
    QList<TPivotButtonClient*> buttons;
    if (!Parent) return buttons;
    for (QObject* child : Parent->children())
        if (auto* button = dynamic_cast<TPivotButtonClient*>(child)) buttons << button;
    return buttons;
}

} // namespace pivra
