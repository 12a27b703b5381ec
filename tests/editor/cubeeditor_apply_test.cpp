// OK, Cancel and the memory page of the cube editor: the edited map handed to the cube by a
// rename or a rebuild, the limits and their messages, the cell-limit question, the counts,
// design time against run time, and a refused OK or a Cancel leaving the cube as it was.

#include "editortesting.h"

#include "arrays/numericarrays.h"
#include "cube/datacache.h"
#include "cube/summary.h"
#include "dimmap/cubedim.h"

#include <QPushButton>
#include <QRadioButton>

namespace pivra {

namespace {

// Compared as a whole with the text the dialog asks, so the two spaces between the sentences
// count.
const QString kFetchQuestion = QStringLiteral(
    "Information required to do Maximum Cell limit is not current.  Do you want to fetch it now?");
const QString kNoDimensionDefined = QStringLiteral("未定義任何可用之統計軸. ");

// The names are looked up by the numeric value of the flag, so their order must follow the
// enumeration. Text makes a failed comparison of whole maps readable.
QStringList ActiveFlags(const TCubeDims& Map) {
    static const char* const names[] = {"diActive", "diAsNeeded", "diInactive"};
    QStringList flags;
    for (int i = 0; i < Map.Count(); ++i)
        flags << names[Map.Items(i)->ActiveFlag()];
    return flags;
}

// The three limits as one value, so a test can check in a single comparison that a refused OK
// changed none of them.
struct TLimitsSeen {
    int Dimensions, Summaries, Cells;
    bool operator==(const TLimitsSeen&) const = default;
};
// GoogleTest finds this function through the argument's type and uses it in failure messages in
// place of a dump of bytes.
void PrintTo(const TLimitsSeen& L, std::ostream* Out) {
    *Out << "{" << L.Dimensions << ", " << L.Summaries << ", " << L.Cells << "}";
}
TLimitsSeen LimitsOf(const TPivraCube& Cube) {
    return {Cube.MaxDimensions(), Cube.MaxSummaries(), Cube.MaxCells()};
}

// ---- OK

TEST_F(EditorTest, OkWithANewDisplayNameRenamesWithoutARebuild) {
    OpenCube();
    // Taken after OpenCube, which may build the cube itself, so that only builds caused by OK are
    // counted.
    const int builds = Builds;
    Load();
    ClickRow(0);
    Type("CaptionEdit", "Area");
    Type("FormatEdit", "");
    Click("OKButton");
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Result(), QDialog::Accepted);
    EXPECT_EQ(Builds, builds) << "a rename is no rebuild";
    EXPECT_EQ(CubeItem(0).Name(), QString("Area"));
    QString name;
    // The new name has to reach the cube's own answer as well as the map item, although nothing is
    // rebuilt.
    Cube->GetDimensionName(0, name);
    EXPECT_EQ(name, QString("Area"));
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join(" | ").toStdString();
}

TEST_F(EditorTest, OkWithAnItemMadeInactiveRebuildsTheCube) {
    OpenCube();
    ASSERT_EQ(Cube->SummaryCount(), 2);
    const int builds = Builds;
    Load();
    ClickRow(3); // Qty
    Choose("ActiveEdit", diInactive);
    Click("OKButton");
    EXPECT_TRUE(Closed());
    // Exactly one build: the edited map is applied in one step, not once for each changed item.
    EXPECT_EQ(Builds, builds + 1);
    EXPECT_TRUE(Cube->Active());
    EXPECT_EQ(Cube->SummaryCount(), 1);
    EXPECT_EQ(CubeItem(3).ActiveFlag(), diInactive);
    EXPECT_FALSE(CubeItem(3).Active());
}

TEST_F(EditorTest, OkWritesTheLimits) {
    Load();
    ShowMemoryPage();
    // At run time the limit edits are disabled; the values still go through OK.
    Edit("MaxDims")->setText("4");
    Edit("MaxSums")->setText("3");
    Edit("MaxCells")->setText("1000");
    Click("OKButton");
    EXPECT_TRUE(Closed());
    EXPECT_EQ(LimitsOf(*Cube), (TLimitsSeen{4, 3, 1000}));
    // Two dimensions of unknown count are estimated at 50 x 50 = 2500 cells, above the limit.
    EXPECT_EQ(Messages.Asked, QStringList({kFetchQuestion}));
}

// The current summary stays while it names a loaded summary after the new map, else the first.
TEST_F(EditorTest, TheCurrentSummaryIsKeptWhileItIsStillLoaded) {
    struct TCase {
        const char* What;
        // Index of the item made inactive. Items 0 and 1 are dimensions and 2 and 3 are summaries,
        // so dropping 3 removes summary 1, the current one.
        int ItemToDrop; // -1: a rename only
        bool Rebuild;
        int Expected;
    };
    const TCase cases[] = {
        {"rename", -1, false, 1},
        {"rebuild keeping both summaries", 0, true, 1}, // Region made inactive
        {"rebuild dropping the current one", 3, true, 0},
    };
    OpenCube();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TCubeDims all;
        all.Assign(Cube->DimensionMap());
        // An earlier row may have left an item inactive, so each pass starts with everything
        // loaded and both summaries available.
        for (int i = 0; i < all.Count(); ++i)
            all.Items(i)->SetActiveFlag(diActive);
        Cube->ApplyDimensionMap(&all, true);
        Cube->SetCurrentSummary(1);
        // Read after ApplyDimensionMap, whose own build must not count as one made by OK.
        const int builds = Builds;
        Load();
        if (c.ItemToDrop >= 0) {
            ClickRow(c.ItemToDrop);
            Choose("ActiveEdit", diInactive);
        } else {
            // Row 2 is a summary that stays loaded; changing its caption alone must neither
            // rebuild the cube nor move the current summary.
            ClickRow(2);
            Type("CaptionEdit", "Sales");
        }
        Click("OKButton");
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Builds - builds, c.Rebuild ? 1 : 0);
        EXPECT_EQ(Cube->CurrentSummary(), c.Expected);
    }
}

