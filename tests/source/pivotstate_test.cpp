// The pivot state's own records: the growable integer array, the dimension info array with its
// lookups and group lists, and the state's copy.

#include "source/pivotstate.h"

#include "platform/exceptions.h"

#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

namespace pivra {

namespace {

// Checks the records beneath the pivot state on their own, without a cube or a source. TIArray is
// tested for its capacity steps and range errors, TDimInfoArray for lookups by position or level
// and for the group lists it returns as a TIArray, and TPivotState for its defaults and its copy.
// SampleArray supplies the dimension records, whose rows leave a gap in their positions.
const QString kOutOfRange = QStringLiteral("超出範圍");

// The qualified name matters: pivra has an EArrayError of its own for the storage arrays, and the
// plain name would mean that unrelated class.
template <typename F>
QString RangeErrorOf(F&& Call) {
    return MessageOf<PivotSource::EArrayError>(Call);
}

std::vector<int32_t> Elements(const TIArray& List) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < List.Count(); ++i)
        out.push_back(List.Items(i));
    return out;
}

TEST(TIArrayTest, CapacityFollowsTheGrowthStep) {
    // The capacity is Delta * (Count div Delta + 1), so a full step still gets a spare one: 20
    // elements at step 20 give 40, and 9 at step 4 give 12. Delta 1 is the exception and fits
    // exactly, 7 for 7. A step of zero or less becomes 20.
    struct Case {
        int32_t Delta, Count, Capacity;
    } cases[] = {{0, 0, 20}, {0, 5, 20}, {0, 20, 40}, {1, 7, 7}, {4, 9, 12}, {-3, 3, 20}};
    for (const Case& c : cases) {
        TIArray list(c.Count, c.Delta);
        EXPECT_EQ(list.Count(), c.Count) << c.Delta << "/" << c.Count;
        EXPECT_EQ(list.Capacity(), c.Capacity) << c.Delta << "/" << c.Count;
        EXPECT_EQ(list.Delta(), c.Delta > 0 ? c.Delta : 20);
    }
}

TEST(TIArrayTest, SetCountReallocatesOnlyOutsideTheSlack) {
    TIArray list(0, 10); // capacity 10
    for (int32_t i = 0; i < 3; ++i) {
        // The count has to be raised before the write, because without AutoGrow an index equal to
        // the count raises.
        list.SetCount(i + 1);
        list.SetItems(i, 100 + i);
    }
    EXPECT_EQ(list.Capacity(), 10);
    list.SetCount(25); // beyond: 10 * (25 div 10 + 1)
    EXPECT_EQ(list.Capacity(), 30);
    EXPECT_EQ(list.Items(2), 102) << "the elements in use survive a new block";
    list.SetCount(21); // within 30 - 10: the block stays
    EXPECT_EQ(list.Capacity(), 30);
    list.SetCount(2); // below 30 - 10: a smaller block keeps the first two
    EXPECT_EQ(list.Capacity(), 10);
    EXPECT_EQ(Elements(list), (std::vector<int32_t>{100, 101}));
}

TEST(TIArrayTest, ItemsOutsideTheCountRaiseUnlessAutoGrow) {
    TIArray list(2);
    EXPECT_EQ(RangeErrorOf([&] { list.Items(2); }), kOutOfRange);
    EXPECT_EQ(RangeErrorOf([&] { list.Items(-1); }), kOutOfRange);
    EXPECT_EQ(RangeErrorOf([&] { list.SetItems(2, 1); }), kOutOfRange);
    EXPECT_EQ(list.Count(), 2) << "a refused write leaves the array as it was";
    list.SetAutoGrow(true);
    // Writing at index 4 takes the count from 2 to 5, the index plus one.
    list.SetItems(4, 7);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Items(4), 7);
    EXPECT_EQ(RangeErrorOf([&] { list.SetItems(-1, 1); }), kOutOfRange)
        << "a negative index raises even with AutoGrow";
}

TEST(TIArrayTest, TheRangeErrorIsNotTheStorageArraysError) {
    // A handler of the storage arrays' EArrayError must not catch the source's, nor the reverse.
    static_assert(!std::is_base_of_v<EArrayError, PivotSource::EArrayError>);
    static_assert(!std::is_base_of_v<PivotSource::EArrayError, EArrayError>);
    // Both range errors can still be caught together through Exception.
    static_assert(std::is_base_of_v<Exception, PivotSource::EArrayError>);
}

// The default Level of -1 is that of a dimension that is not open; open ones need their level
// passed in.
TDimInfo Info(TDimGroup Group, TDimState State, int32_t Position, int32_t Level = -1) {
    TDimInfo info;
    info.Group = Group;
    info.State = State;
    info.Position = Position;
    info.Level = Level;
    return info;
}

