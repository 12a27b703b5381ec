// The cell index build: strides, the walk that pairs rows with cells, the marks it leaves, and
// its refusals (too much data, memory, a cancel).

#include "cubetesting.h"

#include "arrays/memoryguard.h"

namespace pivra {

namespace {

// A cache of integer dimensions and one integer sum, from rows of value indexes.
struct TIndexCase {
    const char* Name;
    std::vector<std::vector<int>> DimValues; // the distinct values of each dimension
    std::vector<std::vector<int>> Rows;      // one value per dimension, in the order built
    std::vector<int32_t> Strides;
    std::vector<int32_t> Entries;
};

void PrintTo(const TIndexCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Fills a builder whose dimensions hold exactly DimValues: every value is put in a row first (the
// builders' values become the sorted distinct lists), then the rows of the case.
void FillCase(TCacheBuilder& B, const TIndexCase& Case) {
    for (size_t d = 0; d < Case.DimValues.size(); ++d)
        B.AddDimension(QStringLiteral("D%1").arg(d), ftInteger);
    B.AddSummary("Sum", ftInteger);
    for (size_t r = 0; r < Case.Rows.size(); ++r) {
        std::vector<Variant> dims;
        for (const int v : Case.Rows[r])
            dims.push_back(Variant(int32_t(v)));
        B.AddRow(dims, {Variant(int32_t(r + 1))});
    }
    // Values that no row has still belong to the dimension's list.
    B.CopyBuilders();
    for (size_t d = 0; d < Case.DimValues.size(); ++d)
        for (const int v : Case.DimValues[d])
            B.Cache.Dimensions(int32_t(d))->Add(Variant(int32_t(v)));
}

const TIndexCase IndexCases[] = {
    {"TwoValuesBothRows", {{10, 20}}, {{10}, {20}}, {1}, {0, 1, -3}},
    {"AMissingMiddleValue", {{10, 20, 30}}, {{10}, {30}}, {1}, {0, -1, 1, -3}},
    {"OneValue", {{10}}, {{10}}, {1}, {0, -3}},
    // Cells (0,0) (0,1) (0,-1) (1,0) (1,1) (1,-1) (-1,0) (-1,1) (-1,-1).
    {"TwoByTwoDiagonal",
     {{1, 2}, {5, 6}},
     {{1, 5}, {2, 6}},
     {3, 1},
     {0, -1, -3, -1, 1, -3, -3, -3, -3}},
    {"TwoByTwoFull",
     {{1, 2}, {5, 6}},
     {{1, 5}, {1, 6}, {2, 5}, {2, 6}},
     {3, 1},
     {0, 1, -3, 2, 3, -3, -3, -3, -3}},
    // A row behind the walk is never matched: what follows is empty, the rest is not indexed.
    {"RowsOutOfOrder", {{10, 20}}, {{20}, {10}}, {1}, {-1, 0, -3}},
    {"ASecondRowForACombination", {{10, 20}}, {{10}, {10}, {20}}, {1}, {0, -1, -3}},
    // A total whose block holds nothing yet is entered as a cell without data (-1).
    {"ATotalWithoutDataInItsBlock",
     {{1, 2}, {5, 6}},
     {{2, 6}, {1, 5}},
     {3, 1},
     {-1, -1, -1, -1, 0, -3, -3, -3, -3}},
    // Three dimensions: strides 2 x 4 = 8, 2 and 1; 24 cells.
    {"ThreeDimensions",
     {{1, 2}, {1, 2, 3}, {7}},
     {{1, 1, 7}, {2, 3, 7}},
     {8, 2, 1},
     {0, -3, -1, -1, -1, -1, -3, -3, -1, -1, -1, -1,
      1, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3}},
};

class IndexBuild : public ::testing::TestWithParam<TIndexCase> {};

TEST_P(IndexBuild, EntersEveryCellInAddressOrder) {
    const TIndexCase& c = GetParam();
    TCacheBuilder B;
    FillCase(B, c);
    BuildCellIndex(B.Cache, B.Builders);
    for (size_t d = 0; d < c.Strides.size(); ++d)
        EXPECT_EQ(B.Cache.Dimensions(int32_t(d))->Stride, c.Strides[d]) << "stride of " << d;
    EXPECT_EQ(RowEntries(B.Cache), c.Entries);
    EXPECT_TRUE(B.Cache.IndexBuilt());
    EXPECT_TRUE(IndexIsConsistent(B.Cache, B.Builders));
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexBuild, ::testing::ValuesIn(IndexCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Against a reference walk
//
// The walk as first written down: every step of the pairing, and the test for data in a total's
// block done by looking back over the entries one by one. The build must enter the same entries
// for any shape and any rows.

std::vector<int32_t> ReferenceWalk(const std::vector<int>& Counts,
                                   const std::vector<std::vector<int>>& Rows) {
    const int k = int(Counts.size());
    std::vector<int64_t> strides(Counts.size());
    int64_t cells = 1;
    for (int i = k - 1; i >= 0; --i) {
        strides[size_t(i)] = cells;
        cells *= Counts[size_t(i)] + 1;
    }
    std::vector<int> key(size_t(k), 0);
    std::vector<int64_t> counters(size_t(k), 1);
    std::vector<int32_t> entries;
    int32_t empty = 0, totals = 0;
    auto nextKey = [&] {
        for (int i = k - 1; i >= 0; --i) {
            const size_t d = size_t(i);
            if (counters[d] >= strides[d] || strides[d] == 1) {
                counters[d] = 1;
                key[d] = key[d] + 1 < Counts[d] ? key[d] + 1 : -1;
            } else {
                ++counters[d];
            }
        }
        return std::find(key.begin(), key.end(), -1) == key.end();
    };
    auto blockHasData = [&] {
        for (int i = 0; i < k; ++i) {
            if (key[size_t(i)] != -1) continue;
            const int64_t from = std::max<int64_t>(
                0, int64_t(entries.size()) - (Counts[size_t(i)] - 1) * strides[size_t(i)] - 1);
            for (int64_t j = int64_t(entries.size()) - 1; j >= from; --j)
                if (entries[size_t(j)] != -1) return true;
        }
        return false;
    };
    size_t row = 0;
    bool rowsLeft = !Rows.empty();
    while (int64_t(entries.size()) < cells) {
        const bool mismatch = !rowsLeft || Rows[row] != key;
        if (mismatch) {
            ++empty;
            entries.push_back(-1);
        } else {
            entries.push_back(int32_t(entries.size()) - empty - totals);
        }
        if (!nextKey() && blockHasData()) {
            do {
                ++totals;
                entries.push_back(-3);
            } while (!nextKey());
        }
        if (mismatch) continue;
        if (row + 1 < Rows.size())
            ++row;
        else
            rowsLeft = false;
    }
    return entries;
}

TEST(IndexBuildReference, EntersWhatTheReferenceWalkEnters) {
    uint32_t seed = 12345;
    auto next = [&](uint32_t Limit) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % Limit;
    };
    for (int trial = 0; trial < 300; ++trial) {
        TIndexCase c{"random", {}, {}, {}, {}};
        const int dims = 1 + int(next(3));
        std::vector<int> counts;
        for (int d = 0; d < dims; ++d) {
            counts.push_back(1 + int(next(4)));
            std::vector<int> values;
            for (int v = 0; v < counts.back(); ++v)
                values.push_back(v);
            c.DimValues.push_back(values);
        }
        // Each combination has a row with probability 1/2, in coordinate order; now and then two
        // rows swap places.
        std::vector<int> combination(size_t(dims), 0);
        for (;;) {
            if (next(2) == 0) c.Rows.push_back(combination);
            int d = dims - 1;
            while (d >= 0 && ++combination[size_t(d)] == counts[size_t(d)])
                combination[size_t(d--)] = 0;
            if (d < 0) break;
        }
        if (c.Rows.size() > 2 && next(5) == 0) std::swap(c.Rows[0], c.Rows[c.Rows.size() - 1]);
        if (c.Rows.empty()) continue;
        TCacheBuilder B;
        FillCase(B, c);
        BuildCellIndex(B.Cache, B.Builders);
        ASSERT_EQ(RowEntries(B.Cache), ReferenceWalk(counts, c.Rows)) << "trial " << trial;
        ASSERT_TRUE(IndexIsConsistent(B.Cache, B.Builders)) << "trial " << trial;
    }
}

TEST(IndexBuildTotals, ATotalEnteredWithoutDataIsStillComputedWhenRead) {
    // Rows (2,6) then (1,5): (1,5) is lost, and the total (0,-1) is entered as -1.
    TCacheBuilder B;
    FillCase(B, IndexCases[7]);
    BuildCellIndex(B.Cache, B.Builders);
    Variant value;
    EXPECT_FALSE(B.Cache.LookupCell(TCoord{0, -1}, *B.Cache.Summaries(0), value));
    EXPECT_EQ(B.Cache.CellIndex()->Row(2), -1) << "a -1 total keeps its mark when read";
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{-1, -1}, *B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsInteger(), 1) << "only the first row (2,6) is indexed";
    // A reset makes it a total to be computed like any other.
    B.Cache.ResetTotals();
    EXPECT_EQ(B.Cache.CellIndex()->Row(2), -3);
}

// ---- Summaries and the current summary

TEST(IndexBuildSummaries, OnlyTheFirstFieldSummaryBuildsAndAllShareTheResult) {
    TCacheBuilder B;
    B.AddDimension("Region", ftString);
    B.AddSummary("Sales", ftFloat);
    B.AddSummary("Units", ftInteger);
    TSummary& average = B.AddAverage("Sales", 1, 2);
    B.AddRow({"East"}, {1.5, 2});
    B.AddRow({"West"}, {2.5, 3});
    TCancellingEvents events;
    TUiServiceScope<TEventService> scope(events);
    ExecuteProgressDialog([&](TProgressDialog& dialog) {
        const int before = events.Runs;
        B.Build();
        // Named after the first field summary only: Units shares its index.
        EXPECT_EQ(dialog.Caption(), "建置 Sales 之索引...");
        EXPECT_EQ(dialog.RangeMax(), 3);
        EXPECT_EQ(events.Runs - before, 3) << "one poll per cell entered";
    });
    ASSERT_TRUE(IndexIsConsistent(B.Cache, B.Builders));
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(B.Cache.Summaries(s)->CellIndex, B.Cache.CellIndex()) << "summary " << s;
        EXPECT_EQ(B.Cache.Summaries(s)->CellKeys, B.Cache.CellKeys()) << "summary " << s;
    }
    EXPECT_EQ(average.CellIndex, nullptr);
    EXPECT_EQ(average.CellKeys, nullptr);
    Variant value;
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{-1}, *B.Cache.Summaries(1), value));
    EXPECT_EQ(value.AsInteger(), 5);
}

TEST(IndexBuildSummaries, TheCurrentSummaryComesBackAfterTheBuild) {
    TCacheBuilder B;
    B.AddDimension("Region", ftString);
    B.AddSummary("Sales", ftFloat);
    B.AddSummary("Units", ftInteger);
    B.AddRow({"East"}, {1.5, 2});
    B.Cache.SetCurrentSummary(1);
    B.Build();
    EXPECT_EQ(B.Cache.CurrentSummary(), 1);
    EXPECT_EQ(RowEntries(B.Cache), (std::vector<int32_t>{0, -3}));
}

TEST(IndexBuildSummaries, ACurrentSummaryBeyondTheSummariesGivesWayToTheOneThatBuilt) {
    TCacheBuilder B;
    B.Cache.Clear();
    B.Cache.SetCurrentSummary(5); // no lists yet: nothing to check it against
    B.Cache.Open();
    B.AddDimension("Region", ftString);
    B.AddSummary("Sales", ftFloat);
    B.AddRow({"East"}, {1.5});
    B.Build();
    EXPECT_EQ(B.Cache.CurrentSummary(), 0);
    EXPECT_FALSE(B.Cache.IsEmptyCell(TCoord{0}));
    EXPECT_TRUE(IndexIsConsistent(B.Cache, B.Builders));
}

TEST(IndexBuildSummaries, AFieldSummaryWithoutRowsLeavesEveryCellEmpty) {
    TCacheBuilder B;
    B.AddDimension("Region", ftString);
    B.AddSummary("Sales", ftFloat);
    B.Builders[0]->SetValue(0, "East"); // a dimension value, but no summary value stored
    B.Build();
    EXPECT_EQ(RowEntries(B.Cache), (std::vector<int32_t>{-1, -1}));
}

TEST(IndexBuildSummaries, ABuilderMissingForADimensionIsRefused) {
    TCacheBuilder B;
    B.AddDimension("Region", ftString);
    B.AddSummary("Sales", ftFloat);
    B.AddRow({"East"}, {1.5});
    B.CopyBuilders();
    const TBuilderDims none;
    EXPECT_TRUE(
        Raises<EArrayError>([&] { BuildCellIndex(B.Cache, none); }, "General array error."));
    EXPECT_EQ(B.Cache.CellIndex()->Count(), 0);
}

// ---- Refusals

// Dimensions of Counts distinct integer values each, rows (i, i, ...) up to the largest count.
void FillDistinct(TCacheBuilder& B, const std::vector<int>& Counts) {
    for (size_t d = 0; d < Counts.size(); ++d)
        B.AddDimension(QStringLiteral("D%1").arg(d), ftInteger);
    B.AddSummary("Sum", ftInteger);
    const int rows = *std::max_element(Counts.begin(), Counts.end());
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant> dims;
        for (const int count : Counts)
            dims.push_back(Variant(int32_t(std::min(r, count - 1))));
        B.AddRow(dims, {Variant(int32_t(1))});
    }
}

