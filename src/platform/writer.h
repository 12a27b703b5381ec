#pragma once
// TWriter: writes a component and everything it owns as the text form that TReader reads back.
// Entry point: WriteComponentToText(Root).
//
//   object Form1: TForm1
//     Left = 192
//     Caption = 'Pivra Cube Components Demo '
//     Groups = [xtRows, xtColumns]
//     DimensionInfo = (
//       2
//       -1)
//     SQL.Strings = (
//       'select *')
//     OnCreate = FormCreate
//     object PivraCube1: TPivraCube
//       DataSet = Table1
//       DimensionMap = <
//         item
//           FieldType = ftFloat
//         end>
//     end
//   end
//
// One "object Name: TClass" block per component ("object TClass" when it has no name), indented
// by two spaces per level. Within a block: the published properties (the Q_PROPERTYs of the class
// and its suite base classes, base class first, in declaration order; see streamedproperties.h),
// then the event bindings (TComponent::EventBindings), then the defined properties
// (DefineProperties) in the order they were defined, then the child blocks: the components that
// are QObject children of this one, in child order, except sub-components.
//
// Which published properties are written:
// - never a property declared STORED false, nor one that cannot be both read and written
//   (except collections and owned sub-objects, which are filled in place);
// - when the class declares a default, Q_CLASSINFO("default:<Prop>", "<text>"), an integer,
//   float, string, Boolean, enumeration or set property is written exactly when its value
//   differs from the default ("<text>" spelled as in the form: 5, 1.5, abc, True, diActive,
//   [a, b]);
// - otherwise: strings, string lists, integer and float lists and binary values when not empty;
//   integers, enumerations and Booleans always; floats when not 0; sets always ("[]" when empty);
//   collections always ("<>" when empty); references when set;
// - a QObject-pointer property whose object is a component (not a sub-component) is a
//   reference, written as the component's name; any other object it holds that the component
//   owns (a QObject child) is written in place as "Prop.Sub = value" lines.
// Values: integers in decimal; floats with the shortest digits that read back the same double
// and always a '.' or an exponent (formtext.h); strings quoted, other characters as #NNNN;
// identifiers for enumerations, except that a value without a name of an enumeration that takes
// integers (EnumTakesIntegers: an RGB TColor) is its signed 32-bit integer ("Color = 12615744");
// True / False; sets as [a, b]; lists as ( ... ) one value a line; collections as
// < item ... end >; binary values as { hex }.
// Errors raise EWriteError: a property type the form cannot hold, a value without a name of any
// other enumeration, a component name that is no identifier, a reference to a component without
// a name, a float that is not finite, a defined property whose WriteData writes other than one
// value.

#include "platform/filer.h"

#include "pivra/core_export.h"
#include <QByteArray>
#include <QMetaProperty>
#include <QString>
#include <QStringList>

class QObject;

namespace pivra {

class TCollection;

PIVRA_CORE_EXPORT QString WriteComponentToText(QObject* Root);

class PIVRA_CORE_EXPORT TWriter : public TFiler, public TValueWriter {
public:
    void WriteRootComponent(QObject* Root);
    // The text written so far.
    const QString& Text() const { return FText; }
    // The form being written (valid during a write).
    QObject* Root() const { return FRoot; }

    // ---- Values, for defined properties (filer.h); each WriteData writes exactly one value.
    void WriteInteger(int64_t Value) override;
    void WriteFloat(double Value) override;
    void WriteString(const QString& Value) override;
    void WriteBoolean(bool Value) override;
    void WriteIdent(const QString& Value) override;
    void WriteListBegin();
    void WriteListEnd();
    void WriteSet(const QStringList& Elements);
    void WriteBinary(const QByteArray& Value);

    // Writes the property at once when HasData is true.
    void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                        bool HasData) override;

private:
    void WriteComponent(QObject* Component);
    void WriteProperties(QObject* Object, const QString& Prefix);
    void WriteDefinedProperties(QObject* Object);
    void WritePublished(QObject* Object, const QMetaProperty& Property, const QString& Prefix);
    bool IsDefaultValue(QObject* Object, const QMetaProperty& Property, const QVariant& Value);
    void WriteSimpleValue(const QMetaProperty& Property, const QVariant& Value);
    void WriteObjectProperty(QObject* Object, const QMetaProperty& Property, const QString& Name);
    void WriteCollection(const QString& Name, TCollection* Collection);

    void BeginProperty(const QString& Name);
    void EndProperty(const QString& Name);
    void WriteValueText(const QString& Text);
    void Line(const QString& Text);
    QString Indent(int Extra = 0) const;

    QString FText;
    QObject* FRoot = nullptr;
    int FIndent = 0;          // nesting level of the current block (two spaces each)
    bool FInProperty = false; // between BeginProperty and EndProperty
    int FListDepth = 0;       // open ( ... ) lists of the current property
    int FValues = 0;          // complete top-level values written for the current property
};

} // namespace pivra
