// Form streaming of whole components: what TWriter writes, what TReader makes of it, and that
// one reads back exactly what the other wrote.

#include "platform/classregistry.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "support/streamtestcomponents.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace pivra {

namespace {

// Lines joined with line breaks, each ending in one.
QString Text(std::initializer_list<const char*> Lines) {
    // The last line gets a break too, as the writer's own output does, so a text built here can be
    // compared with that output as a whole.
    QString text;
    for (const char* line : Lines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

// Shared helpers for the tests below: Read builds a form from text and Child finds a component in
// it by name.
class FormStream : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStreamTestClasses();
        // The log outlives a single test, and some tests compare it as a whole, so entries left by
        // earlier reads have to go first.
        LoadedLog().clear();
    }

    // A new form read from Text.
    static std::unique_ptr<TStreamForm> Read(const QString& FormText) {
        // The form is held by the unique_ptr while the text is read, so it is freed if reading
        // throws. The caller owns the result, and with it the components read, which are its
        // children.
        auto form = std::make_unique<TStreamForm>();
        ReadComponentFromText(FormText, form.get());
        return form;
    }

    // T defaults to the class most tests use; another class has to be named, as for
    // TStreamDerived. The name is matched exactly, case included.
    template <typename T = TStreamThing>
    static T* Child(QObject* Parent, const char* Name) {
        // findChild searches all levels, so a nested component is found from the form as well as
        // from its direct parent.
        T* child = Parent->findChild<T*>(QString::fromLatin1(Name));
        // This only records the failure and the null pointer is still returned. Callers that go on
        // to use the result check it with ASSERT_TRUE first, which ends the test before a null is
        // followed.
        EXPECT_NE(child, nullptr) << "no component " << Name;
        return child;
    }
};

// ---- The written text

// A form with something of every part of the text: published properties of each kind with
// values that the rules write and values they leave out, a collection with defined item
// properties, a sub-object, an event, a defined list, a nested component and references.
std::unique_ptr<TStreamForm> MakeDemoForm() {
    // What is set here and DemoText below describe the same form and must be changed together.
    auto form = std::make_unique<TStreamForm>();
    form->setObjectName(QStringLiteral("Form1"));
    form->FLeft = 192;
    // The space at the end is deliberate: it must survive between the quotes.
    form->FCaption = QStringLiteral("Pivra Cube Components Demo ");
    form->FOnCreate = QStringLiteral("FormCreate");

    auto* thing = new TStreamThing(form.get());
    thing->setObjectName(QStringLiteral("Thing1"));
    thing->SetCount(3);
    thing->FRatio = 1.5;
    // Holds a quote and two characters outside ASCII. The quote is written doubled and the
    // characters as decimal codes outside the quotes, giving 'it''s '#20013#25991.
    thing->FCaption = QStringLiteral("it's 中文");
    thing->FEnabled = true;
    thing->FStyle = TStreamThing::skThird;
    thing->FFieldType = ftFloat;
    thing->SetOptions(TStreamThing::soBold | TStreamThing::soUnderline);
    thing->FLines = {QStringLiteral("select *"), QStringLiteral("from t")};
    thing->FNumbers = {2, -1};
    TStreamItem* first = thing->Items()->Add();
    first->FCaption = QStringLiteral("CustNo");
    first->FNumber = 1;
    first->FActive = true;
    first->FStartValue = QStringLiteral("37622");
    // This item keeps its initial values. In the text it shows Number and Active, which are
    // written even at 0 and False, but no Caption or StartValue.
    thing->Items()->Add();
    thing->Font()->FName = QStringLiteral("MS Sans Serif");
    thing->Font()->FHeight = -11;
    thing->FOnPing = QStringLiteral("Ping");
    thing->FInfo = QList<qint64>{2, -1};

    // The owner is thing and not the form, so its block is written inside the block of Thing1.
    auto* inner = new TStreamThing(thing);
    inner->setObjectName(QStringLiteral("Inner"));
    inner->SetBuddy(thing);

    auto* derived = new TStreamDerived(form.get());
    derived->setObjectName(QStringLiteral("Derived1"));
    derived->FExtra = 4;
    // Points to a component one level down in another block. It is written as plain Inner, without
    // the name of its owner.
    derived->SetBuddy(inner);
    // The form's own properties are written before its components, so Main = Derived1 stands above
    // the block that creates Derived1. Reading it back tests a reference to something that does
    // not exist yet.
    form->SetMain(derived);
    return form;
}

// Shows the layout rules on one form. Within a block the properties come first, then a bound
// event, then the defined Info, and nested objects last. A closing bracket stands on the line of
// the last element, and the end of the last item carries the > of its collection. Inner and
// Derived1 show how little is left out at initial values: integers, Booleans, enumerations and
// sets without a default are written, empty strings and zero floats are not.
const QString DemoText = Text({
    "object Form1: TStreamForm",
    "  Left = 192",
    "  Caption = 'Pivra Cube Components Demo '",
    "  Main = Derived1",
    "  OnCreate = FormCreate",
    "  object Thing1: TStreamThing",
    "    Count = 3",
    "    Big = 0",
    "    Small = 0",
    "    Ratio = 1.5",
    "    Caption = 'it''s '#20013#25991",
    "    Enabled = True",
    "    Style = skThird",
    "    FieldType = ftFloat",
    "    Options = [soBold, soUnderline]",
    "    Lines.Strings = (",
    "      'select *'",
    "      'from t')",
    "    Numbers = (",
    "      2",
    "      -1)",
    "    Items = <",
    "      item",
    "        Caption = 'CustNo'",
    "        Number = 1",
    "        Active = True",
    "        StartValue = '37622'",
    "      end",
    "      item",
    "        Number = 0",
    "        Active = False",
    "      end>",
    "    Font.Name = 'MS Sans Serif'",
    "    Font.Height = -11",
    "    OnPing = Ping",
    "    Info = (",
    "      2",
    "      -1)",
    "    object Inner: TStreamThing",
    "      Count = 0",
    "      Big = 0",
    "      Small = 0",
    "      Enabled = False",
    "      Style = skFirst",
    "      FieldType = ftUnknown",
    "      Options = []",
    "      Buddy = Thing1",
    "      Items = <>",
    "      Font.Height = 0",
    "    end",
    "  end",
    "  object Derived1: TStreamDerived",
    "    Count = 0",
    "    Big = 0",
    "    Small = 0",
    "    Enabled = False",
    "    Style = skFirst",
    "    FieldType = ftUnknown",
    "    Options = []",
    "    Buddy = Inner",
    "    Items = <>",
    "    Font.Height = 0",
    "    Extra = 4",
    "  end",
    "end",
});

TEST_F(FormStream, WritesTheWholeFormInTheTextLayout) {
    auto form = MakeDemoForm();
    EXPECT_EQ(WriteComponentToText(form.get()), DemoText);
}

TEST_F(FormStream, ReadsTheWholeFormBackAsItWasWritten) {
    auto form = Read(DemoText);
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->FLeft, 192);
    EXPECT_EQ(form->FOnCreate, QStringLiteral("FormCreate"));

