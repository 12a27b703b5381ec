#pragma once
// TReader: reads the text form of a component and everything it owns (writer.h describes the
// form). Entry points:
//
//   ReadComponentFromText(Text, Root)    the root exists; the text's root block sets its
//                                        properties and creates its children
//   CreateComponentFromText(Text, Owner) creates the root too, from the class the text names
//
// Reading a form:
// - Every "object Name: TClass" block inside the root creates a component of the registered
//   class TClass (classregistry.h), owned by (a QObject child of) the block around it, named
//   Name. The root's own block must name the root's class (or a base class of it); the root
//   takes the block's name.
// - "Prop = value" sets the published property Prop (a Q_PROPERTY, found by name, exact
//   spelling first, then ignoring case): identifiers of enumerations through QMetaEnum (also an
//   integer, decimal or $hex, for an enumeration that takes integers, such as TColor), numbers
//   checked against the property's type, "Prop.Sub = value" on the object a property holds,
//   "Prop.Strings = ( ... )" for a string list, "< item ... end >" into a collection (cleared
//   first). Otherwise a defined property of the object (DefineProperties) reads the value;
//   otherwise the component's event hook (ReadEventProperty) takes an identifier value;
//   otherwise the property does not exist.
// - References to components (a QObject-pointer property holding a name) are resolved after the
//   whole text is read, so a reference may name a component further down; "nil" clears one.
// - Every component of the read (the root included) carries csLoading and csReading meanwhile;
//   csReading goes at the end of its block; after the references are fixed up, Loaded() runs on
//   the root and then on each created component in creation order.
//
// Errors raise EReadError "Line N: <what>", N the line of the offending token:
//   expected '<token>' but found '<token>'   (found: 'word', '=', a string, a binary value)
//   expected a property name / a component name / a string / an integer / a number /
//     True or False / an identifier / an identifier or an integer / a binary value
//     but found ...
//   unexpected end of text                   unterminated string
//   invalid number '12abc'                   number '99999999999999999999' is out of range
//   invalid character code '#x'              invalid binary value / unterminated binary value
//   property 'Colour' does not exist in TPivraCube
//   property 'Left' of TForm1 is read-only
//   property 'Origin' of TThing has a type that a form cannot hold
//   'xyz' is not a value of TActiveFlags     5000000000 is out of range for property 'Left'
//   a component named 'Table1' already exists
//   unresolved reference 'Table2'            reference 'Table1' is not a TPivraCube
//   expected end of text but found 'x'       (text after the root block)
// A class the registry does not know raises EClassNotFound "Line N: class 'TFoo' not found".
// An exception raised by a property setter or a defined property's ReadData propagates as it is.
// Whatever the error, every component created by the failed read is destroyed again; the root
// stays (with its name back), but properties already set on it keep their new values.

#include "platform/filer.h"
#include "platform/formtext.h"

#include "pivra/core_export.h"
#include <QByteArray>
#include <QMetaProperty>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QObject;

namespace pivra {

class TCollection;

PIVRA_CORE_EXPORT void ReadComponentFromText(const QString& Text, QObject* Root);
// Creates the root component from the class its block names, owned by Owner, and reads it. When
// Expected is given, the named class must be it or derive from it ("expected 'TPivraCube' but
// found 'TFoo'" otherwise). Nothing is left behind when the read fails.
PIVRA_CORE_EXPORT QObject* CreateComponentFromText(const QString& Text, QObject* Owner,
                                                   const QMetaObject* Expected = nullptr);

class PIVRA_CORE_EXPORT TReader : public TFiler, public TValueReader {
public:
    explicit TReader(const QString& Text);

    void ReadRootComponent(QObject* Root);
    QObject* ReadNewRootComponent(QObject* Owner, const QMetaObject* Expected);
    // The form being read (valid during a read).
    QObject* Root() const { return FRoot; }

    // ---- Values, for defined properties (filer.h)
    TValueType NextValue() override;
    int64_t ReadInteger() override;
    double ReadFloat() override;
    QString ReadString() override; // pieces joined by '+' included
    bool ReadBoolean() override;
    QString ReadIdent() override;
    void SkipValue() override;
    void ReadListBegin();
    void ReadListEnd();
    bool EndOfList(); // the next token closes the list (or the text ends)
    QStringList ReadSet();
    QByteArray ReadBinary();
    // Raises EReadError "Line N: Message" at the next token.
    [[noreturn]] void Error(const QString& Message);
    // The line of the next token (a value about to be read, for an error about it).
    int NextLine() { return Peek().Line; }

    // Calls ReadData at once when Name is the property being read.
    void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                        bool HasData) override;

private:
    struct TFixup {
        QPointer<QObject> Object; // whose property refers
        QMetaProperty Property;
        QString Name; // the component named in the text
        int Line;
    };

    QObject* ReadBlock(QObject* Root, QObject* Owner, const QMetaObject* Expected);
    void ReadHeader(QString& Name, QString& ClassName, int& ClassLine);
    QObject* ReadChildComponent(QObject* Owner);
    void ReadBody(QObject* Object);
    void ReadProperty(QObject* Object, bool AllowEvents);
    void ReadPropertyPath(QObject* Object, const QString& Path, int Line, bool AllowEvents);
    bool ReadDefinedProperty(QObject* Object, const QString& Name);
    void ReadPublishedValue(QObject* Object, const QMetaProperty& Property, int Line);
    QVariant ReadSimpleValue(QObject* Object, const QMetaProperty& Property);
    void ReadCollection(TCollection* Collection);
    void ReadReference(QObject* Object, const QMetaProperty& Property);
    void FixupReferences();
    QObject* FindComponent(const QString& Name) const;
    void CallLoaded();
    void Cleanup();

    const TFormToken& Peek() { return FLexer.Peek(); }
    TFormToken Expect(char16_t Char);
    TFormToken ExpectSymbol(const char* Word);
    [[noreturn]] void Expected(const QString& What);

    TFormLexer FLexer;
    QObject* FRoot = nullptr;
    QString FOldRootName;                    // the root's name before the read
    std::vector<QPointer<QObject>> FCreated; // components this read made, in order
    std::vector<TFixup> FFixups;             // references to resolve, in text order
    QString FDefinedName;                    // the name DefineProperty is asked about
    bool FDefinedRead = false;               // DefineProperty found and read it
};

} // namespace pivra