// ---- Limits refused before anything is written

TEST_F(EditorTest, LimitsBelowTheLoadedItemsAreRefusedAndTheCubeKeepsItsLimits) {
    struct TCase {
        const char *Dims, *Sums, *Cells;
        const char* Message;
    };
    // The open cube has two dimensions and two summaries loaded, so a limit of 1 is too low for
    // either. The last two rows fail already when the text is converted to a number.
    const TCase cases[] = {
        {"1", "10", "0", "統計軸總數超過 1."},
        {"5", "1", "0", "The maximum allowed summaries of 1 has been exceeded."},
        // All three are read before any is written: a bad cell text writes no other limit.
        {"3", "4", "many", "'many' is not a valid integer value"},
        {"x", "4", "0", "'x' is not a valid integer value"},
    };
    OpenCube();
    const TLimitsSeen limits = LimitsOf(*Cube);
    Load();
    ShowMemoryPage();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        // The dialog stays open from one row to the next, so the message of the previous refusal
        // has to be removed.
        Messages.Shown.clear();
        Edit("MaxDims")->setText(c.Dims);
        Edit("MaxSums")->setText(c.Sums);
        Edit("MaxCells")->setText(c.Cells);
        Click("OKButton");
        EXPECT_EQ(Messages.Shown, QStringList({c.Message}));
        EXPECT_FALSE(Closed()) << "a failed OK keeps the dialog open";
        EXPECT_EQ(LimitsOf(*Cube), limits);
    }
}

