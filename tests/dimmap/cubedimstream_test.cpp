// The stream form of the cube dimension map: the demo's map written to the text form and read
// back, the exact entries of an item, the older "DateBin"/"StartDate" entries, and malformed
// map texts with their errors.

#include "dimmap/cubedim.h"
#include "dimmap/dimmaptestsupport.h"
#include "platform/component.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/languagescope.h"
#include "support/qstringprinter.h"

#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pivra {

// A component that publishes a dimension map, as a cube does.
class TMapHost : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(TCubeDims* DimensionMap READ DimensionMap)
public:
    // The map is made with this host as its owner, so it is deleted together with the host. The
    // object name must stay "Host", because the expected texts begin with "object Host: TMapHost"
    // and are compared character for character.
    explicit TMapHost(QObject* Owner = nullptr) : QObject(Owner), FMap(new TCubeDims(this)) {
        setObjectName("Host");
    }
    TCubeDims* DimensionMap() const { return FMap; }

private:
    TCubeDims* FMap; // owned as a QObject child
};

namespace {

// The helpers are static and keep no state, so each test builds its own hosts. FillDemoMap and
// ItemForm supply input as objects and as text, Read turns text into a host, and ExpectSameItem
// compares what came back.
class MapStream : public TFixedSettingsTest {
protected:
    // The demo's map: CustNo, SaleYear (sale dates binned by year from 1 January 2003) and the
    // sum of ItemsTotal, all loaded.
    static void FillDemoMap(TCubeDims& Map) {
        // SetActive changes only the loaded state and not the flag, which is why the expected text
        // has "ActiveFlag = diAsNeeded" next to "Active = True" for all three items.
        TCubeDim* cust = Map.Add();
        cust->SetFieldType(ftFloat);
        cust->SetFieldname("CustNo");
        cust->SetName("CustNo");
        cust->SetValueCount(0);
        cust->SetActive(true);

        TCubeDim* year = Map.Add();
        // The field type goes in before the bin type, since a bin type is checked against the
        // item's field type: binYear on an ftInteger item raises ECacheError.
        year->SetFieldType(ftDateTime);
        year->SetFieldname("SaleDate");
        year->SetName("SaleYear");
        year->SetBinType(binYear);
        // Dates are day numbers here. 37622 is 1 January 2003, which is 914 days after the 36708
        // (1 July 2000) used in the tests of the older entries.
        year->SetStartDate(37622);
        year->SetValueCount(0);
        year->SetActive(true);

        TCubeDim* total = Map.Add();
        total->SetFieldType(ftCurrency);
        total->SetFieldname("ItemsTotal");
        total->SetName("ItemsTotal");
        // Neither a value count nor a bin type is set on this item, so the expected text shows the
        // defaults for it, "ValueCount = -1" and "BinType = binNone".
        total->SetDimensionType(dimSum);
        total->SetActive(true);
    }

    // Reads Text into a new host and returns it.
    static std::unique_ptr<TMapHost> Read(const QString& Text) {
        auto host = std::make_unique<TMapHost>();
        // A read error passes through to the caller, and the unique_ptr then frees the half-filled
        // host. On success the caller must keep the returned host for as long as it uses the map
        // or its items.
        ReadComponentFromText(Text, host.get());
        return host;
    }

    // A host form whose map holds one item with the given entries (one "Name = value" a line).
    static QString ItemForm(const QString& Entries) {
        QString text = QStringLiteral("object Host: TMapHost\n  DimensionMap = <\n    item\n");
        // Empty parts are skipped, so a trailing line break in Entries adds no blank line. The six
        // spaces matter too, because some tests use the result as the exact text the writer must
        // give.
        for (const QString& line : Entries.split(u'\n', Qt::SkipEmptyParts))
            text += QStringLiteral("      ") + line + u'\n';
        return text + QStringLiteral("    end>\nend\n");
    }

