// The bins of a set binning: creating bins and adding members, lookups by name and by index,
// counts, copying and clearing.

#include "arrays/customarray.h"
#include "dimmap/bindata.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace pivra {

namespace {

// The name a new TBinData gives its other-values bin. It is three characters long, which is where
// the 3 from MaxNameLength comes from below.
const QString OtherValues = QStringLiteral("其他值");

// Returns the members in stored order, so tests can check sorting as well as content. A missing
// bin gives an empty vector: GetBinValues then leaves the variant unassigned, and the IsArray
// check stops the loop from asking for bounds that do not exist.
std::vector<Variant> Members(const TBinData& Bins, const QString& Name) {
    Variant values;
    Bins.GetBinValues(Name, values);
    std::vector<Variant> members;
    if (!values.IsArray()) return members;
    for (int i = values.ArrayLowBound(); i <= values.ArrayHighBound(); ++i)
        members.push_back(values[i]);
    return members;
}

// AsInteger converts, so the result no longer shows the type a member was stored with. Tests that
// care about the type check DataType of the bin's array as well.
std::vector<int32_t> Integers(const std::vector<Variant>& Values) {
    std::vector<int32_t> out;
    for (const Variant& v : Values)
        out.push_back(v.AsInteger());
    return out;
}

} // namespace

TEST(BinData, NewBinDataIsEmptyWithTheOtherValuesBinName) {
    TBinData bins;
    EXPECT_EQ(bins.BinCount(), 0);
    EXPECT_EQ(bins.TotalValueCount(), 0);
    EXPECT_EQ(bins.OtherBinName(), OtherValues);
    EXPECT_EQ(bins.MaxNameLength(), 3);
}

// AddBin returns the index of the bin, whether it was found or appended. An existing bin keeps its
// type, even when the call names another one.
TEST(BinData, AddBinReturnsTheExistingBinOrAppendsAnUnsortedOne) {
    TBinData bins;
    EXPECT_EQ(bins.AddBin("B", varInteger), 0);
    EXPECT_EQ(bins.AddBin("A", varString), 1);
    EXPECT_EQ(bins.AddBin("B", varString), 0); // the first type stays
    EXPECT_EQ(bins.BinArray(0).DataType(), varInteger);
    EXPECT_EQ(bins.AddBin("b", varInteger), 2); // names are case-sensitive
    EXPECT_EQ(bins.BinCount(), 3);
    // An AddBin bin keeps its members in the order they came, repeats included.
    for (int32_t v : {5, 1, 5})
        bins.AddValueAt(0, Variant(v));
    EXPECT_EQ(Integers(Members(bins, "B")), (std::vector<int32_t>{5, 1, 5}));
}

