// The chart kit in form files: a chart and its series declared in a form, series templates with
// their class, ParentChart, Identifier and Style, and what the writer makes of them.

#include "chart/charttesting.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "ui/panel.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Ends every line with a newline, the last one too, so entry n of the list is line n of the form.
// The read error expected for 'Chart9' counts on that: its ParentChart line is the third entry.
QString Text(std::initializer_list<const char*> Lines) {
    QString text;
    for (const char* line : Lines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

// A form as the graph's users write it: a chart, a pie template for SaleYear, and a user's line
// series that takes its points from the template. The series are the form's, not the chart's.
const QString TemplateForm = Text({
    "object Form1: TPanel",
    "  object Chart1: TCustomChart",
    "    Align = alClient",
    "    Title.Text.Strings = (",
    "      'Sale Orders Summerize Report')",
    "    BottomAxis.Title.Caption = 'SaleYear'",
    "    LeftAxis.Title.Caption = 'ItemsTotal'",
    "    Legend.Alignment = laBottom",
    "    MarginLeft = 5",
    "    View3D = True",
    "  end",
    "  object Series1: TPieSeries",
    "    Marks.Visible = True",
    "    Marks.Style = smsLabelPercent",
    "    ParentChart = Chart1",
    "    SeriesColor = clTeal",
    "    Title = 'Template: SaleYear'",
    "    DonutPercent = 30",
    "    Identifier = 'Template: SaleYear'",
    "    Style = 45",
    "  end",
    "  object Series2: TLineSeries",
    "    ParentChart = Chart1",
    "    SeriesColor = clRed",
    "    DataSource = Series1",
    "    PointerVisible = False",
    "    Identifier = '::SaleYear'",
    "    Style = 16",
    "  end",
    "end",
});

// The reader finds a class by the name in the form text, so the chart and panel classes are
// registered before each test. TGanttSeries is in neither kit, which is what the unknown class
// test needs.
class ChartStream : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterChartClasses();
        RegisterPanelClasses();
    }

    // A new form read from FormText.
    static std::unique_ptr<TPanel> Read(const QString& FormText) {
        // The reader fills a root that already exists, and the components it reads become children
        // of that root. The chart and series pointers the tests take from the form are therefore
        // good only while the returned pointer holds it.
        auto form = std::make_unique<TPanel>();
        ReadComponentFromText(FormText, form.get());
        return form;
    }
};

