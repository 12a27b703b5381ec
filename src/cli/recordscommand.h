#pragma once
// `pivra records`: builds a cube and lays out a view as `pivra view` does, then prints the
// dataset's records behind one cell of it.
//
//   pivra records VIEW-OPTIONS [--cell DIM=TEXT,...] [--limit N] [--format text|csv|json]
//
// --cell names the cell's members by their text (a repeated option adds to it); a dimension it
// leaves out takes every member the view shows of it (the kept ones of a --filter). --limit caps
// the records printed (10,000 by default); the count of all is printed as well. The JSON is
// {"columns":[NAME,...],"records":[[V,...],...],"count":TOTAL}.

#include "cli/viewcommand.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <utility>
#include <vector>

namespace pivra {

struct TRecordsCommandOptions {
    TViewCommandOptions View;
    std::vector<std::pair<QString, QString>> Cell; // dimension name, member text
    int64_t Limit = 10000;                         // View.Format is the output's format
};

// The options of `pivra records`: the view's, --cell and --limit.
std::vector<TOptionSpec> RecordsCommandSpecs();
// Reads them from a parsed command line; sets Error to a message naming the option at fault.
std::optional<TRecordsCommandOptions> ReadRecordsOptions(const TCommandLine& Line, QString& Error);

// A build that fails: its message, 1; a name or text that names nothing: 2.
int RunRecordsCommand(const TRecordsCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                      bool ShowProgress);

} // namespace pivra
