#pragma once
// TDimensionItem and TDimensionItems: the base of a cube's dimension map. One item per field of
// the cube's dataset says whether the field is a dimension or a summary, what it is called, which
// field feeds it and whether it is to be loaded. The collection answers the counts and lookups
// that the cube engine, the cube editor and the pivot buttons need.

#include "dimmap/dimenums.h"
#include "platform/collection.h"
#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

class TDimensionItems;

class PIVRA_CORE_EXPORT TDimensionItem : public TCollectionItem {
    Q_OBJECT
    // Published, in stream order.
    Q_PROPERTY(pivra::PivraDimMap::TActiveFlags ActiveFlag READ ActiveFlag WRITE SetActiveFlag)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(pivra::PivraFieldTypes::TFieldType FieldType READ FieldType WRITE SetFieldType)
    Q_PROPERTY(QString Fieldname READ Fieldname WRITE SetFieldname)
    Q_PROPERTY(QString BaseName READ BaseName WRITE SetBaseName)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int DerivedFrom READ DerivedFrom WRITE SetDerivedFrom)
    Q_PROPERTY(
        pivra::PivraDimMap::TDimFlags DimensionType READ DimensionType WRITE SetDimensionType)

public:
    // Appends the new item to Collection, which becomes its owning map.
    explicit TDimensionItem(TCollection* Collection);

    TActiveFlags ActiveFlag() const { return FActiveFlag; }
    QString Format() const { return FFormat; }
    TFieldType FieldType() const { return FFieldType; }
    QString Fieldname() const { return FFieldname; }
    QString BaseName() const { return FBaseName; }
    QString Name() const { return FName; }
    int DerivedFrom() const { return FDerivedFrom; }
    TDimFlags DimensionType() const { return FDimensionType; }

    // These store the value and call ItemChanged, without comparing with the old value.
    void SetFormat(const QString& Value);
    void SetFieldType(TFieldType Value);
    void SetFieldname(const QString& Value);
    void SetBaseName(const QString& Value);
    void SetName(const QString& Value);
    void SetDerivedFrom(int Value);
    void SetDimensionType(TDimFlags Value);
    // Stores a changed flag (ItemChanged only then); in every case the item becomes loaded exactly
    // when the flag is diActive.
    void SetActiveFlag(TActiveFlags Value);

    // Whether the item is currently loaded into the cube.
    bool Active() const { return FActive; }
    // Sets the loaded state, then ItemChanged; ActiveFlag is not touched. Not virtual on purpose:
    // TCubeDim hides it with a guarded version, and code that must bypass the guard (the cube's
    // own item selection, the stream reader, AddAverage) calls this one through a
    // TDimensionItem reference.
    void SetActive(bool Value);

    // Set on items made for a field by name (TCubeDims::AddFieldItem): aligning the map with a
    // dataset that lacks the field is then a map error naming it, where an item of a designed map
    // whose field is gone is dropped. Not streamed.
    bool NamesField() const { return FNamesField; }
    void SetNamesField(bool Value) { FNamesField = Value; }

    // The owning map (the collection the item was created in), or nullptr.
    TDimensionItems* Map() const;

    // Copies every property field by field from another dimension item, without ItemChanged.
    // A Source of any other kind is ignored, without error.
    void Assign(const TPersistent* Source) override;

    // Fills in defaults that depend on FieldType once it is known. Nothing at this level.
    virtual void SetDefaults();

protected:
    // Called by every property setter after its field changed. Nothing at this level.
    virtual void ItemChanged();

private:
    friend class TDimensionItems; // AddAverage stores BaseName and ActiveFlag directly

    int FDerivedFrom = -1;                   // index of the item this one is computed from, or -1
    QString FFormat;                         // display format of the item's values
    QString FName;                           // display name
    QString FFieldname;                      // dataset field that feeds the item
    QString FBaseName;                       // underlying field (what a summary sums or counts)
    TFieldType FFieldType = ftUnknown;       // type of the dataset field
    bool FActive = false;                    // currently loaded into the cube
    TActiveFlags FActiveFlag = diAsNeeded;   // the designer's choice of when to load
    TDimFlags FDimensionType = dimDimension; // dimension, or the kind of summary
    bool FNamesField = false;                // made for its field by name; see NamesField
};

// A count of every record: a count item named "COUNTALL" (any case), or one over "*", as a
// query's COUNT(*) is.
PIVRA_CORE_EXPORT bool CountsAllRecords(const TDimensionItem& Item);

class PIVRA_CORE_EXPORT TDimensionItems : public TCollection {
    Q_OBJECT
public:
    // A map of plain TDimensionItems.
    explicit TDimensionItems(QObject* Owner = nullptr);
    // A map whose items are of another class (a TDimensionItem descendant).
    TDimensionItems(QObject* Owner, const QMetaObject* ItemClass, ItemFactory Factory);

    // The item at Index; outside 0 .. Count - 1 the collection's index error.
    TDimensionItem* Items(int Index) const;
    TDimensionItem* Add();

    int DimensionCount() const;       // items of type dimDimension
    int SummaryCount() const;         // all other items (dimGenericAgg and dimUnknown included)
    int ActiveDimensionCount() const; // loaded dimensions
    int ActiveSummaryCount() const;   // loaded summaries
    // The index of the item that is the Loaded-th loaded dimension (Dimension) or summary, in item
    // order: the cube's dimension or summary Loaded. -1 when there is none.
    int LoadedItemIndex(int Loaded, bool Dimension) const;

    // Whether some item has exactly this BaseName (case-sensitive) and this DimensionType.
    bool HasSummary(const QString& BaseName, TDimFlags DimensionType) const;
    // Finds the sum and the count from which an average of item Index can be computed. False,
    // with both out values untouched, when Index is beyond the last item; otherwise both are set
    // (-1 when not found) and the result says whether both were found.
    bool FindSumAndCount(int Index, int& SumIndex, int& CountIndex) const;
    // Appends a loaded average summary derived from item Index and returns its index, or -1 when
    // no sum and count exist for it.
    int AddAverage(int Index);
};

// The display name of a summary of the field Name ("Price的總值" for a dimSum of Price).
PIVRA_CORE_EXPORT QString SummaryDisplayName(TDimFlags DimensionType, const QString& Name);
// The Variant type code that holds values of a dataset field of FieldType (0 when none does).
PIVRA_CORE_EXPORT int FieldVarType(TFieldType FieldType);

} // namespace pivra
