/*
 * Works out from Qt's meta-objects which properties of an object are streamed and what kind of
 * value each holds, and turns enumeration values into integers and back. FindPublishedProperty
 * searches the list PublishedProperties builds, and EnumTakesIntegers starts from the enumeration
 * EnumeratorOf finds. Class-level settings, such as a default or leave to hold plain integers,
 * come from class-info entries whose key is a prefix plus a name. Nothing is cached, so each call
 * walks the meta-objects again.
 */
#include "platform/streamedproperties.h"

#include "platform/classname.h"
#include "platform/collection.h"

#include <QByteArray>
#include <QStringList>
#include <cstring>
#include <limits>
#include <vector>

namespace pivra {

namespace {

// Goes by the first letter alone: a class of the suite whose short name began with 'Q' would end
// the walk in PublishedProperties and hide its own properties and those of its bases.
bool IsToolkitClass(const QMetaObject* Class) {
    return ShortClassName(Class)[0] == 'Q';
}

} // namespace

TPropertyKind KindOf(const QMetaProperty& Property) {
    const QMetaType type = Property.metaType();
    // Tested before enumerations, because a flag property answers true to isEnumType as well.
    if (Property.isFlagType()) return TPropertyKind::Set;
    if (Property.isEnumType() || (type.flags() & QMetaType::IsEnumeration))
        return TPropertyKind::Enumeration;
    if (type.flags() & QMetaType::PointerToQObject) {
        const QMetaObject* pointee = type.metaObject();
        // A pointer type whose meta-object is not known counts as Object.
        return pointee && pointee->inherits(&TCollection::staticMetaObject)
                   ? TPropertyKind::Collection
                   : TPropertyKind::Object;
    }
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TPropertyKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropertyKind::Float;
    case QMetaType::QString:
        return TPropertyKind::String;
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::QStringList:
        return TPropertyKind::StringList;
    case QMetaType::QByteArray:
        return TPropertyKind::Binary;
    default:
        break;
    }
    // The ids of these list types are not constants of QMetaType, so they can't be case labels
    // above.
    if (type == QMetaType::fromType<QList<int>>()) return TPropertyKind::IntegerList;
    if (type == QMetaType::fromType<QList<double>>()) return TPropertyKind::FloatList;
    return TPropertyKind::Unsupported;
}

QList<QMetaProperty> PublishedProperties(const QObject* Object) {
    std::vector<const QMetaObject*> chain; // most derived first
    for (const QMetaObject* c = Object->metaObject(); c && !IsToolkitClass(c); c = c->superClass())
        chain.push_back(c);
    QList<QMetaProperty> properties;
    // Walks the chain backwards, base first. Starting at propertyOffset leaves out inherited
    // properties, which would otherwise be listed again for each derived class.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (int i = (*c)->propertyOffset(); i < (*c)->propertyCount(); ++i)
            properties << (*c)->property(i);
    return properties;
}

QMetaProperty FindPublishedProperty(const QObject* Object, const QString& Name) {
    const QList<QMetaProperty> properties = PublishedProperties(Object);
    // A whole pass for the exact spelling comes first, so that "Value" is found even where "value"
    // stands earlier in the list.
    for (const QMetaProperty& p : properties)
        if (QLatin1String(p.name()) == Name) return p;
    for (const QMetaProperty& p : properties)
        if (Name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0) return p;
    return {};
}

QMetaEnum EnumeratorOf(const QMetaProperty& Property) {
    if (Property.isEnumType()) return Property.enumerator();
    // moc does not always connect a property to an enumeration declared in a namespace; the
    // enumeration's meta type still knows the meta-object that declares it.
    const QMetaType type = Property.metaType();
    const QMetaObject* scope = type.metaObject();
    if (!scope) return {};
    QByteArray name = type.name();
    // Cuts the scope off: "ns::TKind" becomes "TKind". Without a colon lastIndexOf gives -1, and
    // mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(':') + 1);
    const int index = scope->indexOfEnumerator(name.constData());
    return index < 0 ? QMetaEnum() : scope->enumerator(index);
}

std::optional<int> EnumValueOf(const QMetaEnum& Enum, const QString& Key) {
    bool ok = false;
    const int value = Enum.keyToValue(Key.toLatin1().constData(), &ok);
    // A key that is empty or starts with a digit is not accepted here; it falls through to the
    // loop, which matches identifiers only, so "12" gives nothing.
    if (ok && Key.size() > 0 && !Key[0].isDigit()) return value;
    for (int i = 0; i < Enum.keyCount(); ++i)
        if (Key.compare(QLatin1String(Enum.key(i)), Qt::CaseInsensitive) == 0) return Enum.value(i);
    return std::nullopt;
}