TEST(IndexBuildRefusals, ADimensionBeyondSixteenBitCoordinatesIsRefused) {
    // Regression: value indexes above 32,767 used to wrap around into negative coordinates.
    TCacheBuilder B;
    FillDistinct(B, {32768});
    EXPECT_TRUE(Raises<ECacheError>([&] { B.Build(); }, kTooMuchData));
    EXPECT_EQ(B.Cache.CellIndex()->Count(), 0);
    EXPECT_FALSE(B.Cache.IndexBuilt());
}

TEST(IndexBuildRefusals, ADimensionOf32767ValuesIsBuilt) {
    TCacheBuilder B;
    FillDistinct(B, {32767});
    B.Build();
    EXPECT_EQ(B.Cache.CellCount(), 32768);
    Variant value;
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{32766}, *B.Cache.Summaries(0), value));
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{-1}, *B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsInteger(), 32767);
}

TEST(IndexBuildRefusals, CellsPast32BitsAreTooMuchData) {
    // 1,301^3 passes 2^31 - 1.
    TCacheBuilder B;
    FillDistinct(B, {1300, 1300, 1300});
    EXPECT_TRUE(Raises<ECacheError>([&] { B.Build(); }, kTooMuchData));
    EXPECT_EQ(B.Cache.CellIndex()->Count(), 0);
}

