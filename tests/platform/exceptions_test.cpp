/*
 * Checks the wording that the platform layer produces: text filled into placeholders, the UTF-8
 * bytes behind an exception's what(), the class names in a refused assignment and the identifiers
 * of field types. The tests share no state and can run in any order.
 */
#include "platform/exceptions.h"
#include "platform/fieldtype.h"
#include "platform/persistent.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

namespace pivra {

TEST(FormatMessage, FillsPlaceholdersInOrder) {
    struct Case {
        const char* pattern;
        QStringList args;
        const char* expected;
    };
    // The edge cases: %% gives one percent sign and uses up no argument, a placeholder with no
    // argument left becomes empty text, and a lone % at the end is kept.
    const Case cases[] = {
        {"陣列序超出範圍 : %d", {"7"}, "陣列序超出範圍 : 7"},
        {"Cannot assign a %s to a %s", {"A", "B"}, "Cannot assign a A to a B"},
        {"100%% of %s", {"x"}, "100% of x"},
        {"no args %s", {}, "no args "},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessage(QString::fromUtf8(c.pattern), c.args),
                  QString::fromUtf8(c.expected))
            << c.pattern;
}

TEST(Exception, WhatIsTheUtf8Message) {
    const ECacheError e(QStringLiteral("你放棄了資料統計."));
    EXPECT_STREQ(e.what(), "你放棄了資料統計.");
    EXPECT_EQ(e.Message(), QStringLiteral("你放棄了資料統計."));
}

namespace {
class TAlpha : public TPersistent {};
class TBeta : public TPersistent {};
} // namespace

TEST(Persistent, AssignOfUnrelatedClassesNamesBoth) {
    TAlpha a;
    TBeta b;
    try {
        a.Assign(&b);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // Only the beginning and the two class names are compared, so the words around them may
        // differ.
        EXPECT_TRUE(e.Message().startsWith("Cannot assign a ")) << e.what();
        EXPECT_TRUE(e.Message().contains("TBeta")) << e.what();
        EXPECT_TRUE(e.Message().contains("TAlpha")) << e.what();
    }
}

TEST(FieldType, StreamsByIdentifier) {
    const QMetaEnum e = QMetaEnum::fromType<TFieldType>();
    EXPECT_STREQ(e.valueToKey(ftFloat), "ftFloat");
    EXPECT_EQ(e.keyToValue("ftFMTBcd"), int(ftFMTBcd));
}

} // namespace pivra
