// The form designer hook: a designed component's change reaches the designer of its form, and
// nothing happens at run time or after the form has gone.

#include "platform/designer.h"

#include "support/streamtestcomponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace pivra {

namespace {

class TCountingDesigner : public TFormDesigner {
public:
    void Modified() override { ++Count; }
    int Count = 0;
};

TEST(Designer, ADesignedComponentTellsTheDesignerOfTheFirstOwnerThatHasOne) {
    TStreamForm form;
    auto* holder = new TStreamThing(&form);
    auto* thing = new TStreamThing(holder);
    TCountingDesigner designer;
    SetFormDesigner(&form, &designer);

    NotifyDesigner(thing); // not designing: run time
    EXPECT_EQ(designer.Count, 0);

    form.SetDesigning(true);
    NotifyDesigner(thing);
    NotifyDesigner(&form);
    EXPECT_EQ(designer.Count, 2);

    TCountingDesigner inner; // the closer owner's designer wins
    SetFormDesigner(holder, &inner);
    NotifyDesigner(thing);
    EXPECT_EQ(inner.Count, 1);
    EXPECT_EQ(designer.Count, 2);

    SetFormDesigner(holder, nullptr);
    NotifyDesigner(thing);
    EXPECT_EQ(designer.Count, 3);
    NotifyDesigner(nullptr);
    EXPECT_EQ(designer.Count, 3);
}

TEST(Designer, TheRegistrationEndsWithTheForm) {
    TCountingDesigner designer;
    auto form = std::make_unique<TStreamForm>();
    const QObject* address = form.get();
    SetFormDesigner(form.get(), &designer);
    EXPECT_EQ(FormDesigner(address), &designer);
    form.reset();
    EXPECT_EQ(FormDesigner(address), nullptr);
}

} // namespace

} // namespace pivra
