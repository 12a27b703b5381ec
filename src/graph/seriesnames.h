#pragma once
// The component names of a graph's series: the base a graph searches under for a dimension, and
// fresh names for the series it creates.

#include "pivra/widgets_export.h"
#include <QSet>
#include <QString>

class QObject;

namespace pivra {

// DimensionName in capitals with every character other than A-Z and 0-9 made "_" (a character
// outside ASCII, two bytes in the ANSI code pages the names come from, makes "__"); then "_" and
// GraphName, unless GraphName begins with "PivraGraph": then "_" and the rest of GraphName after
// that prefix, except when the rest is exactly "1" (the first graph of a form adds nothing).
PIVRA_WIDGETS_EXPORT QString SeriesBaseNameOf(const QString& DimensionName,
                                              const QString& GraphName);

// Fresh series names ("Series" and a number) that no component of the form around a graph has.
// The taken names are gathered once, at the first name after Reset, so that a refresh creating
// many series walks the form once rather than once per series.
class PIVRA_WIDGETS_EXPORT TSeriesNamer {
public:
    // Forget the names gathered: components may have come or gone since.
    void Reset();
    // A name no component in the tree of Graph's topmost ancestor has, nor any name given
    // since the last Reset.
    QString NewName(const QObject* Graph);

private:
    bool FGathered = false;
    QSet<QString> FTaken; // lower-case names in the form, and those given since
    int FNext = 1;        // the number tried next
};

} // namespace pivra
