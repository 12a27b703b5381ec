#pragma once
// TDatabase: one database of the engine, named by its DatabaseName: a SQLite file or a
// PostgreSQL connection string. Datasets whose DatabaseName is the same use it; for a name that
// no TDatabase component stands for, the default session keeps a temporary one while datasets
// use it. TSession is that registry; Session() the default session.

#include "engine/connectionsettings.h"
#include "engine/engineconnection.h"
#include "platform/component.h"

#include "pivra/core_export.h"
#include <QObject>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace pivra {

class TDBDataSet;

class PIVRA_CORE_EXPORT TDatabase : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    // How long a server's statements may wait (seconds; 0: the server's own setting) and
    // whether its connection sends keepalives; a SQLite file has none of these.
    Q_PROPERTY(int LockTimeout READ LockTimeout WRITE SetLockTimeout)
    Q_PROPERTY(int StatementTimeout READ StatementTimeout WRITE SetStatementTimeout)
    Q_PROPERTY(bool KeepAlives READ KeepAlives WRITE SetKeepAlives)
    Q_CLASSINFO("default:Connected", "False")
    Q_CLASSINFO("default:LockTimeout", "30")
    Q_CLASSINFO("default:StatementTimeout", "0")
    Q_CLASSINFO("default:KeepAlives", "True")
public:
    explicit TDatabase(QObject* Owner = nullptr);
    ~TDatabase() override;

    const QString& DatabaseName() const { return FDatabaseName; }
    // Only while not connected.
    void SetDatabaseName(const QString& Value);
    bool Connected() const { return FConnection != nullptr; }
    // Connecting raises the engine's error ("Cannot open database ..."); disconnecting closes
    // the datasets that use the database first.
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // The connection settings; they take effect on the next connect. A new database takes
    // DefaultConnectionSettings().
    const TConnectionSettings& Settings() const { return FSettings; }
    int LockTimeout() const { return FSettings.LockTimeout; }
    void SetLockTimeout(int Seconds) { FSettings.LockTimeout = std::max(0, Seconds); }
    int StatementTimeout() const { return FSettings.StatementTimeout; }
    void SetStatementTimeout(int Seconds) { FSettings.StatementTimeout = std::max(0, Seconds); }
    bool KeepAlives() const { return FSettings.KeepAlives; }
    void SetKeepAlives(bool Value) { FSettings.KeepAlives = Value; }

    // The engine handle of the database: its connection; null while not connected.
    TEngineConnection* Handle() const { return FConnection.get(); }
    // True for a server database (PostgreSQL), false for a SQLite file.
    bool IsSQLBased() const;
    // The driver type name: "STANDARD" for SQLite files (the desktop driver), "POSTGRESQL".
    QString DriverName() const;
    // The database's string order (valid while connected).
    const TEngineLocale& Locale() const;
    // Names the database in messages, without a password.
    QString Description() const;

protected:
    void Loaded() override;

private:
    friend class TDBDataSet;
    friend class TSession;

    void AttachDataSet(TDBDataSet* DataSet);
    void DetachDataSet(TDBDataSet* DataSet);

    QString FDatabaseName;                          // the SQLite file or the connection string
    std::unique_ptr<TEngineConnection> FConnection; // the open connection; null when closed
    std::vector<TDBDataSet*> FDataSets;             // datasets whose cursors use the connection
    bool FStreamedConnected = false;                // Connected = True read from a form
    TConnectionSettings FSettings = DefaultConnectionSettings(); // for the next connect
};

class PIVRA_CORE_EXPORT TSession {
public:
    // True once the engine was started (StartEngine) or a database connected.
    bool Active() const { return FActive; }
    void Start() { FActive = true; }

    // The database component named DatabaseName, or nullptr.
    TDatabase* FindDatabase(const QString& DatabaseName) const;
    // The database for a dataset: the component of that name, else a temporary database of the
    // session; connected. Each call is paired with a ReleaseDatabase.
    TDatabase* OpenDatabase(const QString& DatabaseName);
    // A temporary database goes when its last user releases it.
    void ReleaseDatabase(TDatabase* Database);

private:
    friend class TDatabase;

    bool FActive = false;
    std::vector<TDatabase*> FDatabases; // the database components, in creation order
    std::map<TDatabase*, std::unique_ptr<TDatabase>> FTemporary; // made by the session
    std::map<TDatabase*, int> FTemporaryUsers; // datasets using each temporary database
};

// The default session.
PIVRA_CORE_EXPORT TSession& Session();

} // namespace pivra