// Regression: a table below 2^31 cells but past what an array holds (601^3, 12,001^2) was
// refused as too much data without asking OnLowCapacity. It is a shortage of memory: the cube's
// handler is asked, and without it going on the memory message is raised.
TEST(IndexBuildRefusals, CellsBelow32BitsPastAnArrayAreAShortageOfMemory) {
    for (const std::vector<int>& counts : {std::vector<int>{600, 600, 600}, {12000, 12000}}) {
        SCOPED_TRACE(counts.size());
        TCacheBuilder B;
        FillDistinct(B, counts);
        B.CopyBuilders();
        int asked = 0;
        const TCapacityErrorEvent onLowCapacity = [&](TErrorAction&) { ++asked; };
        EXPECT_TRUE(Raises<ELowCapacityError>(
            [&] { BuildCellIndex(B.Cache, B.Builders, onLowCapacity); }, kLowCapacity));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(B.Cache.CellIndex()->Count(), 0);
    }
}

TEST(IndexBuildRefusals, TheMemoryEstimateAboveTheLimitIsRefusedUnlessTheCubeGoesOn) {
    // 1,001 x 1,001 cells: the estimate counts 8 bytes a cell, the cell index needs 4. A limit 6
    // bytes a cell above what is held refuses the estimate but grants the index.
    for (const bool goOn : {false, true}) {
        TCacheBuilder B;
        FillDistinct(B, {1000, 1000});
        B.CopyBuilders();
        int asked = 0;
        const TCapacityErrorEvent onLowCapacity = [&](TErrorAction& action) {
            ++asked;
            EXPECT_EQ(action, eaFail) << "the action starts as eaFail";
            if (goOn) action = eaContinue;
        };
        const int64_t cells = 1001 * 1001;
        TScopedMemoryLimit limit(B.Cache.MemoryUsed() + cells * 6);
        if (!goOn) {
            EXPECT_TRUE(Raises<ELowCapacityError>(
                [&] { BuildCellIndex(B.Cache, B.Builders, onLowCapacity); }, kLowCapacity));
            EXPECT_EQ(asked, 1);
            continue;
        }
        BuildCellIndex(B.Cache, B.Builders, onLowCapacity);
        EXPECT_EQ(asked, 1) << "only the estimate was refused";
        EXPECT_EQ(B.Cache.CellCount(), cells);
        EXPECT_EQ(B.Cache.CellIndex()->Count(), cells);
    }
}

