// The engine locale's string order.

#include "engine/enginelocale.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineLocale, BinaryOrderIsCodePointOrder) {
    const TEngineLocale binary;
    EXPECT_TRUE(binary.IsBinary());
    EXPECT_EQ(binary.Name(), QStringLiteral("BINARY"));
    EXPECT_LT(binary.Compare(u"B", u"a"), 0); // upper case before lower case
    EXPECT_LT(binary.Compare(u"a", u"ab"), 0);
    EXPECT_EQ(binary.Compare(u"abc", u"abc"), 0);
    EXPECT_GT(binary.Compare(u"b", u"abc"), 0);
    // U+1F600 (a surrogate pair in UTF-16) sorts after U+FF5E, as in UTF-8 byte order.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString fullwidthTilde = QString::fromUcs4(U"\uFF5E");
    EXPECT_GT(binary.Compare(emoji, fullwidthTilde), 0);
    EXPECT_LT(CompareCodePoints(fullwidthTilde, emoji), 0);
    EXPECT_LT(CompareCodePoints(u"\u00e9", fullwidthTilde), 0);
}

TEST(EngineLocale, CollationNames) {
    EXPECT_TRUE(TEngineLocale::FromCollation(QStringLiteral("C")).IsBinary());
    EXPECT_TRUE(TEngineLocale::FromCollation(QStringLiteral("POSIX")).IsBinary());
    EXPECT_TRUE(TEngineLocale::FromCollation(QStringLiteral("C.UTF-8")).IsBinary());
    EXPECT_EQ(TEngineLocale::FromCollation(QStringLiteral("C.UTF-8")).Name(),
              QStringLiteral("C.UTF-8"));
    // A collation this machine does not have keeps its name and falls back to code points.
    const TEngineLocale missing = TEngineLocale::FromCollation(QStringLiteral("xx_NOWHERE.UTF-8"));
    EXPECT_EQ(missing.Name(), QStringLiteral("xx_NOWHERE.UTF-8"));
    EXPECT_TRUE(missing.IsBinary());
    EXPECT_LT(missing.Compare(u"B", u"a"), 0);
}

} // namespace
