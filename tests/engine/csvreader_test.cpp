// Reading CSV text into a memory dataset: the delimiters, quoting, line breaks inside fields, the
// byte order mark, nulls, the typing of columns by their values or by a given type, and the
// faults, each named by its line and column.

#include "engine/csvreader.h"
#include "engine/valuetext.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {
namespace {

// Checks the CSV reader by turning the dataset it fills into one text and comparing that with an
// expected text. Read passes bytes to ReadCsvBytes under the name t.csv and hands the new dataset
// to Dump, which writes a header line with the help of TypeName and then the records, so one
// comparison covers names, types, order and values. The fault cases start from a dataset that
// already holds a record, and Dump then shows that it is unchanged. The large file goes through
// ReadCsvFile instead and is checked by its record count and one record far down.
QString TypeName(TFieldType Type) {
    switch (Type) {
    case ftInteger:
        return "integer";
    case ftLargeint:
        return "largeint";
    case ftFloat:
        return "float";
    case ftCurrency:
        return "currency";
    case ftDate:
        return "date";
    case ftDateTime:
        return "datetime";
    case ftBoolean:
        return "boolean";
    case ftString:
        return "text";
    default:
        return "other";
    }
}

// The dataset as text: "Name:type|..." and one line per record, "~" for a null.
QString Dump(TMemoryDataSet& Data) {
    // Callers hand over a dataset they have not opened; it is opened for the walk and closed again
    // before the text is returned.
    Data.Open();
    QStringList lines, header;
    for (int f = 0; f < Data.FieldCount(); ++f)
        header << Data.Fields(f)->FieldName() + ":" + TypeName(Data.Fields(f)->DataType());
    lines << header.join('|');
    for (Data.First(); !Data.Eof(); Data.Next()) {
        QStringList values;
        for (int f = 0; f < Data.FieldCount(); ++f) {
            const TField& field = *Data.Fields(f);
            // Null is tested before the type, so that a null shows as "~" in a column of any type
            // and is not taken for an empty text. Dates and datetimes share one form, so a plain
            // date ends in 00:00:00; the header line tells the two types apart.
            if (field.IsNull())
                values << "~";
            else if (field.DataType() == ftDate || field.DataType() == ftDateTime)
                values << DateTimeToIsoText(field.AsDateTime());
            else
                values << field.AsString();
        }
        lines << values.join('|');
    }
    Data.Close();
    return lines.join('\n');
}

// Each call fills a dataset of its own, so cases do not affect one another. With the default
// options the reader has to find the delimiter, the header and the types from the text.
QString Read(const QByteArray& Text, const TCsvOptions& Options = {}) {
    TMemoryDataSet data;
    ReadCsvBytes(Text, "t.csv", Options, data);
    return Dump(data);
}

TEST(CsvReader, ReadsEveryFormOfFieldAndLine) {
    // In the quotes case the field "x, ""y""" gives x, "y", and four quotes in a row give a single
    // quote character. The text "1,x" over "2,y" has its first line taken as data and gets the
    // names Column1 and Column2, while "a,b" alone is a header without records, whose columns fall
    // back to text.
    const struct {
        const char* Name;
        QByteArray Text;
        QString Expected;
    } cases[] = {
        {"comma, LF, last line without a break", "a,b\n1,x\n2,y", "a:integer|b:text\n1|x\n2|y"},
        {"CR LF", "a,b\r\n1,x\r\n2,y\r\n", "a:integer|b:text\n1|x\n2|y"},
        {"semicolon", "a;b\n1;x,y\n2;z\n", "a:integer|b:text\n1|x,y\n2|z"},
        {"tab", "a\tb\n1\tx y\n", "a:integer|b:text\n1|x y"},
        {"bar", "a|b\n1|x\n", "a:integer|b:text\n1|x"},
        {"quotes, doubled quotes, delimiters and line breaks inside",
         "a,b\n\"1\",\"x, \"\"y\"\"\"\n2,\"two\nlines\"\n3,\"\"\"\"\n",
         "a:integer|b:text\n1|x, \"y\"\n2|two\nlines\n3|\""},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "a,b\n1,x\n",
         "a:integer|b:text\n1|x"},
        {"empty fields are null, quoted or not", "a,b,c\n1,,x\n,\"\",\n",
         "a:integer|b:text|c:text\n1|~|x\n~|~|~"},
        {"blank lines are passed over", "a,b\n\n1,x\n\n", "a:integer|b:text\n1|x"},
        {"UTF-8 texts", "城市,n\n台北,1\n😀,2\n", "城市:text|n:integer\n台北|1\n😀|2"},
        {"a header alone", "a,b\n", "a:text|b:text"},
        {"no header: the first line is data", "1,x\n2,y\n",
         "Column1:integer|Column2:text\n1|x\n2|y"},
    };
    // EXPECT_EQ lets the loop go on after a failure, and the name of the case tells which one it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.Text), c.Expected) << c.Name;
}