// A map the cube refuses: the message, the dialog stays open with the working copy, and the cube
// keeps its limits and its map.
TEST_F(EditorTest, AMapTheCubeRefusesLeavesTheCubeAsItWas) {
    OpenCube();
    const TLimitsSeen limits = LimitsOf(*Cube);
    const int builds = Builds;
    Load();
    ShowMemoryPage();
    // Seven is an acceptable limit, so it is written to the cube before the map is refused, and
    // that is the write that has to be undone.
    Edit("MaxSums")->setText("7");
    Find<QTabWidget>("Pager")->setCurrentIndex(0);
    // These are the map's two dimensions. With both inactive no usable dimension is left, which is
    // what the cube refuses.
    for (int row : {0, 1}) {
        ClickRow(row);
        Choose("ActiveEdit", diInactive);
    }
    ClickRow(2);
    Click("OKButton");
    EXPECT_EQ(Messages.Shown, QStringList({kNoDimensionDefined}));
    EXPECT_FALSE(Closed());
    EXPECT_EQ(LimitsOf(*Cube), limits) << "the summary limit written before the refusal is undone";
    EXPECT_EQ(ActiveFlags(*Cube->DimensionMap()),
              QStringList({"diActive", "diActive", "diActive", "diActive"}));
    EXPECT_TRUE(Cube->Active());
    // The map is turned down before a build starts, unlike the failure in the next test.
    EXPECT_EQ(Builds, builds);
    EXPECT_EQ(ActiveFlags(*Editor->EditMap()),
              QStringList({"diInactive", "diInactive", "diActive", "diActive"}))
        << "the working copy keeps the edits";
}

// A rebuild that fails after the cube took the map: the cube gets its map back and is built
// again from it.
TEST_F(EditorTest, ABuildThatFailsUnderTheNewMapGivesTheCubeItsMapBack) {
    OpenCube();
    Load();
    ClickRow(3);
    Choose("ActiveEdit", diInactive);
    // Installed after OpenCube, so the first build is not affected. It throws only while Qty is
    // not loaded: the build with the new map fails and the one with the restored map goes through.
    Cube->BeforeOpen = [this](TCustomDataStore*) {
        ++Builds;
        if (!CubeItem(3).Active()) throw ECacheError("no room");
    };
    Click("OKButton");
    EXPECT_EQ(Messages.Shown, QStringList({"no room"}));
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(Cube->Active()) << "built again from the map it had";
    EXPECT_EQ(CubeItem(3).ActiveFlag(), diActive);
    // Both summaries are back, so the cube was really built from the old map and not merely marked
    // active.
    EXPECT_EQ(Cube->SummaryCount(), 2);
}

// Regression: a summary given another type was taken as a rename, without a rebuild: the cube
// went on holding and showing the sums under a map that said Average, until an OK that did
// rebuild (a new grouping) brought the change, or its failure, much later. A new type is built at
// once.
TEST_F(EditorTest, ASummaryGivenAnotherTypeIsBuiltAtOnce) {
    OpenCube();
    const int builds = Builds;
    Load();
    ClickRow(3);
    Choose("TypeEdit", dimMax);
    Click("OKButton");
    EXPECT_EQ(Messages.Shown, QStringList());
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(Cube->Active());
    EXPECT_EQ(Builds, builds + 1);
    EXPECT_EQ(Cube->DataCache().Summaries(1)->Kind, dimMax);
    // The total of Qty is now its greatest value, 4, no longer the sum 10.
    Cube->SetCurrentSummary(1);
    TSmallIntArray grand;
    grand.SetItems(0, -1);
    grand.SetItems(1, -1);
    Variant total;
    Cube->GetSummaryAsVariant(grand, total);
    EXPECT_EQ(total.AsInteger(), 4);
}

// A refused OK whose old map cannot be built again either (the data went away, say) leaves the
// cube closed with the map it had, and says so in one message after the refusal: not the refusal
// twice (once for the new map, again for the old), and not the refusal alone, which left the user
// to find an empty grid and chart.
struct TOldMapFailure {
    const char* Name;
    const char* Failure; // what building the map the cube had says
    const char* Shown;
};
void PrintTo(const TOldMapFailure& Case, std::ostream* Out) {
    *Out << Case.Name;
}
class OldMapFailureTest : public EditorTest,
                          public ::testing::WithParamInterface<TOldMapFailure> {};

