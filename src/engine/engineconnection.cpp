/*
 * Helpers common to both engines: finding a cursor's column, raising the error for a value that
 * does not convert, and turning values, names and statements into text for SQL.
 */
#include "engine/engineconnection.h"

#include "engine/valuetext.h"

#include "engine/enginemessages.h"
#include "platform/exceptions.h"

namespace pivra {

int TEngineCursor::FindColumn(const QString& name) const {
    // Two passes, so that an exact match wins: with columns "id" and "ID", "ID" gives 1 and "Id"
    // gives 0.
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Name == name) return int(i);
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void TEngineCursor::RaiseConversion(int column, const QString& valueText, const char* targetKind,
                                    int64_t record) const {
    // A negative record means the current row; if that is still 0, no row was reached and the
    // message leaves the number out.
    if (record < 0) record = FRecordNumber;
    const QString kind = QString::fromLatin1(targetKind);
    if (record <= 0)
        throw EDatabaseError(
            FormatMessage(EngineMessages::ConversionFailed(),
                          {valueText, Column(column).Name, FSubject, FDatabase, kind}));
    throw EDatabaseError(FormatMessage(
        EngineMessages::ConversionFailedInRecord(),
        {valueText, Column(column).Name, QString::number(record), FSubject, FDatabase, kind}));
}

std::optional<QString> ParameterText(const Variant& Value) {
    switch (Value.VarType()) {
    case varNull:
    case varEmpty:
        return std::nullopt;
    case varDate:
        return DateTimeToIsoText(Value.AsDate());
    case varBoolean:
        return Value.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case varSingle:
    case varDouble:
        // 17 significant digits are enough to read the same double back.
        return QString::number(Value.AsDouble(), 'g', 17);
    case varCurrency:
        // The currency value counts ten-thousandths: 12500 gives "1.25".
        return QString::number(double(Value.AsCurrency()) / 10000, 'g', 17);
    default:
        return Value.AsString();
    }
}

QString QuoteIdentifier(const QString& name) {
    if (name.isEmpty())
        throw EDatabaseError(EngineTexts::tr("An empty name cannot be used in SQL"));
    if (name.contains(QChar(0)))
        throw EDatabaseError(
            FormatMessage(EngineTexts::tr("The name \"%s\" holds a NUL character"), {name}));
    QString quoted = name;
    // Doubling keeps a quote inside the name from ending the identifier: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString StatementBody(const QString& sql) {
    qsizetype end = sql.size();
    // Only the tail is cut: "select 1 ; " gives "select 1", and a semicolon further in stays.
    while (end > 0 && (sql[end - 1].isSpace() || sql[end - 1] == u';'))
        --end;
    return sql.left(end);
}

} // namespace pivra
