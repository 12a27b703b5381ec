/*
 * Checks the component base on top of QObject: identity and ownership, the state flags, the
 * notices about destroyed components, and the lookup of form methods by name. The components are
 * built as small owner trees, and each notice test destroys an object in the middle of the test to
 * see who hears of it. Notices are read from the watcher's own list while it lives, and from a log
 * outside the objects when the watcher itself is destroyed. A watcher must ask for notices before
 * the target goes.
 */
#include "platform/component.h"

#include "platform/exceptions.h"
#include "support/qstringprinter.h"
#include "support/streamtestcomponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace pivra {

namespace {

TEST(Component, OwnerAndNameAreTheQObjectParentAndObjectName) {
    TStreamForm form;
    auto* thing = new TStreamThing(&form);
    thing->setObjectName(QStringLiteral("Thing1"));
    EXPECT_EQ(thing->Owner(), &form);
    EXPECT_EQ(thing->Name(), QStringLiteral("Thing1"));
    EXPECT_EQ(thing->Self(), thing);
    // The cast to QObject hides the static type, so the component has to be found from the object
    // at run time. A QObject that is no component gives null.
    EXPECT_EQ(AsComponent(static_cast<QObject*>(thing)), static_cast<TComponent*>(thing));
    QObject plain;
    EXPECT_EQ(AsComponent(&plain), nullptr);
}

TEST(Component, StateFlagsAreASet) {
    TComponentState state;
    EXPECT_TRUE(state.IsEmpty());
    state.Include(csLoading);
    state.Include(csDesigning);
    // The flag is included a second time on purpose: one Exclude must still remove it, which a
    // counter would not do.
    state.Include(csLoading);
    EXPECT_TRUE(state.Contains(csLoading));
    EXPECT_TRUE(state.Contains(csDesigning));
    EXPECT_FALSE(state.Contains(csReading));
    state.Exclude(csLoading);
    EXPECT_EQ(state, TComponentState(csDesigning));
}

TEST(Component, DesigningReachesEveryOwnedComponent) {
    TStreamForm form;
    auto* thing = new TStreamThing(&form);
    auto* nested = new TStreamThing(thing);
    form.SetDesigning(true);
    for (const TComponent* c :
         {static_cast<const TComponent*>(&form), static_cast<const TComponent*>(thing),
          static_cast<const TComponent*>(nested)})
        EXPECT_TRUE(c->ComponentState().Contains(csDesigning));
    // Clearing works downwards like setting: it reaches the nested component owned by thing but
    // leaves the form, which is the owner, as it was.
    thing->SetDesigning(false);
    EXPECT_TRUE(form.ComponentState().Contains(csDesigning));
    EXPECT_FALSE(nested->ComponentState().Contains(csDesigning));
}

TEST(Component, FreeNotificationTellsOfADestroyedComponentOnce) {
    TStreamThing watcher;
    auto target = std::make_unique<TStreamThing>();
    target->setObjectName(QStringLiteral("Target"));
    watcher.FreeNotification(target.get());
    watcher.FreeNotification(target.get()); // asking twice still tells once
    watcher.SetBuddy(target.get());
    // The notice must go out while the target's name can still be read, since the watcher records
    // that name. It also has to clear the buddy pointer, which would otherwise dangle.
    target.reset();
    EXPECT_EQ(watcher.FNotifications, std::vector<QString>{"Target"});
    EXPECT_EQ(watcher.Buddy(), nullptr);
}

TEST(Component, RemovedFreeNotificationTellsNothing) {
    TStreamThing watcher;
    auto target = std::make_unique<TStreamThing>();
    watcher.FreeNotification(target.get());
    watcher.RemoveFreeNotification(target.get());
    target.reset();
    EXPECT_TRUE(watcher.FNotifications.empty());
}

TEST(Component, ADestroyedWatcherHearsNothingFromItsChildren) {
    // The owner watches its own child. The child goes with the owner's QObject part, after the
    // owner's component part is gone, and must not call back into it.
    NotificationLog().clear();
    // The log is shared by the tests, so it is cleared first. It is needed here because the
    // owner's own list is gone by the time the result is checked.
    auto owner = std::make_unique<TStreamThing>();
    owner->setObjectName(QStringLiteral("Owner"));
    auto* child = new TStreamThing(owner.get());
    child->setObjectName(QStringLiteral("Child"));
    owner->FreeNotification(child);
    owner.reset();
    EXPECT_TRUE(NotificationLog().empty());
}

TEST(Component, DestroyingMarksTheStateAndEndsNotifications) {
    TStreamThing watcher;
    auto target = std::make_unique<TStreamThing>();
    watcher.FreeNotification(target.get());
    // The call only announces the destruction; the watcher itself stays alive, so its list can
    // still be read after the target has gone.
    watcher.Destroying();
    EXPECT_TRUE(watcher.ComponentState().Contains(csDestroying));
    target.reset();
    EXPECT_TRUE(watcher.FNotifications.empty());
}

TEST(Component, FindsTheFormMethodThatAnEventNames) {
    TStreamForm form;
    EXPECT_EQ(TComponent::FindFormMethod(&form, QStringLiteral("FormCreate")).name(),
              QByteArray("FormCreate"));
    EXPECT_FALSE(TComponent::FindFormMethod(&form, QStringLiteral("Nope")).isValid());
    // The form inherits the destroyed signal from QObject, so a lookup by name alone in the
    // meta-object would find it.
    EXPECT_FALSE(TComponent::FindFormMethod(&form, QStringLiteral("destroyed")).isValid())
        << "a signal is not a handler";
    try {
        TComponent::RequireFormMethod(&form, QStringLiteral("Nope"));
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("method 'Nope' does not exist in TStreamForm"));
    }
}

} // namespace

} // namespace pivra
