// The cross-tab grid on paper: PDFs read back with pdftotext (poppler), page by page: the pages a
// view needs across and down, the title block, header rows, label columns and page numbers on
// every page, a run's label again where a page cuts it, fitting to the page's width, the chart's
// own page, and a file that cannot be written.

#include "grid/gridtesting.h"
#include "platform/exceptions.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace pivra {

namespace {

// A tool's standard output; empty when it fails.
QString RunTool(const QString& Tool, const QStringList& Arguments) {
    QProcess process;
    process.start(Tool, Arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << Tool.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& Pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {Pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page. Compatibility forms are folded: a CJK font may map a character's glyph
// back to a radical of the same shape (小 to ⼩).
QString PageText(const QString& Pdf, int Page) {
    return RunTool("pdftotext",
                   {"-layout", "-f", QString::number(Page), "-l", QString::number(Page), Pdf, "-"})
        .normalized(QString::NormalizationForm_KC);
}

// "N / M" as the page's footer shows it (pdftotext may drop the blanks).
QRegularExpression PageNumber(int Page, int Pages) {
    return QRegularExpression(QStringLiteral("\\b%1\\s*/\\s*%2\\b").arg(Page).arg(Pages));
}

class PivraGridPrint : public PivraGridFixture {
public:
    PivraGridPrint() {
        // Eight rows, three data columns: with A4 and 10 mm margins, six rows fit a page's
        // height and one data column its width beside the two label columns.
        PivotYearRegionByProduct();
        Grid->SetDefaultColWidth(200);
        Grid->SetDefaultRowHeight(120);
        Options.PageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }
    QString Export() {
        const QString file = Folder.filePath("grid.pdf");
        Grid->ExportPdf(file, Options);
        return file;
    }
    TGridPrintOptions Options;
    QTemporaryDir Folder;
};

TEST_F(PivraGridPrint, AViewOfThreeColumnsAndTwoRowsOfPagesRepeatsItsHeadersOnEveryPage) {
    const QString pdf = Export();
    ASSERT_EQ(PageCount(pdf), 6);
    // Down, then across: pages 1 and 2 hold Apple, 3 and 4 Pear, 5 and 6 the totals.
    const struct {
        int Page;
        const char* Column;
        QStringList Rows;
        QStringList Absent;
    } pages[] = {
        {1, "Apple", {"2020", "East", "West", "2021", "North"}, {"Pear"}},
        {2, "Apple", {"2021", "小計/總計"}, {"2020", "Pear", "East"}},
        {3, "Pear", {"2020", "East", "2021"}, {"Apple"}},
        {4, "Pear", {"2021"}, {"Apple", "2020"}},
        {5, "小計/總計", {"2020", "East"}, {"Apple", "Pear"}},
        {6, "小計/總計", {"2021"}, {"Apple", "Pear"}},
    };
    for (const auto& page : pages) {
        const QString text = PageText(pdf, page.Page);
        for (const QString& header : {"Amount", "Year", "Region", "Product"})
            EXPECT_TRUE(text.contains(header))
                << "page " << page.Page << " lacks " << header.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(page.Column))) << "page " << page.Page;
        EXPECT_TRUE(text.contains(PageNumber(page.Page, 6))) << "page " << page.Page;
        for (const QString& row : page.Rows)
            EXPECT_TRUE(text.contains(row))
                << "page " << page.Page << " lacks " << row.toStdString();
        for (const QString& other : page.Absent)
            EXPECT_FALSE(text.contains(other))
                << "page " << page.Page << " has " << other.toStdString();
    }
    // The values stand in their columns: Apple 2020 West 40 on page 1, Pear 2021 North 60 on 3.
    EXPECT_TRUE(PageText(pdf, 1).contains(QRegularExpression("West\\s+40\\b")));
    EXPECT_TRUE(PageText(pdf, 3).contains(QRegularExpression("North\\s+60\\b")));
}

TEST_F(PivraGridPrint, PinnedDimensionsStandInTheTitleAndHiddenRowsAreLeftOut) {
    Source.DrillDimensionAt(dgColumns, 0, true, 0);    // Product drilled to Apple
    Grid->Dimensions()->Items(0)->SetSubtotals(false); // Region's subtotal rows hidden
    Options.FitToWidth = true;
    const QString pdf = Export();
    ASSERT_EQ(PageCount(pdf), 1);
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QRegularExpression("Amount\\s+Product = Apple")))
        << text.toStdString();
    // The grand total row shows both its labels (the inner one starts there, the subtotal rows of
    // its run being hidden); the subtotal rows, Apple's 2020 subtotal 50 among them, are gone.
    EXPECT_EQ(text.count(QStringLiteral("小計/總計")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("\\b50\\b"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("West\\s+40\\b")));
}

TEST_F(PivraGridPrint, FitToWidthPutsEveryColumnOnThePagesDown) {
    Options.FitToWidth = true;
    const QString pdf = Export();
    ASSERT_EQ(PageCount(pdf), 1) << "scaled to 72%, the eight rows fit one page";
    const QString text = PageText(pdf, 1);
    for (const QString& label : {"Apple", "Pear", "North"})
        EXPECT_TRUE(text.contains(label)) << label.toStdString();
    EXPECT_TRUE(text.contains(PageNumber(1, 1)));
    // Rows of 250 pixels: scaled to 72%, about 890 pixels are left below the two header rows,
    // room for three rows a page.
    Grid->SetDefaultRowHeight(250);
    const QString tall = Export();
    EXPECT_EQ(PageCount(tall), 3);
    EXPECT_TRUE(PageText(tall, 3).contains("Pear")) << "every column on every page";
}

TEST_F(PivraGridPrint, TheChartHasAPageOfItsOwn) {
    QLabel chart("Chart stand-in");
    chart.resize(400, 300);
    Options.Chart = &chart;
    const QString pdf = Export();
    ASSERT_EQ(PageCount(pdf), 7);
    const QString last = PageText(pdf, 7);
    EXPECT_TRUE(last.contains("Chart stand-in"));
    EXPECT_TRUE(last.contains(PageNumber(7, 7)));
    EXPECT_FALSE(last.contains("Region")) << "no table on the chart's page";
}

TEST_F(PivraGridPrint, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    const QString file = Folder.filePath("missing/grid.pdf");
    const QString message = MessageOf<Exception>([&] { Grid->ExportPdf(file, Options); });
    const QString start =
        QStringLiteral("Cannot write \"%1\": ").arg(QDir::toNativeSeparators(file));
    EXPECT_TRUE(message.startsWith(start) && message.size() > start.size())
        << message.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace

} // namespace pivra
