#include "engine/connectionstring.h"

#include <QRegularExpression>
#include <QUrl>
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
    // Backslashes are doubled first; in the other order the backslash added before a quote would
    // be doubled as well. The value a'b becomes 'a\'b'.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// A password=... pair as libpq reads it: a quoted value with backslash escapes, or a word.
const QRegularExpression& PasswordPair() {
    static const QRegularExpression pair(
        QStringLiteral(R"(password\s*=\s*('(?:[^'\\]|\\.)*'?|\S*))"),
        QRegularExpression::CaseInsensitiveOption);
    return pair;
}

// The user-info password of a postgresql:// URI at the start of a connection string
// ("user:secret@"), percent-encoded as typed.
const QRegularExpression& LeadingUriPassword() {
    static const QRegularExpression uri(
        QStringLiteral(R"(^postgres(?:ql)?://[^:/@?]*:([^@/?]*)@)"));
    return uri;
}

// The same anywhere in a text (a message quoting the URI): up to the "@" that ends it.
const QRegularExpression& UriPassword() {
    static const QRegularExpression uri(QStringLiteral(R"((://[^:/@?\s"]*):[^@\s]*@)"));
    return uri;
}

} // namespace

QString RedactedConnectionString(const QString& connectionString) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connectionString.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options) return MaskPassword(connectionString);
    QStringList parts;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || qstrcmp(o->keyword, "password") == 0) continue;
        parts << QString::fromUtf8(o->keyword) + u'=' + QuotedValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return parts.join(u' ');
}

QString ConnectionPassword(const QString& databaseName) {
    if (!IsConnectionString(databaseName)) return {};
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(databaseName.toUtf8().constData(), &error);
    PQfreemem(error);
    if (options) {
        QString password;
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (o->val && qstrcmp(o->keyword, "password") == 0)
                password = QString::fromUtf8(o->val);
        PQconninfoFree(options);
        return password;
    }
    const QRegularExpressionMatch uri = LeadingUriPassword().match(databaseName);
    if (uri.hasMatch()) return QUrl::fromPercentEncoding(uri.captured(1).toUtf8());
    const QRegularExpressionMatch pair = PasswordPair().match(databaseName);
    return pair.hasMatch() ? pair.captured(1) : QString();
}

QString MaskPassword(const QString& text, const QString& databaseName) {
    QString masked = text;
    if (IsConnectionString(databaseName)) {
        const QString password = ConnectionPassword(databaseName);
        // The whole string first, before its password is masked inside it.
        masked.replace(databaseName, RedactedConnectionString(databaseName));
        if (!password.isEmpty()) {
            // As libpq gave it back, and as the user typed it into a URI.
            const QString typed = LeadingUriPassword().match(databaseName).captured(1);
            const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(password));
            for (const QString& form : {password, encoded, typed})
                if (!form.isEmpty()) masked.replace(form, QStringLiteral("***"));
        }
    }
    masked.replace(PasswordPair(), QStringLiteral("password=***"));
    masked.replace(UriPassword(), QStringLiteral("\\1:***@"));
    return masked;
}

} // namespace pivra
