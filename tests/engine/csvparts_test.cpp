// A CSV file read in parts at once gives what one pass gives: the columns' kinds joined across
// the parts (integers then floats, nulls then values, dates then date-times), and where the
// parts cannot be trusted (a quoted field, a column that turns text, a fault) the one pass.

#include "engine/csvparts_p.h"
#include "engine/csvreader.h"
#include "engine/valuetext.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace pivra {
namespace {

// The dataset as text: each field's name and type, then one line per record ("~" a null; a
// float with all its digits and its sign, so that -0 is not 0).
QString Dump(TMemoryDataSet& Data) {
    Data.Open();
    QStringList lines, header;
    for (int f = 0; f < Data.FieldCount(); ++f)
        header << Data.Fields(f)->FieldName() + ":" + QString::number(Data.Fields(f)->DataType());
    lines << header.join('|');
    for (Data.First(); !Data.Eof(); Data.Next()) {
        QStringList values;
        for (int f = 0; f < Data.FieldCount(); ++f) {
            const TField& field = *Data.Fields(f);
            const TFieldType type = field.DataType();
            if (field.IsNull())
                values << "~";
            else if (type == ftFloat || type == ftDate || type == ftDateTime)
                values << (std::signbit(field.AsFloat()) ? "-" : "+") +
                              QString::number(std::fabs(field.AsFloat()), 'g', 17);
            else
                values << field.AsString();
        }
        lines << values.join('|');
    }
    Data.Close();
    return lines.join('\n');
}

// The header, then the lines Line(0) .. Line(Count - 1).
QByteArray Lines(const QByteArray& Header, int Count, const std::function<QByteArray(int)>& Line) {
    QByteArray text = Header;
    for (int i = 0; i < Count; ++i)
        text += Line(i);
    return text;
}

class CsvParts : public ::testing::Test {
protected:
    QString Write(const QByteArray& Text) {
        const QString path = Folder.filePath(QStringLiteral("t%1.csv").arg(++Files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
        return path;
    }
    QTemporaryDir Folder;
    int Files = 0;
};

TEST_F(CsvParts, PartsGiveWhatOnePassGives) {
    const int n = 600; // lines: every part count below cuts a column's change into two parts
    const struct {
        const char* Name;
        QByteArray Text;
        bool InParts; // the parts can be trusted with this text
    } cases[] = {
        {"integers, then floats in the last part",
         Lines("n,k\n", n,
               [](int i) { return QByteArray::number(i) + (i > 500 ? ".5" : "") + ",a\n"; }),
         true},
        {"floats, then integers",
         Lines("n\n", n, [](int i) { return QByteArray::number(i) + (i < 50 ? ".25\n" : "\n"); }),
         true},
        {"integers that pass 32 bits only in the last part",
         Lines("n\n", n,
               [](int i) {
                   return QByteArray::number(i == n - 1 ? int64_t(1) << 40 : int64_t(i)) + "\n";
               }),
         true},
        {"nulls only in the first parts, then dates, then date-times",
         Lines("d,b\n", n,
               [](int i) -> QByteArray {
                   if (i < 250) return ",\n";
                   return (i < 400 ? "2003-01-31" : "2004-02-29 10:00:00") + QByteArray(",true\n");
               }),
         true},
        {"date-times, then dates",
         Lines("d\n", n,
               [](int i) -> QByteArray {
                   return i < 100 ? "2003-01-31 23:59:59\n" : "2003-02-01\n";
               }),
         true},
        {"text, CR LF line ends, blank lines and no line break at the end",
         Lines("\xEF\xBB\xBFname;v\r\n", n,
               [](int i) -> QByteArray {
                   if (i == n - 1) return "last;1";
                   return (i % 7 == 0 ? "\r\n" : "") +
                          ("x" + QByteArray::number(i % 13) + ";" + QByteArray::number(i) + "\r\n");
               }),
         true},
        {"no header", Lines("", n, [](int i) { return QByteArray::number(i) + ",2.5\n"; }), true},
        // Floats first: the one pass reads "-0" as the float -0, a part of integers as 0.
        {"floats, then a negative zero among integers",
         Lines("n\n", n,
               [](int i) -> QByteArray {
                   return i < 10 ? "0.5\n" : (i == 550 ? "-0\n" : QByteArray::number(i) + "\n");
               }),
         false},
        {"integers, then text far down",
         Lines("n\n", n,
               [](int i) { return i == 580 ? QByteArray("n/a\n") : QByteArray::number(i) + "\n"; }),
         false},
        {"a quoted field with a line break in it",
         Lines("n,s\n", n,
               [](int i) -> QByteArray {
                   return QByteArray::number(i) + (i == 300 ? ",\"two\nlines\"\n" : ",x\n");
               }),
         false},
    };
    for (const auto& c : cases) {
        const QString path = Write(c.Text);
        TMemoryDataSet once;
        EXPECT_FALSE(ReadCsvFileInParts(path, {}, once, 1)) << c.Name;
        const QString expected = Dump(once);
        for (const size_t parts : {2, 3, 7, 64}) {
            TMemoryDataSet data;
            EXPECT_EQ(ReadCsvFileInParts(path, {}, data, parts), c.InParts)
                << c.Name << ", " << parts << " parts";
            EXPECT_EQ(Dump(data), expected) << c.Name << ", " << parts << " parts";
        }
    }
}

// A fault is reported as by one pass: its line counts every line of the parts before it.
TEST_F(CsvParts, AFaultIsTheOnePassFault) {
    TCsvOptions integers;
    integers.Types = {{"n", TCsvType::Integer}};
    const struct {
        const char* Name;
        QByteArray Text;
        TCsvOptions Options;
        const char* Error;
    } cases[] = {
        {"a record with a field too many",
         Lines("n,m\n", 500, [](int i) { return i == 420 ? "1,2,3\n" : "1,2\n"; }),
         {},
         "line 422: 3 fields where the header has 2"},
        {"a value not of its given type, after blank lines",
         Lines("n\n", 500,
               [](int i) -> QByteArray { return i == 450 ? "x\n" : (i % 3 ? "1\n" : "\n"); }),
         integers, "line 452, column 1 (n): \"x\" is not an integer"},
    };
    for (const auto& c : cases) {
        const QString path = Write(c.Text);
        for (const size_t parts : {1, 4}) {
            TMemoryDataSet data;
            try {
                ReadCsvFileInParts(path, c.Options, data, parts);
                ADD_FAILURE() << c.Name << ": no error";
            } catch (const ECsvError& e) {
                EXPECT_EQ(e.Message(), path + " " + c.Error) << c.Name << ", " << parts;
            }
        }
    }
}

// A file large enough to be worth parts is read in parts by ReadCsvFile itself where this
// process may use more than one processor.
TEST_F(CsvParts, ALargeFileIsReadInPartsWhereTheyAreWorthIt) {
    EXPECT_EQ(PivraCsv::CsvPartsWorthReading(1000), 1u);
    const QByteArray text = Lines("CustNo,SaleDate,ItemsTotal\n", 300000, [](int i) {
        return QByteArray::number(1000 + i % 997) + ",2003-04-" + QByteArray::number(10 + i % 19) +
               " 14:00:00," + QByteArray::number(i % 1000) + ".25\n";
    });
    const QString path = Write(text);
    TMemoryDataSet once, parts, file;
    ReadCsvFileInParts(path, {}, once, 1);
    EXPECT_TRUE(ReadCsvFileInParts(path, {}, parts, 0) ||
                PivraCsv::CsvPartsWorthReading(text.size()) == 1);
    ReadCsvFile(path, {}, file);
    ASSERT_EQ(once.StoredRecordCount(), 300000);
    const QString expected = Dump(once);
    EXPECT_EQ(Dump(parts), expected);
    EXPECT_EQ(Dump(file), expected);
}

} // namespace
} // namespace pivra