    auto* thing = Child(form.get(), "Thing1");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->parent(), form.get());
    EXPECT_EQ(thing->FCaption, QStringLiteral("it's 中文"));
    EXPECT_EQ(thing->FStyle, TStreamThing::skThird);
    EXPECT_EQ(thing->FFieldType, ftFloat);
    EXPECT_EQ(thing->Options(), TStreamThing::soBold | TStreamThing::soUnderline);
    EXPECT_EQ(thing->FLines, QStringList({"select *", "from t"}));
    EXPECT_EQ(thing->FInfo, (QList<qint64>{2, -1}));
    EXPECT_EQ(thing->FOnPing, QStringLiteral("Ping"));
    EXPECT_EQ(thing->Font()->FName, QStringLiteral("MS Sans Serif"));
    ASSERT_EQ(thing->Items()->Count(), 2);
    EXPECT_EQ(thing->Items()->Items(0)->FCaption, QStringLiteral("CustNo"));
    EXPECT_TRUE(thing->Items()->Items(0)->FActive);
    EXPECT_EQ(thing->Items()->Items(0)->FStartValue, QStringLiteral("37622"));

    auto* inner = Child(thing, "Inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->parent(), thing) << "a nested block is owned by the block around it";
    EXPECT_EQ(inner->Buddy(), thing);
    auto* derived = Child<TStreamDerived>(form.get(), "Derived1");
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->FExtra, 4);
    EXPECT_EQ(derived->Buddy(), inner);
    EXPECT_EQ(form->Main(), derived) << "a reference to a component further down";

    // Writing the form again covers the values that have no check of their own above, such as
    // Count, Ratio and Numbers.
    EXPECT_EQ(WriteComponentToText(form.get()), DemoText);
}

