#pragma once
// Collections: an ordered list of items of one item class, owned by a component and streamed with
// it as "< item ... end >". Items are QObjects so that their published properties (Q_PROPERTY) can
// be read and written by the form streaming.

#include "platform/persistent.h"

#include "pivra/core_export.h"
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace pivra {

class TCollection;
class TFiler;

class PIVRA_CORE_EXPORT TCollectionItem : public QObject, public TPersistent {
    Q_OBJECT
public:
    // Creates the item and appends it to Collection (when given).
    explicit TCollectionItem(TCollection* Collection);
    // Removes the item from its collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Position in the collection; setting it moves the item (other items shift).
    int Index() const;
    void SetIndex(int Value);
    // Moves the item into another collection (or out of any with nullptr).
    void SetCollection(TCollection* Value);
    int ID() const { return FID; }

    QString ClassName() const override;
    // The name the designer shows for the item; defaults to the class name.
    virtual QString DisplayName() const;
    // Streaming hook: registers the item's own (defined) properties with the filer. Like
    // TComponent::DefineProperties it may be called more than once per read; it only registers.
    virtual void DefineProperties(TFiler* Filer);

protected:
    // Tells the collection that this item (AllItems False) or every item changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;           // keeps FCollection and FID in step with its item list
    TCollection* FCollection = nullptr; // not owned; the collection owns the item
    int FID = 0;                        // unique within the collection, never reused
};

class PIVRA_CORE_EXPORT TCollection : public QObject, public TPersistent {
    Q_OBJECT
public:
    // Creates one item of the collection's item class, already appended to the collection.
    using ItemFactory = std::function<TCollectionItem*(TCollection*)>;

    TCollection(const QMetaObject* ItemClass, ItemFactory Factory, QObject* Owner = nullptr);
    // A collection of items of class T (T has a constructor taking the collection).
    template <typename T>
    static ItemFactory FactoryOf() {
        return [](TCollection* c) -> TCollectionItem* { return new T(c); };
    }
    ~TCollection() override; // frees every item

    int Count() const { return int(FItems.size()); }
    const QMetaObject* ItemClass() const { return FItemClass; }
    // The item at Index; outside 0 .. Count - 1 raises EListError "List index out of bounds (%d)".
    TCollectionItem* GetItem(int Index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TCollectionItem* FindItemID(int ID) const;

    // Clear, then one new item per source item, assigned from it. Source must be a collection.
    void Assign(const TPersistent* Source) override;
    QString ClassName() const override;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // The component that owns the collection (for names and streaming).
    virtual QObject* GetOwner() const { return FOwner; }

protected:
    // Called after a change; Item is nullptr when every item changed. Not called while updating.
    virtual void Update(TCollectionItem* Item);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item); // append
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(int From, int To);

    const QMetaObject* FItemClass;
    ItemFactory FFactory;
    QObject* FOwner;                      // not owned
    std::vector<TCollectionItem*> FItems; // owned, in order
    int FNextID = 0;
    int FUpdateCount = 0;
};

} // namespace pivra