TEST_P(OldMapFailureTest, SaysOnceThatTheCubeIsClosed) {
    OpenCube();
    Load();
    ClickRow(3);
    Choose("ActiveEdit", diInactive);
    const QString oldMapFailure = QString::fromLatin1(GetParam().Failure);
    Cube->BeforeOpen = [this, oldMapFailure](TCustomDataStore*) {
        throw ECacheError(CubeItem(3).Active() ? oldMapFailure : QStringLiteral("no room"));
    };
    Click("OKButton");
    EXPECT_EQ(Messages.Shown, QStringList({QString::fromUtf8(GetParam().Shown)}));
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(Cube->Active());
    EXPECT_EQ(CubeItem(3).ActiveFlag(), diActive) << "the map is the one the cube had";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OldMapFailureTest,
    ::testing::Values(
        TOldMapFailure{"SameFailure", "no room",
                       "no room\n\nThe cube is closed: the map it had cannot be built either."},
        TOldMapFailure{"AnotherFailure", "gone",
                       "no room\n\nThe cube is closed: the map it had cannot be built either: "
                       "gone"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Enter, Escape, the title bar, help

TEST_F(EditorTest, EnterAnywhereIsOkAndEscapeIsCancel) {
    // CancelButton is in the list on purpose: Enter accepts the dialog even when the focus is on
    // Cancel.
    for (const char* control :
         {"FieldList", "CaptionEdit", "TypeEdit", "BinEdit", "CancelButton"}) {
        SCOPED_TRACE(control);
        // OK closed the dialog in the pass before, so it is loaded anew for each control.
        Load();
        Type("CaptionEdit", "Area");
        QWidget* target = Find<QWidget>(control);
        target->setFocus();
        PressKey(target, Qt::Key_Return);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(Result(), QDialog::Accepted);
        EXPECT_EQ(CubeItem(0).Name(), QString("Area"));
        // The accepted name was written to the cube. It is put back so that the next pass starts
        // with Region and the Escape check below can tell Region from Area.
        CubeItem(0).SetName("Region");
    }
    Load();
    Type("CaptionEdit", "Area");
    PressKey(List(), Qt::Key_Escape);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Result(), QDialog::Rejected);
    EXPECT_EQ(CubeItem(0).Name(), QString("Region")) << "Cancel discards the working copy";
}

TEST_F(EditorTest, AFailedOkByEnterKeepsTheDialogOpen) {
    Load();
    ShowMemoryPage();
    Edit("MaxDims")->setText("0");
    // Key_Enter is the key on the numeric pad, which Qt reports separately from Key_Return; both
    // have to act as OK.
    PressKey(Find<QWidget>("Pager"), Qt::Key_Enter);
    EXPECT_EQ(Messages.Shown, QStringList({"統計軸總數超過 0."}));
    EXPECT_FALSE(Closed());
}

TEST_F(EditorTest, TheTitleBarsCloseIsCancel) {
    Load();
    Type("CaptionEdit", "Area");
    // Closing the widget takes another route than the Cancel button and must end with the same
    // result, Rejected, and an unchanged cube.
    Editor->close();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Result(), QDialog::Rejected);
    EXPECT_EQ(CubeItem(0).Name(), QString("Region"));
}

TEST_F(EditorTest, HelpAndF1AskForTheContextOfTheFormOrThePageShown) {
    Load();
    Click("HelpButton");
    List()->setFocus();
    PressKey(List(), Qt::Key_F1);
    ShowMemoryPage();
    PressKey(Find<QWidget>("CubeLimits"), Qt::Key_F1);
    PressKey(Find<QWidget>("OKButton"), Qt::Key_F1);
    // One context for each request, in order: the Help button asks for the form, the field list
    // for its page, CubeLimits for the memory page. The OK button lies outside the pages, so F1 on
    // it gives the form's context again even while the memory page is shown.
    EXPECT_EQ(Help.Contexts, (std::vector<int32_t>{30170, 30171, 30172, 30170}));
    EXPECT_FALSE(Closed());
}

// ---- The memory page

TEST_F(EditorTest, TheMemoryPageCountsTheMap) {
    struct TCase {
        const char* What;
        // Indexed by the fixture's item order, two dimensions followed by two summaries.
        std::vector<TActiveFlags> Flags; // Region, SaleDate, Amount, Qty
        // Zero and -1 both mean that the number of values is not known.
        std::vector<int> Counts;         // value counts of Region and SaleDate
        const char *ActDims, *ActSums, *DemDims, *DemSums, *CurDims, *CurSums;
        // Cells are the value counts multiplied together and by the number of summaries. In the
        // row "as needed" the demanded figure is 3 x 4 x 2 = 24 and the current one 3 x 1 = 3. An
        // unknown count spoils a figure only if its dimension takes part, so the last row still
        // shows 3 as current.
        const char *DemCells, *CurCells;
    };
    // clang-format off
    const TCase cases[] = {
        // What, flags, counts: active dims and sums, demanded dims and sums, current dims and
        // sums, demanded and current cells.
        {"all active", {diActive, diActive, diActive, diActive}, {3, 4},
         "2", "2", "2", "2", "2", "2", "24", "24"},
        {"as needed", {diActive, diAsNeeded, diActive, diAsNeeded}, {3, 4},
         "1", "1", "2", "2", "1", "1", "24", "3"},
        {"an unknown count loaded", {diActive, diActive, diActive, diActive}, {3, 0},
         "2", "2", "2", "2", "2", "2", "Not Available", "Not Available"},
        {"an unknown count as needed", {diActive, diAsNeeded, diActive, diInactive}, {3, -1},
         "1", "1", "2", "1", "1", "1", "Not Available", "3"},
    };
    // clang-format on
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The cube's items are changed before Load because the dialog edits a copy; later changes
        // to the cube would not reach the labels.
        for (int i = 0; i < 4; ++i)
            CubeItem(i).SetActiveFlag(c.Flags[size_t(i)]);
        CubeItem(0).SetValueCount(c.Counts[0]);
        CubeItem(1).SetValueCount(c.Counts[1]);
        Load();
        ShowMemoryPage();
        EXPECT_EQ(Label("NActiveDims")->text(), QString(c.ActDims));
        EXPECT_EQ(Label("NActiveSums")->text(), QString(c.ActSums));
        EXPECT_EQ(Label("nDemandDims")->text(), QString(c.DemDims));
        EXPECT_EQ(Label("NDemandSums")->text(), QString(c.DemSums));
        EXPECT_EQ(Label("nCurrDims")->text(), QString(c.CurDims));
        EXPECT_EQ(Label("nCurrSums")->text(), QString(c.CurSums));
        EXPECT_EQ(Label("nDemandCells")->text(), QString(c.DemCells));
        EXPECT_EQ(Label("nCurrCells")->text(), QString(c.CurCells));
    }
}

