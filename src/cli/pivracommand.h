#pragma once
// The pivra command line: `pivra cube ...`, `pivra view ...` and `pivra --help`.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pivra {

// The usage text of both commands.
QString PivraUsage();

// The whole command line after the program name (the command first). --help prints the usage to
// Out and returns 0; a missing or unknown command or a bad option prints the usage to Err and
// returns 2; otherwise the command's own result.
int RunPivraCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                    bool ShowProgress);

} // namespace pivra