    static void ExpectSameItem(const TCubeDim& A, const TCubeDim& B, int Index) {
        // The trace adds the item's index to a failure, as the same sixteen checks run for each
        // item of a map.
        SCOPED_TRACE(testing::Message() << "item " << Index);
        EXPECT_EQ(A.ActiveFlag(), B.ActiveFlag());
        EXPECT_EQ(A.Format(), B.Format());
        EXPECT_EQ(A.FieldType(), B.FieldType());
        EXPECT_EQ(A.Fieldname(), B.Fieldname());
        EXPECT_EQ(A.BaseName(), B.BaseName());
        EXPECT_EQ(A.Name(), B.Name());
        EXPECT_EQ(A.DerivedFrom(), B.DerivedFrom());
        EXPECT_EQ(A.DimensionType(), B.DimensionType());
        EXPECT_EQ(A.BinType(), B.BinType());
        EXPECT_EQ(A.ValueCount(), B.ValueCount());
        EXPECT_EQ(A.Active(), B.Active());
        EXPECT_EQ(A.StartDate(), B.StartDate());
        EXPECT_EQ(A.StartValue(), B.StartValue());
        EXPECT_EQ(A.BinFormat(), B.BinFormat());
        EXPECT_EQ(A.BinFunction(), B.BinFunction());
        // Each item has its own bin data, so the pointers differ even between equal items. Only
        // whether the data is there can be compared.
        EXPECT_EQ(A.BinData() != nullptr, B.BinData() != nullptr);
    }
};

// The writer must give exactly this text, with its order, indentation and number form. Format and
// BaseName are missing because they are empty in the demo map, and StartValue appears only in the
// binned item. It comes last, after the FieldType and BinType that decide how it is understood.
const char* const DemoMapText = R"(object Host: TMapHost
  DimensionMap = <
    item
      ActiveFlag = diAsNeeded
      FieldType = ftFloat
      Fieldname = 'CustNo'
      Name = 'CustNo'
      DerivedFrom = -1
      DimensionType = dimDimension
      BinType = binNone
      ValueCount = 0
      Active = True
    end
    item
      ActiveFlag = diAsNeeded
      FieldType = ftDateTime
      Fieldname = 'SaleDate'
      Name = 'SaleYear'
      DerivedFrom = -1
      DimensionType = dimDimension
      BinType = binYear
      ValueCount = 0
      Active = True
      StartValue = 37622.0
    end
    item
      ActiveFlag = diAsNeeded
      FieldType = ftCurrency
      Fieldname = 'ItemsTotal'
      Name = 'ItemsTotal'
      DerivedFrom = -1
      DimensionType = dimSum
      BinType = binNone
      ValueCount = -1
      Active = True
    end>
end
)";

} // namespace

TEST_F(MapStream, TheDemoMapIsWrittenWithItsEntriesInOrder) {
    TMapHost host;
    FillDemoMap(*host.DimensionMap());
    EXPECT_EQ(WriteComponentToText(&host), QString::fromUtf8(DemoMapText));
}