// ---- The cell-limit question

// Six dimensions of unknown count: 50^6 passes any 32-bit limit, so the question must come.
class SixDimensionsTest : public EditorTest {
protected:
    // The dimensions start with a count of 0, so OK has to estimate them at 50 values each.
    SixDimensionsTest() {
        SetFields({{"A", ftString},
                   {"B", ftString},
                   {"C", ftString},
                   {"D", ftString},
                   {"E", ftString},
                   {"F", ftString},
                   {"Amount", ftFloat}});
        TCubeDims map;
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            AddItem(map, name, ftString, dimDimension).SetValueCount(0);
        AddItem(map, "Amount", ftFloat, dimSum);
        Cube->SetDimensionMap(&map);
        // The fixture's cube allows five dimensions, one fewer than this map needs.
        Cube->SetMaxDimensions(6);
        // Just below the largest signed 32-bit value of 2,147,483,647, while the estimate is
        // 15,625,000,000.
        Cube->SetMaxCells(2'000'000'000);
    }
    void Append(int Row) {
        std::vector<Variant> values;
        // The values alternate by row and column: row 0 gives v0, v1, v0 and so on, row 1 the
        // reverse. Two rows are therefore enough for each dimension to have exactly two distinct
        // values.
        for (int i = 0; i < 6; ++i)
            values.push_back(Variant(QString("v%1").arg((Row + i) % 2)));
        values.push_back(Variant(double(Row)));
        Data->AppendRecord(values);
    }
};

// No answer is queued here, and the dialog's question then counts as answered with No.
TEST_F(SixDimensionsTest, UnknownCountsBringTheFetchQuestionAndNoKeepsThem) {
    Load();
    Click("OKButton");
    EXPECT_EQ(Messages.Asked, QStringList({kFetchQuestion}));
    EXPECT_TRUE(Closed()) << "No applies the map as it is";
    EXPECT_FALSE(Editor->CountsFetched());
    EXPECT_EQ(CubeItem(0).ValueCount(), 0);
}

TEST_F(SixDimensionsTest, YesFetchesTheCountsAndRebuildsTheCube) {
    for (int row = 0; row < 4; ++row)
        Append(row);
    Data->Open();
    ASSERT_TRUE(Cube->Active());
    for (int i = 0; i < 6; ++i)
        CubeItem(i).SetValueCount(0); // as if never counted
    // Opening the dataset has already built the cube, so the count is taken after that.
    const int builds = Builds;
    Messages.Answers = {true};
    Load();
    Click("OKButton");
    EXPECT_EQ(Messages.Asked, QStringList({kFetchQuestion}));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Editor->CountsFetched());
    EXPECT_EQ(Builds, builds + 2) << "the fetch, then the edited map";
    EXPECT_EQ(Cube->DimensionCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CubeItem(i).ValueCount(), 2) << i;
    EXPECT_EQ(LimitsOf(*Cube), (TLimitsSeen{6, 10, 2'000'000'000}));
    // Six dimensions and one summary. The fetch sets the items to diAsNeeded while it counts, so
    // this shows that the edited map was applied last.
    EXPECT_EQ(ActiveFlags(*Cube->DimensionMap()).count("diActive"), 7)
        << "the edited map's active types, not the fetch's";
}

TEST_F(SixDimensionsTest, KnownCountsWithinTheLimitAskNothing) {
    // The single summary adds a factor of 1, so both figures equal the plain product, which stays
    // below the limit of 2,000,000,000.
    for (int i = 0; i < 6; ++i)
        CubeItem(i).SetValueCount(30); // 30^6 = 729,000,000
    Load();
    ShowMemoryPage();
    EXPECT_EQ(Label("nCurrCells")->text(), QString("729000000"));
    EXPECT_EQ(Label("nDemandCells")->text(), QString("729000000"));
    Click("OKButton");
    EXPECT_TRUE(Messages.Asked.isEmpty());
    EXPECT_TRUE(Closed());
}

// Products past 32 bits are shown whole.
TEST_F(SixDimensionsTest, LargeCellCountsAreShownWithoutWrapping) {
    // 1000^6 is 10^18, which still fits in a signed 64-bit number, so the label shows the exact
    // product and not a saturated one.
    for (int i = 0; i < 6; ++i)
        CubeItem(i).SetValueCount(1000);
    Load();
    EXPECT_EQ(Label("nCurrCells")->text(), QString("1000000000000000000"));
}

// ---- Design time against run time

TEST_F(EditorTest, AtRunTimeTheLimitsAndDesignOptionsAreReadOnly) {
    Load();
    ShowMemoryPage();
    for (const char* name : {"MaxDims", "MaxSums", "MaxCells", "RadioMetaData",
                             "RadioDimensionData", "RadioAllData", "RadioNoData"})
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    // The button is hidden at run time, whereas the controls above are shown but disabled.
    EXPECT_FALSE(Find<QWidget>("GetCellCounts")->isVisible());
    // Read-only edits still display the cube's current limits.
    EXPECT_EQ(Edit("MaxDims")->text(), QString("5"));
    EXPECT_EQ(Edit("MaxSums")->text(), QString("10"));
    EXPECT_EQ(Edit("MaxCells")->text(), QString("0"));
}

// The same cube in design mode, with a designer registered for its form that counts how often it
// is told of a change.
class DesignEditorTest : public EditorTest {
protected:
    DesignEditorTest() {
        Cube->SetDesigning(true);
        SetFormDesigner(&Form, &Designer);
    }
    // Designer is a member and is destroyed right after this body, before the base class part with
    // the form. The form must drop its pointer to it first.
    ~DesignEditorTest() override { SetFormDesigner(&Form, nullptr); }
    TCountingDesigner Designer;
};

TEST_F(DesignEditorTest, TheDesignOptionsShowAndSetTheDesignDataLevelAtOnce) {
    struct TCase {
        TCubeDataLevel Level;
        const char* Radio;
    };
    const TCase cases[] = {{dlNone, "RadioNoData"},
                           {dlNames, "RadioMetaData"},
                           {dlValues, "RadioDimensionData"},
                           {dlTotals, "RadioAllData"}};
    // The first direction: a level set on the cube must select the matching radio button when the
    // dialog is loaded.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Radio);
        Cube->SetDesignDataLevel(c.Level);
        Load();
        ShowMemoryPage();
        EXPECT_TRUE(Find<QRadioButton>(c.Radio)->isChecked());
        EXPECT_TRUE(Find<QWidget>("GetCellCounts")->isVisible());
        for (const char* name : {"MaxDims", "MaxSums", "MaxCells", "RadioNoData"})
            EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    }
    // The other direction, within one open dialog: a click changes the cube's level immediately,
    // without waiting for OK.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Radio);
        Click(c.Radio);
        EXPECT_EQ(Cube->DesignDataLevel(), c.Level);
    }
    Click("RadioMetaData");
    Click("CancelButton");
    EXPECT_EQ(Cube->DesignDataLevel(), dlNames) << "Cancel does not take the level back";
}

TEST_F(DesignEditorTest, OkTellsTheFormsDesignerAndRunTimeTellsNobody) {
    Load();
    Type("CaptionEdit", "Area");
    Click("OKButton");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Designer.Count, 1);

