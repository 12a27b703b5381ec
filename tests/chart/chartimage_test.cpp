// The chart as a picture: SaveImage's PNG and SVG files, and what grab() shows.

#include "chart/chartpalette.h"
#include "chart/charttesting.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Where the pictures of this test go when PIVRA_CHART_PICTURES names a folder, to be looked at.
QString PicturePath(const QTemporaryDir& Dir, const QString& Name) {
    const QString folder = qEnvironmentVariable("PIVRA_CHART_PICTURES");
    return (folder.isEmpty() ? Dir.path() : folder) + u'/' + Name;
}

// The share of Image's pixels that have Colour exactly.
double ColourShare(const QImage& Image, const QColor& Colour) {
    qint64 count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y).rgb() == Colour.rgb()) ++count;
    return double(count) / (qint64(Image.width()) * Image.height());
}

// A chart of two bar series over three years, titled like the demo's.
void FillSales(TChartFixture& f) {
    f.Chart()->Title()->Add(QStringLiteral("Sale Orders Summerize Report"));
    f.Chart()->BottomAxis()->Title()->SetCaption(QStringLiteral("SaleYear"));
    f.Chart()->LeftAxis()->Title()->SetCaption(QStringLiteral("ItemsTotal"));
    f.AddSeries(&TBarSeries::staticMetaObject, QStringLiteral("1221"), {120, 300, 180},
                {"2001", "2002", "2003"});
    f.AddSeries(&TBarSeries::staticMetaObject, QStringLiteral("1231"), {240, 60, 90});
}

TEST(ChartImage, SaveImageWritesAPngOfTheChart) {
    QTemporaryDir dir;
    TChartFixture f;
    FillSales(f);
    const QString path = PicturePath(dir, QStringLiteral("chart.png"));
    ASSERT_TRUE(f.Chart()->SaveImage(path));
    QImage image;
    ASSERT_TRUE(image.load(path, "PNG"));
    EXPECT_EQ(image.size(), f.Chart()->size());
    // The bars of both series fill a good part of the picture.
    EXPECT_GT(ColourShare(image, ColorToQColor(GetDefaultColor(0))), 0.05);
    EXPECT_GT(ColourShare(image, ColorToQColor(GetDefaultColor(1))), 0.05);
}

TEST(ChartImage, SaveImageWritesAnSvgWhenThePathSaysSo) {
    QTemporaryDir dir;
    TChartFixture f;
    FillSales(f);
    const QString path = PicturePath(dir, QStringLiteral("chart.SVG"));
    ASSERT_TRUE(f.Chart()->SaveImage(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("Sale Orders Summerize Report")) << "the title, as text";
    EXPECT_TRUE(svg.contains("SaleYear"));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(), f.Chart()->size()));
    // Drawn back, it shows the whole chart at its size: the bars of both series.
    QImage drawn(f.Chart()->size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    EXPECT_GT(ColourShare(drawn, ColorToQColor(GetDefaultColor(0))), 0.05);
    EXPECT_GT(ColourShare(drawn, ColorToQColor(GetDefaultColor(1))), 0.05);
}

TEST(ChartImage, AFileThatCannotBeWrittenIsRefusedWithAWarning) {
    TChartFixture f;
    FillSales(f);
    TWarningCatcher warnings;
    EXPECT_FALSE(f.Chart()->SaveImage(QStringLiteral("/nonexistent-folder/chart.png")));
    EXPECT_FALSE(f.Chart()->SaveImage(QStringLiteral("/nonexistent-folder/chart.svg")));
    EXPECT_TRUE(warnings.Saw(QStringLiteral("cannot write '/nonexistent-folder/chart.png'")));
    EXPECT_TRUE(warnings.Saw(QStringLiteral("cannot write '/nonexistent-folder/chart.svg'")));
}

// The centre of a bar in the grabbed picture: the set's bar of a category lies at the category
// index, shifted by the set's place among the sets (QBarSeries splits the bar width evenly).
QPoint BarCentre(TChartFixture& f, int Set, int Sets, int Category, double Value) {
    auto* bars = qobject_cast<QAbstractBarSeries*>(f.Built()->series()[0]);
    const qreal width = bars->barWidth();
    const qreal x = Category - width / 2 + (Set + 0.5) * width / Sets;
    const QPointF scene = f.Built()->mapToPosition(QPointF(x, Value / 2), bars);
    return f.Chart()->mapFromScene(f.Built()->mapToScene(scene));
}

TEST(ChartImage, GrabShowsTheBarsInThePaletteColoursAndTheirMarks) {
    QTemporaryDir dir;
    TChartFixture f;
    FillSales(f);
    f.Chart()->Series(0)->Marks()->SetVisible(true);
    f.Chart()->Refresh();
    const QImage image = f.Chart()->grab().toImage();
    image.save(PicturePath(dir, QStringLiteral("bars.png")));

    const QColor first = ColorToQColor(GetDefaultColor(0));
    const QColor second = ColorToQColor(GetDefaultColor(1));
    const double values[2][3] = {{120, 300, 180}, {240, 60, 90}};
    for (int set = 0; set < 2; ++set)
        for (int category = 0; category < 3; ++category) {
            const QPoint at = BarCentre(f, set, 2, category, values[set][category]);
            EXPECT_EQ(image.pixelColor(at), set == 0 ? first : second)
                << "set " << set << ", category " << category << " at " << at.x() << "," << at.y();
        }

    // Each mark stands just above its bar, centred on it.
    for (QGraphicsItem* item : f.Built()->childItems()) {
        if (item->data(OverlayItemKey).toString() != QLatin1String(OverlayMark)) continue;
        auto* mark = static_cast<QGraphicsSimpleTextItem*>(item);
        const int category = QStringList{"120", "300", "180"}.indexOf(mark->text());
        ASSERT_GE(category, 0) << mark->text().toStdString();
        const QPoint centre = BarCentre(f, 0, 2, category, values[0][category]);
        const QPoint top = BarCentre(f, 0, 2, category, values[0][category] * 2);
        const QRectF box = f.Chart()->mapFromScene(mark->sceneBoundingRect()).boundingRect();
        EXPECT_NEAR(box.center().x(), centre.x(), 2) << mark->text().toStdString();
        EXPECT_LE(box.bottom(), top.y()) << mark->text().toStdString();
        EXPECT_GE(box.bottom(), top.y() - 8) << mark->text().toStdString();
        EXPECT_TRUE(mark->isVisible());
    }
    EXPECT_EQ(f.OverlayTexts(OverlayMark).size(), 3);
}

TEST(ChartImage, AGrabAfterARefreshShowsTheNewAxesAndLegend) {
    TChartFixture f;
    FillSales(f);
    f.Chart()->Refresh();
    f.Chart()->grab();
    // A second model, drawn without the event loop running in between.
    f.Chart()->FreeAllSeries();
    f.AddSeries(&TLineSeries::staticMetaObject, QStringLiteral("only"), {5000, 9000});
    f.Chart()->Refresh();
    f.Chart()->grab();
    auto* values = qobject_cast<QValueAxis*>(f.Built()->axes(Qt::Vertical)[0]);
    EXPECT_GE(values->max(), 9000);
    EXPECT_EQ(f.Chart()->chart(), f.Built());
    EXPECT_EQ(f.LegendLabels(), QStringList{"only"});
    EXPECT_TRUE(f.Built()->legend()->markers()[0]->isVisible());
    EXPECT_GT(f.Built()->plotArea().width(), 0) << "laid out by the grab";
}

} // namespace

} // namespace pivra
