/*
 * Fills message patterns in one left-to-right pass, and converts an exception's text to UTF-8 at
 * construction so that what() only hands out a pointer.
 */
#include "platform/exceptions.h"

namespace pivra {

Exception::Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}

QString FormatMessage(const QString& pattern, const QStringList& args) {
    QString out;
    out.reserve(pattern.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QChar directive = pattern[i + 1];
        if (directive == u'%') {
            out += u'%';
            ++i;
        } else if (directive.isLetter()) {
            // With no argument left the directive vanishes; inserted text is not scanned for
            // directives.
            if (next < args.size()) out += args[next];
            ++next;
            ++i;
        } else {
            // The character after the sign is copied next round: "5% off" stays unchanged.
            out += c;
        }
    }
    return out;
}

} // namespace pivra
