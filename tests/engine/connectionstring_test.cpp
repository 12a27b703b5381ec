// Telling SQLite files from PostgreSQL connection strings, and describing the latter without
// their passwords.

#include "engine/connectionstring.h"

#include "engine/postgresengine.h"
#include "platform/exceptions.h"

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

// Malformed URIs made the connect error print the password inside libpq's own message (which
// quotes the URI, or the piece of it it could not read): every such text is masked.
TEST(ConnectionString, LibpqsOwnMessagesNeverShowThePassword) {
    const char* const uris[] = {
        "postgresql://pivra:TopSecret99@[::1/sales",
        "postgresql://pivra:TopSecret99%ZZ@localhost/sales",
        "postgresql://pivra:TopSecret99@localhost/sales?sslmode=nonsense&x=%ZZ",
        "postgresql://pivra:TopSecret99@localhost:notaport/sales",
        "host=localhost password=TopSecret99 port=notaport",
    };
    for (const char* uri : uris) {
        SCOPED_TRACE(uri);
        std::string message;
        try {
            TPostgresConnection connection{QString::fromUtf8(uri)};
        } catch (const EDatabaseError& e) {
            message = e.Message().toStdString();
        }
        EXPECT_FALSE(message.empty()) << "the connect failed";
        EXPECT_EQ(message.find("TopSecret99"), std::string::npos) << message;
    }
}

TEST(ConnectionString, MaskPasswordMasksEveryFormOfThePasswordInAText) {
    const struct {
        const char* Text;
        const char* DatabaseName;
        const char* Expected;
    } cases[] = {
        {"Cannot open database \"postgresql://ann:s3cret@db1/sales\": refused", "",
         "Cannot open database \"postgresql://ann:***@db1/sales\": refused"},
        {"bad: host=db1 password=s3cret port=x", "", "bad: host=db1 password=*** port=x"},
        {"invalid percent-encoded token: \"s3cr%ZZet\"", "postgresql://ann:s3cr%ZZet@db1/sales",
         "invalid percent-encoded token: \"***\""},
        {"no secret here", "host=db1", "no secret here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskPassword(QString::fromUtf8(c.Text), QString::fromUtf8(c.DatabaseName))
                      .toStdString(),
                  c.Expected);
}

} // namespace

} // namespace pivra