TEST(CsvReader, TypesEachColumnByAllItsValues) {
    // One value can change the type of its whole column: 1, 2 and 2.5 make a float, and a later
    // n/a turns numbers into text that keeps them as they were written. 6000000000 is above the
    // 32-bit limit of 2147483647, so that column becomes float. Nulls have no say unless the
    // column holds nothing else.
    const struct {
        const char* Name;
        QByteArray Text;
        QString Expected;
    } cases[] = {
        {"integers, floats, Booleans", "i,f,b\n1,1.5,true\n-2,2,FALSE\n",
         "i:integer|f:float|b:boolean\n1|1.5|True\n-2|2|False"},
        {"an integer column that meets a float", "n\n1\n2\n2.5\n", "n:float\n1\n2\n2.5"},
        {"integers past 32 bits", "n\n1\n6000000000\n", "n:float\n1\n6000000000"},
        {"dates, and dates that meet a time of day",
         "d,t\n2003-01-31,2003-01-31\n2004-02-29,"
         "2004-02-29 10:30:00\n",
         "d:date|t:datetime\n2003-01-31 00:00:00|2003-01-31 00:00:00\n2004-02-29 "
         "00:00:00|2004-02-29 10:30:00"},
        {"numbers that meet a word are text, from the first value on", "n,m\n1,x\n2.5,y\nn/a,z\n",
         "n:text|m:text\n1|x\n2.5|y\nn/a|z"},
        {"a date column that meets a number is text", "d\n2003-01-31\n17\n",
         "d:text\n2003-01-31\n17"},
        {"0 and 1 are integers, not Booleans", "b\n0\n1\n", "b:integer\n0\n1"},
        {"words like inf and nan are text", "x\ninf\nnan\n", "x:text\ninf\nnan"},
        {"a column of nulls only is text", "a,b\n1,\n2,\n", "a:integer|b:text\n1|~\n2|~"},
        {"nulls before the first value", "a,b\n1,\n2,7\n", "a:integer|b:integer\n1|~\n2|7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.Text), c.Expected) << c.Name;
}

TEST(CsvReader, OptionsGiveTheDelimiterTheHeaderAndTypes) {
    TCsvOptions semicolon;
    semicolon.Delimiter = ';';
    // With the delimiter given, the comma is ordinary text: the first column is named "a,b" and
    // its value is "1,2".
    EXPECT_EQ(Read("a,b;c\n1,2;3\n", semicolon), "a,b:text|c:integer\n1,2|3");
    TCsvOptions noHeader;
    noHeader.Header = false;
    EXPECT_EQ(Read("a,b\nc,d\n", noHeader), "Column1:text|Column2:text\na|b\nc|d");
    TCsvOptions header;
    header.Header = true;
    // The first line looks just like the data below it, so the option has to say that 2003 and
    // 2004 are names.
    EXPECT_EQ(Read("2003,2004\n1,2\n", header), "2003:integer|2004:integer\n1|2");
    TCsvOptions typed;
    // The names here are in lower case and the header has Amount, Code and Flag, so the match
    // ignores case. Text keeps the zeros of 007, and a given Boolean type accepts yes and 0,
    // although 0 and 1 are integers when the reader chooses the type.
    typed.Types = {
        {"amount", TCsvType::Currency}, {"code", TCsvType::Text}, {"flag", TCsvType::Boolean}};
    EXPECT_EQ(Read("Amount,Code,Flag\n1.25,007,yes\n2,8,0\n", typed),
              "Amount:currency|Code:text|Flag:boolean\n1.25|007|True\n2|8|False");
}

// Every fault names the input, the line and (for a value) the column; nothing is read.
TEST(CsvReader, FaultsNameTheirLineAndColumn) {
    TCsvOptions integers;
    integers.Types = {{"n", TCsvType::Integer}};
    TCsvOptions unknownField;
    unknownField.Types = {{"nope", TCsvType::Integer}};
    const struct {
        const char* Name;
        QByteArray Text;
        TCsvOptions Options;
        QString Error;
    } cases[] = {
        {"a record with a field too many",
         "a,b\n1,2\n3,4,5\n",
         {},
         "t.csv line 3: 3 fields where the header has 2"},
        {"a record with a field too few, after a line break in quotes",
         "a,b\n1,\"x\ny\"\n3\n",
         {},
         "t.csv line 4: 1 fields where the header has 2"},
        {"a value not of its given type", "n\n1\n2x\n", integers,
         "t.csv line 3, column 1 (n): \"2x\" is not an integer"},
        {"a quote not closed",
         "a,b\n1,\"x\n2,y\n",
         {},
         "t.csv line 2: a quoted field is not closed"},
        {"text after a closing quote",
         "a,b\n1,\"x\"y\n",
         {},
         "t.csv line 2: field 2: text after its closing quote"},
        {"text that is not UTF-8",
         "a\n\xff\xfe\n",
         {},
         "t.csv line 2, column 1 (a): the text is not UTF-8"},
        {"a name twice in the header",
         "a,b,A\n1,2,3\n",
         {},
         "t.csv line 1: the header names A twice (columns 1 and 3)"},
        {"a type for a field that is not there", "a\n1\n", unknownField,
         "t.csv has no field nope to give a type (its fields: a)"},
        {"nothing at all", "", {}, "t.csv is empty"},
    };
    for (const auto& c : cases) {
        TMemoryDataSet data;
        // The dataset gets a field and a record of its own first, so that a read that fails
        // halfway would show in the dump below.
        data.AddField("Old", ftInteger);
        data.AppendRecord({Variant(int32_t(7))});
        try {
            ReadCsvBytes(c.Text, "t.csv", c.Options, data);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const ECsvError& e) {
            EXPECT_EQ(e.Message(), c.Error) << c.Name;
        }
        EXPECT_EQ(Dump(data), "Old:integer\n7") << c.Name << ": the dataset is as it was";
    }
}

// A file is read in parts: records that cross the parts, and a column found to be text far down
// the file (which reads the file again), come out as from one piece.
TEST(CsvReader, ALargeFileReadsAsOnePiece) {
    QByteArray text = "n,label\n";
    for (int i = 0; i < 200000; ++i)
        text += QByteArray::number(i) + ",\"line " + QByteArray::number(i) + "\nof two\"\n";
    text += "last,\"x\"\n";
    QTemporaryDir folder;
    const QString path = folder.filePath("big.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing writes out what QFile still holds in its buffer before the reader opens the same
    // path.
    file.close();
    TMemoryDataSet data;
    ReadCsvFile(path, {}, data);
    // 200000 numbered records and the one named "last". The breaks inside the quoted labels add
    // lines but no records.
    ASSERT_EQ(data.StoredRecordCount(), 200001);
    data.Open();
    EXPECT_EQ(data.Fields(0)->DataType(), ftString);
    data.First();
    // The numbers start at 0, so 123457 steps from the first record lead to the record numbered
    // 123457.
    for (int i = 0; i < 123457; ++i)
        data.Next();
    EXPECT_EQ(data.Fields(0)->AsString(), "123457");
    EXPECT_EQ(data.Fields(1)->AsString(), "line 123457\nof two");
    data.Close();
    try {
        ReadCsvFile(folder.filePath("missing.csv"), {}, data);
        ADD_FAILURE() << "a missing file was read";
    } catch (const ECsvError& e) {
        EXPECT_TRUE(e.Message().contains("missing.csv")) << e.Message().toStdString();
    }
}

} // namespace
} // namespace pivra
