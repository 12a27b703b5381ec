#pragma once
// Workbooks read back for the export tests by tests/support/xlsxdump.py (openpyxl): per sheet the
// cells with their values, types, number formats, bold and fill, the merged ranges, the frozen
// pane, column widths and pictures.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pivra {

// The system's Python, which the Debian packages the tests read with (python3-openpyxl) belong to;
// another python3 earlier on the PATH may lack them.
inline QString SystemPython() {
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFile::exists(debian) ? debian : QStringLiteral("python3");
}

// The workbook at Path as xlsxdump.py prints it; Error says why when it cannot be read.
inline QJsonObject ReadXlsx(const QString& Path, QString& Error) {
    QProcess python;
    python.start(SystemPython(), {QStringLiteral(PIVRA_TEST_SUPPORT_DIR "/xlsxdump.py"), Path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        Error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &parse);
    if (parse.error != QJsonParseError::NoError) Error = parse.errorString();
    return document.object();
}

// One sheet's cell at 0-based Row and Col: {"v","t","fmt","bold","fill"}; empty outside.
inline QJsonObject SheetCell(const QJsonObject& Sheet, int Row, int Col) {
    return Sheet["cells"].toArray().at(Row).toArray().at(Col).toObject();
}

// The values of a sheet's rows as texts ("" for blanks, numbers as JSON writes them).
inline QStringList SheetRowTexts(const QJsonObject& Sheet, int Row) {
    QStringList texts;
    for (const QJsonValue cell : Sheet["cells"].toArray().at(Row).toArray()) {
        const QJsonValue v = cell.toObject()["v"];
        texts << (v.isString()   ? v.toString()
                  : v.isDouble() ? QString::number(v.toDouble(), 'g', 15)
                  : v.isBool()   ? (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                                 : QString());
    }
    return texts;
}

} // namespace pivra
