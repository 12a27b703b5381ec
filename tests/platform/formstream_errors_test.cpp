// Malformed form texts and unwritable components: the exact message of each error, and that a
// failed read leaves nothing behind.

#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "support/streamtestcomponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <typeinfo>

namespace pivra {

namespace {

// Tells which handler of the test caught the exception. It is compared apart from the message, so
// the right words raised with the wrong exception type still fail.
enum class TError { Read, ClassNotFound, Convert };

struct TMalformedCase {
    // Describes the row in failure output and also becomes the test's name once everything but
    // letters and digits is dropped. Two rows must still differ after that, because googletest
    // refuses duplicate names.
    const char* what;
    // The line breaks in this string decide the line number in the message, so adding or removing
    // one means changing the expected text as well. Adjacent literals are joined without a break
    // between them.
    const char* text;
    // Convert belongs to the row whose property setter raises the error itself: that exception
    // must arrive with its own type and not be turned into a read error.
    TError error;
    // The complete message, compared exactly. "setter error" and "error in Loaded" expect no line
    // number, since their words come from the component and must pass through unchanged. A
    // reference is resolved after the reading, yet a bad one is still reported at the line that
    // holds it, so the reader has to remember that line.
    const char* message;
};

// Each text is read into a TStreamForm named "Before". The components of the first lines are
// valid, so that every failure has something to clean up.
const TMalformedCase MalformedCases[] = {
    {"empty text", "", TError::Read, "Line 1: unexpected end of text"},
    {"no object", "Left = 1\n", TError::Read, "Line 1: expected 'object' but found 'Left'"},
    {"no class after the colon", "object Form1: 'TForm1'\nend\n", TError::Read,
     "Line 1: expected a class name but found a string"},
    {"root of another class", "object Form1: TStreamThing\nend\n", TError::Read,
     "Line 1: expected 'TStreamForm' but found 'TStreamThing'"},
    {"missing '='", "object Form1: TStreamForm\n  object A: TStreamThing\n  end\n  Left 192\nend\n",
     TError::Read, "Line 4: expected '=' but found '192'"},
    {"missing value",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Count =\n  end\nend\n", TError::Read,
     "Line 4: expected an integer but found 'end'"},
    {"missing end", "object Form1: TStreamForm\n  object A: TStreamThing\n  end\n  Left = 1\n",
     TError::Read, "Line 4: unexpected end of text"},
    {"unknown property",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Colour = 1\n  end\nend\n",
     TError::Read, "Line 3: property 'Colour' does not exist in TStreamThing"},
    {"unknown class",
     "object Form1: TStreamForm\n  object A: TStreamThing\n  end\n  object B: TFoo\n  end\nend\n",
     TError::ClassNotFound, "Line 4: class 'TFoo' not found"},
    {"unknown enumeration value",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Kind = skNone\n  end\nend\n",
     TError::Read, "Line 3: 'skNone' is not a value of TStreamKind"},
    {"unknown namespace enumeration value",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    FieldType = ftNothing\n  end\nend\n",
     TError::Read, "Line 3: 'ftNothing' is not a value of TFieldType"},
    {"unknown set element",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Options = [soBold,\n      "
     "soHeavy]\n  end\nend\n",
     TError::Read, "Line 4: 'soHeavy' is not a value of TStreamOption"},
    {"set without comma",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Options = [soBold soItalic]\n  "
     "end\nend\n",
     TError::Read, "Line 3: expected ']' but found 'soItalic'"},
    {"unresolved reference",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Buddy = Table2\n  end\nend\n",
     TError::Read, "Line 3: unresolved reference 'Table2'"},
    {"reference of the wrong class",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Buddy = Form1\n  end\nend\n",
     TError::Read, "Line 3: reference 'Form1' is not a TStreamThing"},
    {"reference that is no name", "object Form1: TStreamForm\n  Main = 5\nend\n", TError::Read,
     "Line 2: expected a component name but found '5'"},
    {"unterminated string",
     "object Form1: TStreamForm\n  object A: TStreamThing\n  end\n  Caption = 'abc\nend\n",
     TError::Read, "Line 4: unterminated string"},
    {"string for an integer", "object Form1: TStreamForm\n  Left = 'abc'\nend\n", TError::Read,
     "Line 2: expected an integer but found a string"},
    {"float for an integer", "object Form1: TStreamForm\n  Left = 1.5\nend\n", TError::Read,
     "Line 2: expected an integer but found '1.5'"},
    {"identifier for a string", "object Form1: TStreamForm\n  Caption = abc\nend\n", TError::Read,
     "Line 2: expected a string but found 'abc'"},
    {"number for a Boolean",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Enabled = 1\n  end\nend\n",
     TError::Read, "Line 3: expected True or False but found '1'"},
    {"string for a float",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Ratio = '1'\n  end\nend\n",
     TError::Read, "Line 3: expected a number but found a string"},
    {"string for an enumeration",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Kind = 'skFirst'\n  end\nend\n",
     TError::Read, "Line 3: expected an identifier but found a string"},
    // Only an enumeration that declares it takes integers (TColor) reads one.
    {"integer for an enumeration",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Kind = 1\n  end\nend\n",
     TError::Read, "Line 3: expected an identifier but found '1'"},
    {"hexadecimal integer for a namespace enumeration",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    FieldType = $3\n  end\nend\n",
     TError::Read, "Line 3: expected an identifier but found '$3'"},
    {"integer out of the property's range",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Small = 70000\n  end\nend\n",
     TError::Read, "Line 3: 70000 is out of range for property 'Small'"},
    {"integer list element out of range",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Numbers = (\n      1\n      "
     "3000000000)\n  end\nend\n",
     TError::Read, "Line 5: 3000000000 is out of range for property 'Numbers'"},
    {"number beyond 64 bits", "object Form1: TStreamForm\n  Left = 99999999999999999999\nend\n",
     TError::Read, "Line 2: number '99999999999999999999' is out of range"},
    {"float beyond double",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Ratio = 1E999\n  end\nend\n",
     TError::Read, "Line 3: number '1E999' is out of range"},
    {"malformed number", "object Form1: TStreamForm\n  Left = 12abc\nend\n", TError::Read,
     "Line 2: invalid number '12abc'"},
    {"exponent without digits", "object Form1: TStreamForm\n  Left = 1E\nend\n", TError::Read,
     "Line 2: invalid number '1E'"},
    {"duplicate component name",
     "object Form1: TStreamForm\n  object A: TStreamThing\n  end\n  object a: TStreamThing\n  "
     "end\nend\n",
     TError::Read, "Line 4: a component named 'a' already exists"},
    {"text after the root", "object Form1: TStreamForm\nend\nobject Form2: TStreamForm\nend\n",
     TError::Read, "Line 3: expected end of text but found 'object'"},
    {"collection entry without item",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Items = <\n      Caption = 'x'\n    "
     "end>\n  end\nend\n",
     TError::Read, "Line 4: expected 'item' but found 'Caption'"},
    {"unknown item property",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Items = <\n      item\n        "
     "Colour = 1\n      end>\n  end\nend\n",
     TError::Read, "Line 5: property 'Colour' does not exist in TStreamItem"},
    {"unclosed collection",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Items = <\n      item\n      end\n  "
     "end\nend\n",
     TError::Read, "Line 6: expected 'item' but found 'end'"},
    {"read-only property",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Computed = 5\n  end\nend\n",
     TError::Read, "Line 3: property 'Computed' of TStreamThing is read-only"},
    {"property of a type a form cannot hold",
     "object Form1: TStreamForm\n  object A: TStreamOdd\n    Origin = 1\n  end\nend\n",
     TError::Read, "Line 3: property 'Origin' of TStreamOdd has a type that a form cannot hold"},
    {"dotted name into a plain value", "object Form1: TStreamForm\n  Left.Top = 1\nend\n",
     TError::Read, "Line 2: property 'Left.Top' does not exist in TStreamForm"},
    {"unknown sub-object property",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Font.Size = 8\n  end\nend\n",
     TError::Read, "Line 3: property 'Size' does not exist in TStreamFont"},
    {"defined property of the wrong kind",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Info = 5\n  end\nend\n",
     TError::Read, "Line 3: expected '(' but found '5'"},
    {"defined item property of the wrong kind",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Items = <\n      item\n        "
     "Active = 'yes'\n      end>\n  end\nend\n",
     TError::Read, "Line 5: expected True or False but found a string"},
    {"event bound to a missing method",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    OnPing = Pong\n  end\nend\n",
     TError::Read, "Line 3: method 'Pong' does not exist in TStreamForm"},
    {"event of an item",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Items = <\n      item\n        "
     "OnPing = Ping\n      end>\n  end\nend\n",
     TError::Read, "Line 5: property 'OnPing' does not exist in TStreamItem"},
    {"invalid binary digit",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Data = {00\n      0G}\n  end\nend\n",
     TError::Read, "Line 4: invalid binary value"},
    {"odd binary digits",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Data = {012}\n  end\nend\n",
     TError::Read, "Line 3: invalid binary value"},
    {"unterminated binary",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Data = {0011\n", TError::Read,
     "Line 3: unterminated binary value"},
    {"invalid character code", "object Form1: TStreamForm\n  Caption = 'a'#\nend\n", TError::Read,
     "Line 2: invalid character code '#'"},
    {"continuation without a string",
     "object Form1: TStreamForm\n  Caption = 'a' +\n  Left = 1\nend\n", TError::Read,
     "Line 3: expected a string but found 'Left'"},
    {"stray character", "object Form1: TStreamForm\n  Left = 1;\nend\n", TError::Read,
     "Line 2: expected a property name but found ';'"},
    {"unclosed list",
     "object Form1: TStreamForm\n  object A: TStreamThing\n    Lines.Strings = (\n      'a'\n",
     TError::Read, "Line 4: unexpected end of text"},
    {"setter error",
     "object Form1: TStreamForm\n  object A: TStreamBroken\n    Fails = 7\n  end\nend\n",
     TError::Convert, "bad value 7"},
    {"error in Loaded",
     "object Form1: TStreamForm\n  object A: TStreamThing\n  end\n  object B: TStreamBroken\n  "
     "end\nend\n",
     TError::Read, "broken on load"},
};

// googletest finds this overload through the namespace of the parameter type and uses it to print
// the row. It must stay in the same namespace as TMalformedCase, otherwise the row would be shown
// as raw bytes.
void PrintTo(const TMalformedCase& Case, std::ostream* Out) {
    *Out << Case.what;
}

// Runs its test once for each row of the table, so one failing row does not hide the others.
class MalformedForm : public ::testing::TestWithParam<TMalformedCase> {
protected:
    // The reader looks up classes such as TStreamThing by the name in the text, so they must be
    // registered before anything is read. This runs before every row, so registering again has to
    // be harmless.
    void SetUp() override { RegisterStreamTestClasses(); }
};

// Reads the row's text into an existing form, notes the exception's type and message, and then
// checks that the form is as it was before: no children, the old name and no state flags.
TEST_P(MalformedForm, RaisesItsMessageAndCreatesNothing) {
    const TMalformedCase& c = GetParam();
    TStreamForm form;
    // The texts call the root Form1 or the like, so a form that is still named "Before" shows that
    // the name from a failed text did not stick.
    form.setObjectName(QStringLiteral("Before"));
    QString message;
    // This starting value cannot decide a result: without an exception FAIL() leaves the test, and
    // each handler sets the variable again.
    TError error = TError::Read;
    try {
        ReadComponentFromText(QString::fromUtf8(c.text), &form);
        FAIL() << "no error for: " << c.what;
    } catch (const EClassNotFound& e) {
        // Handlers are tried from top to bottom. This one comes first, so a class that was not
        // found could not be taken for a plain read error even if one type derived from the other.
        error = TError::ClassNotFound;
        message = e.Message();
    } catch (const EReadError& e) {
        error = TError::Read;
        message = e.Message();
    } catch (const EConvertError& e) {
        error = TError::Convert;
        message = e.Message();
    }
    EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_TRUE(form.children().isEmpty()) << c.what << ": components were left behind";
    // The row "text after the root" is the hardest for this check: the whole root has been read
    // when the error comes, and its name must still not be kept.
    EXPECT_EQ(form.objectName(), QStringLiteral("Before")) << c.what;
    // The flags set for reading and loading must be cleared on the error path too, otherwise the
    // form would go on behaving as if it were being loaded.
    EXPECT_TRUE(form.ComponentState().IsEmpty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedForm, ::testing::ValuesIn(MalformedCases),
                         [](const auto& Info) {
                             // googletest accepts only letters, digits and underscores in a test
                             // name, so the description cannot be used as it is. For example,
                             // "missing '='" becomes "missing" and "missing value" becomes
                             // "missingvalue".
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold for bytes above 127.
                             for (const char* p = Info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// ---- Writing what cannot be written

class UnwritableForm : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamTestClasses(); }

    // Writes Root and returns the message of the EWriteError. Without one it returns a fixed text
    // that matches no expected message, so a missing error shows up as a failed comparison and the
    // remaining rows still run. An exception of another type is not caught here and ends the test.
    static QString WriteError(QObject* Root) {
        try {
            WriteComponentToText(Root);
        } catch (const EWriteError& e) {
            return e.Message();
        }
        return QStringLiteral("no EWriteError");
    }
};

TEST_F(UnwritableForm, NamesWhatCannotBeWritten) {
    struct Case {
        const char* what;
        // Puts one fault into a fresh, named form. Components created here with new are owned by
        // that form and are deleted with it, so the lambdas need not keep them.
        std::function<void(TStreamForm&)> build;
        const char* message;
    };
    // The rows fall into two groups. The first holds values that the text has no spelling for: a
    // name or event with a space in it, NaN, a QPoint, or the enumeration value 7, for which no
    // identifier exists. The second misuses the writer inside a defined property, which must
    // produce exactly one complete value: none, two, or a list left open all break that rule,
    // while closing a list that was never opened has a message of its own.
    const Case cases[] = {
        {"a name that is no identifier",
         [](TStreamForm& f) { (new TStreamThing(&f))->setObjectName(QStringLiteral("my thing")); },
         "Component name 'my thing' is not a valid identifier"},
        {"a reference to a component without a name",
         [](TStreamForm& f) { f.SetMain(new TStreamThing(&f)); },
         "Cannot write a reference to a component without a name (property 'Main' of "
         "TStreamForm)"},
        {"a float that is not finite",
         [](TStreamForm& f) {
             (new TStreamThing(&f))->FRatio = std::numeric_limits<double>::quiet_NaN();
         },
         "Cannot write the float value nan"},
        {"a property type the form cannot hold", [](TStreamForm& f) { new TStreamOdd(&f); },
         "Cannot write property 'Origin' of TStreamOdd: a form cannot hold a QPoint"},
        {"an enumeration value without a name",
         [](TStreamForm& f) { (new TStreamThing(&f))->FKind = TStreamThing::TStreamKind(7); },
         "Cannot write property 'Kind': 7 is not a value of TStreamKind"},
        {"an event bound to no identifier",
         [](TStreamForm& f) { f.FOnCreate = QStringLiteral("Form Create"); },
         "'Form Create' is not a valid identifier"},
        {"a defined property writing nothing",
         [](TStreamForm& f) { (new TStreamBadWriter(&f))->FWrite = [](TWriter&) {}; },
         "Property 'Bad' must write exactly one value"},
        {"a defined property writing two values",
         [](TStreamForm& f) {
             (new TStreamBadWriter(&f))->FWrite = [](TWriter& w) {
                 // Two calls in a row make two values. Several numbers have to be put inside one
                 // list, which then counts as a single value.
                 w.WriteInteger(1);
                 w.WriteInteger(2);
             };
         },
         "Property 'Bad' must write exactly one value"},
        {"a defined property leaving a list open",
         [](TStreamForm& f) {
             (new TStreamBadWriter(&f))->FWrite = [](TWriter& w) { w.WriteListBegin(); };
         },
         "Property 'Bad' must write exactly one value"},
        {"a defined property closing a list it did not open",
         [](TStreamForm& f) {
             (new TStreamBadWriter(&f))->FWrite = [](TWriter& w) { w.WriteListEnd(); };
         },
         "A list was closed that was not open"},
        {"an identifier value that is no identifier",
         [](TStreamForm& f) {
             (new TStreamBadWriter(&f))->FWrite = [](TWriter& w) { w.WriteIdent("a-b"); };
         },
         "'a-b' is not a valid identifier"},
    };
    for (const Case& c : cases) {
        // A new form for each row, so the fault of one row cannot cause the error of the next.
        TStreamForm form;
        // The root gets a valid name, so an error about names can only come from what build adds.
        form.setObjectName(QStringLiteral("Form1"));
        c.build(form);
        EXPECT_EQ(WriteError(&form), QString::fromUtf8(c.message)) << c.what;
        // The exception leaves the writer in the middle of a component's block, and csWriting must
        // be taken back on that path as well. For the row with the event on the form itself there
        // are no children, and the loop does nothing.
        for (QObject* child : form.children())
            EXPECT_FALSE(AsComponent(child)->ComponentState().Contains(csWriting)) << c.what;
    }
}

TEST_F(UnwritableForm, AValueOutsideAPropertyIsRefused) {
    // This writer is used directly. No component or property has been started on it, so there is
    // no name that the number could belong to, and accepting it would give text that cannot be
    // read back.
    TWriter writer;
    try {
        writer.WriteInteger(1);
        // FAIL() returns from the test, so this line reports an accepted value, and the handler
        // below checks the message of a refused one.
        FAIL() << "a value was written outside a property";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A value was written outside a property"));
    }
}

} // namespace

} // namespace pivra