// Sets each kind of property to a value at the edge of what it can hold, writes the form, reads
// the text into a second form and compares the two.
TEST_F(FormStream, EveryValueKindSurvivesARoundTrip) {
    TStreamForm form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* thing = new TStreamThing(&form);
    thing->setObjectName(QStringLiteral("Thing1"));
    thing->SetCount(std::numeric_limits<int>::min());
    thing->FTag = -5;
    // The digits without the sign, 9223372036854775808, are one more than a qint64 can hold, so a
    // reader that converted them first and negated them afterwards would overflow.
    thing->FBig = std::numeric_limits<qint64>::min();
    thing->FSmall = std::numeric_limits<short>::max();
    // Neither 0.1 nor the third below has an exact binary value. They come back equal only if
    // enough digits are written, and EXPECT_EQ allows no rounding difference.
    thing->FRatio = 0.1;
    thing->FScale = 1.0 / 3.0;
    // Mixes both kinds of quote, control characters, Chinese text and an emoji, which takes two
    // UTF-16 units that must come back together and in order.
    thing->FCaption = QStringLiteral("'quoted' \"twice\" 中文 \U0001F600 tab\tend\r\n");
    // Label has a default that is not empty, so the empty string has to be written out. If it were
    // left out, the reader would keep the default.
    thing->FLabel = QString();
    thing->FEnabled = true;
    thing->FVisible = false;
    thing->FKind = TStreamThing::skThird;
    thing->FStyle = TStreamThing::skSecond;
    thing->FFieldType = ftDateTime;
    thing->SetOptions(TStreamThing::soBold | TStreamThing::soItalic | TStreamThing::soUnderline);
    thing->SetDefaults({});
    thing->FLines = {QString(), QStringLiteral("it's"), QStringLiteral("中")};
    thing->FNumbers = {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()};
    // Includes the smallest positive double, 5e-324, and the largest finite one, along with a
    // whole number that must still be read as a float.
    thing->FWeights = {1e-7, -2.5, 5e-324, 1.7976931348623157e308, 2.0};
    // Fills 100 bytes, starting with a zero byte. The product passes 255 at i = 37, where 259 is
    // stored as 3, so bytes from the whole range occur.
    for (int i = 0; i < 100; ++i)
        thing->FData.append(char(i * 7));
    thing->FInfo = QList<qint64>{std::numeric_limits<qint64>::max(), -1};
    thing->SetBuddy(thing);

    const QString text = WriteComponentToText(&form);
    auto copy = Read(text);
    auto* back = Child(copy.get(), "Thing1");
    ASSERT_TRUE(back) << text.toStdString();
    EXPECT_EQ(back->Count(), thing->Count());
    EXPECT_EQ(back->FTag, thing->FTag);
    EXPECT_EQ(back->FBig, thing->FBig);
    EXPECT_EQ(back->FSmall, thing->FSmall);
    EXPECT_EQ(back->FRatio, thing->FRatio);
    EXPECT_EQ(back->FScale, thing->FScale);
    EXPECT_EQ(back->FCaption, thing->FCaption);
    EXPECT_EQ(back->FLabel, QString()) << "an empty string differing from the default is kept";
    EXPECT_EQ(back->FEnabled, true);
    EXPECT_EQ(back->FVisible, false);
    EXPECT_EQ(back->FKind, thing->FKind);
    EXPECT_EQ(back->FStyle, thing->FStyle);
    EXPECT_EQ(back->FFieldType, ftDateTime);
    EXPECT_EQ(back->Options(), thing->Options());
    EXPECT_EQ(back->Defaults(), TStreamThing::TStreamOptions());
    EXPECT_EQ(back->FLines, thing->FLines);
    EXPECT_EQ(back->FNumbers, thing->FNumbers);
    EXPECT_EQ(back->FWeights, thing->FWeights);
    EXPECT_EQ(back->FData, thing->FData);
    EXPECT_EQ(back->FInfo, thing->FInfo);
    EXPECT_EQ(back->Buddy(), back) << "a component may refer to itself";
    // Writing the copy must give the same text again, which also catches differences in properties
    // not compared above.
    EXPECT_EQ(WriteComponentToText(copy.get()), text);
}

