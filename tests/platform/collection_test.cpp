/*
 * Checks an ordered collection that owns its items: indexes and IDs, moving, inserting and
 * deleting, moving items between collections, copying, and the notifications these cause. The test
 * collection records each notification in Updates, as an item's caption when that item changed or
 * as "*" when the whole collection did. Most tests start from MakeItems, which fills a collection
 * and then empties that record, and compare the order of the captions after each step.
 */
#include "platform/collection.h"

#include "platform/exceptions.h"
#include "support/qstringprinter.h"
#include "support/testcollection.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pivra {

namespace {

// The captions of the items in collection order, joined by spaces.
QString Captions(const TTestItems& Items) {
    QStringList captions;
    for (int i = 0; i < Items.Count(); ++i)
        captions << Items.Items(i)->Caption();
    return captions.join(u' ');
}

// A collection holding items captioned "a", "b", "c", ..., with the update record cleared.
std::unique_ptr<TTestItems> MakeItems(const QStringList& Captions) {
    // Adding and captioning the items already notifies, so the record is emptied last and a test
    // sees just the notifications of its own steps.
    auto items = std::make_unique<TTestItems>();
    for (const QString& caption : Captions)
        items->Add()->SetCaption(caption);
    items->Updates.clear();
    return items;
}

// Gives the message of the EListError that Action throws, or a text no expected message equals, so
// a missing error fails the comparison. Exceptions of other types pass through and fail the test.
QString ListErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EListError& e) {
        return e.Message();
    }
    return QStringLiteral("no EListError");
}

TEST(Collection, AddAppendsItemsThatKnowTheirCollectionIndexAndUniqueId) {
    TTestItems items;
    TTestItem* a = items.Add();
    TTestItem* b = items.Add();
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetItem(0), a);
    EXPECT_EQ(items.GetItem(1), b);
    EXPECT_EQ(a->Collection(), &items);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(a->parent(), &items) << "the collection owns its items as their QObject parent";
    EXPECT_NE(a->ID(), b->ID());
    EXPECT_EQ(items.FindItemID(b->ID()), b);
    EXPECT_EQ(items.FindItemID(12345), nullptr);
}

TEST(Collection, IdsAreNeverReusedAfterADelete) {
    auto items = MakeItems({"a", "b"});
    const int lastId = items->Items(1)->ID();
    // The last item is deleted on purpose: an ID taken from the count or from the highest ID still
    // present would come out the same as the deleted one. The new item gets index 1 again but a
    // higher ID.
    items->Delete(1);
    TTestItem* fresh = items->Add();
    EXPECT_GT(fresh->ID(), lastId);
    EXPECT_EQ(items->FindItemID(lastId), nullptr);
}

TEST(Collection, IndexErrorsNameTheIndexAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(TTestItems&)> action;
        const char* message;
    };
    // With three items the valid indexes are 0 to 2, but Insert also takes 3, which appends. That
    // is why Insert fails first at 4 where the others fail at 3.
    const Case cases[] = {
        {"GetItem(-1)", [](TTestItems& c) { c.GetItem(-1); }, "List index out of bounds (-1)"},
        {"GetItem(Count)", [](TTestItems& c) { c.GetItem(3); }, "List index out of bounds (3)"},
        {"Delete(-1)", [](TTestItems& c) { c.Delete(-1); }, "List index out of bounds (-1)"},
        {"Delete(Count)", [](TTestItems& c) { c.Delete(3); }, "List index out of bounds (3)"},
        {"Insert(-1)", [](TTestItems& c) { c.Insert(-1); }, "List index out of bounds (-1)"},
        {"Insert(Count + 1)", [](TTestItems& c) { c.Insert(4); }, "List index out of bounds (4)"},
        {"SetIndex(Count)", [](TTestItems& c) { c.Items(0)->SetIndex(3); },
         "List index out of bounds (3)"},
        {"SetIndex(-2)", [](TTestItems& c) { c.Items(2)->SetIndex(-2); },
         "List index out of bounds (-2)"},
    };
    for (const Case& c : cases) {
        // Each case gets its own items, so a call that wrongly changed the order cannot disturb
        // the next case.
        auto items = MakeItems({"a", "b", "c"});
        EXPECT_EQ(ListErrorOf([&] { c.action(*items); }), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(Captions(*items), QStringLiteral("a b c")) << c.what;
    }
}

