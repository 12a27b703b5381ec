#pragma once
// How the form reader and writer see an object's published properties: which Q_PROPERTYs are
// streamed, what kind of value each one holds, and the conversions between a property's QVariant
// and the plain values of the text form. Shared by reader.cpp and writer.cpp.

#include "pivra/core_export.h"
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace pivra {

enum class TPropertyKind {
    Integer,     // any integer type
    Float,       // double or float
    String,      // QString
    Boolean,     // bool
    Enumeration, // a Q_ENUM (also a namespace's Q_ENUM_NS)
    Set,         // a Q_FLAG
    StringList,  // QStringList, streamed as "Name.Strings = ( ... )"
    IntegerList, // QList<int>, as "( 1 2 )"
    FloatList,   // QList<double>, as "( 1.5 2.0 )"
    Binary,      // QByteArray, as "{ hex }"
    Collection,  // a pointer to a TCollection descendant, as "< item ... end >"
    Object,      // any other QObject pointer: a reference by name, or an owned sub-object
    Unsupported, // nothing the text form can hold
};

PIVRA_CORE_EXPORT TPropertyKind KindOf(const QMetaProperty& Property);

// The published properties of Object: the Q_PROPERTYs of its class and of its base classes up
// to the first class of the toolkit (a class whose name starts with 'Q'; QObject's objectName
// and a QWidget's geometry are not the suite's to stream), in declaration order, base first.
PIVRA_CORE_EXPORT QList<QMetaProperty> PublishedProperties(const QObject* Object);
// The published property Name (exact spelling first, then ignoring case); invalid when none.
PIVRA_CORE_EXPORT QMetaProperty FindPublishedProperty(const QObject* Object, const QString& Name);

// The enumeration of an Enumeration or Set property (for a namespace enum as well).
PIVRA_CORE_EXPORT QMetaEnum EnumeratorOf(const QMetaProperty& Property);
// The value of the enumeration identifier Key (exact spelling first, then ignoring case).
PIVRA_CORE_EXPORT std::optional<int> EnumValueOf(const QMetaEnum& Enum, const QString& Key);

// Whether an Enumeration property may also hold values that have no identifier, which the form
// then holds as 32-bit integers ("Color = 12615744"): its enumeration names only some of the
// values it stands for. The class or namespace that declares the enumeration says so with
// Q_CLASSINFO("integerValues:<EnumName>", "true"). Every other enumeration is closed: a form holds
// its values only by identifier.
PIVRA_CORE_EXPORT bool EnumTakesIntegers(const QMetaProperty& Property);

// An Enumeration or Set property's value as an integer, and a QVariant of the property's own
// type holding Value.
PIVRA_CORE_EXPORT int64_t EnumPropertyValue(const QVariant& Value);
PIVRA_CORE_EXPORT QVariant EnumPropertyVariant(const QMetaProperty& Property, int64_t Value);

// Whether Value fits the integer type of an Integer property.
PIVRA_CORE_EXPORT bool FitsIntegerProperty(const QMetaProperty& Property, int64_t Value);

// The default the class declares for the property with Q_CLASSINFO("default:<Name>", "<text>"),
// or nothing.
PIVRA_CORE_EXPORT std::optional<QString> DeclaredDefault(const QObject* Object,
                                                         const QMetaProperty& Property);

// The class name messages use for Object ("TPivraCube").
PIVRA_CORE_EXPORT QString StreamClassName(const QObject* Object);

} // namespace pivra
