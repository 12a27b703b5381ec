#pragma once
// The pivra command line: `pivra cube ...`, `pivra view ...`, `pivra --help` and `pivra --version`.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pivra {

// The usage text of both commands.
QString PivraUsage();

// The whole command line after the program name (the command first). --help prints the usage to
// Out and returns 0, `pivra COMMAND --help` (or `pivra help COMMAND`) the command's options;
// --version prints "pivra VERSION". A missing or unknown command or a bad option prints what is
// wrong and the usage to Err and returns 2; otherwise the command's own result (1 for a failure).
// --lang LANGUAGE, anywhere on the line, shows the texts in LANGUAGE from then on (SetLanguage).
int RunPivraCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                    bool ShowProgress);

} // namespace pivra
