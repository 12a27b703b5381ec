#pragma once
// TBinData: the bins of a set binning. Each bin has a name and a value array of its members; the
// bin called OtherBinName receives the values that are in no other bin.

#include "platform/persistent.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pivra {

class TCustomArray;

class PIVRA_CORE_EXPORT TBinData : public TPersistent {
public:
    TBinData();
    ~TBinData() override; // frees the value arrays, last first

    // The index of the bin called Name; a missing bin is appended with an empty, unsorted value
    // array of DataType (an unsupported type raises EUnsupportedTypeError, nothing added).
    int AddBin(const QString& Name, int DataType);
    // The first bin whose name equals Name exactly (case-sensitive).
    bool FindBin(const QString& Name, int& Index) const;
    // Adds Value to the bin called BinName and returns its index within the bin. A missing bin is
    // appended with a sorted value array of Value's type that ignores duplicates; an unsupported
    // type raises EUnsupportedTypeError and leaves the bin data unchanged.
    int AddValue(const QString& BinName, const Variant& Value);
    int AddValueAt(int BinIndex, const Variant& Value);

    int BinCount() const { return int(FBinNames.size()); }
    // Index-based access outside 0 .. BinCount - 1 raises EListError.
    void BinName(int Index, QString& Name) const;
    QString BinName(int Index) const;
    // Members of a bin; 0 for a bin that does not exist.
    int BinValueCount(const QString& Name) const;
    int BinValueCountAt(int BinIndex) const;
    int TotalValueCount() const;
    // Member I of a bin (Value untouched when there is no such bin).
    void GetBinValue(const QString& Name, int I, Variant& Value) const;
    void GetBinValueAt(int BinIndex, int I, Variant& Value) const;
    // All members of a bin, in order, as a Variant array 0 .. n - 1 (untouched when no such bin).
    void GetBinValues(const QString& Name, Variant& Values) const;
    // The value array of a bin (for the set bin function and the tests).
    const TCustomArray& BinArray(int BinIndex) const;

    // Frees every bin; OtherBinName stays.
    void Clear();
    // From another TBinData: the same names and members, in unsorted arrays in the same order.
    void Assign(const TPersistent* Source) override;
    QString ClassName() const override { return QStringLiteral("TBinData"); }

    // The greatest length among OtherBinName and the bin names (sizes the grouping table's
    // bin-name column).
    int MaxNameLength() const;

    const QStringList& BinNames() const { return FBinNames; }
    QString OtherBinName() const { return FOtherBinName; }
    void SetOtherBinName(const QString& Value) { FOtherBinName = Value; }

private:
    void CheckBinIndex(int BinIndex) const;

    QStringList FBinNames;                              // name of each bin, in creation order
    std::vector<std::unique_ptr<TCustomArray>> FValues; // entry i: the members of bin i
    QString FOtherBinName;                              // the bin of values in no other bin
};

} // namespace pivra
