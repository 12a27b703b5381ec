/*
 * Implements an ordered list that owns its items, with InsertItem and RemoveItem keeping the list,
 * the item's back pointer and its Qt parent in step. An item joins through its constructor and
 * leaves through its destructor, so adding runs the factory and deleting simply deletes the
 * object. Changes are reported through Update, which is held back while the update count is above
 * zero.
 */
#include "platform/collection.h"

#include "platform/classname.h"
#include "platform/exceptions.h"
#include "platform/language.h"

#include <algorithm>

namespace pivra {

namespace {

[[noreturn]] void RaiseIndexError(int Index) {
    throw EListError(FormatMessage(PlatformTexts::tr("List index out of bounds (%d)"),
                                   {QString::number(Index)}));
}

// Keeps a collection in update mode for a scope, also when the scope is left by an exception.
class TUpdateScope {
public:
    explicit TUpdateScope(TCollection* Collection) : FCollection(Collection) {
        FCollection->BeginUpdate();
    }
    ~TUpdateScope() { FCollection->EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TCollection* FCollection;
};

} // namespace

// ---- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection) {
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    const auto& items = FCollection->FItems;
    const auto found = std::find(items.begin(), items.end(), this);
    return found == items.end() ? -1 : int(found - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    const int current = Index();
    // An item in no collection has index -1, so this return also protects the use of FCollection
    // below.
    if (current < 0 || current == Value) return;
    FCollection->MoveItem(current, Value);
    Changed(true);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    // The old link goes first, because RemoveItem clears FCollection and would wipe out the new
    // one.
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

QString TCollectionItem::ClassName() const {
    return QString::fromLatin1(ShortClassName(metaObject()));
}

QString TCollectionItem::DisplayName() const {
    return ClassName();
}

void TCollectionItem::DefineProperties(TFiler*) {}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}

// ---- TCollection

TCollection::TCollection(const QMetaObject* ItemClass, ItemFactory Factory, QObject* Owner)
    : QObject(Owner), FItemClass(ItemClass), FFactory(std::move(Factory)), FOwner(Owner) {}

TCollection::~TCollection() {
    // The items go without telling anyone: the collection itself is going away, and Update
    // would no longer reach a derived class anyway.
    FUpdateCount = 1;
    // Each deleted item takes itself out of FItems, which ends the loop. Left to QObject, the
    // children would be deleted after FItems is gone, while their destructors still need it.
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) RaiseIndexError(Index);
    return FItems[size_t(Index)];
}

TCollectionItem* TCollection::Add() {
    return FFactory(this);
}

TCollectionItem* TCollection::Insert(int Index) {
    // Checked first so that a refused insert adds nothing.
    if (Index < 0 || Index > Count()) RaiseIndexError(Index);
    // Joins the append and the move into one Update. With three items, Insert(1) appends at 3 and
    // moves to 1, while Insert(3) finds the item already in place.
    TUpdateScope update(this);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    delete GetItem(Index);
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    TUpdateScope update(this);
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->ID() == ID) return item;
    return nullptr;
}

void TCollection::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning a collection to itself must stop here, since Clear would empty the source before
    // it is read.
    if (source == this) return;
    TUpdateScope update(this);
    Clear();
    for (TCollectionItem* sourceItem : source->FItems)
        Add()->Assign(sourceItem);
}

QString TCollection::ClassName() const {
    return QString::fromLatin1(ShortClassName(metaObject()));
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    if (FUpdateCount == 0) return; // unbalanced call: nothing to end
    --FUpdateCount;
    // Reaches Update only when the outermost update ends, and then even if nothing was changed in
    // between.
    Changed();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    Item->setParent(this);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    // Item must be in the list, as erasing end() is undefined; SetCollection ensures this by
    // calling the item's own collection.
    FItems.erase(std::find(FItems.begin(), FItems.end(), Item));
    Item->FCollection = nullptr;
    Item->setParent(nullptr);
    Changed();
}

void TCollection::MoveItem(int From, int To) {
    if (To < 0 || To >= Count()) RaiseIndexError(To);
    const auto from = FItems.begin() + From;
    const auto to = FItems.begin() + To;
    // Only the items between the two positions shift. From A B C D, moving 0 to 2 gives B C A D,
    // and moving 3 to 1 gives A D B C.
    if (From < To)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

} // namespace pivra
