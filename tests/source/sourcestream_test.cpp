// The source's state in its form's stream: the six defined properties written and read back,
// the stored example layout, stored states that do not fit the cube, undefined codes, damaged
// lists, and a form whose source refers to its cube by name.

#include "sourcetesting.h"

#include "platform/classregistry.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "source/sourceclasses.h"
#include "support/messageof.h"
#include "support/streamtestcomponents.h"

#include <QRegularExpression>

namespace pivra {

namespace {

QString SourceText(const QString& Properties) {
    return "object Source: TPivraSource\n" + Properties + "end\n";
}

// A source read from Properties, not attached to any cube.
std::unique_ptr<TPivraSource> ReadSource(const QString& Properties) {
    // With no cube attached there is nothing to fit the state to, so what was read stays as
    // stored. Tests can inspect it raw, or attach a cube and see whether it is kept or replaced.
    auto source = std::make_unique<TPivraSource>();
    ReadComponentFromText(SourceText(Properties), source.get());
    return source;
}

// Each dimension takes five integers: group, level, state, position, member. Here 2 -1 2 0 -1 is a
// closed column dimension at position 0 without a level or member, and 1 0 1 0 -1 an open row
// dimension at position 0, level 0.
const QString kExample = QStringLiteral(
    "  DimensionCount = 2\n  SummaryCount = 1\n  CurrentSummary = 0\n  SparseRows = False\n"
    "  SparseCols = False\n  DimensionInfo = (2 -1 2 0 -1 1 0 1 0 -1)\n");

using SourceStreamTest = TFixedSettingsTest;

TEST_F(SourceStreamTest, TheStoredExampleIsRetainedByACubeOfTheSameShape) {
    auto source = ReadSource(kExample);
    TGridCube grid({3, 2}); // two dimensions, one summary
    grid.Open();
    source->SetPivraCube(&grid.Cube);
    // The first dimension stays closed on the columns instead of taking the default layout.
    EXPECT_EQ(StateText(*source),
              (std::vector<std::string>{"cols closed 0/-1 -1", "rows open 0/0 -1"}));
    // D1 is open on the rows with 2 members, plus the total: 3 rows. D0 is closed, so the columns
    // have just their total position; the default layout would open its 3 members and give 4.
    EXPECT_EQ(source->RowCount(), 3);
    EXPECT_EQ(source->ColCount(), 1);
}

TEST_F(SourceStreamTest, APivotedStateSurvivesAWriteAndARead) {
    TSalesCube sales;
    sales.Open();
    TPivraSource source;
    source.setObjectName("Source");
    source.SetPivraCube(&sales.Cube);
    // Swapping moves Region to the rows and Year to the columns, so a copy that fell back to the
    // default layout could not match.
    source.SwapDimensions(dgRows, dgColumns, false, 0, 0);
    // Product is dimension 2 and its member 1 is Pear, so a member index has to survive the round
    // trip as well.
    source.DrillDimension(2, 1);
    source.SetSparseRows(true);
    source.SetCurrentSummary(1);
    const std::vector<std::string> pivoted = StateText(source);
    source.SetPivraCube(nullptr); // the text then names no cube
    const QString text = WriteComponentToText(&source);

    // All six, in their order, after the published properties.
    qsizetype at = 0;
    // Each search starts where the previous name was found, so a name that is missing or out of
    // order yields -1 and fails. The maximum then keeps the old offset, and the remaining names
    // are still checked from a valid place.
    for (const char* name : {"DimensionCount = 3", "SummaryCount = 2", "CurrentSummary = 1",
                             "SparseRows = True", "SparseCols = False", "DimensionInfo = ("}) {
        const qsizetype next = text.indexOf(QLatin1String(name), at);
        EXPECT_GE(next, at) << name << " in\n" << text.toStdString();
        at = std::max(next, at);
    }

    TPivraSource copy;
    ReadComponentFromText(text, &copy);
    // Checked before and after attaching: reading sets the flag without a cube, and taking over a
    // cube must not reset it.
    EXPECT_TRUE(copy.SparseRows());
    copy.SetPivraCube(&sales.Cube);
    EXPECT_EQ(StateText(copy), pivoted);
    EXPECT_TRUE(copy.SparseRows());
    EXPECT_EQ(copy.CurrentSummary(), 1);
    EXPECT_EQ(sales.Cube.CurrentSummary(), 1);
    EXPECT_TRUE(StateIsConsistent(copy));
}

// Both three-dimension cases store Region on the rows and Year on the columns, the reverse of the
// default. The expected state therefore shows whether the stored layout was kept, as with the
// summary 5 that merely falls back to 0, or dropped as a whole.
TEST_F(SourceStreamTest, StoredStatesThatDoNotFitTheCube) {
    struct Case {
        const char* Name;
        QString Properties;
        std::vector<std::string> State;
        int32_t CurrentSummary;
    } cases[] = {
        {"another dimension count gives the default layout",
         kExample,
         {"cols open 0/0 -1", "rows open 0/0 -1", "rows closed 1/-1 -1"},
         0},
        {"a summary beyond the cube's becomes 0",
         "  DimensionCount = 3\n  SummaryCount = 2\n  CurrentSummary = 5\n"
         "  DimensionInfo = (1 0 1 0 -1 2 0 1 0 -1 1 -1 2 1 -1)\n",
         {"rows open 0/0 -1", "cols open 0/0 -1", "rows closed 1/-1 -1"},
         0},
        {"a stored summary count other than the cube's gives the default layout",
         "  DimensionCount = 3\n  SummaryCount = 1\n  CurrentSummary = 0\n"
         "  DimensionInfo = (1 0 1 0 -1 2 0 1 0 -1 1 -1 2 1 -1)\n",
         {"cols open 0/0 -1", "rows open 0/0 -1", "rows closed 1/-1 -1"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new cube for each case, so that no summary chosen in one carries over into the next.
        TSalesCube sales;
        sales.Open();
        auto source = ReadSource(c.Properties);
        source->SetPivraCube(&sales.Cube);
        EXPECT_EQ(StateText(*source), c.State);
        EXPECT_EQ(source->CurrentSummary(), c.CurrentSummary);
    }
}

TEST_F(SourceStreamTest, CodesTheFormatDoesNotDefineReadAsUnplacedAndClosed) {
    // Group 9 falls back to none and state 7 to closed, while the defined codes around them keep
    // their meaning: state 0 is unset, and 3 is both the group "other" and the state drilled.
    auto source = ReadSource("  DimensionCount = 3\n  SummaryCount = 2\n  CurrentSummary = 0\n"
                             "  DimensionInfo = (0 -1 0 0 -1 9 -1 7 1 -1 3 -1 3 0 4)\n");
    EXPECT_EQ(StateText(*source),
              (std::vector<std::string>{"none unset 0/-1 -1", "none closed 1/-1 -1",
                                        "other drilled 0/-1 4"}));
    EXPECT_EQ(source->DimensionCount(), 3);
}

TEST_F(SourceStreamTest, AnUnsetDimensionReadsAsClosedAndOpensWhenToggled) {
    // Year is stored on the rows with state 0 and member 0. That member must not act as a filter
    // while the state is unset.
    auto source = ReadSource("  DimensionCount = 3\n  SummaryCount = 2\n  CurrentSummary = 0\n"
                             "  DimensionInfo = (2 0 1 0 -1 1 -1 0 0 0 1 -1 2 1 -1)\n");
    TSalesCube sales;
    sales.Open();
    source->SetPivraCube(&sales.Cube);
    ASSERT_EQ(source->GetDimState(1), psUnset);
    EXPECT_EQ(source->RowCount(), 1) << "no open row dimension";
    TSmallIntArray coord;
    // Column 1, row 0; the GetValue call below names the same cell with the row first.
    source->GetCellCoordinates(1, 0, coord);
    ASSERT_EQ(coord.Count(), 3);
    EXPECT_EQ(coord.Items(1), -1) << "the unset Year sums over its members";
    Variant value;
    int32_t totals = 0;
    source->GetValue(0, 1, value, totals); // North over every year and product
    EXPECT_EQ(value.AsDouble(), 60);
    source->ToggleDimension(dgRows, 0, false);
    EXPECT_EQ(source->GetDimState(1), psOpen);
    // Opening leaves the stored member 0 in place; the 3 rows are 2020, 2021 and the total.
    EXPECT_EQ(source->GetDimMember(1), 0);
    EXPECT_EQ(source->RowCount(), 3);
}

TEST_F(SourceStreamTest, AFixedDimensionIsStoredUnplacedAndFixedAgainByItsBinning) {
    TSalesCube sales;
    // The binning has to be in the dimension map before the cube opens.
    FixProductToPear(sales);
    sales.Open();
    TPivraSource source;
    source.SetPivraCube(&sales.Cube);
    source.SwapDimensions(dgRows, dgColumns, false, 0, 0);
    const std::vector<std::string> pivoted = StateText(source);
    // Eleven characters cover just the group and state, leaving position, level and member open.
    ASSERT_EQ(pivoted[2].substr(0, 11), "fixed fixed");
    source.SetPivraCube(nullptr);
    const QString text = WriteComponentToText(&source);
    // The closing parenthesis ties the match to the last five integers, those of Product: group 0,
    // level -1, state 4, position 0 and any member that is not negative.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(0\s+-1\s+4\s+0\s+\d+\s*\))")))
        << "group code 0, state code 4:\n"
        << text.toStdString();

    TPivraSource copy;
    ReadComponentFromText(text, &copy);
    // Before a cube is attached Product has no group; the cube's binning makes it fixed again.
    EXPECT_EQ(copy.GetDimGroup(2), dgNone);
    copy.SetPivraCube(&sales.Cube);
    EXPECT_EQ(StateText(copy), pivoted) << "the other dimensions keep their stored layout";
}

TEST_F(SourceStreamTest, ADamagedListIsRefusedWithAClearError) {
    struct Case {
        const char* Name;
        QString Properties;
        QString Message;
    } cases[] = {
        {"too few integers", "  DimensionCount = 2\n  DimensionInfo = (2 -1 2 0 -1 1 0)\n",
         "Line 3: DimensionInfo holds 7 integers, but DimensionCount 2 needs 10"},
        {"a negative count", "  DimensionCount = -1\n  DimensionInfo = ()\n",
         "Line 3: DimensionCount value -1 is out of range"},
        {"an integer beyond 32 bits",
         "  DimensionCount = 1\n  DimensionInfo = (1 0 1 0 5000000000)\n",
         "Line 3: DimensionInfo value 5000000000 is out of range"},
    };
    // Two dimensions need 2 * 5 = 10 integers, so 7 are refused. The last case has the right five,
    // and fails only because 5000000000 exceeds the 32-bit maximum of 2147483647.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPivraSource source;
        EXPECT_EQ(MessageOf<EReadError>(
                      [&] { ReadComponentFromText(SourceText(c.Properties), &source); }),
                  c.Message);
        EXPECT_EQ(source.State().DimInfo->Count(), 0) << "the state is as it was";
    }
}

TEST_F(SourceStreamTest, AFormCreatesItsSourceAndResolvesTheCubeByName) {
    // Creating a form from text looks classes up by name, so all of them are registered first.
    RegisterSourceClasses();
    RegisterClass<TPivraCube>();
    RegisterStreamTestClasses();
    auto form = std::make_unique<TStreamForm>();
    form->setObjectName("Form");
    // The form owns the cube and the source as their parent and deletes them.
    auto* cube = new TPivraCube(form.get());
    cube->setObjectName("Cube");
    auto* source = new TPivraSource(form.get());
    source->setObjectName("Source");
    source->SetPivraCube(cube);
    source->SetControlType(xtRadio);
    const QString text = WriteComponentToText(form.get());
    EXPECT_TRUE(text.contains("PivraCube = Cube")) << text.toStdString();

    std::unique_ptr<QObject> copy(CreateComponentFromText(text, nullptr));
    auto* readSource = copy->findChild<TPivraSource*>("Source");
    ASSERT_TRUE(readSource);
    ASSERT_TRUE(readSource->PivraCube());
    EXPECT_EQ(readSource->PivraCube()->objectName(), "Cube");
    // The first form is still alive with its own "Cube", so the parent shows that the name was
    // resolved inside the copy.
    EXPECT_EQ(readSource->PivraCube()->parent(), copy.get());
    EXPECT_EQ(readSource->PivraCube()->SourceCount(), 1);
    EXPECT_EQ(readSource->ControlType(), xtRadio);
}

} // namespace

} // namespace pivra
