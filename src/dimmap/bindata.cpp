/*
 * Stores bins as two parallel lists: name i in FBinNames belongs to the array at i in FValues, so
 * a new bin is appended to both and Clear empties both. Access by name searches with FindBin and
 * tolerates a missing bin, while access by index goes through CheckBinIndex and raises. The bin
 * for OtherBinName is not made in advance: it appears once something is added under that name, and
 * then counts like the rest.
 */
#include "dimmap/bindata.h"

#include "arrays/customarray.h"
#include "dimmap/dimmapmessages.h"
#include "platform/exceptions.h"

#include <algorithm>

namespace pivra {

TBinData::TBinData() : FOtherBinName(DimMapMessages::OtherValues()) {}

TBinData::~TBinData() {
    Clear();
}

void TBinData::CheckBinIndex(int BinIndex) const {
    if (BinIndex < 0 || BinIndex >= BinCount())
        throw EListError(
            FormatMessage(DimMapMessages::ListIndexOutOfBounds(), {QString::number(BinIndex)}));
}

int TBinData::AddBin(const QString& Name, int DataType) {
    int index = -1;
    // An existing bin keeps its array and DataType is ignored: adding "A" as varInteger and again
    // as varDate gives the same index and still an integer array.
    if (FindBin(Name, index)) return index;
    auto values = std::make_unique<TCustomArray>(0, DataType); // raises for unsupported types
    FValues.push_back(std::move(values));
    FBinNames.append(Name);
    return BinCount() - 1;
}

bool TBinData::FindBin(const QString& Name, int& Index) const {
    const qsizetype found = FBinNames.indexOf(Name);
    if (found < 0) return false;
    Index = int(found);
    return true;
}

int TBinData::AddValue(const QString& BinName, const Variant& Value) {
    int index = -1;
    if (!FindBin(BinName, index)) {
        // A bin made for its first value keeps its members sorted and unique.
        auto values = std::make_unique<TCustomArray>(1, int(Value.VarType()));
        // With 5, 3, 5 added, the bin holds 3, 5. An index returned earlier can go stale: 5 was at
        // 0 until 3 went in before it.
        values->SetSorted();
        values->SetDuplicates(dupIgnore);
        FValues.push_back(std::move(values));
        FBinNames.append(BinName);
        index = BinCount() - 1;
    }
    return FValues[size_t(index)]->Add(Value);
}

int TBinData::AddValueAt(int BinIndex, const Variant& Value) {
    CheckBinIndex(BinIndex);
    // The checked index guarantees that the name exists, so AddValue appends no bin here.
    return AddValue(FBinNames[BinIndex], Value);
}

void TBinData::BinName(int Index, QString& Name) const {
    Name = BinName(Index);
}

QString TBinData::BinName(int Index) const {
    CheckBinIndex(Index);
    return FBinNames[Index];
}

int TBinData::BinValueCount(const QString& Name) const {
    int index = -1;
    return FindBin(Name, index) ? FValues[size_t(index)]->Count() : 0;
}

int TBinData::BinValueCountAt(int BinIndex) const {
    CheckBinIndex(BinIndex);
    return FValues[size_t(BinIndex)]->Count();
}

int TBinData::TotalValueCount() const {
    int total = 0;
    for (const auto& values : FValues)
        total += values->Count();
    return total;
}

void TBinData::GetBinValue(const QString& Name, int I, Variant& Value) const {
    int index = -1;
    if (FindBin(Name, index)) FValues[size_t(index)]->GetValue(I, Value);
}

void TBinData::GetBinValueAt(int BinIndex, int I, Variant& Value) const {
    CheckBinIndex(BinIndex);
    FValues[size_t(BinIndex)]->GetValue(I, Value);
}

void TBinData::GetBinValues(const QString& Name, Variant& Values) const {
    int index = -1;
    if (!FindBin(Name, index)) return;
    const TCustomArray& members = *FValues[size_t(index)];
    std::vector<Variant> elements(size_t(members.Count()));
    for (int i = 0; i < members.Count(); ++i)
        members.GetValue(i, elements[size_t(i)]);
    // A bin without members gives an empty array, unlike a missing bin, where Values keeps what it
    // held.
    Values = Variant::FromArray(std::move(elements));
}

const TCustomArray& TBinData::BinArray(int BinIndex) const {
    CheckBinIndex(BinIndex);
    // Each array is a separate heap object, so the reference survives bins added later, but not
    // Clear or Assign.
    return *FValues[size_t(BinIndex)];
}

void TBinData::Clear() {
    while (!FValues.empty())
        FValues.pop_back(); // last first
    FBinNames.clear();
}

void TBinData::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TBinData*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would otherwise empty the source before it is copied.
    if (source == this) return;
    Clear();
    FBinNames = source->FBinNames;
    FOtherBinName = source->FOtherBinName;
    for (const auto& from : source->FValues) {
        auto values = std::make_unique<TCustomArray>(from->Count(), from->DataType());
        values->CopyFrom(*from, false, false);
        FValues.push_back(std::move(values));
    }
}

int TBinData::MaxNameLength() const {
    // Starting here counts OtherBinName even before its bin exists: "Other" with bins "North" and
    // "Southeast" gives 9, and with no bins 5.
    qsizetype longest = FOtherBinName.size();
    for (const QString& name : FBinNames)
        longest = std::max(longest, name.size());
    return int(longest);
}

} // namespace pivra
