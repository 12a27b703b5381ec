// The pivra command: builds a cube from a table or a query and prints it or a pivoted view of it
// (pivracommand.h).

#include "cli/pivracommand.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

using namespace pivra;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool terminal = isatty(fileno(stderr)) != 0;
    return RunPivraCommand(application.arguments().mid(1), out, err, terminal);
}