TEST(Collection, InsertPlacesTheNewItemAtTheIndex) {
    struct Case {
        int index;
        const char* expected;
    };
    const Case cases[] = {{0, "new a b c"}, {1, "a new b c"}, {3, "a b c new"}};
    for (const Case& c : cases) {
        auto items = MakeItems({"a", "b", "c"});
        static_cast<TTestItem*>(items->Insert(c.index))->SetCaption(QStringLiteral("new"));
        EXPECT_EQ(Captions(*items), QString::fromUtf8(c.expected)) << "Insert(" << c.index << ")";
        EXPECT_EQ(items->Items(c.index)->Caption(), QStringLiteral("new"));
    }
}

TEST(Collection, SetIndexMovesTheItemAndShiftsTheOthers) {
    struct Case {
        int from, to;
        const char* expected;
    };
    // The target is the index the item has after the move, counted with the item taken out. For 0
    // to 2, taking a out leaves b c, and placing it at 2 gives b c a. For 2 to 0, c goes in front
    // of a b. The pair 1, 1 leaves the order alone.
    const Case cases[] = {{0, 2, "b c a"}, {2, 0, "c a b"}, {1, 2, "a c b"}, {1, 1, "a b c"}};
    for (const Case& c : cases) {
        auto items = MakeItems({"a", "b", "c"});
        TTestItem* moved = items->Items(c.from);
        moved->SetIndex(c.to);
        EXPECT_EQ(Captions(*items), QString::fromUtf8(c.expected)) << c.from << " -> " << c.to;
        EXPECT_EQ(moved->Index(), c.to);
    }
}

TEST(Collection, DeletingAnItemInAnyWayRemovesItFromItsCollection) {
    auto items = MakeItems({"a", "b", "c"});
    // QPointer turns null when its object is destroyed, so the check after Delete shows that the
    // item was freed and not just taken out of the list.
    QPointer<TTestItem> b = items->Items(1);
    items->Delete(1);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(Captions(*items), QStringLiteral("a c"));

    delete items->Items(0); // an item destroyed directly leaves its collection too
    EXPECT_EQ(Captions(*items), QStringLiteral("c"));
}

TEST(Collection, SetCollectionMovesAnItemToAnotherCollection) {
    auto first = MakeItems({"a", "b"});
    auto second = MakeItems({"x"});
    TTestItem* a = first->Items(0);
    // The move changes the list, the QObject parent and the ID together. Both a and x were the
    // first item of their collection, so a kept ID could clash with the one x has.
    a->SetCollection(second.get());
    EXPECT_EQ(Captions(*first), QStringLiteral("b"));
    EXPECT_EQ(Captions(*second), QStringLiteral("x a"));
    EXPECT_EQ(a->Collection(), second.get());
    EXPECT_EQ(a->parent(), second.get());
    EXPECT_NE(a->ID(), second->Items(0)->ID()) << "the item takes an ID of its new collection";

    // A null collection detaches the item without freeing it. It then has index -1 and no parent,
    // so nothing else would free it and the test deletes it itself.
    a->SetCollection(nullptr);
    EXPECT_EQ(a->Collection(), nullptr);
    EXPECT_EQ(a->Index(), -1);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(Captions(*second), QStringLiteral("x"));
    delete a;
}

TEST(Collection, ClearAndDestructionFreeEveryItem) {
    auto items = MakeItems({"a", "b"});
    QPointer<TTestItem> a = items->Items(0);
    items->Clear();
    EXPECT_EQ(items->Count(), 0);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(items->Updates, std::vector<QString>{"*"}) << "Clear notifies once, not per item";

    // A second item is needed because Clear has emptied the collection, and destruction has to
    // free items as well.
    items->Add();
    QPointer<TTestItem> b = items->Items(0);
    items.reset();
    EXPECT_TRUE(b.isNull());
}

TEST(Collection, TheOwnerIsTheQObjectParentAndFreesTheCollection) {
    auto owner = std::make_unique<QObject>();
    // A plain new without a delete is right here, since the owner frees the collection as its
    // child. The QPointer only watches that this happens.
    QPointer<TTestItems> items = new TTestItems(owner.get());
    EXPECT_EQ(items->GetOwner(), owner.get());
    EXPECT_EQ(items->parent(), owner.get());
    owner.reset();
    EXPECT_TRUE(items.isNull());
}