// ---- Which properties are written

TEST_F(FormStream, WritesAPropertyOnlyWhenTheRulesSaySo) {
    struct Case {
        const char* what;
        std::function<void(TStreamThing&)> set;
        // Where the property must be missing, this stops after "= ", so that it would be found
        // with any value. Rows that expect the property give its value too.
        const char* line; // the property line looked for
        bool written;
    };
    // The rules behind the rows: a value equal to its declared default is left out. Without a
    // declared default, integers, Booleans, enumerations, sets and collections are written even
    // when zero or empty, while floats at 0, empty strings and empty lists are left out. Once a
    // default is declared, 0 or an empty string that differs from it is written, as for Scale and
    // Label.
    const Case cases[] = {
        {"an integer without default, 0", [](TStreamThing&) {}, "  Count = 0", true},
        {"an integer at its default", [](TStreamThing& t) { t.FTag = 0; }, "  Tag = ", false},
        {"an integer off its default", [](TStreamThing& t) { t.FTag = 5; }, "  Tag = 5", true},
        {"a float at 0", [](TStreamThing&) {}, "  Ratio = ", false},
        {"a float not 0", [](TStreamThing& t) { t.FRatio = -0.5; }, "  Ratio = -0.5", true},
        {"a float at its default", [](TStreamThing& t) { t.FScale = 1; }, "  Scale = ", false},
        {"a float off its default, 0", [](TStreamThing& t) { t.FScale = 0; }, "  Scale = 0.0",
         true},
        {"an empty string", [](TStreamThing&) {}, "  Caption = ", false},
        {"a string", [](TStreamThing& t) { t.FCaption = "x"; }, "  Caption = 'x'", true},
        {"a string at its default", [](TStreamThing&) {}, "  Label = ", false},
        {"an empty string off its default", [](TStreamThing& t) { t.FLabel.clear(); },
         "  Label = ''", true},
        {"a Boolean without default, False", [](TStreamThing&) {}, "  Enabled = False", true},
        {"a Boolean at its default", [](TStreamThing&) {}, "  Visible = ", false},
        {"a Boolean off its default", [](TStreamThing& t) { t.FVisible = false; },
         "  Visible = False", true},
        {"an enumeration without default", [](TStreamThing&) {}, "  Style = skFirst", true},
        {"an enumeration at its default", [](TStreamThing&) {}, "  Kind = ", false},
        {"an enumeration off its default", [](TStreamThing& t) { t.FKind = TStreamThing::skFirst; },
         "  Kind = skFirst", true},
        {"an empty set without default", [](TStreamThing&) {}, "  Options = []", true},
        {"a set at its default", [](TStreamThing&) {}, "  Defaults = ", false},
        {"a set off its default", [](TStreamThing& t) { t.SetDefaults(TStreamThing::soBold); },
         "  Defaults = [soBold]", true},
        {"an empty string list", [](TStreamThing&) {}, "  Lines.Strings = ", false},
        {"an empty integer list", [](TStreamThing&) {}, "  Numbers = ", false},
        {"an empty binary value", [](TStreamThing&) {}, "  Data = ", false},
        {"a STORED false property", [](TStreamThing& t) { t.FSecret = "pw"; },
         "  Secret = ", false},
        {"a read-only property", [](TStreamThing& t) { t.SetCount(2); }, "  Computed = ", false},
        {"a reference not set", [](TStreamThing&) {}, "  Buddy = ", false},
        {"an empty collection", [](TStreamThing&) {}, "  Items = <>", true},
        {"an unbound event", [](TStreamThing&) {}, "  OnPing = ", false},
        {"a defined property without data", [](TStreamThing&) {}, "  Info = ", false},
        {"a defined property with data", [](TStreamThing& t) { t.FInfo = QList<qint64>{}; },
         "  Info = ()", true},
    };
    for (const Case& c : cases) {
        // The component is the root here, so its properties are indented by exactly two spaces, as
        // the expected lines are.
        TStreamThing thing;
        thing.setObjectName(QStringLiteral("Thing1"));
        c.set(thing);
        const QString text = WriteComponentToText(&thing);
        const QString line = QString::fromUtf8(c.line);
        // The line break in front ties the match to the start of a line. Without it, "  Caption =
        // " would also be found in a line that is indented further.
        const bool found = text.contains(u'\n' + line);
        EXPECT_EQ(found, c.written) << c.what << "\n" << text.toStdString();
    }
}

