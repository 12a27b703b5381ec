// The form designer hook: a designed component's change reaches the designer of its form, and
// nothing happens at run time or after the form has gone.

#include "platform/designer.h"

#include "platform/reader.h"
#include "support/countingdesigner.h"
#include "support/streamtestcomponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace pivra {

namespace {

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

// Regression: the walk went on past the component's own form to the designer of a form it lies
// in, and told it in the middle of an update too.
TEST(Designer, TheWalkEndsAtTheComponentsOwnFormAndWaitsForTheEndOfAnUpdate) {
    TStreamForm outer;
    TCountingDesigner designer;
    SetFormDesigner(&outer, &designer);
    auto* inner = new TStreamForm(&outer); // a form of its own, without a designer
    inner->SetIsForm(true);
    auto* onInner = new TStreamThing(inner);
    auto* onOuter = new TStreamThing(&outer);
    outer.SetDesigning(true);

    NotifyDesigner(onInner);
    EXPECT_EQ(designer.Count, 0) << "the designer of another form";

    onOuter->Updating();
    NotifyDesigner(onOuter);
    EXPECT_EQ(designer.Count, 0) << "in the middle of an update";
    onOuter->Updated();
    NotifyDesigner(onOuter);
    EXPECT_EQ(designer.Count, 1);
}

TEST(Designer, AFormFileMarksTheComponentItIsReadIntoAsAForm) {
    TStreamForm form;
    EXPECT_FALSE(form.IsForm());
    ReadComponentFromText(QStringLiteral("object Form1: TStreamForm\nend\n"), &form);
    EXPECT_TRUE(form.IsForm());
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
