// The engine locale's string order.

#include "engine/enginelocale.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace pivra {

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

// An ICU collation, as a PostgreSQL database with the ICU provider sorts: the root collation for
// "und" (accents and case after the letters, CJK after Latin), Chinese first under zh-Hant.
TEST(EngineLocale, IcuCollations) {
    const QStringList words = {"apple",
                               "Apple",
                               QString::fromUtf8("\u00e9clair"),
                               "eclair",
                               "b",
                               QString::fromUtf8("\u4e2d\u6587"),
                               QString::fromUtf8("\u4e00")};
    const auto sorted = [&](const TEngineLocale& Locale) {
        QStringList list = words;
        std::sort(list.begin(), list.end(),
                  [&](const QString& A, const QString& B) { return Locale.Compare(A, B) < 0; });
        return list.join(u'|');
    };
    const TEngineLocale root = TEngineLocale::FromIcuLocale(QStringLiteral("und"));
    EXPECT_FALSE(root.IsBinary());
    EXPECT_EQ(root.Name(), QStringLiteral("und"));
    EXPECT_EQ(sorted(root),
              QString::fromUtf8("apple|Apple|b|eclair|\u00e9clair|\u4e00|\u4e2d\u6587"));
    EXPECT_EQ(sorted(TEngineLocale::FromIcuLocale(QStringLiteral("zh-Hant"))),
              QString::fromUtf8("\u4e00|\u4e2d\u6587|apple|Apple|b|\u00e9clair|eclair"));
    // Only equal strings compare equal.
    EXPECT_NE(root.Compare(u"a", u"A"), 0);
    EXPECT_EQ(root.Compare(u"a", u"a"), 0);
}

} // namespace

} // namespace pivra
