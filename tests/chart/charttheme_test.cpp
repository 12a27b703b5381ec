// The chart's look: by default it follows its palette (backgrounds, and texts and lines readable
// on them, built again when the palette changes); a Theme set draws Qt Charts' theme instead,
// keeps the series' own colours, and is written with the form.

#include "chart/charttesting.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "ui/contrast.h"
#include "ui/panel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtCharts/QBarSet>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Sets the active and inactive groups alike, so the result does not depend on whether the test's
// window has the focus. WindowText 0x20 on Window 0x35 has a contrast of only about 1.3 to 1 by
// the WCAG formula, so a chart that took the role as it stands would be hard to read.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), text(0xE8, 0xE8, 0xE8);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::Base, QColor(0x26, 0x26, 0x26));
        // The text roles left as dark as a light palette has them: the chart keeps its texts
        // readable anyway.
        p.setColor(group, QPalette::WindowText, QColor(0x20, 0x20, 0x20));
        p.setColor(group, QPalette::Text, text);
    }
    return p;
}

QColor ColorOfBrush(const QBrush& Brush) {
    return Brush.color();
}

class ChartTheme : public ::testing::Test {
protected:
    // Gives the chart something of each kind the tests look at: a title, a legend entry and,
    // through the labelled bars, axes with labels. With clBtnFace as its colour the background
    // must follow the palette's Button role.
    void SetUp() override {
        f.AddSeries(&TBarSeries::staticMetaObject, QStringLiteral("2003"), {1, 2}, {"a", "b"});
        f.Chart()->Title()->Add(QStringLiteral("Sale Orders Summerize Report"));
        f.Chart()->SetColor(clBtnFace);
    }
    // Tests take the chart from here again after every change and do not keep an earlier pointer
    // across a refresh.
    QChart* Refreshed() {
        f.Chart()->Refresh();
        return f.Built();
    }
    TChartFixture f;
};

TEST_F(ChartTheme, WithoutAThemeTheChartIsDrawnInItsPalette) {
    for (const QPalette& palette : {QPalette(QApplication::palette()), DarkPalette()}) {
        f.Chart()->setPalette(palette);
        // The first palette is the application's own, and setting it may bring no change event.
        // Invalidating makes the refresh build with the palette at hand in both rounds.
        f.Chart()->Invalidate();
        QChart* chart = Refreshed();
        const QColor background = palette.color(QPalette::Button);
        EXPECT_EQ(ColorOfBrush(chart->backgroundBrush()), background);
        EXPECT_EQ(ColorOfBrush(chart->plotAreaBackgroundBrush()), palette.color(QPalette::Base))
            << "the back wall's default colour is the palette's base";
        const QColor title = ColorOfBrush(chart->titleBrush());
        // Contrast is tested, not a fixed colour: the chart may choose any text colour that can be
        // read on the background.
        EXPECT_GE(ContrastRatio(title, background), ReadableContrast) << title.name().toStdString();
        EXPECT_GE(ContrastRatio(chart->legend()->labelColor(), background), ReadableContrast);
        for (QAbstractAxis* axis : chart->axes())
            EXPECT_GE(ContrastRatio(axis->labelsBrush().color(), background), ReadableContrast);
    }
}

TEST_F(ChartTheme, ANewPaletteBuildsTheChartAgain) {
    Refreshed();
    f.Chart()->setPalette(DarkPalette());
    // Nothing calls Refresh after the new palette, so the rebuild has to come from the palette
    // change itself, and it may wait for the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(ColorOfBrush(f.Built()->backgroundBrush()), QColor(0x35, 0x35, 0x35));
}

TEST_F(ChartTheme, AThemeDrawsQtChartsThemeAndKeepsTheSeriesColours) {
    // Read before the theme is set, because a Qt Charts theme brings series colours of its own and
    // the bars must still show this one.
    const QColor series = ColorToQColor(f.Chart()->Series(0)->SeriesColor());
    EXPECT_FALSE(f.Chart()->ThemeSet());
    f.Chart()->SetTheme(QChart::ChartThemeDark);
    QChart* chart = Refreshed();
    EXPECT_TRUE(f.Chart()->ThemeSet());
    EXPECT_EQ(chart->theme(), QChart::ChartThemeDark);
    // An empty chart with the same theme supplies the expected brushes, so no colours of Qt's are
    // copied into the test.
    QChart reference;
    reference.setTheme(QChart::ChartThemeDark);
    EXPECT_EQ(chart->backgroundBrush(), reference.backgroundBrush()) << "the theme's, not Color";
    EXPECT_EQ(chart->titleBrush(), reference.titleBrush());
    const auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barSets().value(0)->color(), series);

    // Going back must also undo the theme's brushes: the background is again the Button colour
    // that Color stands for.
    f.Chart()->ResetTheme();
    chart = Refreshed();
    EXPECT_FALSE(f.Chart()->ThemeSet());
    EXPECT_EQ(ColorOfBrush(chart->backgroundBrush()), f.Chart()->palette().color(QPalette::Button));
}

TEST_F(ChartTheme, ASetThemeIsWrittenWithTheFormAndReadBack) {
    // The fixture's constructor has already registered the chart classes; the panel classes are
    // still needed to read a TPanel form.
    RegisterPanelClasses();
    TPanel form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* chart = new TCustomChart(&form);
    chart->setObjectName(QStringLiteral("Chart1"));
    EXPECT_FALSE(WriteComponentToText(&form).contains(QStringLiteral("Theme")))
        << "no theme set: the chart follows its palette";
    chart->SetTheme(QChart::ChartThemeBlueCerulean);
    const QString written = WriteComponentToText(&form);
    // The theme is written by its enum name. The line break in the search makes sure the value
    // ends there.
    EXPECT_TRUE(written.contains(QStringLiteral("Theme = ChartThemeBlueCerulean\n")))
        << written.toStdString();
    TPanel again;
    ReadComponentFromText(written, &again);
    auto* read = again.findChild<TCustomChart*>(QStringLiteral("Chart1"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->ThemeSet());
    EXPECT_EQ(read->Theme(), QChart::ChartThemeBlueCerulean);
}

} // namespace

} // namespace pivra
