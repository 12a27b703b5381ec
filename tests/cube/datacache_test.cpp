// The data cache's lists, names and values, addressing, lookups outside the golden table, and the
// memory it reports.

#include "cubetesting.h"

#include "arrays/memoryguard.h"
#include "platform/datetime.h"

namespace pivra {

namespace {

// ---- Lifecycle and lists

TEST(DataCacheLists, BeforeOpenNothingExistsAndReadsAreEmpty) {
    // Open is not called here, so the lists do not exist yet. In this state an index of 0 or 3
    // gives null, where an opened cache raises the list index error.
    TDataCache cache;
    EXPECT_EQ(cache.DimensionCount(), 0);
    EXPECT_EQ(cache.SummaryCount(), 0);
    EXPECT_EQ(cache.Dimensions(0), nullptr);
    EXPECT_EQ(cache.Summaries(3), nullptr);
    EXPECT_EQ(cache.GetValueCount(0), 0);
    EXPECT_EQ(cache.CellCount(), 0);
    EXPECT_EQ(cache.CellKeys(), nullptr);
    EXPECT_EQ(cache.CellIndex(), nullptr);
    EXPECT_EQ(cache.TotalFunc(), tfScanTotal);
    EXPECT_FALSE(cache.IsOpen());
    EXPECT_FALSE(cache.IndexBuilt());
    // The 7 is a seed that shows which reads write to the caller's value: the dimension read
    // clears it, while the summary read further down leaves it alone.
    Variant value = Variant(int32_t(7));
    cache.GetValueAsVariant(0, 0, value);
    EXPECT_TRUE(value.IsEmpty()) << "without lists a value reads as unassigned";
    QString text = "unchanged";
    cache.GetValueAsString(0, 0, text);
    EXPECT_EQ(text, "");
    cache.GetSummaryAsString(TCoord{}, text);
    EXPECT_EQ(text, "");
    value = Variant(int32_t(7));
    cache.GetSummaryAsVariant(TCoord{}, value);
    EXPECT_EQ(value.AsInteger(), 7) << "without summaries the caller's value stays";
    EXPECT_TRUE(cache.IsEmptyCell(TCoord{}));
}

TEST(DataCacheLists, ClearFreesEverythingAndOpenStartsAgain) {
    // The builder's constructor has already opened the cache, so dimensions and summaries can be
    // added at once.
    TCacheBuilder B;
    B.AddDimension("Region", ftString);
    B.AddSummary("Sales", ftFloat);
    B.AddSummary("Units", ftInteger);
    B.AddRow({"East"}, {1.0, 2});
    B.Build();
    // Summary 1 is chosen because the return to 0 after Clear would not show if 0 were already
    // current. The open mark is set before Clear for the same reason.
    B.Cache.SetCurrentSummary(1);
    B.Cache.SetOpen(true);
    B.Cache.Clear();
    EXPECT_EQ(B.Cache.DimensionCount(), 0);
    EXPECT_EQ(B.Cache.SummaryCount(), 0);
    EXPECT_EQ(B.Cache.Dimensions(0), nullptr);
    EXPECT_EQ(B.Cache.CurrentSummary(), 0);
    EXPECT_FALSE(B.Cache.IndexBuilt());
    EXPECT_EQ(B.Cache.CellKeys(), nullptr);
    EXPECT_EQ(B.Cache.CellIndex(), nullptr);
    EXPECT_TRUE(B.Cache.IsOpen()) << "the open mark belongs to the cube";
    // Clear leaves the cache as it was before the first Open, with null lists and no index. A
    // second Open is needed before items can be added or an index object exists.
    B.Cache.Open();
    ASSERT_NE(B.Cache.CellIndex(), nullptr);
    EXPECT_EQ(B.Cache.CellIndex()->Count(), 0);
    EXPECT_EQ(B.Cache.CellIndex()->RowsMemory(), 4) << "the index starts with room for one";
    // With the lists back, an index past the end raises again instead of giving null.
    EXPECT_TRUE(Raises<EListError>([&] { B.Cache.Dimensions(0); }, ListIndexError(0)));
}

// AddDimension and AddSummary return the position at the moment of insertion, and a later
// insertion can shift it. Summary B is entered at 0 and ends at 1 once A, with the lower field
// index 2, goes in before it. Summaries with field index -1 go behind all the others and keep the
// order in which they were added.
TEST(DataCacheLists, ItemsAreKeptInFieldOrderWithDerivedSummariesLast) {
    TDataCache cache;
    auto dimension = [](int32_t FieldIndex) {
        auto d = std::make_unique<TDimension>(1, ftInteger);
        d->FieldIndex = FieldIndex;
        return d;
    };
    auto summary = [](int32_t FieldIndex, const QString& Name) {
        auto s = std::make_unique<TSummary>(1, ftFloat);
        s->FieldIndex = FieldIndex;
        s->Name = Name;
        return s;
    };
    EXPECT_EQ(cache.AddDimension(dimension(4)), 0);
    EXPECT_EQ(cache.AddDimension(dimension(1)), 0);
    EXPECT_EQ(cache.AddDimension(dimension(6)), 2);
    // Field 4 went in at position 0, was pushed to 1 by field 1, and stays there because field 6
    // goes behind it.
    EXPECT_EQ(cache.Dimensions(1)->FieldIndex, 4);
    EXPECT_EQ(cache.AddSummary(summary(5, "B")), 0);
    EXPECT_EQ(cache.AddSummary(summary(-1, "Avg1")), 1);
    EXPECT_EQ(cache.AddSummary(summary(2, "A")), 0);
    EXPECT_EQ(cache.AddSummary(summary(-1, "Avg2")), 3);
    const QString names[] = {"A", "B", "Avg1", "Avg2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cache.Summaries(i)->Name, names[i]) << "summary " << i;
    EXPECT_TRUE(Raises<EListError>([&] { cache.Summaries(4); }, ListIndexError(4)));
    EXPECT_TRUE(Raises<EListError>([&] { cache.Dimensions(-1); }, ListIndexError(-1)));
    // A null summary is refused before the list changes, so the count below is still the four
    // added above.
    EXPECT_TRUE(Raises<EArrayError>([&] { cache.AddSummary(nullptr); }, "General array error."));
    EXPECT_EQ(cache.SummaryCount(), 4);
}

// The builder numbers fields in the order of adding, so of two items with one name the later one
// also stands later in the list, and that is the one found.
TEST(DataCacheLists, FindReturnsTheLastMatchOrNothing) {
    TCacheBuilder B;
    TDimension& first = B.AddDimension("Region", ftString);
    TDimension& second = B.AddDimension("Region", ftString);
    TSummary& sales = B.AddSummary("Sales", ftFloat);
    TSummary& salesAgain = B.AddSummary("Sales", ftFloat);
    EXPECT_EQ(B.Cache.FindDimension("Region"), &second);
    EXPECT_NE(B.Cache.FindDimension("Region"), &first);
    EXPECT_EQ(B.Cache.FindDimension("region"), nullptr) << "names compare exactly";
    EXPECT_EQ(B.Cache.FindSummary("Sales"), &salesAgain);
    EXPECT_EQ(B.Cache.FindSummary("Units"), nullptr);
    // Field numbers are unique here (dimensions 0 and 1, summaries 2 and 3), so this lookup can
    // reach the first Sales, which the lookup by name cannot.
    EXPECT_EQ(B.Cache.FindSummaryByField(sales.FieldIndex), &sales);
    EXPECT_EQ(B.Cache.FindSummaryByField(99), nullptr);
    EXPECT_EQ(B.Cache.FindSummaryByMapIndex(salesAgain.MapIndex), &salesAgain);
    EXPECT_EQ(B.Cache.FindSummaryByMapIndex(-5), nullptr);
}

TEST(DataCacheLists, NamesComeFromTheDefinitionAndTheSummary) {
    TCacheBuilder B;
    B.AddDimension("Region", ftString);
    // Both map items are 0, which is harmless because only names are read and the average is never
    // computed.
    TSummary& average = B.AddAverage("ItemsTotal", 0, 0);
    // The definition gets a different name from the summary, so the check below can tell which of
    // the two GetSummaryName returns.
    average.Definition.Name = "ItemsTotal的平均值";
    QString name = "unchanged";
    B.Cache.GetDimensionName(0, name);
    EXPECT_EQ(name, "") << "dimension names come from the cube's map";
    B.Cache.GetSummaryName(0, name);
    EXPECT_EQ(name, "ItemsTotal") << "an average is named by its base field";
    EXPECT_TRUE(Raises<EListError>([&] { B.Cache.GetSummaryName(1, name); }, ListIndexError(1)));
}

// ---- Dimension values

TEST(DataCacheValues, NullSubstitutesReadAsEmptyTextAndLeaveTheCallersValue) {
    // A null is stored as a substitute value that sorts first, so value 0 of each dimension is the
    // null one. Strings and dates show it as empty text, but a number shows "0", since a stored 0
    // cannot be told from a real one.
    TCacheBuilder B;
    TDimension& name = B.AddDimension("Name", ftString);
    TDimension& date = B.AddDimension("Date", ftDate);
    date.Definition.SetDataType(ftDate);
    TDimension& number = B.AddDimension("Number", ftInteger);
    number.Definition.SetDataType(ftInteger);
    B.AddSummary("Sum", ftFloat);
    B.AddRow({Variant::Null(), Variant::Null(), Variant::Null()}, {1.0});
    B.AddRow({"0", Variant::FromDate(EncodeDate(2001, 3, 15)), 5}, {1.0});
    B.AddRow({"Bob", Variant::FromDate(EncodeDate(2001, 3, 15)), 5}, {1.0});
    // Copying the sorted values is enough here, as reading dimension values does not need the cell
    // index.
    B.CopyBuilders();
    ASSERT_EQ(name.Count(), 2) << "a null string and the string \"0\" are one value";
    ASSERT_EQ(date.Count(), 2);
    ASSERT_EQ(number.Count(), 2);
    struct TCase {
        int Dim, Value;
        QString Text;
    } cases[] = {
        {0, 0, ""}, {0, 1, "Bob"}, {1, 0, ""}, {1, 1, "3/15/2001"}, {2, 0, "0"}, {2, 1, "5"},
    };
    // The expected date text depends on the format settings, which are shared by the whole
    // process, so the old ones are put back after the loop.
    const TFormatSettings saved = FormatSettings();
    SetFormatSettings(TFormatSettings::Fixed());
    for (const TCase& c : cases) {
        QString text = "unchanged";
        B.Cache.GetValueAsString(c.Dim, c.Value, text);
        EXPECT_EQ(text, c.Text) << "dimension " << c.Dim << " value " << c.Value;
    }
    SetFormatSettings(saved);
    Variant value = Variant("caller's");
    B.Cache.GetValueAsVariant(1, 0, value);
    EXPECT_EQ(value.AsString(), "caller's") << "a null date leaves the value";
    B.Cache.GetValueAsVariant(2, 0, value);
    EXPECT_EQ(value.VarType(), varInteger) << "a null number is stored as 0 and read as 0";
    EXPECT_EQ(value.AsInteger(), 0);
    QString text;
    // The two errors differ by what is out of range: a value index past the dimension's count
    // raises the array error, a dimension index past the list raises the list error.
    EXPECT_TRUE(Raises<EArrayError>([&] { B.Cache.GetValueAsString(0, 2, text); }, IndexError(2)));
    EXPECT_TRUE(
        Raises<EListError>([&] { B.Cache.GetValueAsString(3, 0, text); }, ListIndexError(3)));
}

// ---- Addressing

class ThreeByTwo : public ::testing::Test {
protected:
    void SetUp() override {
        B.AddDimension("A", ftInteger);
        B.AddDimension("B", ftInteger);
        B.AddSummary("Sum", ftInteger).Definition.SetDataType(ftInteger);
        // Every combination gets a row, so there are no empty detail cells. Row 2a + b holds 10(a
        // + 1) + b + 1 and sits at address 3a + b, because each block of two cells is followed by
        // its total. For a = 1, b = 1 that is row 3, value 22, address 4.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 2; ++b)
                B.AddRow({a, b}, {10 * (a + 1) + b + 1});
        B.Build();
    }
    TCacheBuilder B;
};

TEST_F(ThreeByTwo, TotalsAreBlockOrScanTotalsAtTheirAddresses) {
    ASSERT_EQ(B.Cache.CellCount(), 12);
    EXPECT_EQ(B.Cache.Dimensions(0)->Stride, 3);
    EXPECT_EQ(B.Cache.Dimensions(1)->Stride, 1);
    // In an address, -1 counts as the slot after the last value: 3 for A and 2 for B. With strides
    // 3 and 1, (1, -1) is 3 + 2 = 5, (-1, 1) is 9 + 1 = 10 and (-1, -1) is 9 + 2 = 11.
    struct TCase {
        std::vector<int16_t> Coord;
        int32_t Address;
        TTotalFunc Func;
        int32_t BlockSize;
        int32_t Sum; // the cells 10a + b + 11 under it
    } cases[] = {
        {{1, -1}, 5, tfBlockTotal, 2, 21 + 22},
        {{-1, 1}, 10, tfScanTotal, 0, 12 + 22 + 32},
        {{-1, -1}, 11, tfScanTotal, 2, 11 + 12 + 21 + 22 + 31 + 32},
    };
    for (const TCase& c : cases) {
        int32_t cell = 0, total = 0, block = 0;
        // LocateCell also leaves the kind of total in the cache, so TotalFunc has to be read
        // before another coordinate is located.
        B.Cache.LocateCell(cell, total, TCoord(c.Coord), block);
        EXPECT_EQ(cell, -1) << CoordText(c.Coord);
        EXPECT_EQ(total, c.Address) << CoordText(c.Coord);
        EXPECT_EQ(B.Cache.TotalFunc(), c.Func) << CoordText(c.Coord);
        EXPECT_EQ(block, c.BlockSize) << CoordText(c.Coord);
        Variant value;
        EXPECT_TRUE(B.Cache.LookupCell(TCoord(c.Coord), *B.Cache.Summaries(0), value));
        EXPECT_EQ(value.AsInteger(), c.Sum) << CoordText(c.Coord);
    }
    // The 77 is a seed that shows TotalCell is not written. The detail address is 2 * 3 + 1 = 7.
    int32_t cell = 0, total = 77, block = 0;
    B.Cache.LocateCell(cell, total, TCoord{2, 1}, block);
    EXPECT_EQ(cell, 7);
    EXPECT_EQ(total, 77) << "a detail coordinate leaves TotalCell alone";
}

TEST_F(ThreeByTwo, ACoordinateOutsideTheTableIsRefused) {
    // An entry may run from -1 to the dimension's value count less one, and the error carries the
    // offending entry. When the coordinate has too few or too many entries, the error carries its
    // length instead: 1 and 3 below.
    int32_t cell = 0, total = 0, block = 0;
    Variant value;
    EXPECT_TRUE(Raises<EArrayError>(
        [&] {
            B.Cache.LocateCell(cell, total, TCoord{3, 0}, block);
        },
        IndexError(3)));
    EXPECT_TRUE(Raises<EArrayError>(
        [&] {
            B.Cache.LocateCell(cell, total, TCoord{0, -2}, block);
        },
        IndexError(-2)));
    EXPECT_TRUE(Raises<EArrayError>(
        [&] { B.Cache.LookupCell(TCoord{0}, *B.Cache.Summaries(0), value); }, IndexError(1)));
    EXPECT_TRUE(Raises<EArrayError>(
        [&] {
            B.Cache.LookupCell(TCoord{0, 0, 0}, *B.Cache.Summaries(0), value);
        },
        IndexError(3)));
    // The text read raises as well, rather than giving the empty text it uses for cells without
    // data.
    QString text = "unchanged";
    EXPECT_TRUE(Raises<EArrayError>(
        [&] {
            B.Cache.GetSummaryAsString(TCoord{5, 5}, text);
        },
        IndexError(5)));
}

TEST_F(ThreeByTwo, HasAllEntryAndTheKeysOfTotalCells) {
    EXPECT_FALSE(TDataCache::HasAllEntry(TCoord{1, 0}));
    EXPECT_TRUE(TDataCache::HasAllEntry(TCoord{1, -1}));
    EXPECT_TRUE(TDataCache::HasAllEntry(TCoord{-1, 0}));
    EXPECT_FALSE(TDataCache::HasAllEntry(TCoord{}));
    // Address 5 is (1, -1) and address 4 is (1, 1), so the key table answers by address what the
    // static check answers from the entries.
    EXPECT_TRUE(B.Cache.CellKeys()->HasAllEntry(5));
    EXPECT_FALSE(B.Cache.CellKeys()->HasAllEntry(4));
}

TEST_F(ThreeByTwo, AZeroTotalReadsAsEmptyAndIsRememberedAsEmpty) {
    // Make the cells of a = 1 cancel out: 21 and -21.
    TSummary& sum = *B.Cache.Summaries(0);
    // The argument is a row, not a cell address: row 3 belongs to a = 1, b = 1 and held 22, while
    // its cell is 4.
    sum.SetInteger(3, -21);
    // The value was written straight into the summary, so the totals are reset to make the next
    // read add up the changed rows.
    B.Cache.ResetTotals();
    Variant value;
    // An empty total returns false but still writes 0, unlike an empty detail cell, which leaves
    // the caller's value untouched.
    EXPECT_FALSE(B.Cache.LookupCell(TCoord{1, -1}, sum, value));
    EXPECT_EQ(value.AsInteger(), 0);
    EXPECT_EQ(B.Cache.CellIndex()->Row(5), -2) << "the first read records the empty total";
    QString text = "unchanged";
    B.Cache.GetSummaryAsString(TCoord{1, -1}, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(B.Cache.IsEmptyCell(TCoord{1, -1}));
}

TEST_F(ThreeByTwo, ChangingTheCurrentSummaryRecomputesTotalsFromItsValues) {
    // The summary is added after the build without building again. The index depends only on the
    // dimensions, so filling its six rows is enough.
    TSummary& units = B.AddSummary("Units", ftInteger);
    for (int row = 0; row < 6; ++row)
        units.SetInteger(row, 1);
    Variant value;
    // This read makes the cache keep a grand total for Sum, 129, which must not be served once
    // Units is current.
    B.Cache.GetSummaryAsVariant(TCoord{-1, -1}, value);
    EXPECT_EQ(value.AsInteger(), 129);
    B.Cache.SetCurrentSummary(1);
    // These are all the total cells: 2, 5 and 8 close the blocks of A's values, and 9 to 11 are
    // the totals over A.
    for (const int32_t cell : {2, 5, 8, 9, 10, 11})
        EXPECT_EQ(B.Cache.CellIndex()->Row(cell), -3) << "cell " << cell;
    B.Cache.GetSummaryAsVariant(TCoord{-1, -1}, value);
    EXPECT_EQ(value.AsInteger(), 6);
    // A refused index leaves the current summary as it was.
    EXPECT_TRUE(Raises<EListError>([&] { B.Cache.SetCurrentSummary(2); }, ListIndexError(2)));
    EXPECT_EQ(B.Cache.CurrentSummary(), 1);
}

TEST(DataCacheLookups, LookupsBeforeTheIndexIsBuiltRaiseTheRangeError) {
    TCacheBuilder B;
    B.AddDimension("A", ftInteger);
    B.AddSummary("Sum", ftInteger);
    B.AddRow({1}, {1});
    B.CopyBuilders();
    // No index build runs here, so the stride is set by hand. The coordinate then resolves to
    // address 0, and the error comes from the index having no entry there.
    B.Cache.Dimensions(0)->Stride = 1;
    Variant value;
    EXPECT_TRUE(Raises<EArrayError>(
        [&] { B.Cache.LookupCell(TCoord{0}, *B.Cache.Summaries(0), value); }, IndexError(0)));
}

// ---- Memory

TEST(DataCacheMemory, MemoryUsedCountsItemsAndIsAtLeastTheHeap) {
    TCacheBuilder B;
    B.AddDimension("A", ftInteger);
    B.AddSummary("Sum", ftInteger);
    B.AddSummary("Other", ftFloat);
    // The 100 distinct values make 101 cells with the total, and at 4 bytes an entry that is the
    // 404 bytes expected of the row block.
    for (int r = 0; r < 100; ++r)
        B.AddRow({r}, {r, 1.0});
    B.Build();
    // The row block is not added separately, because each summary's usage already includes it.
    // With two summaries it is counted twice.
    int64_t items = B.Cache.Dimensions(0)->MemoryUsage() + B.Cache.CellKeys()->MemorySize();
    for (int s = 0; s < 2; ++s)
        items += B.Cache.Summaries(s)->MemoryUsage();
    // Each field summary counts the cell index's row block beside its own values.
    EXPECT_EQ(B.Cache.Summaries(0)->MemoryUsage(),
              B.Cache.Summaries(0)->TCustomArray::MemoryUsage() +
                  B.Cache.CellIndex()->RowsMemory());
    EXPECT_EQ(B.Cache.CellIndex()->RowsMemory(), 101 * 4);
    // MemoryUsed takes its own reading of the heap in between, and the heap may move meanwhile, so
    // it is measured on both sides and a result anywhere between the two is accepted.
    const int64_t heapBefore = HeapInUse();
    const int64_t used = B.Cache.MemoryUsed();
    const int64_t heapAfter = HeapInUse();
    EXPECT_GE(used, items);
    // The larger of the items' bytes and the heap held at the time.
    EXPECT_TRUE(used == items || (used >= std::min(heapBefore, heapAfter) &&
                                  used <= std::max(heapBefore, heapAfter)))
        << used << " bytes with items " << items << " and a heap of " << heapBefore;
}

} // namespace

} // namespace pivra