TEST(Collection, ChangesNotifyTheCollectionUnlessItIsUpdating) {
    auto items = MakeItems({"a", "b"});
    items->Items(1)->SetNumber(5);
    // This move leaves the order b a, which the rest of the test builds on.
    items->Items(0)->SetIndex(1);
    EXPECT_EQ(items->Updates, (std::vector<QString>{"b", "*"}))
        << "an item change names the item; a move changes every item";

    items->Updates.clear();
    // Two nested updates: the three changes that follow are held back, the first EndUpdate takes
    // the count from 2 to 1 and stays silent, and the second takes it to 0 and sends a single "*"
    // for all of them.
    items->BeginUpdate();
    items->BeginUpdate();
    items->Items(0)->SetNumber(1);
    items->Add();
    items->Delete(0);
    EXPECT_EQ(items->UpdateCount(), 2);
    items->EndUpdate();
    EXPECT_TRUE(items->Updates.empty()) << "nothing is told before the outermost EndUpdate";
    items->EndUpdate();
    EXPECT_EQ(items->Updates, std::vector<QString>{"*"});
    EXPECT_EQ(items->UpdateCount(), 0);

    items->Updates.clear();
    items->EndUpdate(); // unbalanced: ignored, the count stays at zero
    EXPECT_EQ(items->UpdateCount(), 0);
    EXPECT_TRUE(items->Updates.empty());
    // The item at index 0 is a by now: the earlier move gave b a, Add put an uncaptioned item at
    // the end, and Delete(0) took b away.
    items->Items(0)->SetNumber(2);
    EXPECT_EQ(items->Updates, std::vector<QString>{"a"}) << "changes are told again at once";
}

TEST(Collection, AddAndDeleteNotifyThatEveryItemChanged) {
    auto items = MakeItems({"a"});
    items->Add();
    items->Delete(0);
    // One "*" comes from Add and one from Delete. Neither names the item, because both can shift
    // the indexes of others.
    EXPECT_EQ(items->Updates, (std::vector<QString>{"*", "*"}));
}

TEST(Collection, AssignCopiesEveryItemInOrderAndReplacesTheOldOnes) {
    auto source = MakeItems({"a", "b"});
    source->Items(1)->SetNumber(7);
    auto target = MakeItems({"x", "y", "z"});
    // The target starts with more items than the source, so a copy that only overwrote items in
    // place would leave z behind.
    target->Assign(source.get());
    EXPECT_EQ(Captions(*target), QStringLiteral("a b"));
    EXPECT_EQ(target->Items(1)->Number(), 7);
    EXPECT_NE(target->Items(0), source->Items(0)) << "the items are copies";
    EXPECT_EQ(target->Updates, std::vector<QString>{"*"}) << "one notification for the whole copy";

    // Clearing the target before copying would empty the source here, as both are the same
    // collection.
    target->Assign(target.get());
    EXPECT_EQ(Captions(*target), QStringLiteral("a b")) << "assigning to itself keeps the items";
}

TEST(Collection, AssignFromSomethingElseIsTheAssignmentErrorAndChangesNothing) {
    auto target = MakeItems({"x"});
    TTestItems other;
    TTestItem* stranger = other.Add();
    struct Case {
        const TPersistent* source;
        const char* message;
    };
    // The message names the source's class first and the target's second, and a null source is
    // called nil. An item is refused although it belongs to a collection of the same class as the
    // target.
    const Case cases[] = {{stranger, "Cannot assign a TTestItem to a TTestItems"},
                          {nullptr, "Cannot assign a nil to a TTestItems"}};
    for (const Case& c : cases) {
        try {
            target->Assign(c.source);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        // The error must come before the old items are dropped, so x is still there after each
        // failed assignment.
        EXPECT_EQ(Captions(*target), QStringLiteral("x"));
    }
    try {
        // The same rule the other way round: the item is now the target and the collection the
        // source, so the two class names change places.
        target->Items(0)->Assign(&other);
        ADD_FAILURE() << "an item accepted a collection";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TTestItems to a TTestItem"));
    }
}

TEST(Collection, NamesAreTheClassNamesOfTheMetaObject) {
    TTestItems items;
    TTestItem* item = items.Add();
    EXPECT_EQ(items.ClassName(), QStringLiteral("TTestItems"));
    EXPECT_EQ(item->ClassName(), QStringLiteral("TTestItem"));
    // The item has been given no caption here, and its display name is then its class name.
    EXPECT_EQ(item->DisplayName(), QStringLiteral("TTestItem"));
    EXPECT_EQ(items.ItemClass(), &TTestItem::staticMetaObject);
}

} // namespace

} // namespace pivra