// AddValue returns the position of the value inside its bin, not the index of the bin. 30 goes to
// 0, 10 is placed before it and also gets 0, and 20 lands between them at 1.
TEST(BinData, AddValueCreatesASortedBinWithoutRepeats) {
    TBinData bins;
    EXPECT_EQ(bins.AddValue("Low", Variant(int32_t(30))), 0);
    EXPECT_EQ(bins.AddValue("Low", Variant(int32_t(10))), 0);
    EXPECT_EQ(bins.AddValue("Low", Variant(int32_t(20))), 1);
    // 10 is already a member, so the bin must still hold three values afterwards.
    bins.AddValue("Low", Variant(int32_t(10)));
    EXPECT_EQ(Integers(Members(bins, "Low")), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(bins.BinArray(0).DataType(), varInteger);
    // A second bin by name, of its own value's type.
    EXPECT_EQ(bins.AddValue("Names", Variant("x")), 0);
    EXPECT_EQ(bins.BinArray(1).DataType(), varString);
    EXPECT_EQ(bins.BinValueCount("Low"), 3);
    EXPECT_EQ(bins.BinValueCountAt(1), 1);
    // Three members in "Low" plus one in "Names".
    EXPECT_EQ(bins.TotalValueCount(), 4);
}

// The type has to be checked before the bin is appended. Otherwise a refused value would leave an
// empty "New" bin behind.
TEST(BinData, AValueOfAnUnsupportedTypeCreatesNoBin) {
    const struct {
        Variant Value;
        const char16_t* Message;
    } cases[] = {
        {Variant::Null(), u"不支援資料型態 : Null"},
        {Variant(), u"不支援資料型態 : Empty"},
        {Variant::FromOleStr("w"), u"不支援資料型態 : OleStr"},
        {Variant::FromByte(1), u"不支援資料型態 : Byte"},
    };
    for (const auto& c : cases) {
        TBinData bins;
        // One good bin shows that the error neither adds a bin nor removes an existing one.
        bins.AddValue("Kept", Variant(int32_t(1)));
        try {
            bins.AddValue("New", c.Value);
            // ADD_FAILURE records the failure and goes on, so the remaining types are still
            // tested.
            ADD_FAILURE() << "no error for " << c.Value.DebugText().toStdString();
        } catch (const EUnsupportedTypeError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.Message));
        }
        EXPECT_EQ(bins.BinCount(), 1);
        int index = -1;
        EXPECT_FALSE(bins.FindBin("New", index));
        // AddBin is the other way to create a bin and refuses the same types, here from the type
        // code alone.
        EXPECT_THROW(bins.AddBin("New", c.Value.VarType()), EUnsupportedTypeError);
        EXPECT_EQ(bins.BinCount(), 1);
    }
}

