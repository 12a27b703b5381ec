// The stream form of a cube map item: after the published properties, the item's own entries.
//
//   "Active"      the loaded state; always written, read through the unguarded SetActive
//   "DateBin"     older form of BinType; never written, read as SetBinType of the named value
//   "StartDate"   older form of the start; never written, read as SetStartDate
//   "StartValue"  written when not empty: a date-time number for date fields, else a string
//
// The entries are read in stream order, so FieldType is known before BinType checks it, the
// loaded state implied by ActiveFlag is replaced by the saved "Active", and the bin type is known
// before "StartValue", whose effect depends on it.

#include "dimmap/cubedim.h"

#include "dimmap/dimmapmessages.h"
#include "platform/dateformat.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/formtext.h"
#include "platform/numberformat.h"
#include "platform/reader.h"
#include "platform/writer.h"

#include <QMetaEnum>

namespace pivra {

namespace {

// The range of date-time numbers that are dates (1 January 1 .. 31 December 9999).
bool IsDateNumber(double Value) {
    return Value >= EncodeDate(1, 1, 1) && Value < EncodeDate(9999, 12, 31) + 1;
}

} // namespace

void TCubeDim::DefineProperties(TFiler* Filer) {
    TDimensionItem::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("Active"),
        [this](TReader& Reader) { TDimensionItem::SetActive(Reader.ReadBoolean()); },
        [this](TWriter& Writer) { Writer.WriteBoolean(Active()); }, true);
    Filer->DefineProperty(
        QStringLiteral("DateBin"), [this](TReader& Reader) { ReadDateBin(Reader); }, nullptr,
        false);
    Filer->DefineProperty(
        QStringLiteral("StartDate"), [this](TReader& Reader) { ReadStartDate(Reader); }, nullptr,
        false);
    Filer->DefineProperty(
        QStringLiteral("StartValue"), [this](TReader& Reader) { ReadStartValue(Reader); },
        [this](TWriter& Writer) { WriteStartValue(Writer); }, !FStartValue.isEmpty());
}

void TCubeDim::ReadDateBin(TReader& Reader) {
    const QString name = Reader.ReadIdent();
    const QMetaEnum binTypes = QMetaEnum::fromType<TBinType>();
    bool known = false;
    const int value = binTypes.keyToValue(name.toLatin1().constData(), &known);
    // Older streams may name bin kinds this version does not have: they are skipped.
    if (known) SetBinType(TBinType(value));
}

void TCubeDim::ReadStartDate(TReader& Reader) {
    // A number past the dates (1.0E+308) names no day: it would overflow the day count.
    const int line = Reader.NextLine();
    const double number = Reader.ReadFloat();
    if (!IsDateNumber(number))
        RaiseReadError(line,
                       FormatMessage(DimMapMessages::StartDateNotADate(), {FloatToStr(number)}));
    SetStartDate(number);
}

void TCubeDim::ReadStartValue(TReader& Reader) {
    switch (Reader.NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaExtended: {
        // A well-formed number that is no date is a conversion failure, like a start text
        // that is no date.
        const double number = Reader.ReadFloat();
        if (!IsDateNumber(number))
            throw EConvertError(
                FormatMessage(DimMapMessages::StartValueNotADate(), {FloatToStr(number)}));
        SetStartValue(DateToStr(number));
        break;
    }
    case vaString:
        SetStartValue(Reader.ReadString());
        break;
    default:
        Reader.Error(DimMapMessages::BadStartValue());
    }
}

void TCubeDim::WriteStartValue(TValueWriter& Writer) const {
    if (IsDateField())
        Writer.WriteFloat(StrToDate(FStartValue));
    else
        Writer.WriteString(FStartValue);
}

} // namespace pivra