    // The designer is still registered for the form, so it is the cube's mode that silences the
    // notification, not a missing designer.
    Cube->SetDesigning(false);
    Load();
    Type("CaptionEdit", "Zone");
    Click("OKButton");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Designer.Count, 1) << "a cube at run time has no designer to tell";
}

// "&Get Cell Counts" learns every value count, shows them, and writes the limits of the page.
TEST_F(DesignEditorTest, GetCellCountsFetchesTheCountsAndWritesTheLimits) {
    AppendOrders();
    // A dimension flagged as needed counts towards the demanded cells but not the current ones, so
    // the demanded label shows whether its count has been learnt.
    CubeItem(1).SetActiveFlag(diAsNeeded);
    Load();
    ShowMemoryPage();
    EXPECT_EQ(Label("nDemandCells")->text(), QString("Not Available"));
    Edit("MaxDims")->setText("4");
    Click("GetCellCounts");
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join(" | ").toStdString();
    EXPECT_TRUE(Editor->CountsFetched());
    // The fetched counts land in the dialog's working copy, which is where the labels take them
    // from.
    EXPECT_EQ(Editor->EditMap()->Items(0)->ValueCount(), 3);
    EXPECT_EQ(Editor->EditMap()->Items(1)->ValueCount(), 2);
    EXPECT_EQ(Label("nDemandCells")->text(), QString("12")) << "3 regions x 2 sums x 2 dates";
    // The limit typed above reaches the cube with the fetch itself; OK has not been pressed.
    EXPECT_EQ(Cube->MaxDimensions(), 4);
    EXPECT_EQ(Cube->DesignDataLevel(), dlTotals) << "the level the fetch borrowed is back";
    // Fetching changes the flags in the cube's map for a while, but the user's choices in the
    // working copy have to survive.
    EXPECT_EQ(ActiveFlags(*Editor->EditMap()),
              QStringList({"diActive", "diAsNeeded", "diActive", "diActive"}));
}

