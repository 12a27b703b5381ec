#pragma once
// TCubeDim and TCubeDims: the dimension map that a cube publishes as its
// DimensionMap. An item is a TDimensionItem with binning, the count of distinct
// values of the last load, change tracking, a guard against switching items of
// a live map on and off, and its own stream entries
// ("Active", "StartValue", and the older "DateBin" and "StartDate").

#include "dimmap/bindata.h"
#include "dimmap/binning.h"
#include "dimmap/dimensionitem.h"
#include "platform/filer.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <memory>

namespace pivra {

class PIVRA_CORE_EXPORT TCubeDim : public TDimensionItem {
    Q_OBJECT
    // Published after the eight of TDimensionItem, in stream order.
    Q_PROPERTY(pivra::PivraDimMap::TBinType BinType READ GetBinType WRITE SetBinType)
    Q_PROPERTY(int ValueCount READ ValueCount WRITE SetValueCount)

public:
    explicit TCubeDim(TCollection* Collection);
    ~TCubeDim() override;

    // ---- Binning
    TBinType GetBinType() const { return FBinType; }
    TBinType BinType() const { return FBinType; }
    // Installs the bin function and format of Value; a date bin on a field that
    // is not of a date type raises ECacheError and changes nothing. Does not mark
    // the item modified.
    void SetBinType(TBinType Value);
    bool IsBinned() const { return FBinType != binNone; }
    // Passes Value through the installed bin function, if any.
    virtual void BinValue(Variant& Value);
    void GetBinRange(const Variant& Value, Variant& Range) const;

    // First day of the fiscal year for date bins (0 when not set); StartValue
    // becomes its short-date text.
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime Value);
    // The start date as text (date bins) or the chosen value (set binning). For
    // set binning a non-empty text makes the bin data one bin "SingleValue"
    // holding the text converted to the field's type; for date bins the text is
    // read as a short date. A text that does not convert raises the conversion
    // error after it was stored.
    QString StartValue() const { return FStartValue; }
    void SetStartValue(const QString& Text);

    QString BinFormat() const { return FBinFormat; }
    TBinData* BinData() const { return FBinData.get(); }
    TBinFunction BinFunction() const { return FBinFunction; }
    // For binCustom, which keeps whatever function and format were installed.
    void SetBinFunction(TBinFunction Value) { FBinFunction = Value; }
    void SetBinFormat(const QString& Value) { FBinFormat = Value; }

    // ---- Load state
    int ValueCount() const { return FValueCount; }
    void SetValueCount(int Value) { FValueCount = Value; }
    // Refused on an item of a cube's own map (IsCubeMap): raises Exception
    // "Cannot perform this action on an active Dimension Map" and changes
    // nothing. Hides TDimensionItem::SetActive, which stays reachable, unguarded,
    // through a TDimensionItem reference.
    void SetActive(bool Value);
    bool WasActive() const { return FWasActive; }
    void SetWasActive(bool Value) { FWasActive = Value; }

    // Set by every property setter; cleared only by TCubeDims::TakeModified (or
    // here).
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // The TDimensionItem part, then (from a TCubeDim) the binning state,
    // ValueCount and WasActive; the bin data is deep-copied. Modified is not
    // copied.
    void Assign(const TPersistent* Source) override;
    // Date fields bin by calendar year of the current year by default.
    void SetDefaults() override;
    // The entries "Active", "DateBin", "StartDate" and "StartValue"
    // (cubedimstream.cpp).
    void DefineProperties(TFiler* Filer) override;

protected:
    void ItemChanged() override;

private:
    void ReadStartValue(TReader& Reader);
    void WriteStartValue(TValueWriter& Writer) const;
    void ReadDateBin(TReader& Reader);
    void ReadStartDate(TReader& Reader);
    bool IsDateField() const;

    TBinType FBinType = binNone;         // written only through SetBinType (or Assign)
    TBinFunction FBinFunction = nullptr; // applied by BinValue; none for binNone
    TDateTime FStartDate = 0;            // fiscal year start, 0 when not set
    QString FBinFormat;                  // display format of the bin values
    QString FStartValue;                 // start date as text, or the chosen set value
    bool FModified = false;              // some property changed through a setter
    std::unique_ptr<TBinData> FBinData;  // exists exactly while the bin type is binSet
    int FValueCount = -1;                // distinct values at the last load; -1 never loaded
    bool FWasActive = false;             // working flag of the cube's item selection
};

class PIVRA_CORE_EXPORT TCubeDims : public TDimensionItems {
    Q_OBJECT
public:
    explicit TCubeDims(QObject* Owner = nullptr);

    TCubeDim* Items(int Index) const;
    TCubeDim* Add();
    // Adds a loaded item for the dataset field FieldName: a dimension (named as the field) or a
    // summary of Kind (named by SummaryDisplayName), binned by Bin. Its field type is taken from
    // the dataset when the cube aligns the map with it; a dataset without the field is then a
    // map error naming it and listing the dataset's fields, and the fields that no item names
    // are not loaded.
    TCubeDim& AddFieldItem(const QString& FieldName, TDimFlags Kind, TBinType Bin = binNone);

    // Clears the Modified flag of the first modified item and returns True; False
    // when no item is modified. Call repeatedly to take every change.
    bool TakeModified();

    // Whether this map is the DimensionMap of a cube. The owning cube sets it on
    // its own map; copies (made with Assign) are not cube maps, so their items
    // may be switched freely.
    bool IsCubeMap() const { return FIsCubeMap; }
    void SetCubeMap(bool Value) { FIsCubeMap = Value; }

private:
    bool FIsCubeMap = false; // items refuse SetActive while set
};

} // namespace pivra
