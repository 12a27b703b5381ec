/*
 * Gives a dimension map item its binning: the bin type installs a function and a display format,
 * BinValue runs values through that function, and the function works from the item's own start
 * date or bin data. The bin type has to be set before the start text, because SetStartValue treats
 * the text according to the bin type in force. The map class creates such items and hands out
 * their change flags one at a time.
 */
#include "dimmap/cubedim.h"

#include "dimmap/dimmapmessages.h"
#include "platform/dateformat.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"

namespace pivra {

namespace {

// The display formats of the date bins.
const QString& YearFormat() {
    static const QString format = QStringLiteral("yyyy");
    return format;
}
const QString& QuarterFormat() {
    static const QString format = QStringLiteral("\"Q\"m, yyyy");
    return format;
}
const QString& MonthFormat() {
    static const QString format = QStringLiteral("mmm, yyyy");
    return format;
}

// Field types whose values can be binned by date. An unknown type is let
// through: the field is not known yet when a map is designed before its
// dataset.
bool AllowsDateBins(TFieldType FieldType) {
    return FieldType == ftUnknown || FieldType == ftDate || FieldType == ftDateTime;
}

} // namespace

// ---- TCubeDim

TCubeDim::TCubeDim(TCollection* Collection) : TDimensionItem(Collection) {}

TCubeDim::~TCubeDim() = default;

// Stricter than AllowsDateBins: an item whose field type is still ftUnknown may take a date bin
// but is not a date field here, so SetDefaults leaves it alone.
bool TCubeDim::IsDateField() const {
    return FieldType() == ftDate || FieldType() == ftDateTime;
}

void TCubeDim::SetBinType(TBinType Value) {
    // Setting binSet again returns here and keeps the bins already defined, which is why
    // SetStartValue passes through binNone first.
    if (Value == FBinType) return;
    switch (Value) {
    case binYear:
    case binQuarter:
    case binMonth:
        if (!AllowsDateBins(FieldType())) throw ECacheError(DimMapMessages::BinTypeMismatch());
        FBinFunction = Value == binYear      ? BinByYear
                       : Value == binQuarter ? BinByQuarter
                                             : BinByMonth;
        FBinFormat = Value == binYear      ? YearFormat()
                     : Value == binQuarter ? QuarterFormat()
                                           : MonthFormat();
        break;
    case binSet:
        FBinFunction = BinBySet;
        FBinData = std::make_unique<TBinData>();
        break;
    case binNone:
        FBinFunction = nullptr;
        FBinFormat.clear();
        break;
    case binCustom:
        break; // keeps the installed function and format
    }
    if (Value != binSet) FBinData.reset();
    FBinType = Value;
}

void TCubeDim::BinValue(Variant& Value) {
    if (FBinFunction) FBinFunction(*this, Value);
}

void TCubeDim::GetBinRange(const Variant& Value, Variant& Range) const {
    pivra::GetBinRange(*this, Value, Range);
}

void TCubeDim::SetStartDate(TDateTime Value) {
    FStartDate = Value;
    // Stored directly: for a date bin, SetStartValue would parse the text and call back here
    // without end.
    FStartValue = DateToStr(Value);
}

void TCubeDim::SetStartValue(const QString& Text) {
    FStartValue = Text;
    if (!Text.isEmpty() && FBinType == binSet) {
        // Converted before the bin type is touched, so a text that fails to convert leaves the old
        // bins in place. An empty text skips this branch and keeps them too.
        const Variant value = Variant(Text).AsType(uint16_t(FieldVarType(FieldType())));
        // Switching off and on again starts from empty bin data.
        SetBinType(binNone);
        SetBinType(binSet);
        FBinData->AddBin(DimMapMessages::SingleValueBin(), value.VarType());
        FBinData->AddValueAt(0, value);
    } else if (FBinType == binYear || FBinType == binQuarter || FBinType == binMonth) {
        SetStartDate(StrToDate(Text));
    }
}

void TCubeDim::SetActive(bool Value) {
    const auto* map = qobject_cast<const TCubeDims*>(Collection());
    if (map && map->IsCubeMap()) throw Exception(DimMapMessages::ActiveDimensionMap());
    TDimensionItem::SetActive(Value);
}

void TCubeDim::Assign(const TPersistent* Source) {
    TDimensionItem::Assign(Source);
    const auto* source = dynamic_cast<const TCubeDim*>(Source);
    // A plain TDimensionItem source ends here with only the base part copied. Self-assignment must
    // stop as well, since the reset below would destroy the bin data about to be copied.
    if (!source || source == this) return;
    FBinType = source->FBinType;
    FStartDate = source->FStartDate;
    FBinFunction = source->FBinFunction;
    FBinFormat = source->FBinFormat;
    FStartValue = source->FStartValue;
    FValueCount = source->FValueCount;
    FWasActive = source->FWasActive;
    FBinData.reset();
    if (source->FBinData) {
        FBinData = std::make_unique<TBinData>();
        FBinData->Assign(source->FBinData.get());
    }
}

void TCubeDim::SetDefaults() {
    if (!IsDateField()) return;
    SetBinType(binYear);
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    SetStartDate(EncodeDate(year, 1, 1));
}

void TCubeDim::ItemChanged() {
    FModified = true;
}

// ---- TCubeDims

TCubeDims::TCubeDims(QObject* Owner)
    : TDimensionItems(Owner, &TCubeDim::staticMetaObject, FactoryOf<TCubeDim>()) {}

TCubeDim* TCubeDims::Items(int Index) const {
    return static_cast<TCubeDim*>(GetItem(Index));
}

TCubeDim* TCubeDims::Add() {
    return static_cast<TCubeDim*>(TCollection::Add());
}

TCubeDim& TCubeDims::AddFieldItem(const QString& FieldName, TDimFlags Kind, TBinType Bin) {
    TCubeDim& item = *Add();
    item.SetFieldname(FieldName);
    item.SetBaseName(FieldName);
    item.SetName(Kind == dimDimension ? FieldName : SummaryDisplayName(Kind, FieldName));
    item.SetDimensionType(Kind);
    item.SetActiveFlag(diActive);
    item.SetNamesField(true);
    // The new item's field type is still ftUnknown at this point, so a date bin passes the type
    // check.
    if (Bin != binNone) item.SetBinType(Bin);
    return item;
}

bool TCubeDims::TakeModified() {
    // One flag is taken per call: with items 1 and 3 modified, the first call clears 1, the second
    // clears 3 and the third returns false.
    for (int i = 0; i < Count(); ++i) {
        TCubeDim* item = Items(i);
        if (item->Modified()) {
            item->SetModified(false);
            return true;
        }
    }
    return false;
}

} // namespace pivra