// A lookup that finds nothing does not write to its out parameter. A caller must therefore use the
// returned flag or preset the variable.
TEST(BinData, LookupsOfMissingBinsLeaveTheOutValues) {
    TBinData bins;
    bins.AddValue("A", Variant(int32_t(1)));
    // 42 is no index of these bins, so any write by the failed lookup would show.
    int index = 42;
    EXPECT_FALSE(bins.FindBin("a", index));
    EXPECT_EQ(index, 42);
    EXPECT_TRUE(bins.FindBin("A", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(bins.BinValueCount("missing"), 0);
    Variant value("kept");
    bins.GetBinValue("missing", 0, value);
    EXPECT_EQ(value, Variant("kept"));
    bins.GetBinValues("missing", value);
    EXPECT_EQ(value, Variant("kept"));
    bins.GetBinValue("A", 0, value);
    EXPECT_EQ(value, Variant(int32_t(1)));
    bins.GetBinValueAt(0, 0, value);
    EXPECT_EQ(value, Variant(int32_t(1)));
    QString name;
    bins.BinName(0, name);
    EXPECT_EQ(name, "A");
}

// The bounds are 0 to count minus one, and the order is the sorted one: "b" was added first but
// comes second.
TEST(BinData, BinValuesAreAZeroBasedVariantArray) {
    TBinData bins;
    bins.AddValue("Names", Variant("b"));
    bins.AddValue("Names", Variant("a"));
    Variant values;
    bins.GetBinValues("Names", values);
    ASSERT_TRUE(values.IsArray());
    EXPECT_EQ(values.ArrayLowBound(), 0);
    EXPECT_EQ(values.ArrayHighBound(), 1);
    EXPECT_EQ(values[0], Variant("a"));
    EXPECT_EQ(values[1], Variant("b"));
}

TEST(BinData, AccessByAnIndexOutsideTheBinsRaisesTheListError) {
    TBinData bins;
    bins.AddValue("A", Variant(int32_t(1)));
    Variant value;
    QString name;
    // With one bin, 1 is the first index past the end and -1 the first below the start.
    for (int index : {1, -1}) {
        const QString message = QStringLiteral("List index out of bounds (%1)").arg(index);
        // Each call is wrapped so that the same try block can check them all for the same message.
        const std::function<void()> calls[] = {
            [&] { bins.BinName(index, name); },
            [&] { bins.BinValueCountAt(index); },
            [&] { bins.GetBinValueAt(index, 0, value); },
            [&] { bins.AddValueAt(index, Variant(int32_t(2))); },
            [&] { bins.BinArray(index); },
        };
        for (const auto& call : calls) {
            try {
                call();
                ADD_FAILURE() << "no error for index " << index;
            } catch (const EListError& e) {
                EXPECT_EQ(e.Message(), message);
            }
        }
    }
    // The refused AddValueAt calls must not have stored their 2 anywhere.
    EXPECT_EQ(bins.TotalValueCount(), 1);
}

// Clear removes bins and members, but the other-values name is a setting and survives.
TEST(BinData, ClearKeepsTheOtherValuesName) {
    TBinData bins;
    bins.SetOtherBinName("Rest");
    bins.AddValue("A", Variant(int32_t(1)));
    bins.AddValue("B", Variant(int32_t(2)));
    bins.Clear();
    EXPECT_EQ(bins.BinCount(), 0);
    EXPECT_EQ(bins.TotalValueCount(), 0);
    EXPECT_EQ(bins.OtherBinName(), "Rest");
    // "A" is created afresh, so its first value gets position 0. A leftover 1 would have pushed
    // the 3 to position 1.
    EXPECT_EQ(bins.AddValue("A", Variant(int32_t(3))), 0);
}

// Assign replaces the content of the target, so the "Old" bin is gone afterwards. The members
// arrive in the source's sorted order, but the copied arrays do not go on sorting.
TEST(BinData, AssignCopiesNamesAndMembersIntoUnsortedArrays) {
    TBinData source;
    source.SetOtherBinName("Rest");
    for (int32_t v : {30, 10, 20})
        source.AddValue("Low", Variant(v));
    source.AddValue("Names", Variant("x"));
    TBinData copy;
    copy.AddValue("Old", Variant(int32_t(99)));
    copy.Assign(&source);
    EXPECT_EQ(copy.BinNames(), QStringList({"Low", "Names"}));
    EXPECT_EQ(copy.OtherBinName(), "Rest");
    EXPECT_EQ(Integers(Members(copy, "Low")), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(copy.BinArray(1).DataType(), varString);
    // The copy's arrays are its own, and unsorted: a new member goes to the end, repeats too.
    copy.AddValue("Low", Variant(int32_t(5)));
    // Where a sorted bin would drop this second 5, the copied one appends it.
    copy.AddValue("Low", Variant(int32_t(5)));
    EXPECT_EQ(Integers(Members(copy, "Low")), (std::vector<int32_t>{10, 20, 30, 5, 5}));
    // The source is unchanged, which shows that no array is shared between the two.
    EXPECT_EQ(Integers(Members(source, "Low")), (std::vector<int32_t>{10, 20, 30}));
}

// A null source is reported as "a nil" in the message. The error must come before the target is
// cleared, so the old member is still there.
TEST(BinData, AssignFromAnotherKindRaisesTheAssignmentError) {
    TBinData bins;
    bins.AddValue("A", Variant(int32_t(1)));
    try {
        bins.Assign(nullptr);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TBinData");
    }
    EXPECT_EQ(bins.TotalValueCount(), 1);
}

// The result is the longest of the bin names and the other-values name. "AB" has 2 characters and
// loses to the default's 3, "Longest" wins with 7, and "Everything else" then wins with 15.
TEST(BinData, MaxNameLengthCoversTheOtherValuesName) {
    TBinData bins;
    bins.AddValue("AB", Variant(int32_t(1)));
    EXPECT_EQ(bins.MaxNameLength(), 3);
    bins.AddValue("Longest", Variant(int32_t(1)));
    EXPECT_EQ(bins.MaxNameLength(), 7);
    bins.SetOtherBinName("Everything else");
    EXPECT_EQ(bins.MaxNameLength(), 15);
}

} // namespace pivra
