// Telling SQLite files from PostgreSQL connection strings, and describing the latter without
// their passwords.

#include "engine/connectionstring.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

TEST(ConnectionString, TellsConnectionStringsFromFiles) {
    EXPECT_TRUE(IsConnectionString(QStringLiteral("host=db1 dbname=sales")));
    EXPECT_TRUE(IsConnectionString(QStringLiteral("dbname=sales")));
    EXPECT_TRUE(IsConnectionString(QStringLiteral("postgresql://u@db1/sales")));
    EXPECT_TRUE(IsConnectionString(QStringLiteral("postgres://db1")));
    EXPECT_FALSE(IsConnectionString(QStringLiteral("data/orders.DB")));
    EXPECT_FALSE(IsConnectionString(QStringLiteral("/tmp/sales.sqlite")));
    EXPECT_FALSE(IsConnectionString(QString()));
}

TEST(ConnectionString, DescriptionLeavesOutThePassword) {
    const struct {
        const char* Input;
        const char* Expected;
    } cases[] = {
        {"host=db1 port=5432 user=ann password=s3cret dbname=sales",
         "user=ann dbname=sales host=db1 port=5432"}, // in libpq's order of keywords
        {"host=db1 password='two words' dbname=sales", "dbname=sales host=db1"},
        {"postgresql://ann:s3cret@db1:5433/sales", "user=ann dbname=sales host=db1 port=5433"},
        {"dbname='my db'", "dbname='my db'"},
        // Unparsable strings are shown with the password masked.
        {"host=db1 password=s3cret dbname='unterminated",
         "host=db1 password=*** dbname='unterminated"},
        {"host=db1 password='s3 cret", "host=db1 password=***"},
    };
    for (const auto& c : cases) {
        const QString description = RedactedConnectionString(QString::fromLatin1(c.Input));
        EXPECT_EQ(description, QString::fromLatin1(c.Expected)) << c.Input;
        EXPECT_FALSE(description.contains(u"s3")) << c.Input;
    }
}

} // namespace

} // namespace pivra