TEST_F(FormStream, AnUnnamedComponentIsWrittenAndReadByItsClassAlone) {
    TStreamForm form;
    form.setObjectName(QStringLiteral("Form1"));
    new TStreamThing(&form);
    const QString text = WriteComponentToText(&form);
    EXPECT_TRUE(text.contains(QStringLiteral("\n  object TStreamThing\n"))) << text.toStdString();
    auto copy = Read(text);
    // The component has no name to look it up by, so it is found by its class.
    const auto things = copy->findChildren<TStreamThing*>();
    ASSERT_EQ(things.size(), 1);
    EXPECT_EQ(things[0]->objectName(), QString());
}

TEST_F(FormStream, SubComponentsAreLeftToTheirOwner) {
    TStreamForm form;
    form.setObjectName(QStringLiteral("Form1"));
    auto* thing = new TStreamThing(&form);
    thing->setObjectName(QStringLiteral("Thing1"));
    auto* internal = new TStreamThing(thing);
    internal->setObjectName(QStringLiteral("Internal"));
    // Without this mark the component would be written as a nested block, like Inner in the demo
    // form.
    internal->SetSubComponent(true);
    EXPECT_FALSE(WriteComponentToText(&form).contains(QStringLiteral("Internal")));
}

// ---- Reading

TEST_F(FormStream, ReadsNamesKeywordsAndIdentifiersIgnoringCase) {
    // Besides the mixed case, the list stands on one line here, although the writer spreads it
    // over several: line breaks carry no meaning for the reader.
    auto form = Read(Text({
        "OBJECT form1: TStreamForm",
        "  left = 7",
        "  object Thing1: TStreamThing",
        "    kind = SKTHIRD",
        "    options = [sobold]",
        "    enabled = true",
        "    lines.strings = ('a')",
        "  END",
        "End",
    }));
    EXPECT_EQ(form->FLeft, 7);
    auto* thing = Child(form.get(), "Thing1");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->FKind, TStreamThing::skThird);
    EXPECT_EQ(thing->Options(), TStreamThing::TStreamOptions(TStreamThing::soBold));
    EXPECT_TRUE(thing->FEnabled);
    EXPECT_EQ(thing->FLines, QStringList{"a"});
}

