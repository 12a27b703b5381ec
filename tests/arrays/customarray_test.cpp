// TCustomArray: storage chosen by the Variant type code, the null substitutes by type, the
// conversions of SetValue, Add, IndexOf and ConvertValue, CopyFrom, and VarTypeName.

#include "arrays/arraytesting.h"
#include "arrays/customarray.h"

namespace pivra {

namespace {

// The text the sorted string storage raises when SetValue names a position, since sorting alone
// decides where an element goes.
const QString kSortedInsert = QStringLiteral("Operation not allowed on sorted string list.");

// Builds the whole refusal text, because Raises compares messages exactly; Name is the type name
// expected in it.
QString Unsupported(const QString& Name) {
    return QStringLiteral("不支援資料型態 : %1").arg(Name);
}

// Two Variants are the same value of the same type.
::testing::AssertionResult SameVariant(const Variant& Actual, const Variant& Expected) {
    // The type codes are compared as well as the values, so an element read back under another
    // type fails even where the two values compare equal.
    if (Actual.VarType() == Expected.VarType() && Actual == Expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Actual.DebugText().toStdString()
                                         << ", expected " << Expected.DebugText().toStdString();
}

// The same eight types as in the storage table below. A loop over them checks behaviour that must
// not depend on the storage behind the type.
const int32_t kSupportedTypes[] = {varSmallint, varInteger, varSingle,  varDouble,
                                   varCurrency, varDate,    varBoolean, varString};

TEST(VarTypeName, NamesTheCodesOfTheMessage) {
    struct Case {
        int32_t Code;
        const char* Name;
    };
    // Only part of the codes have a name. Codes 2, 3 and 11 are Unknown although arrays of
    // smallint, integer and boolean exist, so this function cannot serve to tell whether a type is
    // supported.
    const Case cases[] = {{0, "Empty"},    {1, "Null"},      {8, "OleStr"},    {9, "Dispatch"},
                          {10, "Error"},   {12, "Variant"},  {17, "Byte"},     {4095, "TypeMask"},
                          {8192, "Array"}, {16384, "ByRef"}, {2, "Unknown"},   {3, "Unknown"},
                          {11, "Unknown"}, {18, "Unknown"},  {256, "Unknown"}, {-1, "Unknown"},
                          {20, "Unknown"}};
    for (const Case& c : cases)
        EXPECT_EQ(VarTypeName(c.Code), QString::fromUtf8(c.Name)) << c.Code;
}

TEST(CustomArray, CreateRefusesATypeNoStorageHolds) {
    struct Case {
        int32_t DataType;
        const char* Name;
    };
    // Codes 17 and 18, byte and word, are refused as array types, even though a boolean array
    // hands out its elements as words.
    const Case cases[] = {{8, "OleStr"}, {20, "Unknown"}, {0, "Empty"},   {1, "Null"},
                          {17, "Byte"},  {18, "Unknown"}, {-3, "Unknown"}};
    // The constructor itself must raise, so no array of a refused type ever comes to exist. The
    // capacity of 10 plays no part in the refusal.
    for (const Case& c : cases)
        EXPECT_TRUE(Raises<EUnsupportedTypeError>([&] { TCustomArray array(10, c.DataType); },
                                                  Unsupported(QString::fromUtf8(c.Name))))
            << c.DataType;
}

TEST(CustomArray, StorageClassAndMemoryUsageByType) {
    struct Case {
        int32_t DataType;
        const char* Storage;
        int64_t BytesForTen; // MemoryUsage at capacity 10
    };
    // The bytes are ten times the element size: 2 for smallint and boolean, 4 for integer and
    // single, 8 for the rest. Dates share the storage class of doubles, so the class name alone
    // does not tell the data type. A string counts 8 bytes whatever its length.
    const Case cases[] = {
        {varSmallint, "TSmallIntArray", 20}, {varInteger, "TIntArray", 40},
        {varSingle, "TSingleArray", 40},     {varDouble, "TDoubleArray", 80},
        {varCurrency, "TCurrencyArray", 80}, {varDate, "TDoubleArray", 80},
        {varBoolean, "TWordArray", 20},      {varString, "TStringArray", 80},
    };
    for (const Case& c : cases) {
        TCustomArray array(10, c.DataType);
        EXPECT_EQ(array.DataType(), c.DataType);
        EXPECT_EQ(array.Storage().ClassName(), QString::fromUtf8(c.Storage)) << c.DataType;
        EXPECT_EQ(array.MemoryUsage(), c.BytesForTen) << c.DataType;
        // The first constructor argument is a capacity, not a count: the array uses memory for ten
        // elements but holds none.
        EXPECT_EQ(array.Count(), 0);
    }
}

TEST(CustomArray, StartsWithTheDefaultNullSubstitutes) {
    TCustomArray array(0, varDate);
    EXPECT_EQ(array.NullString(), QStringLiteral("0"));
    // The default date substitute is given back as an integer Variant, while a null stored in a
    // date array reads back as a date with the same number.
    EXPECT_TRUE(SameVariant(array.NullDate(), Variant(int32_t(-650000))));
    // 2 lies apart from the words 0 and 65535 that stand for false and true, so a null boolean can
    // be told from both.
    EXPECT_EQ(array.NullBoolean(), 2);
    EXPECT_EQ(array.NullCount(), 0);
}

TEST(CustomArray, GetValueReturnsTheTypeOfTheStorage) {
    struct Case {
        int32_t DataType;
        Variant Added;
        Variant Read;
    };
    // FromCurrency takes ten-thousandths, so 123456 means 12.3456. Booleans come back as words,
    // with true as 65535, all 16 bits set. The single 0.1 is expected as double(0.1f), because
    // widening does not restore the digits lost in single precision.
    const Case cases[] = {
        {varSmallint, Variant(int16_t(-7)), Variant(int16_t(-7))},
        {varInteger, Variant(int32_t(123456)), Variant(int32_t(123456))},
        {varSingle, Variant(1.5f), Variant(1.5)},         // singles read as doubles
        {varSingle, Variant(0.1), Variant(double(0.1f))}, // kept in single precision
        {varDouble, Variant(2.25), Variant(2.25)},
        {varCurrency, Variant::FromCurrency(123456), Variant::FromCurrency(123456)},
        {varDate, Variant::FromDate(45000.5), Variant::FromDate(45000.5)},
        {varDate, Variant(45000.25), Variant::FromDate(45000.25)}, // a double becomes a date
        {varBoolean, Variant(true), Variant::FromWord(65535)},
        {varBoolean, Variant(false), Variant::FromWord(0)},
        {varString, Variant(QStringLiteral("pear")), Variant(QStringLiteral("pear"))},
        {varString, Variant(int32_t(42)), Variant(QStringLiteral("42"))},
        {varInteger, Variant(QStringLiteral("17")), Variant(int32_t(17))},
    };
    for (const Case& c : cases) {
        TCustomArray array(0, c.DataType);
        // Add returns the index of the new element, which is 0 in an empty array.
        EXPECT_EQ(array.Add(c.Added), 0);
        Variant value;
        // Both forms of GetValue, the one that fills a Variant and the one that returns it, must
        // agree.
        array.GetValue(0, value);
        EXPECT_TRUE(SameVariant(value, c.Read)) << "type " << c.DataType;
        EXPECT_TRUE(SameVariant(array.GetValue(0), c.Read)) << "type " << c.DataType;
        EXPECT_EQ(array.NullCount(), 0);
    }
}

TEST(CustomArray, GetValueOutOfRangeIsTheStoragesIndexError) {
    for (int32_t type : kSupportedTypes) {
        TCustomArray array(0, type);
        // The integer 1 converts to each of the types, so a single value serves the whole loop.
        // With one element stored, index 1 is the first one out of range.
        array.Add(Variant(int32_t(1)));
        EXPECT_TRUE(Raises<EArrayError>([&] { array.GetValue(1); }, IndexError(1))) << type;
    }
}

TEST(CustomArray, EmptyAndNullStoreTheNullSubstituteOfTheType) {
    struct Case {
        int32_t DataType;
        Variant Stored;
        bool IsNull; // IsNullValue of the stored element
    };
    // The numeric types store a plain 0, which cannot be told from a real zero, so IsNullValue is
    // false for them. Date, boolean and string have a substitute of their own that is recognised
    // later.
    const Case cases[] = {
        {varSmallint, Variant(int16_t(0)), false},
        {varInteger, Variant(int32_t(0)), false},
        {varSingle, Variant(0.0), false},
        {varDouble, Variant(0.0), false},
        {varCurrency, Variant::FromCurrency(0), false},
        {varDate, Variant::FromDate(-650000.0), true},
        {varBoolean, Variant::FromWord(2), true},
        {varString, Variant(QStringLiteral("0")), true},
    };
    for (const Case& c : cases) {
        // Add and SetValue treat Null and Empty alike. ConvertValue does not: it refuses Empty, as
        // a later test shows.
        for (const Variant& missing : {Variant::Null(), Variant()}) {
            TCustomArray added(0, c.DataType);
            // An ordinary element goes in first, so the null lands at index 1 and index 0 shows
            // that a real value is not taken for null.
            added.Add(Variant(int32_t(1)));
            EXPECT_EQ(added.Add(missing), 1);
            EXPECT_TRUE(SameVariant(added.GetValue(1), c.Stored)) << "Add, type " << c.DataType;
            EXPECT_EQ(added.IsNullValue(1), c.IsNull) << "type " << c.DataType;
            EXPECT_FALSE(added.IsNullValue(0)) << "type " << c.DataType;
            // The null is counted even for numeric types, where IsNullValue can no longer find it.
            EXPECT_EQ(added.NullCount(), 1);

            TCustomArray written(0, c.DataType);
            // Index 0 equals Count in an empty array, so this write appends, and it must count the
            // null just as Add does.
            written.SetValue(0, missing);
            EXPECT_TRUE(SameVariant(written.GetValue(0), c.Stored))
                << "SetValue, type " << c.DataType;
            EXPECT_EQ(written.NullCount(), 1);
        }
    }
}

TEST(CustomArray, ARealStringZeroLooksLikeNull) {
    TCustomArray array(0, varString);
    array.Add(Variant::Null());
    array.Add(Variant(QStringLiteral("0")));
    // IsNullValue goes by the stored text, and both elements hold the default substitute \"0\".
    // NullCount goes by what was written, so the two can disagree.
    EXPECT_TRUE(array.IsNullValue(0));
    EXPECT_TRUE(array.IsNullValue(1));
    EXPECT_EQ(array.NullCount(), 1) << "only the real null is counted";
}

TEST(CustomArray, ChangedSubstitutesAreStoredAndRecognised) {
    TCustomArray strings(0, varString);
    // The substitute is set before the null is added, because the null is stored as the
    // substitute's own text.
    strings.SetNullString(QStringLiteral("(none)"));
    strings.Add(Variant::Null());
    EXPECT_TRUE(SameVariant(strings.GetValue(0), Variant(QStringLiteral("(none)"))));
    EXPECT_TRUE(strings.IsNullValue(0));

    TCustomArray dates(0, varDate);
    // The date substitute may be given as a date Variant too, although the default one is an
    // integer.
    dates.SetNullDate(Variant::FromDate(-1.0));
    dates.Add(Variant::Null());
    EXPECT_TRUE(SameVariant(dates.GetValue(0), Variant::FromDate(-1.0)));
    EXPECT_TRUE(dates.IsNullValue(0));
}

TEST(CustomArray, SortedBooleanArrayOrdersNullFalseTrue) {
    TCustomArray array(0, varBoolean);
    array.SetSorted();
    // The values go in against the expected order. By their words the order would be false 0, null
    // 2, true 65535, so null coming first shows that sorting does not simply compare the numbers.
    for (const Variant& v : {Variant(true), Variant(false), Variant::Null()})
        array.Add(v);
    EXPECT_TRUE(SameVariant(array.GetValue(0), Variant::FromWord(2)));
    EXPECT_TRUE(SameVariant(array.GetValue(1), Variant::FromWord(0)));
    EXPECT_TRUE(SameVariant(array.GetValue(2), Variant::FromWord(65535)));
}

TEST(CustomArray, SetValueWritesAppendsOrInsertsByType) {
    // For integers, a write at Count appends and a write below it replaces: 5, then 5 6, then 7 6,
    // with Count staying 2.
    TCustomArray ints(0, varInteger);
    ints.SetValue(0, Variant(int32_t(5)));
    ints.SetValue(1, Variant(int32_t(6))); // at Count: appends
    ints.SetValue(0, Variant(int32_t(7))); // inside: overwrites
    EXPECT_EQ(ints.Count(), 2);
    EXPECT_TRUE(SameVariant(ints.GetValue(0), Variant(int32_t(7))));
    EXPECT_TRUE(SameVariant(ints.GetValue(1), Variant(int32_t(6))));

    // For strings, a write below Count inserts and moves the rest up: b, then b c, then a b c. The
    // same call that keeps Count for integers raises it to 3 here.
    TCustomArray strings(0, varString);
    strings.SetValue(0, Variant("b")); // appends
    strings.SetValue(1, Variant("c")); // appends
    strings.SetValue(0, Variant("a")); // inserts in front
    EXPECT_EQ(strings.Count(), 3);
    EXPECT_TRUE(SameVariant(strings.GetValue(0), Variant("a")));
    EXPECT_TRUE(SameVariant(strings.GetValue(2), Variant("c")));
}

TEST(CustomArray, SetValueKeepsTheStoragesWidth) {
    struct Case {
        int32_t DataType;
        Variant Written;
        Variant Read;
    };
    // 70000 - 65536 leaves 4464 in 16 bits, with no error raised. Currency is scaled by 10000, so
    // 2.5 becomes 25000. An integer written to a boolean array keeps its number, so 2 is stored as
    // the very word that stands for null.
    const Case cases[] = {
        {varSmallint, Variant(int32_t(70000)), Variant(int16_t(4464))}, // low 16 bits
        {varSmallint, Variant(2.5), Variant(int16_t(2))},               // rounded half to even
        {varBoolean, Variant(true), Variant::FromWord(65535)},
        {varBoolean, Variant(int32_t(2)), Variant::FromWord(2)},
        {varCurrency, Variant(2.5), Variant::FromCurrency(25000)},
        {varCurrency, Variant(int32_t(3)), Variant::FromCurrency(30000)},
    };
    for (const Case& c : cases) {
        TCustomArray array(0, c.DataType);
        array.SetValue(0, c.Written);
        EXPECT_TRUE(SameVariant(array.GetValue(0), c.Read)) << "type " << c.DataType;
    }
}

TEST(CustomArray, ADoubleAddedToACurrencyArrayIsConvertedFirst) {
    TCustomArray array(0, varCurrency);
    array.Add(Variant(2.5));
    // The cast holds because a varCurrency array has TCurrencyArray as its storage. Reading the
    // raw element shows the scaled integer 2.5 * 10000 without the conversion GetValue makes.
    const auto& amounts = static_cast<const TCurrencyArray&>(array.Storage());
    EXPECT_EQ(amounts.Items(0), 25000);
}

TEST(CustomArray, RefusedWritesLeaveTheArrayAndTheNullCount) {
    TCustomArray ints(0, varInteger);
    ints.Add(Variant(int32_t(1)));
    // Count is 1, so index 1 would still append and 2 is the first index refused. Writing a null
    // also shows that NullCount does not rise when the index is refused.
    EXPECT_TRUE(Raises<EArrayError>([&] { ints.SetValue(2, Variant::Null()); }, IndexError(2)));
    // Text that is not a number fails in the conversion, and the checks below show that neither
    // Add nor SetValue left a trace.
    EXPECT_THROW(ints.Add(Variant(QStringLiteral("abc"))), EVariantTypeCastError);
    EXPECT_THROW(ints.SetValue(0, Variant(QStringLiteral("abc"))), EVariantTypeCastError);
    EXPECT_EQ(ints.Count(), 1);
    EXPECT_TRUE(SameVariant(ints.GetValue(0), Variant(int32_t(1))));
    EXPECT_EQ(ints.NullCount(), 0);

    TCustomArray strings(0, varString);
    strings.SetSorted();
    strings.Add(Variant("b"));
    EXPECT_TRUE(Raises<EArrayError>([&] { strings.SetValue(0, Variant("a")); }, kSortedInsert));
    // Index 1 equals Count, where an unsorted string array would append; a sorted one refuses this
    // as well.
    EXPECT_TRUE(Raises<EArrayError>([&] { strings.SetValue(1, Variant::Null()); }, kSortedInsert));
    EXPECT_EQ(strings.Count(), 1);
    EXPECT_EQ(strings.NullCount(), 0);
}

TEST(CustomArray, SortedAddUsesTheDuplicatesRuleOfTheStorage) {
    TCustomArray ints(0, varInteger);
    ints.SetSorted();
    // Under dupError a second equal element raises instead of being stored or dropped.
    ints.SetDuplicates(dupError);
    for (int32_t v : {30, 10, 20})
        ints.Add(Variant(v));
    // 30, 10 and 20 were added in that order, so 10 at index 0 shows that Add places by value.
    EXPECT_TRUE(SameVariant(ints.GetValue(0), Variant(int32_t(10))));
    EXPECT_TRUE(Raises<EArrayError>([&] { ints.Add(Variant(int32_t(20))); }, kDuplicateItem));
    EXPECT_EQ(ints.Count(), 3);

    TCustomArray strings(0, varString);
    strings.SetSorted();
    strings.SetDuplicates(dupError);
    strings.Add(Variant("x"));
    // The string storage has its own text for a duplicate, unlike the numeric storages, so callers
    // cannot rely on one message for all types.
    EXPECT_TRUE(Raises<EArrayError>([&] { strings.Add(Variant("x")); },
                                    QStringLiteral("String list does not allow duplicates.")));
}

TEST(CustomArray, IndexOfConvertsTheValueToTheArraysType) {
    struct Case {
        int32_t DataType;
        std::vector<Variant> Elements;
        Variant Sought;
        int32_t Index;
    };
    // In a boolean array the integer 2 finds the null, and -1 finds true because its low 16 bits
    // are 65535. A value that is not there gives -1 rather than an error.
    const Case cases[] = {
        {varSmallint, {Variant(int16_t(4)), Variant(int16_t(9))}, Variant(9.0), 1},
        {varInteger, {Variant(int32_t(4)), Variant(int32_t(9))}, Variant(QStringLiteral("9")), 1},
        {varInteger, {Variant(int32_t(4))}, Variant(int32_t(5)), -1},
        {varSingle, {Variant(0.5f)}, Variant(0.5), 0},
        {varDouble, {Variant(1.0), Variant(2.0)}, Variant(int32_t(2)), 1},
        {varCurrency, {Variant::FromCurrency(25000)}, Variant(2.5), 0},
        {varDate, {Variant::FromDate(45000.0)}, Variant(45000.0), 0},
        {varBoolean, {Variant(true), Variant::Null(), Variant(false)}, Variant(int32_t(2)), 1},
        {varBoolean, {Variant(true), Variant::Null(), Variant(false)}, Variant(false), 2},
        {varBoolean, {Variant(true), Variant::Null(), Variant(false)}, Variant(int32_t(-1)), 0},
        {varBoolean, {Variant(true)}, Variant(QStringLiteral("True")), 0},
        {varString, {Variant("a"), Variant("42")}, Variant(int32_t(42)), 1},
    };
    for (const Case& c : cases) {
        TCustomArray array(0, c.DataType);
        for (const Variant& v : c.Elements)
            array.Add(v);
        EXPECT_EQ(array.IndexOf(c.Sought), c.Index)
            << "type " << c.DataType << ", sought " << c.Sought.DebugText().toStdString();
    }
}

TEST(CustomArray, IndexOfAValueThatDoesNotConvertRaises) {
    TCustomArray ints(0, varInteger);
    ints.Add(Variant(int32_t(0)));
    // A null is stored in an integer array as 0, and 0 is present here, but IndexOf does not put
    // the substitute in place of a null: it raises.
    EXPECT_THROW(ints.IndexOf(Variant::Null()), EVariantTypeCastError);
    EXPECT_THROW(ints.IndexOf(Variant(QStringLiteral("abc"))), EVariantTypeCastError);
    TCustomArray booleans(0, varBoolean);
    // The array is empty, so the error comes from converting the value, not from comparing it with
    // an element.
    EXPECT_THROW(booleans.IndexOf(Variant::Null()), EVariantTypeCastError);
}

TEST(CustomArray, ConvertValueOfNullGivesTheConvertedSubstitute) {
    struct Case {
        int32_t DataType;
        Variant Result;
    };
    // The substitute goes through the conversion to the array's type. For boolean this turns 2
    // into true, so unlike a stored null the result can no longer be told from a real true.
    const Case cases[] = {
        {varBoolean, Variant(true)},
        {varInteger, Variant(int32_t(0))},
        {varSmallint, Variant(int16_t(0))},
        {varDouble, Variant(0.0)},
        {varCurrency, Variant::FromCurrency(0)},
        {varDate, Variant::FromDate(-650000.0)},
        {varString, Variant(QStringLiteral("0"))},
    };
    for (const Case& c : cases) {
        TCustomArray array(0, c.DataType);
        Variant result;
        array.ConvertValue(Variant::Null(), result);
        EXPECT_TRUE(SameVariant(result, c.Result)) << "type " << c.DataType;
    }
}

TEST(CustomArray, ConvertValueOfSupportedTypes) {
    struct Case {
        int32_t DataType;
        Variant Value;
        Variant Result;
    };
    // The results carry the array's own type: a boolean array gives a real boolean here, not the
    // word that GetValue returns. True becomes -1 as a smallint, and 1.25 becomes 12500
    // ten-thousandths.
    const Case cases[] = {
        {varDouble, Variant(int32_t(5)), Variant(5.0)},
        {varInteger, Variant(QStringLiteral("12")), Variant(int32_t(12))},
        {varString, Variant(int16_t(3)), Variant(QStringLiteral("3"))},
        {varCurrency, Variant(1.25), Variant::FromCurrency(12500)},
        {varBoolean, Variant(int32_t(0)), Variant(false)},
        {varDate, Variant(45000.5), Variant::FromDate(45000.5)},
        {varSmallint, Variant(true), Variant(int16_t(-1))},
    };
    for (const Case& c : cases) {
        TCustomArray array(0, c.DataType);
        Variant result;
        array.ConvertValue(c.Value, result);
        EXPECT_TRUE(SameVariant(result, c.Result)) << "type " << c.DataType;
    }
}

TEST(CustomArray, ConvertValueRefusesOtherValueTypes) {
    struct Case {
        Variant Value;
        const char* Name;
    };
    // The type of the value decides, not whether its content would fit: a byte or word of 3 would
    // fit an integer, yet both are refused. Empty is refused although Null is accepted.
    const Case cases[] = {{Variant(), "Empty"},
                          {Variant::FromByte(3), "Byte"},
                          {Variant::FromWord(3), "Unknown"},
                          {Variant::FromOleStr(QStringLiteral("x")), "OleStr"}};
    TCustomArray array(0, varInteger);
    for (const Case& c : cases) {
        // 99 is a marker: finding it afterwards proves that a refused conversion leaves the
        // caller's result alone.
        Variant result(int32_t(99));
        EXPECT_TRUE(Raises<EUnsupportedTypeError>([&] { array.ConvertValue(c.Value, result); },
                                                  Unsupported(QString::fromUtf8(c.Name))))
            << c.Name;
        EXPECT_TRUE(SameVariant(result, Variant(int32_t(99))));
    }
}

TEST(CustomArray, CopyFromSortedAndDistinct) {
    TCustomArray source(0, varInteger);
    // Unsorted and with repeats, so both the sorting and the dropping of duplicates have work to
    // do: 5 3 5 1 3 must become 1 3 5.
    for (int32_t v : {5, 3, 5, 1, 3})
        source.Add(Variant(v));

    TCustomArray distinct(0, varInteger);
    distinct.CopyFrom(source, true, true);
    // ASSERT ends the test on a wrong count, since the loop below would otherwise read past the
    // end.
    ASSERT_EQ(distinct.Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SameVariant(distinct.GetValue(i), Variant(int32_t(2 * i + 1))));
    EXPECT_TRUE(distinct.Storage().Sorted());
    // A distinct copy leaves the destination with dupIgnore, so the rule also governs what is
    // added to it later.
    EXPECT_EQ(distinct.Storage().Duplicates(), dupIgnore);

    TCustomArray copy(source.Count(), varInteger);
    // This element must be gone after the copy: CopyFrom replaces the content, so Count is 5 and
    // not 6.
    copy.Add(Variant(int32_t(77)));
    copy.CopyFrom(source, false, false);
    ASSERT_EQ(copy.Count(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(SameVariant(copy.GetValue(i), source.GetValue(i)));
    EXPECT_FALSE(copy.Storage().Sorted());
}

TEST(CustomArray, CopyFromRefusalsLeaveTheDestination) {
    TCustomArray doubles(0, varDouble);
    doubles.Add(Variant(1.0));
    TCustomArray dates(0, varDate);
    dates.Add(Variant::FromDate(2.0));
    // Dates and doubles share a storage class, yet the copy is refused because the data types
    // differ. The message names the type of the source.
    EXPECT_TRUE(Raises<EUnsupportedTypeError>([&] { dates.CopyFrom(doubles, true, true); },
                                              Unsupported(VarTypeAsText(varDouble))));
    EXPECT_EQ(dates.Count(), 1);
    EXPECT_FALSE(dates.Storage().Sorted()) << "the flags are not changed by a refused copy";

    TCustomArray source(0, varString);
    for (const char* s : {"b", "a", "b"})
        source.Add(Variant(s));
    TCustomArray strict(0, varString);
    // The source holds b twice, and the copy asks for sorting but not for distinct values, so the
    // destination's own dupError rule applies and the second b raises.
    strict.SetDuplicates(dupError);
    strict.Add(Variant("z"));
    EXPECT_TRUE(Raises<EArrayError>([&] { strict.CopyFrom(source, true, false); },
                                    QStringLiteral("String list does not allow duplicates.")));
    // The copy fails on its content rather than on its type, and even then the old element stays
    // and the sorted flag is back to false.
    EXPECT_EQ(strict.Count(), 1);
    EXPECT_FALSE(strict.Storage().Sorted());
}

TEST(CustomArray, SetCompareProcReplacesTheStringOrder) {
    TCustomArray strings(0, varString);
    strings.SetCompareProc(
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); });
    strings.SetSorted();
    for (const char* s : {"b", "A", "a", "B"})
        strings.Add(Variant(s));
    // Ignoring case, \"a\" equals \"A\" and \"B\" equals \"b\", so the later spelling is dropped
    // each time and A, b remain. IndexOf uses the same comparison and finds \"B\" at 1.
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_TRUE(SameVariant(strings.GetValue(0), Variant("A")));
    EXPECT_EQ(strings.IndexOf(Variant("B")), 1);

    TCustomArray ints(0, varInteger);
    // The refusal depends on the array's type alone: even an empty procedure is turned down when
    // the elements are not strings.
    EXPECT_TRUE(Raises<EUnsupportedTypeError>([&] { ints.SetCompareProc(nullptr); },
                                              Unsupported(VarTypeAsText(varInteger))));
}

TEST(CustomArray, MemoryUsageFollowsTheStorageCapacity) {
    TCustomArray strings(0, varString);
    for (int i = 0; i < 5; ++i)
        strings.Add(Variant(int32_t(i)));
    // Five strings take 64 bytes, because capacity has grown ahead of Count.
    EXPECT_EQ(strings.MemoryUsage(), 8 * 8) << "capacity 8 by the Grow step";
    TCustomArray ints(0, varInteger);
    for (int i = 0; i < 5; ++i)
        ints.Add(Variant(int32_t(i)));
    // Five integers take 20 bytes, as capacity equals Count after each Add.
    EXPECT_EQ(ints.MemoryUsage(), 5 * 4) << "numeric insertion fits exactly";
}

} // namespace

} // namespace pivra
