#include "demo/opentable.h"
#include "demo/demotexts.h"

#include "cube/pivracube.h"
#include "demo/mainform.h"
#include "dimmap/cubedim.h"
#include "dimmap/mapderivation.h"
#include "engine/connectionstring.h"
#include "engine/database.h"
#include "engine/table.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace pivra {

namespace {

const QString kOpenedTableName = QStringLiteral("OpenedTable");

// ---- Passwords

// A value for a keyword=value connection string.
QString QuotedConnectionValue(const QString& Value) {
    QString escaped = Value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// ---- Tables

QSettings DemoSettings() {
    return QSettings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
}

// The catalog query of each engine: a fixed text, no name of the user's is pasted into it.
QString TableListQuery(TEngineKind Kind) {
    if (Kind == TEngineKind::SQLite)
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                              "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name");
    return QStringLiteral("SELECT DISTINCT table_name FROM information_schema.tables "
                          "WHERE table_schema = ANY (current_schemas(false)) ORDER BY table_name");
}

// A SQLite file that is not there would be reported by the engine in its own words; a missing
// file is the common slip, so it gets a plain sentence.
void CheckDatabaseExists(const QString& DatabaseName) {
    if (DatabaseName.trimmed().isEmpty())
        throw Exception(DemoTexts::tr("No database was given: choose a SQLite file or enter a "
                                      "PostgreSQL connection string"));
    if (!IsConnectionString(DatabaseName) && !QFileInfo(DatabaseName).isFile())
        throw Exception(FormatMessage(DemoTexts::tr("The file \"%s\" does not exist"),
                                      {QDir::toNativeSeparators(DatabaseName)}));
}

// Whether Map, aligned with Table's fields, is one the cube can build from (0), else the
// status the build would refuse it with. Map is a copy: the cube's own stays as it is.
uint8_t MapStatusFor(TTable& Table, const TCubeDims* CubeMap) {
    TCubeDims map;
    map.Assign(CubeMap);
    bool fieldsMatch = true;
    return CheckDimensionMap(Table, &map, fieldsMatch);
}

// What the cube read before, so that a table that does not open gives it back.
struct TPreviousTable {
    TDataSet* DataSet = nullptr;
    TCubeDims Map;
};

void RestorePrevious(TPivraCube& Cube, TTable& Next, TPreviousTable& Previous) {
    Next.Close();
    Cube.SetDataSet(nullptr);
    Cube.SetDimensionMap(&Previous.Map);
    // An open table builds the cube again as soon as the cube reads it.
    Cube.SetDataSet(Previous.DataSet);
}

// Opens Next as the cube's dataset; raises what went wrong. The cube editor opens first when
// the cube's map does not classify Next's fields.
void SwitchCubeTo(TPivraCube& Cube, TTable& Next) {
    const bool needsMap = MapStatusFor(Next, Cube.DimensionMap()) != 0;
    Cube.SetDataSet(&Next);
    if (needsMap) {
        Cube.ShowCubeEditor();
        const uint8_t status = MapStatusFor(Next, Cube.DimensionMap());
        if (status != 0)
            throw EDimensionMapError(DemoTexts::tr(
                "The cube needs a map for this table: set each field's type in the cube editor"));
    }
    Next.Open(); // builds the cube
    if (!Cube.Active()) throw ECacheError(DemoTexts::tr("The cube was not built"));
}

void RememberChoice(const TTableChoice& Choice) {
    QSettings settings = DemoSettings();
    settings.setValue(QStringLiteral("openTable/database"),
                      DatabaseNameWithoutPassword(Choice.DatabaseName));
    settings.setValue(QStringLiteral("openTable/table"), Choice.Table);
}

} // namespace

// ---- Passwords

QString DatabaseNameWithoutPassword(const QString& DatabaseName) {
    return IsConnectionString(DatabaseName) ? RedactedConnectionString(DatabaseName) : DatabaseName;
}

QString ConnectionWithPassword(const QString& ConnectionText, const QString& Password) {
    const QString text = ConnectionText.trimmed();
    const QString base = IsConnectionString(text) ? RedactedConnectionString(text) : text;
    if (Password.isEmpty()) return base;
    return base + QStringLiteral(" password=") + QuotedConnectionValue(Password);
}

// ---- Tables

QStringList DatabaseTables(const QString& DatabaseName) {
    QStringList tables;
    try {
        CheckDatabaseExists(DatabaseName);
        TDatabase database;
        database.SetDatabaseName(DatabaseName);
        database.Open();
        const std::unique_ptr<TEngineCursor> cursor =
            database.Handle()->OpenQuery(TableListQuery(database.Handle()->Kind()));
        while (cursor->Next())
            tables << cursor->AsString(0);
        if (tables.isEmpty())
            throw Exception(FormatMessage(DemoTexts::tr("The database %s holds no tables"),
                                          {database.Description()}));
    } catch (const Exception& e) {
        throw Exception(MaskPassword(e.Message(), DatabaseName));
    }
    return tables;
}

bool OpenTableInForm(TForm1& Form, const TTableChoice& Choice) {
    TPivraCube* cube = Form.PivraCube1();
    if (!cube) return false;
    auto next = std::make_unique<TTable>();
    TPreviousTable previous;
    previous.DataSet = cube->DataSet();
    previous.Map.Assign(cube->DimensionMap());
    bool switched = false;
    const auto fail = [&](QString Reason) {
        if (switched) try {
                RestorePrevious(*cube, *next, previous);
            } catch (const std::exception& e) {
                Reason += DemoTexts::tr("; the table read before did not open again: ") +
                          QString::fromUtf8(e.what());
            }
        UiService<TMessageService>().ShowMessage(MaskPassword(
            FormatMessage(DemoTexts::tr("The table \"%s\" of %s was not opened: %s"),
                          {Choice.Table, DatabaseNameWithoutPassword(Choice.DatabaseName), Reason}),
            Choice.DatabaseName));
        return false;
    };
    try {
        CheckDatabaseExists(Choice.DatabaseName);
        if (Choice.Table.isEmpty()) throw Exception(DemoTexts::tr("No table was chosen"));
        next->SetDatabaseName(Choice.DatabaseName);
        next->SetTableName(Choice.Table);
        next->OpenCursor(); // the database and the table are there, before the cube lets go
        next->CloseCursor();
        switched = true;
        SwitchCubeTo(*cube, *next);
    } catch (const Exception& e) {
        return fail(e.Message());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    // The table read before goes: one opened earlier by this command is deleted, the form's
    // own Table1 closed and kept.
    if (auto* table = qobject_cast<TTable*>(previous.DataSet)) {
        if (table->objectName() == kOpenedTableName)
            delete table;
        else
            table->Close();
    }
    next->setParent(&Form);
    next->setObjectName(kOpenedTableName);
    next.release();
    RememberChoice(Choice);
    return true;
}

TTableChoice RememberedTableChoice() {
    const QSettings settings = DemoSettings();
    return {settings.value(QStringLiteral("openTable/database")).toString(),
            settings.value(QStringLiteral("openTable/table")).toString()};
}

} // namespace pivra
