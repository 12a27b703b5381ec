// TCustomChart::SaveImage: the chart as a PNG or an SVG file.

#include "chart/chart.h"
#include "chart/chart_p.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QtDebug>

namespace pivra {

namespace {

bool IsSvgPath(const QString& Path) {
    return QFileInfo(Path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TCustomChart::SaveImage(const QString& Path) {
    Refresh();
    d->PrepareToPaint();
    if (!IsSvgPath(Path)) {
        if (grab().save(Path, "PNG")) return true;
        qWarning("TCustomChart::SaveImage: cannot write '%s'", qUtf8Printable(Path));
        return false;
    }
    // The generator says nothing when its file cannot be opened: open it here.
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning("TCustomChart::SaveImage: cannot write '%s': %s", qUtf8Printable(Path),
                 qUtf8Printable(file.errorString()));
        return false;
    }
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size());
    generator.setViewBox(rect());
    generator.setTitle(Title()->Text().join(u' '));
    QPainter painter;
    if (!painter.begin(&generator)) {
        qWarning("TCustomChart::SaveImage: cannot draw into '%s'", qUtf8Printable(Path));
        return false;
    }
    // The widget's render, as grab() does it: a control that was never shown gets its pending
    // resize first. (QGraphicsView's render would map the viewport as it is then.)
    QWidget::render(&painter);
    painter.end();
    return file.error() == QFile::NoError;
}

} // namespace pivra
