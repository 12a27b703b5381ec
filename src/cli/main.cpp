// The pivra command: builds a cube from a table or a query and prints it or a pivoted view of it
// (pivracommand.h).

#include "arrays/arraymessages.h"
#include "cli/pivracommand.h"
#include "platform/language.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <new>
#include <unistd.h>

using namespace pivra;

int main(int argc, char* argv[]) {
    // Memory running out anywhere ends the command with the memory guard's message and status 1,
    // never with an abort.
    try {
        QCoreApplication application(argc, argv);
        // The environment's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); --lang overrides it.
        SetLanguage(LanguageFromEnvironment());
        QTextStream out(stdout);
        QTextStream err(stderr);
        const bool terminal = isatty(fileno(stderr)) != 0;
        return RunPivraCommand(application.arguments().mid(1), out, err, terminal);
    } catch (const std::bad_alloc&) {
        const QByteArray message = ArrayMessages::LowCapacity().toUtf8() + '\n';
        std::fwrite(message.constData(), 1, size_t(message.size()), stderr);
        return 1;
    }
}