TEST_F(MapStream, TheDemoMapReadsBackToAnEqualMap) {
    TMapHost host;
    FillDemoMap(*host.DimensionMap());
    // The second host starts empty and gets its content from the text alone, so any property lost
    // in writing or reading shows up as a difference from the first host.
    const std::unique_ptr<TMapHost> copy = Read(WriteComponentToText(&host));
    const TCubeDims& read = *copy->DimensionMap();
    ASSERT_EQ(read.Count(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSameItem(*read.Items(i), *host.DimensionMap()->Items(i), i);
    EXPECT_EQ(read.Items(1)->StartDate(), 37622.0);
    // The stream holds the number 37622.0, yet the property gives a date text. Reading therefore
    // has to turn the number back into text for a date field.
    EXPECT_EQ(read.Items(1)->StartValue(), "1/1/2003");
    EXPECT_EQ(read.Items(1)->BinFormat(), "yyyy");
    // A start on 1 January keeps calendar years.
    Variant sale = DateValue(2003, 12, 31);
    // BinValue replaces the variant in place with the start of its bin: 31 December 2003 falls in
    // the year that begins on 1 January 2003.
    read.Items(1)->BinValue(sale);
    EXPECT_EQ(DateText(sale), "2003-01-01");
}

TEST_F(MapStream, TheDemosFormTextWithAnIntegerStartValueReads) {
    QString text = QString::fromUtf8(DemoMapText);
    // Without the decimal part the number reaches the reader as an integer and not as a float, and
    // both forms must give the same start date.
    text.replace("StartValue = 37622.0", "StartValue = 37622");
    const std::unique_ptr<TMapHost> host = Read(text);
    const TCubeDim& year = *host->DimensionMap()->Items(1);
    EXPECT_EQ(year.BinType(), binYear);
    EXPECT_EQ(year.StartDate(), 37622.0);
    EXPECT_EQ(year.StartValue(), "1/1/2003");
    // CustNo and SaleYear are the two loaded dimensions, and the dimSum item ItemsTotal is the one
    // loaded summary.
    EXPECT_EQ(host->DimensionMap()->ActiveDimensionCount(), 2);
    EXPECT_EQ(host->DimensionMap()->ActiveSummaryCount(), 1);
}

TEST_F(MapStream, AnItemWritesEmptyStringsNeverAndActiveAlways) {
    TMapHost host;
    TCubeDim* item = host.DimensionMap()->Add();
    item->SetFieldType(ftInteger);
    // Setting the flag also sets the loaded state, so "Active = False" is expected here without a
    // call of SetActive. It is written although it is the default, while the empty strings are
    // left out.
    item->SetActiveFlag(diInactive);
    const QString expected = ItemForm("ActiveFlag = diInactive\n"
                                      "FieldType = ftInteger\n"
                                      "DerivedFrom = -1\n"
                                      "DimensionType = dimDimension\n"
                                      "BinType = binNone\n"
                                      "ValueCount = -1\n"
                                      "Active = False");
    EXPECT_EQ(WriteComponentToText(&host), expected);
}

TEST_F(MapStream, EveryPublishedEntryIsWrittenInDeclarationOrder) {
    TMapHost host;
    TCubeDim* item = host.DimensionMap()->Add();
    // This flag also loads the item, which is where "Active = True" in the expected text comes
    // from.
    item->SetActiveFlag(diActive);
    item->SetFormat("#,##0.00");
    item->SetFieldType(ftString);
    item->SetFieldname("Region");
    item->SetBaseName("Region");
    item->SetName("Area");
    // The map has a single item, so index 2 points at nothing. The stream keeps the number as it
    // was set and does not look it up.
    item->SetDerivedFrom(2);
    item->SetDimensionType(dimDimension);
    item->SetBinType(binSet);
    // The start value is set before the value count but is written after it and after Active, so
    // the order in the text follows the declarations and not the calls. For a string field it is
    // written as a quoted string.
    item->SetStartValue("North");
    item->SetValueCount(7);
    const QString expected = ItemForm("ActiveFlag = diActive\n"
                                      "Format = '#,##0.00'\n"
                                      "FieldType = ftString\n"
                                      "Fieldname = 'Region'\n"
                                      "BaseName = 'Region'\n"
                                      "Name = 'Area'\n"
                                      "DerivedFrom = 2\n"
                                      "DimensionType = dimDimension\n"
                                      "BinType = binSet\n"
                                      "ValueCount = 7\n"
                                      "Active = True\n"
                                      "StartValue = 'North'");
    EXPECT_EQ(WriteComponentToText(&host), expected);

    // Read back, the start value rebuilds the single-value bin.
    const std::unique_ptr<TMapHost> copy = Read(expected);
    const TCubeDim& read = *copy->DimensionMap()->Items(0);
    ExpectSameItem(read, *item, 0);
    // The check stops the test here if the bin data was not rebuilt, because the binning below
    // depends on it.
    ASSERT_NE(read.BinData(), nullptr);
    Variant north("North");
    // BinValue is not const, hence the cast. The item itself is not a const object, so calling it
    // this way is well defined. "North" equals the start value and becomes the label
    // "SingleValue".
    const_cast<TCubeDim&>(read).BinValue(north);
    EXPECT_EQ(north, Variant("SingleValue"));
}

TEST_F(MapStream, TheSavedLoadedStateWinsOverTheFlag) {
    // Both entries set the loaded state, so the later one decides. The writer puts ActiveFlag
    // before Active, and with that order a saved "Active = True" survives diInactive. Swapping the
    // two would let the flag overwrite the saved state on every read, as the last row shows.
    const struct {
        const char* Entries;
        bool Active;
    } cases[] = {
        {"ActiveFlag = diActive\nActive = False", false},
        {"ActiveFlag = diInactive\nActive = True", true},
        {"ActiveFlag = diActive", true},
        {"Active = True\nActiveFlag = diAsNeeded", false}, // read in stream order
    };
    for (const auto& c : cases) {
        const std::unique_ptr<TMapHost> host = Read(ItemForm(c.Entries));
        EXPECT_EQ(host->DimensionMap()->Items(0)->Active(), c.Active) << c.Entries;
    }
}

TEST_F(MapStream, AnActiveEntryReadsIntoACubesOwnMap) {
    TMapHost host;
    // The mark must be set before the read, so this test fills its own host and does not use Read,
    // which makes an unmarked one.
    host.DimensionMap()->SetCubeMap(true);
    ReadComponentFromText(ItemForm("Active = True"), &host);
    EXPECT_TRUE(host.DimensionMap()->Items(0)->Active());
}

TEST_F(MapStream, OlderStreamsKeepTheBinTypeAndStartUnderOtherNames) {
    const std::unique_ptr<TMapHost> host = Read(ItemForm("FieldType = ftDate\n"
                                                         "DateBin = binMonth\n"
                                                         "StartDate = 36708.0"));
    // DateBin and StartDate fill the same properties as BinType and StartValue do, so the checks
    // use only the current getters.
    TCubeDim& item = *host->DimensionMap()->Items(0);
    EXPECT_EQ(item.BinType(), binMonth);
    EXPECT_EQ(item.StartDate(), EncodeDate(2000, 7, 1));
    EXPECT_EQ(item.StartValue(), "7/1/2000");
    Variant august = DateValue(2001, 8, 15);
    // With a start in July, the year from July 2001 to June 2002 counts as 2002. August 2001 keeps
    // its month, takes that year and moves to day 1, which gives 2002-08-01.
    item.BinValue(august);
    EXPECT_EQ(DateText(august), "2002-08-01"); // a fiscal year from July

    // An integer start date reads too; a bin kind this version does not know is skipped.
    const std::unique_ptr<TMapHost> other = Read(ItemForm("FieldType = ftDate\n"
                                                          "DateBin = binQuarter\n"
                                                          "DateBin = binWeek\n"
                                                          "StartDate = 36708\n"
                                                          "Name = 'After'"));
    // The unknown binWeek leaves the binQuarter before it in place, and the entries after it are
    // still read. Under the current name the same word is an error, as the "BinType = binWeek" row
    // of the malformed texts shows.
    const TCubeDim& read = *other->DimensionMap()->Items(0);
    EXPECT_EQ(read.BinType(), binQuarter);
    EXPECT_EQ(read.StartDate(), 36708.0);
    EXPECT_EQ(read.Name(), "After");
}

TEST_F(MapStream, TheOlderEntriesAreNeverWritten) {
    const std::unique_ptr<TMapHost> host = Read(ItemForm("FieldType = ftDate\n"
                                                         "DateBin = binMonth\n"
                                                         "StartDate = 36708.0"));
    // Reading moves the old values into the current properties, so writing the map once converts
    // it: DateBin becomes BinType, and StartDate becomes StartValue with the same number, 36708.0.
    const QString text = WriteComponentToText(host.get());
    EXPECT_FALSE(text.contains("DateBin")) << text.toStdString();
    EXPECT_FALSE(text.contains("StartDate")) << text.toStdString();
    EXPECT_TRUE(text.contains("BinType = binMonth\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("StartValue = 36708.0\n")) << text.toStdString();
}

TEST_F(MapStream, AStartValueOfADateFieldThatIsNoDateCannotBeWritten) {
    TMapHost host;
    TCubeDim* item = host.DimensionMap()->Add();
    item->SetFieldType(ftDate);
    item->SetStartValue("abc"); // stored as it is: no date binning reads it
    // The start value of a date field is written as a day number, so its text has to be parsed at
    // this point. That is why the error comes from the writer and not from the setter.
    try {
        WriteComponentToText(&host);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid date");
    }
}

TEST_F(MapStream, MalformedMapTextsFailWithTheirErrors) {
    // Errors of the reader carry a line number, while errors raised in converting a value carry
    // none. kConvert stands for both EConvertError and EVariantError.
    enum TKind { kRead, kConvert, kCache };
    const struct {
        const char* Entries; // the item's entries; the first entry is on line 4
        TKind Kind;
        const char* Message;
    } cases[] = {
        {"StartValue = True", kRead,
         "Line 4: expected a date-time number or a string for 'StartValue'"},
        {"StartValue = binYear", kRead,
         "Line 4: expected a date-time number or a string for 'StartValue'"},
        {"FieldType = ftDate\nStartValue = [binYear]", kRead,
         "Line 5: expected a date-time number or a string for 'StartValue'"},
        {"FieldType = ftDate\nStartValue = 1e300", kConvert,
         "1E300 is not a date-time number for 'StartValue'"},
        {"FieldType = ftDate\nStartValue = -700000", kConvert,
         "-700000 is not a date-time number for 'StartValue'"},
        {"FieldType = ftDate\nStartValue = 5000000000", kRead,
         "Line 5: expected a date-time number or a string for 'StartValue'"},
        {"FieldType = ftDate\nBinType = binYear\nStartValue = 'someday'", kConvert,
         "'someday' is not a valid date"},
        {"FieldType = ftInteger\nBinType = binYear", kCache,
         "The bin type does not match the fieldtype."},
        {"FieldType = ftString\nDateBin = binQuarter", kCache,
         "The bin type does not match the fieldtype."},
        {"FieldType = ftInteger\nBinType = binSet\nStartValue = 'many'", kConvert, ""},
        {"DateBin = 'binMonth'", kRead, "Line 4: expected an identifier but found a string"},
        {"StartDate = 'July'", kRead, "Line 4: expected a number but found a string"},
        // Past the dates the day count overflowed (undefined behaviour) when the start was set.
        {"FieldType = ftDate\nStartDate = 1.0E+308", kRead,
         "Line 5: 1E308 is not a date-time number for 'StartDate'"},
        {"StartDate = -700000", kRead, "Line 4: -700000 is not a date-time number for 'StartDate'"},
        {"Active = 1", kRead, "Line 4: expected True or False but found '1'"},
        {"ActiveFlag = diSometimes", kRead, "Line 4: 'diSometimes' is not a value of TActiveFlags"},
        {"BinType = binWeek", kRead, "Line 4: 'binWeek' is not a value of TBinType"},
        {"Colour = 1", kRead, "Line 4: property 'Colour' does not exist in TCubeDim"},
        {"ValueCount = 'many'", kRead, "Line 4: expected an integer but found a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entries);
        const QString text = ItemForm(c.Entries);
        TMapHost host;
        try {
            ReadComponentFromText(text, &host);
            // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the
            // whole test.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            // The kind is checked as well as the text, so the right message thrown as the wrong
            // exception type still fails.
            EXPECT_EQ(c.Kind, kRead) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), c.Message);
        } catch (const EConvertError& e) {
            EXPECT_EQ(c.Kind, kConvert) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), c.Message);
        } catch (const EVariantError& e) {
            EXPECT_EQ(c.Kind, kConvert) << e.Message().toStdString();
            // The row's message is empty and is not compared here. The test asks only that the
            // error quotes the offending value.
            EXPECT_TRUE(e.Message().contains("'many'")) << e.Message().toStdString();
        } catch (const ECacheError& e) {
            EXPECT_EQ(c.Kind, kCache) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

// A summary's name is made in the language in force when the item is made and stored with the
// map: reading the map under another language keeps it.
TEST_F(MapStream, DerivedSummaryNamesKeepTheLanguageTheyWereMadeIn) {
    struct TCase {
        QLocale MadeIn, ReadIn;
        QStringList Names;
    };
    const QLocale chinese(QLocale::Chinese, QLocale::Taiwan);
    const TCase cases[] = {
        {English(), chinese, {"Day", "Sum of Amount", "Count of Qty"}},
        {chinese,
         English(),
         {"Day", QString::fromUtf8("Amount的總值"), QString::fromUtf8("Qty的總筆數")}},
    };
    for (const TCase& c : cases) {
        QString text;
        {
            // The inner block ends the first language before the second one begins, and the text
            // is the only thing that leaves it.
            TLanguageScope language(c.MadeIn);
            TMapHost host;
            TCubeDims& map = *host.DimensionMap();
            // A dimension keeps its field's name in both languages. Only the two summaries get a
            // name built from a message, such as "Sum of Amount".
            map.AddFieldItem("Day", dimDimension);
            map.AddFieldItem("Amount", dimSum);
            map.AddFieldItem("Qty", dimCount);
            text = WriteComponentToText(&host);
        }
        TLanguageScope language(c.ReadIn);
        const std::unique_ptr<TMapHost> read = Read(text);
        QStringList names;
        for (int i = 0; i < read->DimensionMap()->Count(); ++i)
            names << read->DimensionMap()->Items(i)->Name();
        EXPECT_EQ(names, c.Names) << c.MadeIn.name().toStdString();
        // The second language is still in force here, so a name made anew on writing would differ
        // from the stored one and change the text.
        EXPECT_EQ(WriteComponentToText(read.get()), text) << "written back as it was read";
    }
}

} // namespace pivra

#include "cubedimstream_test.moc"