bool EnumTakesIntegers(const QMetaProperty& Property) {
    const QMetaEnum enumeration = EnumeratorOf(Property);
    // An enumeration's meta type knows the meta-object of the class or namespace declaring it.
    const QMetaObject* scope = Property.metaType().metaObject();
    if (!enumeration.isValid() || !scope) return false;
    const QByteArray key = QByteArray("integerValues:") + enumeration.enumName();
    const int index = scope->indexOfClassInfo(key.constData());
    // Only the exact text "true" counts; "True" or a missing entry leaves the enumeration closed.
    return index >= 0 && qstrcmp(scope->classInfo(index).value(), "true") == 0;
}

int64_t EnumPropertyValue(const QVariant& Value) {
    // An enumeration or flag type is an integer of its own size; read it as that.
    const qsizetype size = Value.metaType().sizeOf();
    const void* data = Value.constData();
    // The signed types extend the sign, so a one-byte value with all bits set reads as -1.
    switch (size) {
    case 1:
        return *static_cast<const int8_t*>(data);
    case 2:
        return *static_cast<const int16_t*>(data);
    case 8:
        return *static_cast<const int64_t*>(data);
    default:
        return *static_cast<const int32_t*>(data);
    }
}

QVariant EnumPropertyVariant(const QMetaProperty& Property, int64_t Value) {
    // Creates a value of the property's own type first and then overwrites its bytes, so the
    // variant keeps that type. A Value too wide for the type is cut without notice: 300 in one
    // byte becomes 44.
    QVariant result(Property.metaType());
    void* data = result.data();
    switch (Property.metaType().sizeOf()) {
    case 1:
        *static_cast<int8_t*>(data) = int8_t(Value);
        break;
    case 2:
        *static_cast<int16_t*>(data) = int16_t(Value);
        break;
    case 8:
        *static_cast<int64_t*>(data) = Value;
        break;
    default:
        *static_cast<int32_t*>(data) = int32_t(Value);
        break;
    }
    return result;
}

bool FitsIntegerProperty(const QMetaProperty& Property, int64_t Value) {
    // Sample only carries the type to test against; its value is not used.
    auto within = [Value](auto Sample) {
        using T = decltype(Sample);
        if constexpr (std::is_unsigned_v<T>) {
            // The sign is tested before the cast, since -1 as uint64_t would be the largest number
            // and pass for ULongLong. For UChar, 300 fails against 255.
            return Value >= 0 && uint64_t(Value) <= uint64_t(std::numeric_limits<T>::max());
        } else {
            return Value >= int64_t(std::numeric_limits<T>::min()) &&
                   Value <= int64_t(std::numeric_limits<T>::max());
        }
    };
    switch (Property.metaType().id()) {
    case QMetaType::Char:
        return within(char());
    case QMetaType::SChar:
        return within((signed char)0);
    case QMetaType::UChar:
        return within((unsigned char)0);
    case QMetaType::Short:
        return within(short());
    case QMetaType::UShort:
        return within((unsigned short)0);
    case QMetaType::Int:
        return within(int());
    case QMetaType::UInt:
        return within(0u);
    case QMetaType::Long:
        return within(0L);
    case QMetaType::ULong:
        return within(0UL);
    case QMetaType::ULongLong:
        return within(0ULL);
    // LongLong holds every int64_t. Types that are not integers also end here, so the caller must
    // know the property is an Integer one.
    default:
        return true;
    }
}

std::optional<QString> DeclaredDefault(const QObject* Object, const QMetaProperty& Property) {
    const QMetaObject* meta = Object->metaObject();
    const QByteArray key = QByteArray("default:") + Property.name();
    // The search begins at the object's own class and goes on to its bases, so a derived class can
    // declare another default for an inherited property.
    const int index = meta->indexOfClassInfo(key.constData());
    // No entry gives nullopt, while an entry with an empty text gives an empty string, which is a
    // default in its own right.
    if (index < 0) return std::nullopt;
    return QString::fromUtf8(meta->classInfo(index).value());
}

QString StreamClassName(const QObject* Object) {
    return QString::fromLatin1(ShortClassName(Object->metaObject()));
}

} // namespace pivra