TEST_F(FormStream, ReadsNumbersInEveryAcceptedSpelling) {
    // These are spellings that the writer itself does not use in the demo text: a hexadecimal
    // integer, an integer for a float, an exponent, and list elements separated by spaces. $FF is
    // 15 * 16 + 15 = 255.
    auto form = Read(Text({
        "object Form1: TStreamForm",
        "  object Thing1: TStreamThing",
        "    Count = $FF",
        "    Big = -9223372036854775808",
        "    Ratio = 3",
        "    Scale = 1.5E20",
        "    Weights = (1 -2.5e-3 7.0)",
        "  end",
        "end",
    }));
    auto* thing = Child(form.get(), "Thing1");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->Count(), 255);
    EXPECT_EQ(thing->FBig, std::numeric_limits<qint64>::min());
    EXPECT_EQ(thing->FRatio, 3.0) << "an integer is a valid float value";
    EXPECT_EQ(thing->FScale, 1.5e20);
    EXPECT_EQ(thing->FWeights, (QList<double>{1, -2.5e-3, 7}));
}

TEST_F(FormStream, ReferencesAreFixedUpAfterTheWholeFormIsRead) {
    // No order of creation could satisfy these references: Early points forward to Later, Later to
    // Nested, and Nested back to Early. They have to be collected while reading and set once all
    // the components exist.
    auto form = Read(Text({
        "object Form1: TStreamForm",
        "  Main = Later",
        "  object Early: TStreamThing",
        "    Buddy = Later",
        "  end",
        "  object Later: TStreamThing",
        "    Buddy = Outer.Nested",
        "  end",
        "  object Outer: TStreamThing",
        "    object Nested: TStreamThing",
        "      Buddy = early",
        "    end",
        "  end",
        "end",
    }));
    auto* early = Child(form.get(), "Early");
    auto* later = Child(form.get(), "Later");
    auto* nested = Child(form.get(), "Nested");
    // All three must exist before the checks below follow the pointers.
    ASSERT_TRUE(early && later && nested);
    EXPECT_EQ(form->Main(), later);
    EXPECT_EQ(early->Buddy(), later);
    EXPECT_EQ(later->Buddy(), nested) << "a dotted name walks down from the named component";
    EXPECT_EQ(nested->Buddy(), early) << "names are matched ignoring case";
    EXPECT_EQ(early->FBuddyAtLoaded, QStringLiteral("Later"))
        << "references are in place before Loaded runs";
}

TEST_F(FormStream, NilClearsAReferenceOfTheExistingRoot) {
    TStreamForm form;
    TStreamThing stranger;
    // The reference is set beforehand, since on a new form a null Main would not show that nil had
    // any effect.
    form.SetMain(&stranger);
    ReadComponentFromText(Text({"object Form1: TStreamForm", "  Main = nil", "end"}), &form);
    EXPECT_EQ(form.Main(), nullptr);
}

TEST_F(FormStream, AReferencedComponentThatGoesAwayIsForgotten) {
    auto form = Read(Text({
        "object Form1: TStreamForm",
        "  object A: TStreamThing",
        "    Buddy = B",
        "  end",
        "  object B: TStreamThing",
        "  end",
        "end",
    }));
    auto* a = Child(form.get(), "A");
    // Deletes B directly, behind the back of A, which still refers to it. A must be told and drop
    // its pointer, or it would be left pointing to freed memory.
    delete Child(form.get(), "B");
    EXPECT_EQ(a->Buddy(), nullptr);
    // Exactly one notice is expected, and it must come while the name of B can still be read.
    EXPECT_EQ(a->FNotifications, std::vector<QString>{"B"});
}

