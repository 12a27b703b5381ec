// The controls' one handler guard: whatever a handler raises is shown once and goes no further;
// a handler that succeeds shows nothing.

#include "ui/showingerrors.h"

#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "support/qstringprinter.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace pivra {

namespace {

class TRecordedMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

TEST(ShowingErrors, ShowsWhatAHandlerRaisesOnceWhateverItsType) {
    const struct {
        const char* Name;
        std::function<void()> Raise;
        QString Shown;
    } cases[] = {
        {"the suite's exception", [] { throw Exception("Cube is not active"); },
         "Cube is not active"},
        {"a derived one", [] { throw EConvertError("'x' is not a valid integer value"); },
         "'x' is not a valid integer value"},
        {"a standard exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
        // Memory that ran out outside the guard's arrays is the guard's error.
        {"out of memory", [] { throw std::bad_alloc(); },
         QStringLiteral("電腦記憶體不足,請減少資料顯示欄位總數 .")},
        {"anything else", [] { throw 42; }, "An unknown error occurred"},
    };
    for (const auto& c : cases) {
        TRecordedMessages messages;
        TUiServiceScope<TMessageService> scope(messages);
        bool ranOn = false;
        EXPECT_FALSE(ShowingErrors([&] {
            c.Raise();
            ranOn = true;
        })) << c.Name;
        EXPECT_FALSE(ranOn) << c.Name;
        EXPECT_EQ(messages.Shown, QStringList{c.Shown}) << c.Name;
    }
}

TEST(ShowingErrors, AHandlerThatSucceedsShowsNothing) {
    TRecordedMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    int runs = 0;
    EXPECT_TRUE(ShowingErrors([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// A guard inside a guard: the inner one ends the failure, so the outer one shows nothing more.
TEST(ShowingErrors, NestedGuardsShowTheMessageOnce) {
    TRecordedMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    EXPECT_TRUE(ShowingErrors([] { ShowingErrors([] { throw Exception("once"); }); }));
    EXPECT_EQ(messages.Shown, QStringList{"once"});
}

} // namespace

} // namespace pivra
