// The value level of the text form: how strings and floats are spelled, and what a TReader makes
// of single values (the calls a defined property makes).

#include "platform/exceptions.h"
#include "platform/formtext.h"
#include "platform/reader.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pivra {

namespace {

// Each row is checked in both directions: the value must be written exactly as listed, and reading
// that text must give the value back, so a change to the writer alone or to the reader alone fails
// here.
TEST(FormText, StringsAreQuotedWithCodesForEverythingButPrintableAscii) {
    struct Case {
        QString value;
        const char* written;
    };
    // Codes are decimal UTF-16 units, so U+1F600 is written as its surrogate pair, 55357 and
    // 56832. A quoted run closes before a code and opens again after it, as in 'a'#13#10'b', and a
    // quote inside a run is doubled. 127 is ASCII but not printable, so it becomes a code too.
    const Case cases[] = {
        {QString(), "''"},
        {QStringLiteral("abc"), "'abc'"},
        {QStringLiteral("it's"), "'it''s'"},
        {QStringLiteral("'"), "''''"},
        {QStringLiteral("abc中文"), "'abc'#20013#25991"},
        {QStringLiteral("中a"), "#20013'a'"},
        {QStringLiteral("a\r\nb"), "'a'#13#10'b'"},
        {QStringLiteral("\U0001F600"), "#55357#56832"},
        {QStringLiteral("tab\t"), "'tab'#9"},
        {QStringLiteral("~\x7f"), "'~'#127"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormTextString(c.value), QString::fromUtf8(c.written)) << c.written;
        TReader reader(FormTextString(c.value));
        EXPECT_EQ(reader.ReadString(), c.value) << c.written << " reads back";
    }
}

TEST(FormText, ReadsStringsInEveryAcceptedSpelling) {
    struct Case {
        const char* text;
        QString value;
    };
    // These spellings go beyond what the writer produces: raw Chinese inside quotes, hexadecimal
    // codes in either case ($4e2D is 20013), one code above 65535 that becomes two UTF-16 units,
    // and parts joined by + across lines. In 'don''t''' the last three quotes are a doubled quote
    // and then the closing one.
    const Case cases[] = {
        {"'中文'", QStringLiteral("中文")},       {"'abc'#20013#25991", QStringLiteral("abc中文")},
        {"#$41#$4e2D", QStringLiteral("A中")},    {"#128512", QStringLiteral("\U0001F600")},
        {"'a' + 'b'", QStringLiteral("ab")},      {"'a' +\n  'b' +\n  #67", QStringLiteral("abC")},
        {"'don''t'''", QStringLiteral("don't'")}, {"''", QString()},
    };
    for (const Case& c : cases) {
        TReader reader(QString::fromUtf8(c.text));
        EXPECT_EQ(reader.ReadString(), c.value) << c.text;
        // vaNull here means the end of the text. Had ReadString stopped after 'abc', the remaining
        // #20013 would be reported as vaString.
        EXPECT_EQ(reader.NextValue(), vaNull) << c.text << ": the whole text is one value";
    }
}

TEST(FormText, FloatsAreTheShortestTextThatReadsBackTheSameDouble) {
    struct Case {
        double value;
        const char* written;
    };
    // The point and a digit after it stay even for whole numbers, because a bare 2 would be read
    // back as an integer. Exponents carry a sign and at least two digits. The last two rows are
    // the smallest and the largest positive finite doubles.
    const Case cases[] = {
        {1.5, "1.5"},
        {2, "2.0"},
        {37622, "37622.0"},
        {-0.25, "-0.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1.5e20, "1.5E+20"},
        {1e21, "1.0E+21"},
        {1e-7, "1.0E-07"},
        {5e-324, "5.0E-324"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const Case& c : cases) {
        const QString text = FormTextFloat(c.value);
        EXPECT_EQ(text, QString::fromUtf8(c.written));
        TReader reader(text);
        EXPECT_EQ(reader.NextValue(), vaExtended) << c.written << " is read as a float";
        // The comparison is exact, with no tolerance: a float that lost its last digit on the way
        // must fail.
        EXPECT_EQ(reader.ReadFloat(), c.value) << c.written;
    }
}

TEST(FormText, FloatsThatAreNotFiniteCannotBeWritten) {
    // NaN needs its own case because it compares unequal to everything, so a test against the two
    // infinities would let it through.
    for (double value : {std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_THROW(FormTextFloat(value), EWriteError) << value;
    }
}

TEST(FormText, NextValueTellsTheKindWithoutConsumingIt) {
    struct Case {
        const char* text;
        TValueType kind;
    };
    // An integer gets the narrowest signed width that holds it: 300 is above 127 and 70000 above
    // 32767, while -128 and -2147483648 still fit because the sign is counted. 2E3 is a float
    // although its value is whole. A closing parenthesis gives vaNull just as the end of the text
    // does.
    const Case cases[] = {
        {"5", vaInt8},
        {"-128", vaInt8},
        {"300", vaInt16},
        {"70000", vaInt32},
        {"-2147483648", vaInt32},
        {"5000000000", vaInt64},
        {"1.5", vaExtended},
        {"2E3", vaExtended},
        {"'a'", vaString},
        {"#65", vaString},
        {"diActive", vaIdent},
        {"True", vaTrue},
        {"false", vaFalse},
        {"nil", vaNil},
        {"(1 2)", vaList},
        {"[a, b]", vaSet},
        {"<>", vaCollection},
        {"{00}", vaBinary},
        {")", vaNull},
        {"", vaNull},
    };
    for (const Case& c : cases) {
        TReader reader(QString::fromUtf8(c.text));
        EXPECT_EQ(reader.NextValue(), c.kind) << c.text;
        // If the first call had consumed the 5, this one would find the end of the text and return
        // vaNull.
        EXPECT_EQ(reader.NextValue(), c.kind) << c.text << " (asked again)";
    }
}

TEST(FormText, ReadsTheValuesOfADefinedProperty) {
    // One reader walks the whole text, so each call must consume exactly its own value. A call
    // that takes too much or too little makes a later one fail, down to the final identifier.
    TReader reader(QStringLiteral(
        "(2 -1 $10) 37622 1.25 'x' True diAsNeeded [a, b] [] {0A0B} (('a') ()) next"));
    reader.ReadListBegin();
    std::vector<int64_t> list;
    // The end is tested before each read, so an empty list would read no item.
    while (!reader.EndOfList())
        list.push_back(reader.ReadInteger());
    reader.ReadListEnd();
    EXPECT_EQ(list, (std::vector<int64_t>{2, -1, 16}));
    EXPECT_EQ(reader.ReadFloat(), 37622.0) << "an integer is accepted as a float";
    EXPECT_EQ(reader.ReadFloat(), 1.25);
    EXPECT_EQ(reader.ReadString(), QStringLiteral("x"));
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadIdent(), QStringLiteral("diAsNeeded"));
    EXPECT_EQ(reader.ReadSet(), QStringList({"a", "b"}));
    EXPECT_EQ(reader.ReadSet(), QStringList());
    // The expected bytes come from a C string, which ends at the first zero byte; data containing
    // zeros would need an explicit length.
    EXPECT_EQ(reader.ReadBinary(), QByteArray("\x0a\x0b"));
    // Stopping at the first closing parenthesis would leave the empty inner list in front of the
    // identifier.
    reader.SkipValue(); // a nested list, skipped whole
    EXPECT_EQ(reader.ReadIdent(), QStringLiteral("next"));
}

TEST(FormText, AValueOfTheWrongKindNamesTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        std::function<void(TReader&)> read;
        const char* message;
    };
    const Case cases[] = {
        {"\n'a'", [](TReader& r) { r.ReadInteger(); },
         "Line 2: expected an integer but found a string"},
        {"1.5", [](TReader& r) { r.ReadInteger(); }, "Line 1: expected an integer but found '1.5'"},
        {"abc", [](TReader& r) { r.ReadFloat(); }, "Line 1: expected a number but found 'abc'"},
        {"5", [](TReader& r) { r.ReadString(); }, "Line 1: expected a string but found '5'"},
        {"nil", [](TReader& r) { r.ReadBoolean(); },
         "Line 1: expected True or False but found 'nil'"},
        {"{00}", [](TReader& r) { r.ReadIdent(); },
         "Line 1: expected an identifier but found a binary value"},
        {"[a b]", [](TReader& r) { r.ReadSet(); }, "Line 1: expected ']' but found 'b'"},
        {"'a'", [](TReader& r) { r.ReadBinary(); },
         "Line 1: expected a binary value but found a string"},
        {"1 2", [](TReader& r) { r.ReadListBegin(); }, "Line 1: expected '(' but found '1'"},
        {"(1",
         [](TReader& r) {
             // The list is never closed, so this sequence has to end in an error instead of
             // looping at the end of the text.
             r.ReadListBegin();
             while (!r.EndOfList())
                 r.ReadInteger();
             r.ReadListEnd();
         },
         "Line 1: unexpected end of text"},
        {"=", [](TReader& r) { r.SkipValue(); }, "Line 1: expected a value but found '='"},
    };
    for (const Case& c : cases) {
        TReader reader(QString::fromUtf8(c.text));
        try {
            c.read(reader);
            // Reached only when the read returned normally. The failure is recorded without
            // leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.text;
        }
    }
}

TEST(FormText, IdentifiersAreWhatTheLexerReadsAsOneSymbol) {
    for (const char* name : {"Form1", "_x", "PivraCube1", "表格1"})
        EXPECT_TRUE(IsFormIdentifier(QString::fromUtf8(name))) << name;
    // Digits may follow but not lead, so Form1 passes and 1abc does not. A dotted name is more
    // than one symbol.
    for (const char* name : {"", "1abc", "my form", "a-b", "a.b"})
        EXPECT_FALSE(IsFormIdentifier(QString::fromUtf8(name))) << name;
}

} // namespace

} // namespace pivra