TEST_F(FormStream, ACollectionIsReplacedByTheItemsOfTheText) {
    TStreamThing thing;
    // This item must be gone after the read: the text has three items, and a reader that appended
    // them would leave four.
    thing.Items()->Add()->FCaption = QStringLiteral("old");
    // StartValue accepts a number as well as a string. Legacy holds a list mixing a number, a
    // string, a set and a collection; all of it has to be consumed up to the matching bracket, or
    // the 'end' inside it would be taken for the end of the item.
    ReadComponentFromText(Text({
                              "object Thing1: TStreamThing",
                              "  Items = <",
                              "    item",
                              "      Caption = 'Date'",
                              "      StartValue = 37622",
                              "      Legacy = (1 'two' [a] <item X = 1 end>)",
                              "    end",
                              "    item",
                              "      Active = True",
                              "      StartValue = 'abc'",
                              "    end",
                              "    item",
                              "    end>",
                              "end",
                          }),
                          &thing);
    ASSERT_EQ(thing.Items()->Count(), 3);
    const TStreamItem* date = thing.Items()->Items(0);
    EXPECT_EQ(date->FCaption, QStringLiteral("Date"));
    EXPECT_EQ(date->FStartValue, QStringLiteral("37622"));
    // The number arrives as the text "37622", so this flag is what tells it apart from a quoted
    // value.
    EXPECT_TRUE(date->FStartWasNumber);
    EXPECT_FALSE(date->FActive);
    const TStreamItem* text = thing.Items()->Items(1);
    EXPECT_TRUE(text->FActive);
    EXPECT_EQ(text->FStartValue, QStringLiteral("abc"));
    EXPECT_FALSE(text->FStartWasNumber);
    EXPECT_EQ(thing.Items()->Items(2)->FCaption, QString());

    // Reads into the same component again. An empty collection in the text has to clear the three
    // items and not leave them as they were.
    ReadComponentFromText(Text({"object Thing1: TStreamThing", "  Items = <>", "end"}), &thing);
    EXPECT_EQ(thing.Items()->Count(), 0);
}

TEST_F(FormStream, StringsJoinPiecesCodesAndContinuations) {
    auto form = Read(Text({
        "object Form1: TStreamForm",
        "  Caption = 'abc'#20013#25991 +",
        "    ' it''s' + #$41",
        "    + '中文'",
        "end",
    }));
    // The pieces join without anything between them: #20013 and #25991 are the two Chinese
    // characters, the doubled quote gives one, and #$41 is 65, the letter A. The + may end a line
    // or begin the next.
    EXPECT_EQ(form->FCaption, QStringLiteral("abc中文 it'sA中文"));
}

TEST_F(FormStream, BinaryValuesAreKeptOrSkipped) {
    auto form = Read(Text({
        "object Form1: TStreamForm",
        "  object Thing1: TStreamThing",
        "    Data = {",
        "      00ff10",
        "      20}",
        "    Info = (1 2)",
        "  end",
        "end",
    }));
    auto* thing = Child(form.get(), "Thing1");
    ASSERT_TRUE(thing);
    // Line breaks and spaces between the digits are ignored and lower-case digits are accepted, so
    // the two lines form four bytes.
    EXPECT_EQ(thing->FData, QByteArray::fromHex("00ff1020"));
}

// ---- States and Loaded

TEST_F(FormStream, LoadedRunsOnceForEachComponentRootFirstThenInCreationOrder) {
    auto form = Read(Text({
        "object Form1: TStreamForm",
        "  object A: TStreamThing",
        "    Count = 1",
        "    object A1: TStreamThing",
        "    end",
        "  end",
        "  object B: TStreamThing",
        "  end",
        "end",
    }));
    // The log is compared as a whole, so a second call or another order fails. A1 comes before B
    // because its block lies inside that of A and is read first.
    EXPECT_EQ(LoadedLog(),
              (std::vector<QString>{"Form1 loading", "A loading", "A1 loading", "B loading"}))
        << "csLoading is still set when Loaded starts; csReading is gone";
    auto* a = Child(form.get(), "A");
    ASSERT_TRUE(a);
    // Count = 1 is in the text so that the setter runs during the read. The state it noted must
    // show both flags, which is how a setter can tell loading from an ordinary change.
    EXPECT_TRUE(a->FStateWhenCountSet.Contains(csLoading));
    EXPECT_TRUE(a->FStateWhenCountSet.Contains(csReading));
    // After the read the flags must be gone from the root and from the components. The casts give
    // both pointers the one type that the braced list needs.
    for (const TComponent* c : {static_cast<TComponent*>(form.get()), static_cast<TComponent*>(a)})
        EXPECT_TRUE(c->ComponentState().IsEmpty());
}

