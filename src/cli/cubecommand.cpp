/*
 * Turns the words of a `pivra cube` command line into a TCubeCommandOptions and runs the command
 * with it. TCommandLine splits the arguments by the option specs; ReadCubeOptions then walks the
 * parsed options in order, hands those with a syntax of their own to small parsers, and checks the
 * combinations once the walk is done. Reading stops at the first fault: Error is set, and nullopt
 * or false goes up through the callers, so partly filled options are not used. RunCubeCommand has
 * RunWithCube build the cube and picks the writer.
 */
#include "cli/cubecommand.h"
#include "cli/clitexts.h"

#include "cli/commandcube.h"
#include "cli/cubeoutput.h"

#include <QDate>

namespace pivra {

namespace {

// FIELD, FIELD:year, FIELD:month@2003-04-01, FIELD:value=TEXT.
std::optional<TCubeFieldOption> ParseDimension(const QString& Text, QString& Error) {
    TCubeFieldOption option;
    option.Kind = dimDimension;
    // Looked for before "@" and the plain colon, so the TEXT may hold both: "City:value=a@b:c"
    // gives the field "City" and the set value "a@b:c".
    const qsizetype valueAt = Text.indexOf(QStringLiteral(":value="));
    if (valueAt >= 0) {
        option.Field = Text.left(valueAt);
        option.Bin = binSet;
        // 7 is the length of ":value=". An empty TEXT passes and leaves SetValue empty.
        option.SetValue = Text.mid(valueAt + 7);
    } else {
        QString optionText = Text;
        // The date comes off before the binning is read: "Sold:month@2003-04-01" splits into the
        // start date "2003-04-01" and "Sold:month", which then gives the field "Sold" and the bin
        // "month".
        const qsizetype at = optionText.indexOf(QChar('@'));
        if (at >= 0) {
            option.StartDate = optionText.mid(at + 1);
            optionText = optionText.left(at);
            // A bare "@" fails here too, since an empty text is no date. Past this check an empty
            // StartDate means that none was given.
            if (!QDate::fromString(option.StartDate, Qt::ISODate).isValid()) {
                Error = CliTexts::tr("--dim %1: the start date must be YYYY-MM-DD").arg(Text);
                return std::nullopt;
            }
        }
        // The first colon ends the field name: "a:b:year" asks for the bin "b:year" and is refused
        // below.
        const qsizetype colon = optionText.indexOf(QChar(':'));
        option.Field = colon >= 0 ? optionText.left(colon) : optionText;
        const QString bin = colon >= 0 ? optionText.mid(colon + 1) : QString();
        if (bin == "year")
            option.Bin = binYear;
        else if (bin == "quarter")
            option.Bin = binQuarter;
        else if (bin == "month")
            option.Bin = binMonth;
        else if (!bin.isEmpty()) {
            // An empty bin, as in "Sold:", counts as no binning and does not get here. Both texts
            // go into one arg call, so a "%2" typed by the user is not filled in a second time.
            Error = CliTexts::tr("--dim %1: unknown binning \"%2\" (year, quarter, month or "
                                 "value=TEXT)")
                        .arg(Text, bin);
            return std::nullopt;
        }
        // The date says where a fiscal year starts, so it needs a bin made of periods;
        // "Sold@2003-04-01" has none.
        if (!option.StartDate.isEmpty() && option.Bin == binNone) {
            Error = CliTexts::tr("--dim %1: a start date needs year, quarter or month binning")
                        .arg(Text);
            return std::nullopt;
        }
    }
    // Covers both forms: ":year" and ":value=x" each leave the field name empty.
    if (option.Field.isEmpty()) {
        Error = CliTexts::tr("--dim %1: no field named").arg(Text);
        return std::nullopt;
    }
    return option;
}

// Matches the exact lower-case words; any other text, "Auto" included, gives nullopt, and the
// caller words the error.
std::optional<TServerGrouping> ServerGroupingOf(const QString& Value) {
    if (Value == u"auto") return sgAuto;
    if (Value == u"never") return sgNever;
    if (Value == u"always") return sgAlways;
    return std::nullopt;
}

// --delimiter CHAR, --header, --no-header, --type FIELD:TYPE.
bool ReadCsvOption(const QString& Name, const QString& Value, TCsvOptions& Options,
                   QString& Error) {
    if (Name == "header" || Name == "no-header") {
        const bool header = Name == "header";
        // Header stays unset until one of the two options comes, which leaves the choice to
        // detection. The same option twice passes; only the opposite one is refused.
        if (Options.Header && *Options.Header != header) {
            Error = CliTexts::tr("--header and --no-header contradict each other");
            return false;
        }
        Options.Header = header;
        return true;
    }
    if (Name == "delimiter") {
        // The word "tab", or a backslash followed by t, becomes the one tab character, so it
        // passes the size check below.
        const QString text = Value == "tab" || Value == "\\t" ? QStringLiteral("\t") : Value;
        // A character above 127 would not survive the cast to char below. The quote and the line
        // ends already have a meaning in CSV and cannot separate fields as well.
        if (text.size() != 1 || text[0].unicode() > 127 || text[0] == '"' || text[0] == '\n' ||
            text[0] == '\r') {
            Error = CliTexts::tr("--delimiter %1: one character other than a quote (or tab)")
                        .arg(Value);
            return false;
        }
        Options.Delimiter = char(text[0].unicode());
        return true;
    }
    // The last colon splits, so a field name may hold colons: "a:b:T" is the field "a:b" with the
    // type word "T". The test colon > 0 refuses both a missing colon (-1) and an empty field name
    // (0).
    const qsizetype colon = Value.lastIndexOf(QChar(':'));
    const auto type = colon > 0 ? CsvTypeOf(Value.mid(colon + 1)) : std::nullopt;
    if (!type) {
        Error = CliTexts::tr("--type %1: FIELD:TYPE, the TYPE %2").arg(Value, CsvTypeWords());
        return false;
    }
    Options.Types.emplace_back(Value.left(colon), *type);
    return true;
}

// One input, and the CSV's options only with a CSV.
bool CheckInput(const TCommandLine& Line, const TCubeCommandOptions& Options, QString& Error) {
    // Only the texts are counted, so an option with an empty value is the same as one not given.
    // --table with --sql makes 2, no input makes 0, and both are refused.
    const int inputs =
        int(!Options.Table.isEmpty()) + int(!Options.Sql.isEmpty()) + int(!Options.Csv.isEmpty());
    if (inputs != 1) {
        Error = CliTexts::tr("name one of --table, --sql or --csv");
        return false;
    }
    if (!Options.Csv.isEmpty() && !Options.Database.isEmpty()) {
        Error = CliTexts::tr("--csv reads a file of its own: no --database");
        return false;
    }
    // Asks the command line instead of CsvOptions, so that the message can name the option given.
    // With several set, the first in this list is named.
    if (Options.Csv.isEmpty())
        for (const char* option : {"delimiter", "header", "no-header", "type"})
            if (Line.IsSet(QLatin1String(option))) {
                Error = CliTexts::tr("--%1 goes with --csv").arg(QLatin1String(option));
                return false;
            }
    return true;
}

} // namespace

// The names must match those ReadCubeOptions compares with: it passes over a name it does not know
// without an error, as it does progress and no-progress, which RunPivraCommand reads. The texts
// are translated at each call, so the language has to be set before.
std::vector<TOptionSpec> CubeOptionSpecs() {
    return {
        {"data", "DIR",
         CliTexts::tr("the folder of the tables and database files (default: PIVRA_DATA)")},
        {"database", "NAME",
         CliTexts::tr("a SQLite file, a folder or a PostgreSQL connection string")},
        {"table", "NAME", CliTexts::tr("the table read")},
        {"sql", "TEXT", CliTexts::tr("the query read")},
        {"csv", "FILE",
         CliTexts::tr("a CSV file read into memory instead of a table (- for standard input)")},
        {"delimiter", "CHAR",
         CliTexts::tr("the CSV's delimiter: , ; | or tab (default: detected)")},
        {"header", {}, CliTexts::tr("the CSV's first line names its fields (default: detected)")},
        {"no-header",
         {},
         CliTexts::tr("the CSV's first line is a record; its fields are Column1, Column2 ...")},
        {"type", "FIELD:TYPE",
         CliTexts::tr("a CSV field's type instead of the one its values give: ") + CsvTypeWords()},
        {"dim", "FIELD[:BIN]",
         CliTexts::tr("a dimension; BIN is year, quarter or month for a date (a fiscal start after "
                      "@YYYY-MM-DD), or value=TEXT for one value against all others")},
        {"sum", "FIELD", CliTexts::tr("the sum of a field")},
        {"count", "FIELD", CliTexts::tr("the count of a field's values")},
        {"min", "FIELD", CliTexts::tr("the least value of a field")},
        {"max", "FIELD", CliTexts::tr("the greatest value of a field")},
        {"max-dims", "N", CliTexts::tr("load at most N dimensions")},
        {"max-sums", "N", CliTexts::tr("load at most N summaries")},
        {"max-cells", "N", CliTexts::tr("load no more dimensions than make N cells")},
        {"raw",
         {},
         CliTexts::tr(
             "locale-free output: ISO-8601 dates, numbers with a point and no grouping, exact "
             "currency")},
        {"progress", {}, CliTexts::tr("show the build's progress on standard error")},
        {"no-progress",
         {},
         CliTexts::tr("show no progress (default: shown when standard error is a terminal)")},
        {"server-grouping", "auto|never|always",
         CliTexts::tr(
             "whether a PostgreSQL server groups the records (default: auto, where the map allows "
             "it)")},
        {"timeout", "SECONDS",
         CliTexts::tr(
             "end a database server's statement that runs longer (and give a server that does not "
             "answer up shortly after)")},
    };
}

std::optional<TCubeCommandOptions> ReadCubeOptions(const TCommandLine& Line, QString& Error) {
    TCubeCommandOptions options;
    // Fields keeps the order of the --dim and summary options on the line; for a single-valued
    // option a later entry replaces an earlier one.
    for (const auto& [name, value] : Line.InOrder()) {
        // Tells whether the value is a whole number that fits an int. Into is assigned even on
        // failure (with 0), so the caller must give up on false.
        const auto number = [&](std::optional<int>& Into) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok) Error = CliTexts::tr("--%1 %2: not a number").arg(name, value);
            Into = n;
            return ok;
        };
        // The whole value is the field name, with no split at a colon: --sum a:b sums the field
        // "a:b".
        const auto summary = [&](TDimFlags Kind) {
            options.Fields.push_back({value, Kind, binNone, {}, {}});
        };
        if (name == "data")
            options.DataFolder = value;
        else if (name == "database")
            options.Database = value;
        else if (name == "table")
            options.Table = value;
        else if (name == "sql")
            options.Sql = value;
        else if (name == "csv")
            options.Csv = value;
        else if (name == "raw")
            options.Raw = true;
        else if (name == "delimiter" || name == "header" || name == "no-header" || name == "type") {
            if (!ReadCsvOption(name, value, options.CsvOptions, Error)) return std::nullopt;
        } else if (name == "dim") {
            const auto option = ParseDimension(value, Error);
            if (!option) return std::nullopt;
            options.Fields.push_back(*option);
        } else if (name == "sum")
            summary(dimSum);
        else if (name == "count")
            summary(dimCount);
        else if (name == "min")
            summary(dimMin);
        else if (name == "max")
            summary(dimMax);
        else if (name == "max-dims") {
            if (!number(options.MaxDimensions)) return std::nullopt;
        } else if (name == "max-sums") {
            if (!number(options.MaxSummaries)) return std::nullopt;
        } else if (name == "max-cells") {
            if (!number(options.MaxCells)) return std::nullopt;
        } else if (name == "server-grouping") {
            const auto mode = ServerGroupingOf(value);
            if (!mode) {
                Error = CliTexts::tr("--server-grouping %1: auto, never or always").arg(value);
                return std::nullopt;
            }
            options.ServerGrouping = *mode;
        } else if (name == "timeout") {
            if (!number(options.Timeout)) return std::nullopt;
            // number() has filled the optional by now, so it can be read. 0 and negative values
            // are refused.
            if (*options.Timeout < 1) {
                Error = CliTexts::tr("--timeout %1: a number of seconds, 1 or more").arg(value);
                return std::nullopt;
            }
        }
    }
    // The map holds one item per field: a field is a dimension or one kind of summary.
    for (size_t a = 0; a < options.Fields.size(); ++a)
        for (size_t b = a + 1; b < options.Fields.size(); ++b)
            if (options.Fields[a].Field == options.Fields[b].Field) {
                // The kinds do not matter in this comparison: --sum Amount --max Amount is refused
                // just as --dim Amount --sum Amount is.
                Error = CliTexts::tr("%1 is named by more than one option; a field is one "
                                     "dimension or one summary")
                            .arg(options.Fields[a].Field);
                return std::nullopt;
            }
    // Has to wait for the end of the loop, because --csv may follow the options that depend on it.
    if (!CheckInput(Line, options, Error)) return std::nullopt;
    return options;
}

