#include "source/viewtablewriters.h"

#include "source/outputtext.h"
#include "source/viewsheet.h"

#include <algorithm>

namespace pivra {

namespace {

// Pads Text to Width terminal columns, on the left when Right.
QString Pad(const QString& Text, int Width, bool Right) {
    const QString fill(std::max(0, Width - TerminalWidth(Text)), QChar(' '));
    return Right ? fill + Text : Text + fill;
}

void WriteJsonStrings(const QStringList& Texts, QTextStream& Out) {
    Out << "[";
    for (qsizetype i = 0; i < Texts.size(); ++i)
        Out << (i ? "," : "") << JsonString(Texts[i]);
    Out << "]";
}

// [[...],[...]]: one inner list per entry, each written by Write.
template <typename List, typename Writer>
void WriteJsonRows(const std::vector<List>& Rows, Writer Write, QTextStream& Out) {
    Out << "[";
    for (size_t r = 0; r < Rows.size(); ++r) {
        Out << (r ? "," : "");
        Write(Rows[r]);
    }
    Out << "]";
}

} // namespace

std::vector<QStringList> ViewGridCells(const TViewTable& View) {
    const qsizetype labelCols = View.RowDimensions.size();
    const qsizetype colLevels = View.ColDimensions.size();
    const size_t dataCols = View.ColLabels.size();
    const auto blankRow = [&] { return QStringList(labelCols + qsizetype(dataCols)); };
    std::vector<QStringList> grid;
    // The caption row: the column dimensions' names run along the first data columns, where the
    // grid draws them: level L above view column L (a table without positions holds them all).
    QStringList& caption = grid.emplace_back(blankRow());
    for (size_t c = 0; c < dataCols; ++c) {
        const qsizetype position =
            c < View.ColPositions.size() ? View.ColPositions[c] : qsizetype(c);
        if (position < colLevels) caption[labelCols + qsizetype(c)] = View.ColDimensions[position];
    }
    // The summary shown, named in the corner above the row labels; without column levels the
    // caption row holds the row dimensions' names, and the summary a row of its own above them.
    if (!View.Summary.isEmpty() && labelCols > 0) {
        if (colLevels == 0) grid.emplace_back(blankRow());
        grid.front()[0] = View.Summary;
    }
    // One label row per open column level, outermost first.
    for (qsizetype level = 0; level < colLevels; ++level) {
        QStringList& labels = grid.emplace_back(blankRow());
        for (size_t c = 0; c < dataCols; ++c)
            labels[labelCols + qsizetype(c)] = View.ColLabels[c][level];
    }
    // The row dimensions' names stand in the row just above the data rows.
    for (qsizetype level = 0; level < labelCols; ++level)
        grid.back()[level] = View.RowDimensions[level];
    for (size_t r = 0; r < View.RowLabels.size(); ++r) {
        QStringList line = View.RowLabels[r];
        for (const QString& value : View.Values[r])
            line << value;
        grid.push_back(line);
    }
    const QStringList& first = grid.front();
    if (std::all_of(first.begin(), first.end(), [](const QString& t) { return t.isEmpty(); }))
        grid.erase(grid.begin());
    return grid;
}

void WriteViewText(const TViewTable& View, QTextStream& Out) {
    // The data's control characters (a terminal escape sequence in a member, say) are shown, never
    // sent to the terminal.
    std::vector<QStringList> grid = ViewGridCells(View);
    for (QStringList& line : grid)
        for (QString& cell : line)
            cell = VisibleText(cell);
    const qsizetype labelCols = View.RowDimensions.size();
    std::vector<int> widths;
    for (const QStringList& line : grid) {
        widths.resize(std::max(widths.size(), size_t(line.size())), 0);
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], TerminalWidth(line[c]));
    }
    for (const QStringList& line : grid) {
        QString text;
        for (qsizetype c = 0; c < line.size(); ++c)
            text += (c ? QStringLiteral("  ") : QString()) +
                    Pad(line[c], widths[size_t(c)], c >= labelCols);
        while (text.endsWith(QChar(' ')))
            text.chop(1);
        Out << text << "\n";
    }
}

void WriteViewCsv(const TViewTable& View, QTextStream& Out) {
    const TViewSheet sheet(View);
    for (int32_t row = 0; row < sheet.RowCount(); ++row) {
        for (int32_t col = 0; col < sheet.ColCount(); ++col)
            Out << (col ? "," : "") << CsvField(sheet.Text(row, col));
        Out << "\n";
    }
}

void WriteViewJson(const TViewTable& View, QTextStream& Out) {
    const auto strings = [&](const auto& Texts) {
        WriteJsonStrings(QStringList(Texts.begin(), Texts.end()), Out);
    };
    Out << "{";
    if (!View.Summary.isEmpty()) Out << "\"summary\":" << JsonString(View.Summary) << ",";
    Out << "\"rowDimensions\":";
    strings(View.RowDimensions);
    Out << ",\"colDimensions\":";
    strings(View.ColDimensions);
    Out << ",\"rows\":";
    WriteJsonRows(View.RowLabels, strings, Out);
    Out << ",\"cols\":";
    WriteJsonRows(View.ColLabels, strings, Out);
    Out << ",\"values\":";
    WriteJsonRows(View.Values, strings, Out);
    Out << ",\"raw\":";
    WriteJsonRows(
        View.Raw,
        [&](const std::vector<Variant>& Values) {
            Out << "[";
            for (size_t c = 0; c < Values.size(); ++c)
                Out << (c ? "," : "") << ValueText(Values[c], true);
            Out << "]";
        },
        Out);
    Out << "}\n";
}

QString ViewCopyText(const TViewTable& View) {
    const qsizetype rowLevels = View.RowDimensions.size();
    const qsizetype colLevels = View.ColDimensions.size();
    QStringList lines;
    for (qsizetype level = 0; level < colLevels; ++level) {
        QStringList fields;
        for (qsizetype l = 0; l < rowLevels; ++l)
            fields << (level == colLevels - 1 ? View.RowDimensions[l] : QString());
        for (size_t c = 0; c < View.ColLabels.size(); ++c)
            fields << View.FullColLabel(c, level);
        lines << fields.join(u'\t');
    }
    for (size_t r = 0; r < View.RowLabels.size(); ++r) {
        QStringList fields;
        for (qsizetype level = 0; level < rowLevels; ++level)
            fields << View.FullRowLabel(r, level);
        for (const QString& value : View.Values[r])
            fields << value;
        lines << fields.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace pivra