TEST_F(FormStream, ComponentsReadIntoADesignedFormAreDesigned) {
    TStreamForm form;
    // Set before reading, because the components take the designing state as they are read into
    // the form. A1 checks that it also reaches a component whose owner is not the form itself.
    form.SetDesigning(true);
    ReadComponentFromText(Text({"object Form1: TStreamForm", "  object A: TStreamThing",
                                "    object A1: TStreamThing", "    end", "  end", "end"}),
                          &form);
    EXPECT_TRUE(Child(&form, "A")->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(Child(&form, "A1")->ComponentState().Contains(csDesigning));
}

TEST_F(FormStream, ComponentsAreMarkedWritingWhileTheirBlockIsWritten) {
    TStreamThing thing;
    // Info is written only when it has data. Without this line its writer would not run and no
    // state would be noted for the check below.
    thing.FInfo = QList<qint64>{1};
    WriteComponentToText(&thing);
    EXPECT_TRUE(thing.FStateWhenInfoWritten.Contains(csWriting));
    EXPECT_FALSE(thing.ComponentState().Contains(csWriting));
}

// ---- Creating the root from the text

TEST_F(FormStream, CreatesTheRootFromTheClassTheTextNames) {
    QObject owner;
    QObject* created =
        CreateComponentFromText(Text({"object Thing7: TStreamDerived", "  Extra = 3", "end"}),
                                &owner, &TStreamThing::staticMetaObject);
    // The text names TStreamDerived while the caller expects TStreamThing. The expected class is a
    // minimum: a derived class is accepted, and the object is created as the class that the text
    // names.
    auto* derived = qobject_cast<TStreamDerived*>(created);
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->parent(), &owner);
    EXPECT_EQ(derived->objectName(), QStringLiteral("Thing7"));
    EXPECT_EQ(derived->FExtra, 3);
    // Loaded also runs for a root created this way, after its name has been set.
    EXPECT_EQ(LoadedLog(), std::vector<QString>{"Thing7 loading"});
}

TEST_F(FormStream, CreatingTheRootFailsWithoutLeavingAnythingBehind) {
    struct Case {
        const char* text;
        // With null no particular class is demanded, and the text may name any registered one.
        const QMetaObject* expected;
        const char* message;
    };
    const Case cases[] = {
        {"object X: TStreamForm\nend\n", &TStreamThing::staticMetaObject,
         "Line 1: expected 'TStreamThing' but found 'TStreamForm'"},
        {"object X: TNowhere\nend\n", nullptr, "Line 1: class 'TNowhere' not found"},
        {"object X: TStreamThing\n  Count = 'a'\nend\n", nullptr,
         "Line 2: expected an integer but found a string"},
        {"object X: TStreamThing\n  object Y: TStreamThing\n  end\n  Colour = 1\nend\n", nullptr,
         "Line 4: property 'Colour' does not exist in TStreamThing"},
    };
    for (const Case& c : cases) {
        // A new owner for each row, so a component left by one row is not blamed on the next.
        QObject owner;
        try {
            CreateComponentFromText(QString::fromUtf8(c.text), &owner, c.expected);
            // ADD_FAILURE does not leave the test, unlike FAIL(), so the check of the children and
            // the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(owner.children().isEmpty()) << c.text;
    }
}

} // namespace

} // namespace pivra
