// Colours without a name in the form of real controls: a panel, the cross-tab grid (its own
// colours, a font's and a display item's) and a chart with a series, each given an RGB value or a
// system colour index that no identifier names, written to a form and read back equal.

#include "chart/chart.h"
#include "chart/chartfactory.h"
#include "chart/seriesclasses.h"
#include "grid/pivragrid.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "ui/font.h"
#include "ui/panel.h"

#include <gtest/gtest.h>
#include <memory>

namespace pivra {

namespace {

// Values no identifier names: RGB colours, and a system colour index outside the table.
constexpr TColor Ochre = TColor(0x00C08040);    // written 12615744
constexpr TColor Rust = TColor(0x00204080);     // written 2113664
constexpr TColor Lilac = TColor(0x00E0A0C0);    // written 14721216
constexpr TColor Moss = TColor(0x00306050);     // written 3170384
constexpr TColor Sand = TColor(0x0080C0E0);     // written 8437984
constexpr TColor Unlisted = TColor(0xFF000019); // written -16777191

class UnnamedColorForm : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPanelClasses();
        RegisterPivraGridClasses();
        RegisterChartClasses();
    }

    // A form holding a panel, a grid and a chart with a bar series, each with unnamed colours.
    static std::unique_ptr<TPanel> BuildForm() {
        auto form = std::make_unique<TPanel>();
        form->setObjectName(QStringLiteral("Form1"));
        auto* panel = new TPanel(form.get());
        panel->setObjectName(QStringLiteral("Panel1"));
        panel->SetColor(Ochre);

        auto* grid = new TPivraGrid(form.get());
        grid->setObjectName(QStringLiteral("PivraGrid1"));
        grid->SetDataColor(Rust);
        grid->SetLabelSumColor(Unlisted);
        grid->CaptionFont()->SetColor(Lilac);
        static_cast<TDisplayDim*>(grid->Dimensions()->Add())->SetColor(Moss);

        auto* chart = new TCustomChart(form.get());
        chart->setObjectName(QStringLiteral("Chart1"));
        chart->BackWall()->SetColor(Sand);
        auto* series = new TBarSeries(form.get());
        series->setObjectName(QStringLiteral("Series1"));
        series->SetParentChart(chart);
        series->SetSeriesColor(Ochre);
        return form;
    }
};

TEST_F(UnnamedColorForm, ControlColorsAreWrittenAsIntegersAndReadBackEqual) {
    const std::unique_ptr<TPanel> form = BuildForm();
    const QString written = WriteComponentToText(form.get());
    for (const char* line : {
             "    Color = 12615744\n",
             "    DataColor = 2113664\n",
             "    LabelSumColor = -16777191\n",
             "    CaptionFont.Color = 14721216\n",
             "        Color = 3170384\n",
             "    BackWall.Color = 8437984\n",
             "    SeriesColor = 12615744\n",
         })
        EXPECT_TRUE(written.contains(QString::fromLatin1(line))) << line << "in\n"
                                                                 << written.toStdString();

    TPanel again;
    ReadComponentFromText(written, &again);
    auto* panel = again.findChild<TPanel*>(QStringLiteral("Panel1"));
    auto* grid = again.findChild<TPivraGrid*>(QStringLiteral("PivraGrid1"));
    auto* chart = again.findChild<TCustomChart*>(QStringLiteral("Chart1"));
    auto* series = again.findChild<TBarSeries*>(QStringLiteral("Series1"));
    ASSERT_TRUE(panel && grid && chart && series);
    EXPECT_EQ(panel->Color(), Ochre);
    EXPECT_EQ(grid->DataColor(), Rust);
    EXPECT_EQ(grid->LabelSumColor(), Unlisted);
    EXPECT_EQ(grid->CaptionFont()->Color(), Lilac);
    ASSERT_EQ(grid->Dimensions()->Count(), 1);
    EXPECT_EQ(grid->Dimensions()->Items(0)->Color(), Moss);
    EXPECT_EQ(chart->BackWall()->Color(), Sand);
    EXPECT_EQ(series->SeriesColor(), Ochre);
    EXPECT_EQ(WriteComponentToText(&again), written) << "the read form writes the same text";
}

TEST_F(UnnamedColorForm, NamedColorsOfTheSameControlsStayIdentifiers) {
    const std::unique_ptr<TPanel> form = BuildForm();
    auto* grid = form->findChild<TPivraGrid*>(QStringLiteral("PivraGrid1"));
    grid->SetDataColor(clInfoBk);
    grid->SetLabelSumColor(clMaroon);
    auto* series = form->findChild<TBarSeries*>(QStringLiteral("Series1"));
    series->SetSeriesColor(TColor(0x000080)); // clMaroon's value, set as a plain number
    const QString written = WriteComponentToText(form.get());
    EXPECT_FALSE(written.contains(QStringLiteral("DataColor ="))) << "clInfoBk is the default";
    EXPECT_TRUE(written.contains(QStringLiteral("LabelSumColor = clMaroon\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("SeriesColor = clMaroon\n")));
}

} // namespace

} // namespace pivra