TEST(IndexBuildRefusals, ACellThatCannotBeEnteredEndsTheWalkWhenTheCubeGoesOn) {
    TCacheBuilder B;
    FillDistinct(B, {1000, 1000});
    B.CopyBuilders();
    int asked = 0;
    const TCapacityErrorEvent onLowCapacity = [&](TErrorAction& action) {
        ++asked;
        action = eaContinue;
    };
    {
        // Room for a quarter of the cell index: the estimate, the sizing and then a growth of the
        // table are refused.
        TScopedMemoryLimit limit(HeapInUse() + 1001 * 1001);
        BuildCellIndex(B.Cache, B.Builders, onLowCapacity);
    }
    EXPECT_EQ(asked, 3);
    const int32_t entered = B.Cache.CellIndex()->Count();
    EXPECT_GT(entered, 0);
    EXPECT_LT(entered, 1001 * 1001);
    EXPECT_EQ(B.Cache.CellCount(), entered) << "keys and entries stay in step";
    EXPECT_TRUE(B.Cache.IndexBuilt());
    // Cells past the walk are not in the table.
    Variant value;
    EXPECT_TRUE(Raises<EArrayError>(
        [&] {
            B.Cache.LookupCell(TCoord{-1, -1}, *B.Cache.Summaries(0), value);
        },
        IndexError(1001 * 1001 - 1)));
}

TEST(IndexBuildRefusals, ACancelInTheProgressDialogStopsTheBuild) {
    TCacheBuilder B;
    FillDistinct(B, {10, 10});
    TCancellingEvents events;
    events.CancelAtRun = 5;
    TUiServiceScope<TEventService> scope(events);
    // The build raises EUserCanceled; the dialog hands it to the cube as ECacheError.
    EXPECT_TRUE(Raises<ECacheError>(
        [&] { ExecuteProgressDialog([&](TProgressDialog&) { B.Build(); }); }, kUserCanceled));
    EXPECT_EQ(events.Runs, 5) << "the poll that saw the cancel was the last";
    EXPECT_FALSE(B.Cache.IndexBuilt());
    // Without a dialog nothing polls: the same build runs through.
    TCacheBuilder plain;
    FillDistinct(plain, {10, 10});
    events.CancelAtRun = 0;
    events.Runs = 0;
    plain.Build();
    EXPECT_EQ(events.Runs, 0);
    EXPECT_TRUE(plain.Cache.IndexBuilt());
}

} // namespace

} // namespace pivra
