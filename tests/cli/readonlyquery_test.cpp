// A cube's query only reads: statements that would change the database are refused by pivra
// cube, and the database file is the same afterwards, byte for byte.

#include "clitesting.h"

#include "sample/sampleorders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Checks that the cube command refuses SQL that writes and leaves the database file unchanged. The
// fixture writes a sample order database into a temporary folder and keeps its SHA-256 checksum;
// each test then runs the command and hashes the file again. A file that cannot be opened gives an
// empty checksum, which the setup rejects, because two failed reads would otherwise compare as
// equal.
QByteArray FileChecksum(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ReadOnlyQuery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        TSampleOrderOptions options;
        options.OrderCount = 200;
        WriteSampleOrdersSqlite(Database, options);
        Checksum = FileChecksum(Database);
        ASSERT_FALSE(Checksum.isEmpty());
    }
    // Declared before Database, whose initializer uses it: members are initialized in the order of
    // their declaration. The folder and its files are removed with the fixture.
    QTemporaryDir Folder;
    QString Database = Folder.filePath(QStringLiteral("orders.DB"));
    QByteArray Checksum;
};

TEST_F(ReadOnlyQuery, StatementsThatWriteAreRefusedAndTheFileStaysAsItWas) {
    const QString vacuumCopy = Folder.filePath(QStringLiteral("copy.db"));
    // RETURNING makes a write hand back records like a SELECT, so having result columns does not
    // prove that a statement reads. VACUUM INTO writes to a second file, which the checksum cannot
    // show, hence the separate check that the copy does not exist.
    const QStringList statements = {
        "DELETE FROM orders WHERE CustNo < 1300 RETURNING CustNo, ItemsTotal",
        "DROP TABLE orders",
        "UPDATE orders SET ItemsTotal = 0 RETURNING CustNo, ItemsTotal",
        "VACUUM INTO '" + vacuumCopy + "'",
        "INSERT INTO orders VALUES (1, '2003-01-01 00:00:00', 5) RETURNING CustNo, ItemsTotal",
        "INSERT INTO orders SELECT * FROM orders RETURNING CustNo, ItemsTotal",
        "PRAGMA journal_mode = WAL",
    };
    // Derived from the statement, and with the options that read a query's records as a
    // table's (another kind of dataset).
    const QList<QStringList> optionSets = {{}, {"--dim", "CustNo", "--sum", "ItemsTotal"}};
    for (const QString& sql : statements)
        for (const QStringList& options : optionSets) {
            SCOPED_TRACE(sql.toStdString() + " " + options.join(' ').toStdString());
            const TRun run =
                RunPivra(QStringList{"cube", "--database", Database, "--sql", sql} + options);
            EXPECT_EQ(run.Code, 1);
            EXPECT_TRUE(run.Err.contains("this statement would change the database"))
                << run.Err.toStdString();
            EXPECT_TRUE(run.Err.contains(sql)) << "the message names the statement";
            EXPECT_EQ(FileChecksum(Database), Checksum) << "the database file changed";
            EXPECT_FALSE(QFile::exists(vacuumCopy));
        }
}

TEST_F(ReadOnlyQuery, ReadingStatementsStillBuild) {
    // The counterpart to the refusals: a check that turned down every statement would pass the
    // test above and fail here.
    const TRun run = RunPivra({"cube", "--database", Database, "--sql",
                               "SELECT CustNo, SUM(ItemsTotal) AS Total FROM orders GROUP BY "
                               "CustNo",
                               "--format", "csv"});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(FileChecksum(Database), Checksum);
}

} // namespace

} // namespace pivra