// Rows: d2 (pos 0, open lvl 0), d0 (pos 1, closed), d3 (pos 3, open lvl 1); columns: d1.
TDimInfoArray SampleArray() {
    TDimInfoArray infos(4);
    infos.Items(0) = Info(dgRows, psClosed, 1);
    infos.Items(1) = Info(dgColumns, psOpen, 0, 0);
    infos.Items(2) = Info(dgRows, psOpen, 0, 0);
    // Position 3 leaves place 2 empty, which gives the lookups a miss in mid-range and GroupList a
    // hole to fill.
    infos.Items(3) = Info(dgRows, psOpen, 3, 1);
    infos.FieldNames() = QStringList{"Region", "Year", "Product", "Qty"};
    return infos;
}

// The boolean limits a count to open dimensions and makes a lookup go by level. Row index 1 is
// therefore d0 by position but d3 by level, and three rows count as two when only open ones are
// asked for.
TEST(TDimInfoArrayTest, CountsAndFindsByPositionOrLevel) {
    TDimInfoArray infos = SampleArray();
    EXPECT_EQ(infos.CountInGroup(dgRows, false), 3);
    EXPECT_EQ(infos.CountInGroup(dgRows, true), 2);
    EXPECT_EQ(infos.CountInGroup(dgColumns, true), 1);
    EXPECT_EQ(infos.CountInGroup(dgFixed, false), 0);
    struct Case {
        TDimGroup Group;
        int32_t Index;
        bool ByLevel;
        int32_t Dim;
    } cases[] = {{dgRows, 0, false, 2},  {dgRows, 1, false, 0},    {dgRows, 3, false, 3},
                 {dgRows, 2, false, -1}, {dgRows, 1, true, 3},     {dgColumns, 0, true, 1},
                 {dgRows, -1, true, -1}, {dgColumns, 1, false, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(infos.FindByIndex(c.Group, c.Index, c.ByLevel), c.Dim)
            << int(c.Group) << " " << c.Index << (c.ByLevel ? " by level" : "");
}

TEST(TDimInfoArrayTest, GroupListPutsDimensionsAtTheirPlacesWithHolesMinusOne) {
    TDimInfoArray infos = SampleArray();
    // The list reaches to the highest position in use, so three rows give four elements, with -1
    // at the unused place 2.
    EXPECT_EQ(Elements(infos.GroupList(dgRows, false)), (std::vector<int32_t>{2, 0, -1, 3}));
    EXPECT_EQ(Elements(infos.GroupList(dgRows, true)), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Elements(infos.GroupList(dgColumns, false)), (std::vector<int32_t>{1}));
    EXPECT_TRUE(Elements(infos.GroupList(dgFixed, false)).empty());
    // Left on, a write past the end of the returned list would enlarge it instead of raising.
    EXPECT_FALSE(infos.GroupList(dgRows, false).AutoGrow()) << "AutoGrow is off again";
}

TEST(TDimInfoArrayTest, OutOfRangeIndexesRaiseAndNamesAreExact) {
    TDimInfoArray infos = SampleArray();
    EXPECT_EQ(RangeErrorOf([&] { infos.Items(4); }), kOutOfRange);
    EXPECT_EQ(RangeErrorOf([&] { infos.Items(-1); }), kOutOfRange);
    int32_t dim = -1;
    EXPECT_TRUE(infos.IndexOfName("Product", dim));
    EXPECT_EQ(dim, 2);
    EXPECT_FALSE(infos.IndexOfName("product", dim)) << "the search is case-sensitive";
}

TEST(TDimInfoArrayTest, AssignCopiesRecordsAndNames) {
    TDimInfoArray infos = SampleArray();
    // Starts with one record, so Assign has to take over the count as well as the contents.
    TDimInfoArray copy(1);
    copy.Assign(infos);
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.Items(3).Position, 3);
    EXPECT_EQ(copy.Items(1).Group, dgColumns);
    EXPECT_EQ(copy.FieldNames(), infos.FieldNames());
}

TEST(TPivotStateTest, DefaultsAndAssign) {
    TPivotState state;
    EXPECT_EQ(state.DimensionCount, 0);
    EXPECT_TRUE(state.RowSubtotals);
    EXPECT_TRUE(state.ColSubtotals);
    EXPECT_FALSE(state.SparseRows);
    EXPECT_FALSE(state.SparseCols);
    ASSERT_TRUE(state.DimInfo);
    EXPECT_EQ(state.DimInfo->Count(), 0);

    // The values set below differ from the defaults just checked, so a member that Assign passed
    // over would show.
    TPivotState source;
    source.DimensionCount = 4;
    source.SummaryCount = 2;
    source.CurrentSummary = 1;
    source.RowSubtotals = false;
    source.SparseCols = true;
    // The sample array is a temporary that ends with this statement, so DimInfo must hold copies
    // of its records and names.
    source.DimInfo->Assign(SampleArray());
    state.Assign(source);
    EXPECT_EQ(state.DimensionCount, 4);
    EXPECT_EQ(state.SummaryCount, 2);
    EXPECT_EQ(state.CurrentSummary, 1);
    EXPECT_FALSE(state.RowSubtotals);
    EXPECT_TRUE(state.SparseCols);
    EXPECT_EQ(state.DimInfo->Count(), 4);
    EXPECT_EQ(state.DimInfo->FieldNames().value(2), "Product");
}

} // namespace

} // namespace pivra
