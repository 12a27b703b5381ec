// The analyst's settings in the source's stream form: written only when in use and read back
// into the same view; a form without them (as written before they existed) reads and writes
// exactly as before; damaged values are errors naming them.

#include "sourcetesting.h"

#include "platform/reader.h"
#include "platform/writer.h"
#include "support/messageof.h"

namespace pivra {

namespace {

const QString kNames[] = {"MemberSorts", "MemberTops", "MemberFilters", "ShowValuesAs"};

QString SourceText(const QString& Properties) {
    return "object Source: TPivraSource\n" + Properties + "end\n";
}

const QString kExample = QStringLiteral(
    "  DimensionCount = 3\n  SummaryCount = 2\n  CurrentSummary = 0\n  SparseRows = False\n"
    "  SparseCols = False\n  DimensionInfo = (2 -1 1 0 -1 1 0 1 0 -1 1 -1 2 1 -1)\n");

using AnalysisStreamTest = SalesSourceTest;

TEST_F(AnalysisStreamTest, SettingsSurviveAWriteAndARead) {
    Source.setObjectName("Source");
    Source.SetDimSort(1, msValueDesc); // Year, open on the rows
    Source.SetDimTop(0, 1, true);      // Region, open on the columns: bottom 1
    Source.SetDimFilter(2, {"Pear"});  // Product, closed
    Source.SetShowValuesAs(svColumnTotal);
    const TPivotAnalysis settings = Source.State().Analysis;
    std::vector<std::vector<QString>> shown;
    for (int32_t r = 0; r < Source.RowCount(); ++r) {
        shown.emplace_back();
        for (int32_t c = 0; c < Source.ColCount(); ++c) {
            QString text;
            int32_t totals = 0;
            Source.GetValueText(r, c, text, totals);
            shown.back().push_back(text);
        }
    }
    Source.SetPivraCube(nullptr);
    const QString text = WriteComponentToText(&Source);
    for (const QString& name : kNames)
        EXPECT_TRUE(text.contains(name + " = ")) << name.toStdString() << " in\n"
                                                 << text.toStdString();
    EXPECT_LT(text.indexOf("ShowValuesAs"), text.indexOf("DimensionInfo"))
        << "read before DimensionInfo applies the state";

    TPivraSource copy;
    ReadComponentFromText(text, &copy);
    copy.SetPivraCube(&Sales.Cube);
    EXPECT_EQ(copy.State().Analysis, settings);
    ASSERT_EQ(copy.RowCount(), int32_t(shown.size()));
    for (int32_t r = 0; r < copy.RowCount(); ++r)
        for (int32_t c = 0; c < copy.ColCount(); ++c) {
            QString cell;
            int32_t totals = 0;
            copy.GetValueText(r, c, cell, totals);
            EXPECT_EQ(cell, shown[size_t(r)][size_t(c)]) << "row " << r << " col " << c;
        }
    // And the same text again.
    copy.SetPivraCube(nullptr);
    EXPECT_EQ(WriteComponentToText(&copy), text);
}

TEST_F(AnalysisStreamTest, AFormWithoutSettingsReadsAndWritesAsBefore) {
    TPivraSource source;
    source.setObjectName("Source");
    ReadComponentFromText(SourceText(kExample), &source);
    EXPECT_TRUE(source.State().Analysis.IsDefault());
    source.SetPivraCube(&Sales.Cube);
    EXPECT_TRUE(source.State().Analysis.IsDefault());
    source.SetPivraCube(nullptr);
    const QString text = WriteComponentToText(&source);
    for (const QString& name : kNames)
        EXPECT_FALSE(text.contains(name)) << name.toStdString();
    // The stored layout is the fixture's first one, and reads back as it.
    EXPECT_EQ(StateText(source), StateText(Source));
    TPivraSource again;
    again.setObjectName("Source");
    ReadComponentFromText(text, &again);
    EXPECT_EQ(WriteComponentToText(&again), text);

    // A source whose settings were all put back writes none of them either.
    Source.SetDimSort(0, msLabelDesc);
    Source.SetDimSort(0, msMemberOrder);
    Source.setObjectName("Source");
    EXPECT_FALSE(WriteComponentToText(&Source).contains("MemberSorts"));
}

// The reader gathers a form's settings apart from the source's state until DimensionInfo applies
// them; what it gathered must not reach the next form read into the source.
TEST_F(AnalysisStreamTest, TheReaderKeepsNothingOfAFormOnceItIsApplied) {
    Source.setObjectName("Source");
    Source.SetDimSort(1, msValueDesc);
    Source.SetDimFilter(2, {"Pear"});
    Source.SetSparseRows(true);
    Source.SetPivraCube(nullptr);
    const QString text = WriteComponentToText(&Source);
    TPivraSource copy;
    ReadComponentFromText(text, &copy);
    ASSERT_FALSE(copy.State().Analysis.IsDefault()) << "the settings were read";
    const TPivotState& gathered = Peer(copy).LoadingState();
    EXPECT_TRUE(gathered.Analysis.IsDefault());
    EXPECT_EQ(gathered.DimInfo->Count(), 0);
    EXPECT_EQ(gathered.DimensionCount, 0);
    EXPECT_FALSE(gathered.SparseRows);
    // A form without settings read next keeps none of the first one's.
    ReadComponentFromText(SourceText(kExample), &copy);
    EXPECT_TRUE(copy.State().Analysis.IsDefault());
    EXPECT_FALSE(copy.SparseRows());
}

TEST_F(AnalysisStreamTest, ReadingAFormReplacesTheSettings) {
    Source.SetDimFilter(0, {"East"});
    ReadComponentFromText(SourceText(kExample), &Source);
    EXPECT_TRUE(Source.State().Analysis.IsDefault());
    EXPECT_EQ(Source.GetKeptCount(0), 3);
}

TEST_F(AnalysisStreamTest, DamagedValuesAreErrorsNamingThem) {
    const struct {
        const char* Property;
        const char* Expected;
    } cases[] = {
        {"MemberSorts = ('Region' 'sideways')", "'sideways' is not a member order"},
        {"MemberTops = ('Region' 0)", "0 is not a count of members"},
        {"MemberFilters = ('Region' 0)", "keeps 0 members"},
        {"MemberFilters = ('Region' 2 'East')", "lists fewer than 2 members"},
        {"ShowValuesAs = 'upside'", "'upside' is not a way to show values"},
    };
    for (const auto& c : cases) {
        TPivraSource source;
        const QString form = SourceText(QStringLiteral("  ") + c.Property + "\n" + kExample);
        const QString message = MessageOf<Exception>([&] { ReadComponentFromText(form, &source); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Expected)))
            << c.Property << ": " << message.toStdString();
    }
}

} // namespace

} // namespace pivra
