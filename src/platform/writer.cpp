/*
 * Turns a tree of objects into indented form text, with nested "object ... end" blocks that hold
 * "Name = value" lines. WriteComponent writes the heading, lets WriteProperties handle published
 * properties, event bindings and defined properties, and then calls itself for the child
 * components. A simple property runs through BeginProperty, one of the value writers and
 * EndProperty, in that order. Between those calls FInProperty, FListDepth and FValues track what
 * was written, so that a property ends up with exactly one value. Text gathers in FText, and
 * problems raise EWriteError.
 */
#include "platform/writer.h"

#include "platform/collection.h"
#include "platform/component.h"
#include "platform/exceptions.h"
#include "platform/formtext.h"
#include "platform/language.h"
#include "platform/streamedproperties.h"

#include <QObject>
#include <QRegularExpression>

namespace pivra {

namespace {

[[noreturn]] void RaiseWriteError(const QString& Pattern, const QStringList& Args) {
    throw EWriteError(FormatMessage(Pattern, Args));
}

QString RequireIdentifier(const QString& Name) {
    // Hands the name back so that the check can sit inside the expression that writes it.
    if (!IsFormIdentifier(Name))
        RaiseWriteError(PlatformTexts::tr("'%s' is not a valid identifier"), {Name});
    return Name;
}

// Kinds for which a declared default replaces the kind's own rule.
bool TakesDefault(TPropertyKind Kind) {
    // A kind listed here needs a case in IsDefaultValue as well; without one its values never
    // match the default and are always written. For the remaining kinds a declared default is
    // ignored and WorthWriting decides.
    switch (Kind) {
    case TPropertyKind::Integer:
    case TPropertyKind::Float:
    case TPropertyKind::String:
    case TPropertyKind::Boolean:
    case TPropertyKind::Enumeration:
    case TPropertyKind::Set:
        return true;
    default:
        return false;
    }
}

// The platform's rule for a property without a declared default.
bool WorthWriting(TPropertyKind Kind, const QVariant& Value) {
    // Empty texts, empty lists and a float of 0 are left out. Integers, Booleans, enumerations and
    // sets are written even when 0 or False, since only a declared default can leave them out.
    switch (Kind) {
    case TPropertyKind::String:
        return !Value.toString().isEmpty();
    case TPropertyKind::StringList:
        return !Value.toStringList().isEmpty();
    case TPropertyKind::IntegerList:
        return !Value.value<QList<int>>().isEmpty();
    case TPropertyKind::FloatList:
        return !Value.value<QList<double>>().isEmpty();
    case TPropertyKind::Binary:
        return !Value.toByteArray().isEmpty();
    case TPropertyKind::Float:
        return Value.toDouble() != 0;
    default:
        return true;
    }
}

// The bits a set text ("[a, b]", or "a|b") stands for in Enumeration, or nothing when it names
// something else.
std::optional<int64_t> SetBits(const QMetaEnum& Enumeration, QString Text) {
    // With the brackets gone both notations split the same way. "[]" leaves no parts and gives 0,
    // the empty set, which differs from nothing for an unknown name.
    Text.remove(u'[').remove(u']');
    int64_t bits = 0;
    for (const QString& part :
         Text.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        const std::optional<int> value = EnumValueOf(Enumeration, part.trimmed());
        if (!value) return std::nullopt;
        bits |= *value;
    }
    return bits;
}

} // namespace

QString WriteComponentToText(QObject* Root) {
    TWriter writer;
    writer.WriteRootComponent(Root);
    return writer.Text();
}

// ---- Components

void TWriter::WriteRootComponent(QObject* Root) {
    FRoot = Root;
    FIndent = 0;
    WriteComponent(Root);
}

void TWriter::WriteComponent(QObject* Component) {
    const QString name = Component->objectName();
    const QString className = StreamClassName(Component);
    // The name is checked before the heading is added, so a bad name adds no half-written block to
    // the text.
    if (!name.isEmpty() && !IsFormIdentifier(name))
        RaiseWriteError(PlatformTexts::tr("Component name '%s' is not a valid identifier"), {name});
    Line(QStringLiteral("object ") +
         (name.isEmpty() ? className : name + QStringLiteral(": ") + className));
    TComponent* component = AsComponent(Component);
    // csWriting is set while the component's content is written and has to be cleared on both ways
    // out, which is why the catch block clears it and passes the exception on.
    if (component) component->IncludeState(csWriting);
    try {
        FIndent += 2;
        WriteProperties(Component, QString());
        for (QObject* child : Component->children()) {
            const TComponent* owned = AsComponent(child);
            // Sub-components get no block of their own; a published property that holds one writes
            // it in place through WriteObjectProperty. Children that are not components are passed
            // over.
            if (owned && !owned->IsSubComponent()) WriteComponent(child);
        }
        FIndent -= 2;
    } catch (...) {
        if (component) component->ExcludeState(csWriting);
        throw;
    }
    if (component) component->ExcludeState(csWriting);
    Line(QStringLiteral("end"));
}

// Published properties, then (for a whole object, Prefix empty) event bindings and defined
// properties.
void TWriter::WriteProperties(QObject* Object, const QString& Prefix) {
    for (const QMetaProperty& property : PublishedProperties(Object))
        WritePublished(Object, property, Prefix);
    if (!Prefix.isEmpty()) return;
    if (const TComponent* component = AsComponent(Object)) {
        // An event without a method name has nothing to refer to and is left out.
        for (const TEventBinding& binding : component->EventBindings())
            if (!binding.MethodName.isEmpty())
                Line(RequireIdentifier(binding.Name) + QStringLiteral(" = ") +
                     RequireIdentifier(binding.MethodName));
    }
    WriteDefinedProperties(Object);
}

void TWriter::WriteDefinedProperties(QObject* Object) {
    // The object calls back into DefineProperty for its extra properties. One that is neither a
    // component nor a collection item has none.
    if (TComponent* component = AsComponent(Object))
        component->DefineProperties(this);
    else if (auto* item = qobject_cast<TCollectionItem*>(Object))
        item->DefineProperties(this);
}

void TWriter::DefineProperty(const QString& Name, ReaderProc, WriterProc WriteData, bool HasData) {
    // The reader argument has no use when writing. WriteData must produce exactly one value, a
    // single one or one whole list, or EndProperty raises.
    if (!HasData || !WriteData) return;
    BeginProperty(RequireIdentifier(Name));
    WriteData(*this);
    EndProperty(Name);
}

// ---- Published properties

void TWriter::WritePublished(QObject* Object, const QMetaProperty& Property,
                             const QString& Prefix) {
    // This comes before the check of the kind, so a property marked as not stored may have a type
    // that a form cannot hold.
    if (!Property.isReadable() || !Property.isStored()) return;
    const TPropertyKind kind = KindOf(Property);
    const QString name = Prefix + QLatin1String(Property.name());
    if (kind == TPropertyKind::Unsupported)
        RaiseWriteError(
            PlatformTexts::tr("Cannot write property '%s' of %s: a form cannot hold a %s"),
            {name, StreamClassName(Object), Property.metaType().name()});
    // Collections and objects are handled before the test for a setter, because their content is
    // written in place and needs none. A null collection writes nothing.
    if (kind == TPropertyKind::Collection) {
        if (auto* collection = qobject_cast<TCollection*>(Property.read(Object).value<QObject*>()))
            WriteCollection(name, collection);
        return;
    }
    if (kind == TPropertyKind::Object) {
        WriteObjectProperty(Object, Property, name);
        return;
    }
    if (!Property.isWritable()) return; // it could not be read back
    const QVariant value = Property.read(Object);
    const std::optional<QString> declared = DeclaredDefault(Object, Property);
    // A declared default takes over completely for these kinds: with a default of 5, an integer 0
    // is written and a 5 is not. A float 0 is then written too, though WorthWriting would drop it.
    if (declared && TakesDefault(kind)) {
        if (IsDefaultValue(Object, Property, value)) return;
    } else if (!WorthWriting(kind, value)) {
        return;
    }
    const QString written =
        kind == TPropertyKind::StringList ? name + QStringLiteral(".Strings") : name;
    BeginProperty(written);
    WriteSimpleValue(Property, value);
    EndProperty(written);
}

bool TWriter::IsDefaultValue(QObject* Object, const QMetaProperty& Property,
                             const QVariant& Value) {
    // Dereferenced without a test, so callers must have made sure that a default is declared, as
    // WritePublished does.
    const QString text = *DeclaredDefault(Object, Property);
    bool ok = false;
    switch (KindOf(Property)) {
    case TPropertyKind::Integer:
        // Text that is no number parses as 0; the test of ok keeps it from passing for a real 0.
        // The property is then written.
        return text.toLongLong(&ok) == Value.toLongLong() && ok;
    case TPropertyKind::Float:
        return text.toDouble(&ok) == Value.toDouble() && ok;
    case TPropertyKind::String:
        return text == Value.toString();
    case TPropertyKind::Boolean:
        return text.compare(Value.toBool() ? QStringLiteral("True") : QStringLiteral("False"),
                            Qt::CaseInsensitive) == 0;
    case TPropertyKind::Enumeration:
        // A default that names no known value gives an empty optional, which equals no number, so
        // the property is written. Sets work the same way.
        return EnumValueOf(EnumeratorOf(Property), text) == EnumPropertyValue(Value);
    case TPropertyKind::Set:
        return SetBits(EnumeratorOf(Property), text) == EnumPropertyValue(Value);
    default:
        return false;
    }
}

void TWriter::WriteSimpleValue(const QMetaProperty& Property, const QVariant& Value) {
    switch (KindOf(Property)) {
    case TPropertyKind::Integer:
        WriteInteger(Value.toLongLong());
        return;
    case TPropertyKind::Float:
        WriteFloat(Value.toDouble());
        return;
    case TPropertyKind::String:
        WriteString(Value.toString());
        return;
    case TPropertyKind::Boolean:
        WriteBoolean(Value.toBool());
        return;
    case TPropertyKind::Enumeration: {
        const QMetaEnum enumeration = EnumeratorOf(Property);
        const int64_t value = EnumPropertyValue(Value);
        const char* key = enumeration.isValid() ? enumeration.valueToKey(int(value)) : nullptr;
        if (key) {
            WriteIdent(QLatin1String(key));
            return;
        }
        // A value without a name (an RGB colour) is written as the integer it is, so that it
        // reads back; a closed enumeration has no such value to write.
        if (EnumTakesIntegers(Property)) {
            WriteInteger(int32_t(value));
            return;
        }
        RaiseWriteError(PlatformTexts::tr("Cannot write property '%s': %s is not a value of %s"),
                        {Property.name(), QString::number(value), enumeration.enumName()});
    }
    case TPropertyKind::Set: {
        const QMetaEnum enumeration = EnumeratorOf(Property);
        const int64_t bits = EnumPropertyValue(Value);
        QStringList elements;
        for (int i = 0; i < enumeration.keyCount(); ++i) {
            // value() returns an int, so a flag in the top bit is negative. Going through uint32_t
            // keeps the sign from spreading into the upper 32 bits, which would make the
            // single-bit test fail.
            const int64_t flag = uint32_t(enumeration.value(i));
            const bool singleBit = flag != 0 && (flag & (flag - 1)) == 0;
            // Zero and combined keys are skipped so that each bit is named once: with keys for 1,
            // 2 and 3 and bits 3, the keys for 1 and 2 are written.
            if (singleBit && (bits & flag) == flag) elements << QLatin1String(enumeration.key(i));
        }
        WriteSet(elements);
        return;
    }
    case TPropertyKind::StringList:
        // The brackets make the whole list count as one value for EndProperty, however many
        // elements it has.
        WriteListBegin();
        for (const QString& s : Value.toStringList())
            WriteString(s);
        WriteListEnd();
        return;
    case TPropertyKind::IntegerList:
        WriteListBegin();
        for (int i : Value.value<QList<int>>())
            WriteInteger(i);
        WriteListEnd();
        return;
    case TPropertyKind::FloatList:
        WriteListBegin();
        for (double d : Value.value<QList<double>>())
            WriteFloat(d);
        WriteListEnd();
        return;
    case TPropertyKind::Binary:
        WriteBinary(Value.toByteArray());
        return;
    default:
        return;
    }
}

// A component (not a sub-component), or an object the property's owner does not own: a
// reference by name. Anything else the owner owns: its properties in place.
void TWriter::WriteObjectProperty(QObject* Object, const QMetaProperty& Property,
                                  const QString& Name) {
    QObject* target = Property.read(Object).value<QObject*>();
    if (!target) return;
    const TComponent* component = AsComponent(target);
    const bool reference =
        (component && !component->IsSubComponent()) || target->parent() != Object;
    if (!reference) {
        // The prefix grows with each level, so a property Size of the object in Font becomes
        // "Font.Size". A prefix that is not empty also stops WriteProperties before events and
        // defined properties.
        WriteProperties(target, Name + u'.');
        return;
    }
    if (!Property.isWritable()) return;
    // The name is the whole reference, so without one nothing could be written that leads back to
    // the target.
    if (target->objectName().isEmpty())
        RaiseWriteError(PlatformTexts::tr("Cannot write a reference to a component without a name "
                                          "(property '%s' of %s)"),
                        {Name, StreamClassName(Object)});
    BeginProperty(Name);
    WriteIdent(target->objectName());
    EndProperty(Name);
}

void TWriter::WriteCollection(const QString& Name, TCollection* Collection) {
    if (Collection->Count() == 0) {
        Line(Name + QStringLiteral(" = <>"));
        return;
    }
    Line(Name + QStringLiteral(" = <"));
    // "item" stands two spaces deeper than the property and its content four. The last item ends
    // with "end>", which closes the collection as well. The empty prefix lets each item write its
    // defined properties too.
    for (int i = 0; i < Collection->Count(); ++i) {
        FIndent += 2;
        Line(QStringLiteral("item"));
        FIndent += 2;
        WriteProperties(Collection->GetItem(i), QString());
        FIndent -= 2;
        Line(i + 1 < Collection->Count() ? QStringLiteral("end") : QStringLiteral("end>"));
        FIndent -= 2;
    }
}

// ---- Values

void TWriter::BeginProperty(const QString& Name) {
    // The line stays open after the equals sign; the value writers append to it and EndProperty
    // adds the line break.
    FText += Indent() + Name + QStringLiteral(" = ");
    FInProperty = true;
    FListDepth = 0;
    FValues = 0;
}

void TWriter::EndProperty(const QString& Name) {
    FInProperty = false;
    // Catches a property with no value, with several, or with a list left open.
    if (FValues != 1 || FListDepth != 0)
        RaiseWriteError(PlatformTexts::tr("Property '%s' must write exactly one value"), {Name});
    FText += u'\n';
}

void TWriter::WriteValueText(const QString& Text) {
    if (!FInProperty)
        throw EWriteError(PlatformTexts::tr("A value was written outside a property"));
    // Inside a list each element takes its own line, two spaces deeper per level, and is not
    // counted; WriteListEnd counts the list as a whole.
    if (FListDepth > 0) {
        FText += u'\n' + Indent(2 * FListDepth) + Text;
        return;
    }
    FText += Text;
    ++FValues;
}

void TWriter::WriteInteger(int64_t Value) {
    WriteValueText(QString::number(Value));
}

void TWriter::WriteFloat(double Value) {
    WriteValueText(FormTextFloat(Value));
}

void TWriter::WriteString(const QString& Value) {
    WriteValueText(FormTextString(Value));
}

void TWriter::WriteBoolean(bool Value) {
    WriteValueText(Value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TWriter::WriteIdent(const QString& Value) {
    WriteValueText(RequireIdentifier(Value));
}

void TWriter::WriteListBegin() {
    // Tested here too, because the bracket goes straight into FText and does not pass through
    // WriteValueText.
    if (!FInProperty)
        throw EWriteError(PlatformTexts::tr("A value was written outside a property"));
    // A nested list starts on a line of its own, while the outermost one opens right after the
    // equals sign. The depth rises only after that, so the bracket lines up with its sibling
    // elements.
    FText += FListDepth > 0 ? u'\n' + Indent(2 * FListDepth) + u'(' : QStringLiteral("(");
    ++FListDepth;
}

void TWriter::WriteListEnd() {
    if (FListDepth == 0)
        throw EWriteError(PlatformTexts::tr("A list was closed that was not open"));
    FText += u')';
    // Only closing the outermost list counts as a value. The bracket follows the last element on
    // the same line.
    if (--FListDepth == 0) ++FValues;
}

void TWriter::WriteSet(const QStringList& Elements) {
    // The names are checked before any of them reaches the text. No elements give "[]".
    for (const QString& element : Elements)
        RequireIdentifier(element);
    WriteValueText(u'[' + Elements.join(QStringLiteral(", ")) + u']');
}

void TWriter::WriteBinary(const QByteArray& Value) {
    // 32 bytes (64 hex digits) a line, one level deeper than the value.
    const QString hex = QString::fromLatin1(Value.toHex().toUpper());
    QString text = QStringLiteral("{");
    // 40 bytes make 80 digits, so one line of 64 and one of 16, with the closing brace right after
    // the last digit. Empty data gives "{}".
    for (qsizetype i = 0; i < hex.size(); i += 64)
        text += u'\n' + Indent(2 * FListDepth + 2) + hex.mid(i, 64);
    WriteValueText(text + u'}');
}

// ---- Layout

void TWriter::Line(const QString& Text) {
    FText += Indent() + Text + u'\n';
}

QString TWriter::Indent(int Extra) const {
    // FIndent carries the nesting of objects and items; Extra adds the depth inside a value.
    return QString(FIndent + Extra, u' ');
}

} // namespace pivra
