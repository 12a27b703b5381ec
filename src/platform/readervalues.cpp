// TReader, the value level: the TValueReader calls that defined properties make, and the
// conversion of a value into the type of a published property.

#include "platform/component.h"
#include "platform/exceptions.h"
#include "platform/language.h"
#include "platform/reader.h"
#include "platform/streamedproperties.h"

#include <QList>
#include <limits>
#include <optional>

namespace pivra {

namespace {

// Whether Value lies in T's range. Both limits are widened to int64_t before comparing, so T must
// be a type whose whole range int64_t can hold; uint32_t works, uint64_t would not.
template <typename T>
bool Fits(int64_t Value) {
    return Value >= int64_t(std::numeric_limits<T>::min()) &&
           Value <= int64_t(std::numeric_limits<T>::max());
}

// The 32-bit value an integer token stands for in an enumeration that takes integers, or
// nothing when it is out of range. A decimal fits a signed 32-bit integer; a hexadecimal may
// also use all 32 bits unsigned, the way colours are spelled ("$FF00000F").
std::optional<int32_t> EnumInteger(const TFormToken& Token) {
    if (Fits<int32_t>(Token.Integer)) return int32_t(Token.Integer);
    // "$FF00000F" is 4278190095, too large for int32_t but within uint32_t, so its 32 bits are
    // kept and read as -16777201. The same number in decimal lacks the "$" and gives nothing.
    if (Token.Text.startsWith(u'$') && Fits<uint32_t>(Token.Integer))
        return int32_t(uint32_t(Token.Integer));
    return std::nullopt;
}

} // namespace

// ---- TValueReader

TValueType TReader::NextValue() {
    // Looks at the next token without consuming it, so a ReadData can choose the matching read
    // call afterwards.
    const TFormToken& next = Peek();
    switch (next.Kind) {
    case TFormTokenKind::Integer:
        // The narrowest type that holds the number wins: 127 gives vaInt8, 128 vaInt16, 40000
        // vaInt32.
        if (Fits<int8_t>(next.Integer)) return vaInt8;
        if (Fits<int16_t>(next.Integer)) return vaInt16;
        if (Fits<int32_t>(next.Integer)) return vaInt32;
        return vaInt64;
    case TFormTokenKind::Float:
        return vaExtended;
    case TFormTokenKind::String:
        return vaString;
    case TFormTokenKind::Binary:
        return vaBinary;
    case TFormTokenKind::Symbol:
        if (next.IsSymbol("True")) return vaTrue;
        if (next.IsSymbol("False")) return vaFalse;
        if (next.IsSymbol("nil")) return vaNil;
        return vaIdent;
    case TFormTokenKind::Char:
        if (next.IsChar(u'(')) return vaList;
        if (next.IsChar(u'[')) return vaSet;
        if (next.IsChar(u'<')) return vaCollection;
        // Other characters, such as a closing bracket, start no value; SkipValue turns this answer
        // into an error.
        return vaNull;
    case TFormTokenKind::End:
        return vaNull;
    }
    return vaNull;
}

int64_t TReader::ReadInteger() {
    if (Peek().Kind != TFormTokenKind::Integer) Expected(PlatformTexts::tr("an integer"));
    return FLexer.Next().Integer;
}

double TReader::ReadFloat() {
    // A whole number is accepted too, so "3" reads as 3.0; beyond 2 to the power 53 a double may
    // round it.
    if (Peek().Kind == TFormTokenKind::Integer) return double(FLexer.Next().Integer);
    if (Peek().Kind != TFormTokenKind::Float) Expected(PlatformTexts::tr("a number"));
    return FLexer.Next().Float;
}

QString TReader::ReadString() {
    if (Peek().Kind != TFormTokenKind::String) Expected(PlatformTexts::tr("a string"));
    QString value = FLexer.Next().String;
    // 'ab' + 'cd' gives abcd. A plus sign must be followed by another string, otherwise the read
    // fails.
    while (Peek().IsChar(u'+')) {
        FLexer.Next();
        if (Peek().Kind != TFormTokenKind::String) Expected(PlatformTexts::tr("a string"));
        value += FLexer.Next().String;
    }
    return value;
}

bool TReader::ReadBoolean() {
    if (Peek().IsSymbol("True") || Peek().IsSymbol("False")) return FLexer.Next().IsSymbol("True");
    // Does not return, so no value is needed after it.
    Expected(PlatformTexts::tr("True or False"));
}

QString TReader::ReadIdent() {
    if (Peek().Kind != TFormTokenKind::Symbol) Expected(PlatformTexts::tr("an identifier"));
    return FLexer.Next().Text;
}

// Passes over one whole value, nested ones included, by calling itself. Each call consumes at
// least one token or raises, so the loops here come to an end even when the text breaks off.
void TReader::SkipValue() {
    switch (NextValue()) {
    case vaList:
        ReadListBegin();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    case vaSet:
        ReadSet();
        return;
    // A string may go on with further pieces after a plus sign, which the default case would leave
    // unread.
    case vaString:
        ReadString();
        return;
    case vaCollection:
        FLexer.Next();
        while (!Peek().IsChar(u'>')) {
            ExpectSymbol("item");
            while (!Peek().IsSymbol("end")) {
                if (Peek().Kind != TFormTokenKind::Symbol)
                    Expected(PlatformTexts::tr("a property name"));
                FLexer.Next();
                Expect(u'=');
                SkipValue();
            }
            FLexer.Next(); // end
        }
        FLexer.Next(); // >
        return;
    // Also what NextValue answers at the end of the text. Expected throws, so control does not
    // fall into the default case.
    case vaNull:
        Expected(PlatformTexts::tr("a value"));
    default:
        FLexer.Next();
        return;
    }
}

void TReader::ReadListBegin() {
    Expect(u'(');
}

void TReader::ReadListEnd() {
    Expect(u')');
}

// The end of the text counts as well, so that loops over a list stop there; the ReadListEnd that
// follows them then raises the error.
bool TReader::EndOfList() {
    return Peek().IsChar(u')') || Peek().Kind == TFormTokenKind::End;
}

QStringList TReader::ReadSet() {
    Expect(u'[');
    QStringList elements;
    // Tested apart because the loop below demands an identifier at once, and again after each
    // comma.
    if (Peek().IsChar(u']')) {
        FLexer.Next();
        return elements;
    }
    for (;;) {
        elements << ReadIdent();
        if (!Peek().IsChar(u',')) break;
        FLexer.Next();
    }
    Expect(u']');
    return elements;
}

QByteArray TReader::ReadBinary() {
    if (Peek().Kind != TFormTokenKind::Binary) Expected(PlatformTexts::tr("a binary value"));
    return FLexer.Next().Bytes;
}

// ---- Published property values

namespace {

// Value is a copy and is converted in place. The result of convert is not tested, so the integer
// case checks its range beforehand.
QVariant Converted(QVariant Value, const QMetaProperty& Property) {
    Value.convert(Property.metaType());
    return Value;
}

} // namespace

// Reads the value of a published property of one of the plain kinds (not a collection, not a
// reference) as a QVariant of the property's type.
QVariant TReader::ReadSimpleValue(QObject* Object, const QMetaProperty& Property) {
    // Taken before anything is consumed, because Peek moves on to the following token once the
    // value is read.
    const int line = Peek().Line;
    auto enumerator = [&] {
        const QMetaEnum enumeration = EnumeratorOf(Property);
        if (!enumeration.isValid())
            RaiseReadError(line,
                           FormatMessage(PlatformTexts::tr("property '%s' of %s has a type that a "
                                                           "form cannot hold"),
                                         {Property.name(), StreamClassName(Object)}));
        return enumeration;
    };
    // The value of one identifier of Enumeration, read at the next token.
    auto enumValue = [this](const QMetaEnum& Enumeration) {
        // Taken per identifier, since a set can spread over several lines.
        const int valueLine = Peek().Line;
        const QString key = ReadIdent();
        const std::optional<int> value = EnumValueOf(Enumeration, key);
        if (!value)
            RaiseReadError(valueLine, FormatMessage(PlatformTexts::tr("'%s' is not a value of %s"),
                                                    {key, Enumeration.enumName()}));
        return *value;
    };
    switch (KindOf(Property)) {
    case TPropertyKind::Integer: {
        const int64_t value = ReadInteger();
        const TComponent* component = AsComponent(Object);
        // A component can set its own limits on top of those of the type. Other objects, such as
        // collection items, give nullopt, and only the type check applies.
        const auto range =
            component ? component->IntegerPropertyRange(Property.name()) : std::nullopt;
        if (!FitsIntegerProperty(Property, value) ||
            (range && (value < range->Min || value > range->Max)))
            RaiseReadError(line,
                           FormatMessage(PlatformTexts::tr("%s is out of range for property '%s'"),
                                         {QString::number(value), Property.name()}));
        return Converted(QVariant::fromValue<qlonglong>(value), Property);
    }
    case TPropertyKind::Float:
        return Converted(QVariant(ReadFloat()), Property);
    case TPropertyKind::String:
        return QVariant(ReadString());
    case TPropertyKind::Boolean:
        return QVariant(ReadBoolean());
    case TPropertyKind::Enumeration: {
        const QMetaEnum enumeration = enumerator();
        // A property that takes no integers goes this way with any token, so a number there fails
        // as a missing identifier. One that takes integers comes here only for a symbol.
        if (!EnumTakesIntegers(Property) || Peek().Kind == TFormTokenKind::Symbol)
            return EnumPropertyVariant(Property, enumValue(enumeration));
        // A value without a name, as the writer writes it.
        if (Peek().Kind != TFormTokenKind::Integer)
            Expected(PlatformTexts::tr("an identifier or an integer"));
        const TFormToken token = FLexer.Next();
        const std::optional<int32_t> value = EnumInteger(token);
        if (!value)
            RaiseReadError(line,
                           FormatMessage(PlatformTexts::tr("%s is out of range for property '%s'"),
                                         {token.Text, Property.name()}));
        return EnumPropertyVariant(Property, *value);
    }
    case TPropertyKind::Set: {
        const QMetaEnum enumeration = enumerator();
        Expect(u'[');
        // Collects the elements with a bitwise or: values 1 and 4 give 5, a repeated element
        // changes nothing, and "[]" gives 0.
        int64_t bits = 0;
        while (!Peek().IsChar(u']')) {
            bits |= enumValue(enumeration);
            if (!Peek().IsChar(u',')) break;
            FLexer.Next();
        }
        Expect(u']');
        return EnumPropertyVariant(Property, bits);
    }
    case TPropertyKind::StringList: {
        QStringList strings;
        ReadListBegin();
        // Elements stand next to each other without commas. As ReadString joins pieces, ( 'a' +
        // 'b' 'c' ) gives two strings, ab and c.
        while (!EndOfList())
            strings << ReadString();
        ReadListEnd();
        return QVariant(strings);
    }
    case TPropertyKind::IntegerList: {
        QList<int> integers;
        ReadListBegin();
        while (!EndOfList()) {
            // The element's own line, not that of the opening bracket.
            const int valueLine = Peek().Line;
            const int64_t value = ReadInteger();
            if (!Fits<int32_t>(value))
                RaiseReadError(valueLine, FormatMessage(PlatformTexts::tr(
                                                            "%s is out of range for property '%s'"),
                                                        {QString::number(value), Property.name()}));
            integers << int(value);
        }
        ReadListEnd();
        return QVariant::fromValue(integers);
    }
    case TPropertyKind::FloatList: {
        QList<double> floats;
        ReadListBegin();
        while (!EndOfList())
            floats << ReadFloat();
        ReadListEnd();
        return QVariant::fromValue(floats);
    }
    case TPropertyKind::Binary:
        return QVariant(ReadBinary());
    // Object, Collection and Unsupported are among the kinds left. ReadPublishedValue deals with
    // those before it calls this method, so they do not reach the error below from there.
    default:
        break;
    }
    RaiseReadError(line,
                   FormatMessage(PlatformTexts::tr("property '%s' of %s has a type that a form "
                                                   "cannot hold"),
                                 {Property.name(), StreamClassName(Object)}));
}

} // namespace pivra
