/*
 * Reads the options of a records query, finds the members that bound one cell, and prints the
 * dataset records behind it as text, CSV or JSON. Reading the options checks only their syntax;
 * names are looked up once the cube exists and the view is laid out on it. The result then passes
 * through one member list per dimension, where an empty list means no restriction, to
 * ReadRecordsOf and on to one of three writers.
 */
#include "cli/recordscommand.h"
#include "cli/clitexts.h"

#include "cli/commandcube.h"
#include "platform/exceptions.h"
#include "source/drillthrough.h"
#include "source/outputtext.h"
#include "source/pivrasource.h"

#include <algorithm>

namespace pivra {

namespace {

// "A=x,B=y" -> (A, x), (B, y). A part without '=' belongs to the text before it, comma and all:
// member texts hold commas ("Jan, 2003", "Q1, 2003"). False when the first part has no '='.
bool ParseCell(const QString& Value, TRecordsCommandOptions& Options, QString& Error) {
    // Starts false for each value, so a repeated --cell must begin with its own DIM= and cannot
    // continue the text of the one before.
    bool named = false; // a DIM= of this value came before
    for (const QString& part : Value.split(QChar(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QChar('='));
        if (equals > 0) {
            // Only the dimension name is trimmed. The text keeps its blanks because it is later
            // compared exactly with the member names.
            Options.Cell.emplace_back(part.left(equals).trimmed(), part.mid(equals + 1));
            named = true;
        } else if (equals < 0 && named) {
            // "Month=Jan, 2003" splits into "Month=Jan" and " 2003"; putting the comma back
            // restores "Jan, 2003". Empty parts were skipped by the split, so a doubled comma
            // comes back as one.
            Options.Cell.back().second += QChar(',') + part;
        } else {
            Error = CliTexts::tr("--cell %1: DIM=TEXT,...").arg(Value);
            return false;
        }
    }
    return true;
}

// Matches the display name only, case included; the field names and binned-date names that --rows
// also accepts are not tried here.
int32_t DimensionNamed(const TPivraSource& Source, const QString& Name) {
    for (int32_t d = 0; d < Source.DimensionCount(); ++d) {
        QString text;
        Source.GetDimensionName(d, text);
        if (text == Name) return d;
    }
    return -1;
}

// The members of each dimension behind the cell: the named one; else those the view shows (a
// drilled or fixed dimension's member, a filter's kept ones), or all (an empty list).
bool CellMembers(const TPivraSource& Source, const TRecordsCommandOptions& Options,
                 std::vector<std::vector<int32_t>>& Members, QString& Error) {
    // Indexed by dimension number. A list left empty stands for all members, so a dimension with
    // nothing drilled, fixed or filtered needs no entry.
    Members.assign(size_t(Source.DimensionCount()), {});
    for (int32_t d = 0; d < Source.DimensionCount(); ++d) {
        const TDimState state = Source.GetDimState(d);
        if ((state == psDrilled || state == psFixed) && Source.GetDimMember(d) >= 0)
            Members[size_t(d)] = {Source.GetDimMember(d)};
        else if (Source.GetKeptCount(d) < Source.GetMemberCount(d))
            for (int32_t m = 0; m < Source.GetMemberCount(d); ++m)
                if (Source.IsMemberKept(d, m)) Members[size_t(d)].push_back(m);
    }
    // Runs after the view's defaults are in place, since a named member replaces the whole list of
    // its dimension, even a filter's kept ones. When a dimension is named twice, the last text
    // wins.
    for (const auto& [name, text] : Options.Cell) {
        const int32_t dim = DimensionNamed(Source, name);
        if (dim < 0) {
            Error = CliTexts::tr("--cell %1: the cube has no dimension %1").arg(name);
            return false;
        }
        // The first member with this text is taken, and the loop condition ends the search there.
        int32_t found = -1;
        for (int32_t m = 0; found < 0 && m < Source.GetMemberCount(dim); ++m) {
            QString member;
            Source.GetMemberName(dim, m, member);
            if (member == text) found = m;
        }
        if (found < 0) {
            Error = CliTexts::tr("--cell %1: %1 has no member '%2'").arg(name, text);
            return false;
        }
        Members[size_t(dim)] = {found};
    }
    return true;
}

// "count" is the total, not the length of "records": with --limit 2 and five records behind the
// cell, two arrays are written and the count is 5.
void WriteJson(const TCellRecords& Records, QTextStream& Out) {
    Out << "{\"columns\":[";
    for (qsizetype c = 0; c < Records.Columns.size(); ++c)
        Out << (c ? "," : "") << JsonString(Records.Columns[c]);
    Out << "],\"records\":[";
    for (size_t r = 0; r < Records.Rows.size(); ++r) {
        Out << (r ? "," : "") << "[";
        for (size_t c = 0; c < Records.Rows[r].size(); ++c)
            Out << (c ? "," : "") << ValueText(Records.Rows[r][c], true);
        Out << "]";
    }
    Out << "],\"count\":" << Records.Count << "}\n";
}

// Writes the header and the rows only, so that each line after the first is a record; the total is
// not part of this format.
void WriteCsv(const TCellRecords& Records, QTextStream& Out) {
    QStringList header;
    for (const QString& column : Records.Columns)
        header << CsvField(column);
    Out << header.join(",") << "\n";
    for (const auto& row : Records.Rows) {
        QStringList fields;
        for (const Variant& value : row)
            fields << CsvField(ValueText(value, false));
        Out << fields.join(",") << "\n";
    }
}

// Aligned columns, two spaces apart, then the count.
void WriteText(const TCellRecords& Records, QTextStream& Out) {
    // The column names go in as the first line, so they are measured and padded like any record.
    std::vector<QStringList> lines{Records.Columns};
    for (const auto& row : Records.Rows) {
        QStringList texts;
        for (const Variant& value : row)
            texts << ValueText(value, false);
        lines.push_back(texts);
    }
    std::vector<int> widths(size_t(Records.Columns.size()), 0);
    for (const QStringList& line : lines)
        for (qsizetype c = 0; c < line.size() && size_t(c) < widths.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], TerminalWidth(line[c]));
    for (const QStringList& line : lines) {
        QString text;
        for (qsizetype c = 0; c < line.size(); ++c) {
            text += line[c];
            // Pads by terminal width, not by character count: in a column 8 wide, a text of width
            // 5 gets 3 + 2 = 5 blanks. The last column gets none, which avoids trailing blanks.
            if (c + 1 < line.size())
                text += QString(widths[size_t(c)] - TerminalWidth(line[c]) + 2, QChar(' '));
        }
        Out << text << "\n";
    }
    Out << CliTexts::tr("%1 of %2 records").arg(Records.Rows.size()).arg(Records.Count) << "\n";
}

} // namespace

std::vector<TOptionSpec> RecordsCommandSpecs() {
    std::vector<TOptionSpec> specs = ViewCommandSpecs();
    specs.push_back(
        {"cell", "DIM=TEXT,...", CliTexts::tr("the cell's members by their text (default: all)")});
    specs.push_back({"limit", "N", CliTexts::tr("print at most N records (default: 10000)")});
    return specs;
}

std::optional<TRecordsCommandOptions> ReadRecordsOptions(const TCommandLine& Line, QString& Error) {
    TRecordsCommandOptions options;
    // Walks every occurrence in the order given, so the pairs of repeated --cell options add up in
    // Options.Cell.
    for (const auto& [name, value] : Line.InOrder())
        if (name == "cell" && !ParseCell(value, options, Error)) return std::nullopt;
    if (Line.IsSet("limit")) {
        const QString value = Line.Value("limit");
        bool number = false;
        // A failed conversion also yields 0, so the flag is what tells "abc" from a valid limit of
        // 0.
        options.Limit = value.toLongLong(&number);
        if (!number || options.Limit < 0) {
            Error = CliTexts::tr("--limit %1: a number of records, 0 or more").arg(value);
            return std::nullopt;
        }
    }
    const auto view = ReadViewOptions(Line, Error);
    if (!view) return std::nullopt;
    options.View = *view;
    return options;
}

int RunRecordsCommand(const TRecordsCommandOptions& Options, QTextStream& Out, QTextStream& Err,
                      bool ShowProgress) {
    return RunWithCube(Options.View.Cube, Err, ShowProgress, [&](TPivraCube& Cube) {
        TPivraSource source;
        source.SetPivraCube(&Cube);
        QString error;
        std::vector<std::vector<int32_t>> members;
        // The layout must come first: CellMembers reads the drill states and kept members that it
        // sets. If it fails, the short circuit keeps its message in error.
        if (!LayOutView(source, Options.View, error) ||
            !CellMembers(source, Options, members, error)) {
            Err << "pivra records: " << error << "\n";
            Err.flush();
            return 2;
        }
        TCellRecords records;
        try {
            // All records are read before anything is written, so a failure here leaves Out
            // untouched.
            records = ReadRecordsOf(source, members, Options.Limit);
        } catch (const Exception& e) {
            Err << "pivra records: " << e.Message() << "\n";
            Err.flush();
            return 1;
        }
        if (Options.View.Format == "json")
            WriteJson(records, Out);
        else if (Options.View.Format == "csv")
            WriteCsv(records, Out);
        else
            WriteText(records, Out);
        Out.flush();
        return 0;
    });
}

} // namespace pivra
