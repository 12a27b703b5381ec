#pragma once
// `pivra cube`: builds a cube from a table or a query and prints all of it.
//
//   pivra cube [--data DIR] [--database NAME] (--table NAME | --sql TEXT | --csv FILE)
//              [--delimiter CHAR] [--header | --no-header] [--type FIELD:TYPE]...
//              [--dim FIELD[:year|:quarter|:month][@YYYY-MM-DD]]...  [--dim FIELD:value=TEXT]...
//              [--sum FIELD]... [--count FIELD]... [--min FIELD]... [--max FIELD]...
//              [--max-dims N] [--max-sums N] [--max-cells N] [--timeout SECONDS]
//              [--format json|csv] [--server-grouping auto|never|always]
//
// With no --dim and no summary option the map is derived from the dataset (a query's from its
// select list and grouping); otherwise every field named by an option is loaded as it says and
// every other field is not loaded, a query's as a table's (its records as they come, its count
// options counting them). The TEXT of a date field's value= may be ISO-8601 ("2003-01-31").
// --server-grouping sets the cube's ServerGrouping (default auto): whether a PostgreSQL server
// groups the records of its table or query, or streams them.
// --csv reads a CSV file ("-": standard input) into memory (engine/csvreader.h); --delimiter,
// --header, --no-header and --type say how, where the reader's detection is not wanted.
// --timeout ends a database server's statement that runs longer than SECONDS (the build fails
// with the server's message; a server that does not answer at all is given up shortly after).

#include "cube/servergroupingmode.h"
#include "dimmap/dimenums.h"
#include "engine/csvreader.h"
#include "platform/commandline.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

namespace pivra {

// One --dim or summary option.
struct TCubeFieldOption {
    QString Field;
    TDimFlags Kind = dimDimension;
    TBinType Bin = binNone;
    QString StartDate; // YYYY-MM-DD of a date bin's fiscal start; empty for calendar years
    QString SetValue;  // the value of single-value set binning
};

struct TCubeCommandOptions {
    QString DataFolder; // --data: the default location of tables and database files
    QString Database;   // --database: a SQLite file, a folder or a connection string (a relative
                        // file or folder within --data, when given)
    QString Table;      // --table
    QString Sql;        // --sql
    QString Csv;        // --csv: a CSV file read into memory ("-": standard input)
    TCsvOptions CsvOptions; // --delimiter, --header or --no-header, --type
    std::vector<TCubeFieldOption> Fields;
    std::optional<int> MaxDimensions, MaxSummaries, MaxCells;
    std::optional<int> Timeout;               // --timeout: seconds a server's statement may run
    QString Format = QStringLiteral("json");  // json or csv
    TServerGrouping ServerGrouping = sgAuto;  // --server-grouping
    QString Command = QStringLiteral("cube"); // the command run: cube or view
    bool Raw = false; // --raw: texts that do not depend on the user's locale
};

// The options that name the cube, shared by `pivra cube` and `pivra view`.
std::vector<TOptionSpec> CubeOptionSpecs();
// Those options and --format json|csv.
std::vector<TOptionSpec> CubeCommandSpecs();

// Reads the options of CubeOptionSpecs from a parsed command line (every other option is left to
// the caller; Format stays json). Returns the options, or sets Error to a message naming the
// option at fault.
std::optional<TCubeCommandOptions> ReadCubeOptions(const TCommandLine& Line, QString& Error);

// The options of CubeCommandSpecs from a parsed command line.
std::optional<TCubeCommandOptions> ReadCubeCommandOptions(const TCommandLine& Line, QString& Error);

// Reads the arguments after "cube". Returns the options, or sets Error to a message naming the
// argument at fault.
std::optional<TCubeCommandOptions> ParseCubeArguments(const QStringList& Arguments, QString& Error);

// Builds the cube and prints it to Out. A failing build prints the cube's message to Err and
// returns 1; success returns 0. With ShowProgress a progress line goes to Err while the build
// runs longer than a moment.
int RunCubeCommand(const TCubeCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                   bool ShowProgress);

} // namespace pivra
