/*
 * Derives two kinds of component name: a repeatable base built from a dimension's and a graph's
 * names, and numbered names that clash with nothing in the object tree. The base depends on its
 * arguments alone, while the namer carries a set of taken names and a counter from call to call.
 * Names that appear in the tree after the first NewName go unnoticed until Reset.
 */
#include "graph/seriesnames.h"

#include <QObject>

namespace pivra {

namespace {

// The prefix of the names a form designer gives graphs (PivraGraph1, PivraGraph2 ...).
const QString DesignerPrefix = QStringLiteral("PivraGraph");

// Object must not be null; one without a parent is its own root.
const QObject* TopmostAncestor(const QObject* Object) {
    while (Object->parent())
        Object = Object->parent();
    return Object;
}

} // namespace

QString SeriesBaseNameOf(const QString& DimensionName, const QString& GraphName) {
    QString base;
    base.reserve(DimensionName.size() + GraphName.size() + 1);
    for (const QChar c : DimensionName) {
        const char16_t u = c.unicode();
        // Only ASCII letters change case: a name's meaning never hangs on the locale.
        const char16_t upper = (u >= 'a' && u <= 'z') ? char16_t(u - 'a' + 'A') : u;
        if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9'))
            base += QChar(upper);
        else
            base += u < 0x80 ? QStringLiteral("_") : QStringLiteral("__");
    }
    if (!GraphName.startsWith(DesignerPrefix)) return base + u'_' + GraphName;
    const QString rest = GraphName.mid(DesignerPrefix.size());
    // For "Region", graph "PivraGraph1" gives "REGION", "PivraGraph2" gives "REGION_2" and "Sales"
    // gives "REGION_Sales".
    return rest == QLatin1String("1") ? base : base + u'_' + rest;
}

void TSeriesNamer::Reset() {
    FGathered = false;
    FTaken.clear();
    FNext = 1;
}

QString TSeriesNamer::NewName(const QObject* Graph) {
    if (!FGathered) {
        const QObject* root = TopmostAncestor(Graph);
        FTaken.insert(root->objectName().toLower());
        // The search goes through all depths but leaves out the root itself, hence the separate
        // insert above.
        for (const QObject* child : root->findChildren<QObject*>())
            if (!child->objectName().isEmpty()) FTaken.insert(child->objectName().toLower());
        FGathered = true;
    }
    for (;; ++FNext) {
        const QString name = QStringLiteral("Series%1").arg(FNext);
        const QString key = name.toLower();
        if (FTaken.contains(key)) continue;
        FTaken.insert(key);
        // The return skips the loop's own increment, so the counter moves on here.
        ++FNext;
        return name;
    }
}

} // namespace pivra