std::vector<TOptionSpec> CubeCommandSpecs() {
    // ReadCubeOptions skips the two options added here: ReadCubeCommandOptions reads format, and
    // RunPivraCommand acts on output.
    std::vector<TOptionSpec> specs = CubeOptionSpecs();
    specs.push_back({"format", "json|csv", CliTexts::tr("the output (default: json)")});
    specs.push_back({"output", "FILE",
                     CliTexts::tr("write to FILE (a temporary file renamed over it when done)")});
    return specs;
}

std::optional<TCubeCommandOptions> ReadCubeCommandOptions(const TCommandLine& Line,
                                                          QString& Error) {
    // Checked before the other options are read, so a bad --format is the fault reported when
    // there are several.
    const QString format = Line.IsSet("format") ? Line.Value("format") : QStringLiteral("json");
    if (format != "json" && format != "csv") {
        Error = CliTexts::tr("--format %1: json or csv").arg(format);
        return std::nullopt;
    }
    auto options = ReadCubeOptions(Line, Error);
    if (options) options->Format = format;
    return options;
}

std::optional<TCubeCommandOptions> ParseCubeArguments(const QStringList& Arguments,
                                                      QString& Error) {
    TCommandLine line(CubeCommandSpecs());
    if (!line.Parse(Arguments, Error)) return std::nullopt;
    return ReadCubeCommandOptions(line, Error);
}

int RunCubeCommand(const TCubeCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                   bool ShowProgress) {
    // The value the lambda returns becomes the command's status. When the build fails, RunWithCube
    // returns 1 and nothing reaches Out.
    return RunWithCube(Options, Err, ShowProgress, [&](TPivraCube& Cube) {
        // The writers read every cell before they print anything: a total that cannot be read
        // (one out of its type's range) fails the command with nothing half written.
        if (Options.Format == "csv")
            WriteCubeCsv(Cube, Out);
        else
            WriteCubeJson(Cube, Out);
        Out.flush();
        return 0;
    });
}

} // namespace pivra
