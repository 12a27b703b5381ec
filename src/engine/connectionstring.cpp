#include "engine/connectionstring.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace pivra {

bool IsConnectionString(const QString& databaseName) {
    return databaseName.startsWith(u"postgresql://") || databaseName.startsWith(u"postgres://") ||
           databaseName.contains(u'=');
}

namespace {

QString QuotedValue(const QString& value) {
    if (!value.isEmpty() && !value.contains(u' ') && !value.contains(u'\'') &&
        !value.contains(u'\\'))
        return value;
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

QString MaskedUnparsable(const QString& text) {
    static const QRegularExpression kPasswordPair(
        QStringLiteral(R"(password\s*=\s*('([^'\\]|\\.)*'?|\S*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kUriPassword(QStringLiteral(R"((://[^:/@]*):[^@/]*@)"));
    QString masked = text;
    masked.replace(kPasswordPair, QStringLiteral("password=***"));
    masked.replace(kUriPassword, QStringLiteral("\\1:***@"));
    return masked;
}

} // namespace

QString RedactedConnectionString(const QString& connectionString) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connectionString.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options) return MaskedUnparsable(connectionString);
    QStringList parts;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || qstrcmp(o->keyword, "password") == 0) continue;
        parts << QString::fromUtf8(o->keyword) + u'=' + QuotedValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return parts.join(u' ');
}

} // namespace pivra