TEST_F(ChartStream, ASeriesTemplateIsReadWithItsClassChartIdentifierAndStyle) {
    const std::unique_ptr<TPanel> form = Read(TemplateForm);
    auto* chart = form->findChild<TCustomChart*>(QStringLiteral("Chart1"));
    ASSERT_NE(chart, nullptr);
    // Stops the test here on a wrong count, since Series(0) and Series(1) are used below. The
    // series stand in the chart in the order of the form.
    ASSERT_EQ(chart->SeriesCount(), 2);

    auto* pie = qobject_cast<TPieSeries*>(chart->Series(0));
    ASSERT_NE(pie, nullptr) << "the class comes from the form";
    EXPECT_EQ(pie->objectName(), "Series1");
    EXPECT_EQ(pie->parent(), form.get()) << "a series belongs to the form";
    EXPECT_EQ(pie->ParentChart(), chart);
    EXPECT_EQ(pie->Identifier(), "Template: SaleYear");
    EXPECT_EQ(pie->Style().toInt(), 45);
    // 45 is 32 + 8 + 4 + 1 and has no 16. Series2's whole Style is 16 and tests as persistent
    // below, so the template must not.
    EXPECT_TRUE(pie->Style().testFlag(tssIsTemplate));
    EXPECT_FALSE(pie->Style().testFlag(tssIsPersistent));
    EXPECT_EQ(pie->SeriesColor(), clTeal);
    EXPECT_EQ(pie->Title(), "Template: SaleYear");
    EXPECT_EQ(pie->DonutPercent(), 30);
    EXPECT_TRUE(pie->Marks()->Visible());
    EXPECT_EQ(pie->Marks()->Style(), smsLabelPercent);

    auto* line = qobject_cast<TLineSeries*>(chart->Series(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->DataSource(), pie);
    // The single DataSource line has to set the link at both ends: the line series knows its
    // source, and the source lists the line among its linked series.
    EXPECT_EQ(pie->LinkedSeries(), QList<TChartSeries*>{line});
    EXPECT_TRUE(line->Style().testFlag(tssIsPersistent));
    EXPECT_FALSE(line->PointerVisible());
    EXPECT_EQ(line->SeriesColor(), clRed) << "a colour from the form is kept on joining";

    EXPECT_EQ(chart->Align(), alClient);
    EXPECT_EQ(chart->Title()->Text(), QStringList{"Sale Orders Summerize Report"});
    EXPECT_EQ(chart->BottomAxis()->Title()->Caption(), "SaleYear");
    EXPECT_EQ(chart->LeftAxis()->Title()->Caption(), "ItemsTotal");
    EXPECT_EQ(chart->Legend()->Alignment(), laBottom);
    EXPECT_EQ(chart->MarginLeft(), 5);
    EXPECT_TRUE(chart->View3D());
}

TEST_F(ChartStream, ATemplateFromTheFormIsCopiedIntoANewSeriesOfItsClass) {
    // What a graph does with a template: the class and the settings come from the form.
    const std::unique_ptr<TPanel> form = Read(TemplateForm);
    auto* chart = form->findChild<TCustomChart*>(QStringLiteral("Chart1"));
    TChartSeries* templ = chart->Series(0);
    // The template's run-time class is passed on, so the copy is a TPieSeries although the pointer
    // is only a TChartSeries. Creation gives the copy its owner, chart and name; Assign then
    // brings over the settings, and the name stays Series3 because Series1 and Series2 are taken
    // in the form.
    TChartSeries* made = CreateNewSeries(form.get(), chart, templ->metaObject());
    made->Assign(templ);
    EXPECT_NE(qobject_cast<TPieSeries*>(made), nullptr);
    EXPECT_EQ(made->objectName(), "Series3");
    EXPECT_EQ(static_cast<TPieSeries*>(made)->DonutPercent(), 30);
    EXPECT_EQ(made->SeriesColor(), clTeal);
}

TEST_F(ChartStream, WhatIsWrittenReadsBackTheSame) {
    const std::unique_ptr<TPanel> form = Read(TemplateForm);
    const QString written = WriteComponentToText(form.get());
    const std::unique_ptr<TPanel> again = Read(written);
    // Two written texts are compared, not the text and TemplateForm, because the writer puts
    // properties in its own order. A property lost in the first writing would be missing from both
    // texts and go unnoticed, so single lines are looked for as well.
    EXPECT_EQ(WriteComponentToText(again.get()), written);

    // The series' own lines, in the order the writer keeps: published, then defined.
    for (const char* line :
         {"    ParentChart = Chart1\n", "    Marks.Visible = True\n",
          "    Marks.Style = smsLabelPercent\n", "    Identifier = 'Template: SaleYear'\n",
          "    Style = 45\n", "    DataSource = Series1\n", "    Title.Text.Strings = (\n",
          "    BottomAxis.Title.Caption = 'SaleYear'\n"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(line))) << line << "in\n"
                                                                 << written.toStdString();
    // DonutPercent is published and Identifier is defined, so this pair shows the order. Both
    // strings occur in Series1 alone: its Title has the same value under another key, and the
    // Identifier of Series2 is '::SaleYear'.
    EXPECT_LT(written.indexOf(QStringLiteral("DonutPercent = 30")),
              written.indexOf(QStringLiteral("Identifier = 'Template: SaleYear'")));
}

TEST_F(ChartStream, DefaultsAreNotWritten) {
    TPanel form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* chart = new TCustomChart(&form);
    chart->setObjectName(QStringLiteral("Chart1"));
    auto* series = new TBarSeries(&form);
    series->setObjectName(QStringLiteral("Series1"));
    // Joining the chart gives the series its colour, which makes SeriesColor the one look setting
    // expected in the text below.
    series->SetParentChart(chart);
    const QString written = WriteComponentToText(&form);
    // Names ending in a dot catch any property of that part. Style is searched with its line break
    // and indent, so that only a property line of the chart or the series itself matches.
    for (const char* absent : {"Identifier", "\n    Style", "Marks.", "Active", "ColorEachPoint",
                               "ValueFormat", "BarWidthPercent", "View3D", "Legend.", "Margin",
                               "Title.", "Axis.", "Wall.", "AllowZoom", "Chart3DPercent"})
        EXPECT_FALSE(written.contains(QLatin1String(absent))) << absent << " in\n"
                                                              << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("SeriesColor = clRed")))
        << "the colour the chart gave the series";
}

TEST_F(ChartStream, AnUnknownSeriesClassOrChartIsAReadError) {
    const QString unknownClass = Text({
        "object Form1: TPanel",
        "  object Series1: TGanttSeries",
        "  end",
        "end",
    });
    EXPECT_THROW(Read(unknownClass), EClassNotFound);
    const QString unknownChart = Text({
        "object Form1: TPanel",
        "  object Series1: TBarSeries",
        "    ParentChart = Chart9",
        "  end",
        "end",
    });
    // The message is checked as well as the type, so the exception is caught by hand. FAIL is
    // reached only when the read goes through without an error.
    try {
        Read(unknownChart);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Line 3: unresolved reference 'Chart9'");
    }
    // The class is known and no chart is named, so the quoted text given for the numeric Style is
    // the only thing left to refuse.
    const QString badStyle = Text({
        "object Form1: TPanel",
        "  object Series1: TBarSeries",
        "    Style = 'x'",
        "  end",
        "end",
    });
    EXPECT_THROW(Read(badStyle), EReadError);
}

} // namespace

} // namespace pivra