// Cancel after a fetch, when the map the cube had cannot be built again, says that the cube is
// closed instead of showing the build's failure alone.
TEST_F(DesignEditorTest, CancelAfterAFetchWhoseOldMapFailsSaysTheCubeIsClosed) {
    AppendOrders();
    Data->Open();
    Load();
    ShowMemoryPage();
    Click("GetCellCounts");
    ASSERT_TRUE(Editor->CountsFetched());
    Cube->BeforeOpen = [](TCustomDataStore*) { throw ECacheError("gone"); };
    Click("CancelButton");
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Messages.Shown,
              QStringList({"The cube is closed: the map it had cannot be built either: gone"}));
    EXPECT_FALSE(Cube->Active());
    EXPECT_EQ(ActiveFlags(*Cube->DimensionMap()),
              QStringList({"diActive", "diActive", "diActive", "diActive"}));
}

// Cancel after a fetch gives the cube back the map it had; the limits stay written.
TEST_F(DesignEditorTest, CancelAfterAFetchGivesTheCubeBackItsMap) {
    AppendOrders();
    // Both starting states matter, because the fetch has to open a closed dataset and Cancel must
    // bring back whichever state it found.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "dataset open" : "dataset closed");
        if (open) Data->Open();
        CubeItem(1).SetActiveFlag(diAsNeeded);
        // Recorded after the flag is changed and before the fetch, so it is exactly the map that
        // Cancel has to restore.
        const QStringList flags = ActiveFlags(*Cube->DimensionMap());
        Load();
        ShowMemoryPage();
        Edit("MaxSums")->setText("8");
        Click("GetCellCounts");
        ASSERT_TRUE(Editor->CountsFetched());
        // The fetch leaves the cube with each item set to diAsNeeded, which differs from the
        // recorded flags; without that the check after Cancel would prove nothing.
        EXPECT_EQ(ActiveFlags(*Cube->DimensionMap()),
                  QStringList({"diAsNeeded", "diAsNeeded", "diAsNeeded", "diAsNeeded"}));
        Click("CancelButton");
        EXPECT_TRUE(Closed());
        EXPECT_EQ(ActiveFlags(*Cube->DimensionMap()), flags);
        EXPECT_EQ(Data->Active(), open) << "a dataset the fetch opened is closed again";
        EXPECT_EQ(Cube->Active(), open);
        EXPECT_EQ(Cube->MaxSummaries(), 8) << "the limits the fetch wrote stay";
    }
}

} // namespace

namespace {

TEST_F(EditorTest, ACubeDestroyedWhileTheDialogIsOpenIsReportedNotUsed) {
    Load();
    Type("CaptionEdit", "Area");
    // The cube goes away while the dialog still refers to it, so OK has to notice this before it
    // touches the cube.
    delete Cube;
    // Deleting does not reset the fixture's pointer, and a stale address must not be left for
    // later use.
    Cube = nullptr;
    Click("OKButton");
    EXPECT_EQ(Messages.Shown, QStringList({"The cube being edited no longer exists"}));
    EXPECT_FALSE(Closed());
    // Cancel has nothing to give back to a cube that is gone, and must still close the dialog.
    Click("CancelButton");
    EXPECT_TRUE(Closed());
}

} // namespace

} // namespace pivra
