#pragma once
// A small collection for the collection and form streaming tests: items with a name and a
// number, and a collection that records every Update call it receives.

#include "platform/collection.h"

#include <QString>
#include <vector>

namespace pivra {

class TTestItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Number READ Number WRITE SetNumber)
public:
    explicit TTestItem(TCollection* Collection) : TCollectionItem(Collection) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) {
        FCaption = Value;
        Changed(false);
    }
    int Number() const { return FNumber; }
    void SetNumber(int Value) {
        FNumber = Value;
        Changed(false);
    }
    QString DisplayName() const override { return FCaption.isEmpty() ? ClassName() : FCaption; }

    // Copies Caption and Number from another test item; anything else is the assignment error.
    void Assign(const TPersistent* Source) override {
        const auto* source = dynamic_cast<const TTestItem*>(Source);
        if (!source) {
            TCollectionItem::Assign(Source);
            return;
        }
        FCaption = source->FCaption;
        FNumber = source->FNumber;
        Changed(false);
    }

private:
    QString FCaption; // free text
    int FNumber = 0;  // free number
};

class TTestItems : public TCollection {
    Q_OBJECT
public:
    explicit TTestItems(QObject* Owner = nullptr)
        : TCollection(&TTestItem::staticMetaObject, FactoryOf<TTestItem>(), Owner) {}

    TTestItem* Items(int Index) const { return static_cast<TTestItem*>(GetItem(Index)); }
    TTestItem* Add() { return static_cast<TTestItem*>(TCollection::Add()); }

    // Every Update received, in order: the item's Caption, or "*" for "every item changed".
    std::vector<QString> Updates;

protected:
    void Update(TCollectionItem* Item) override {
        Updates.push_back(Item ? static_cast<TTestItem*>(Item)->Caption() : QStringLiteral("*"));
    }
};

} // namespace pivra
