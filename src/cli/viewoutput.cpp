/*
 * Takes a pivoted view out of its source once and prints it as text, CSV or JSON. ReadViewTable
 * copies names, labels, texts and raw values into a TViewTable, and everything after that works
 * from the table alone, so the source is not asked again while printing. Text and CSV share the
 * layout that ViewGridCells builds, so both show the same rows and columns; JSON writes the
 * table's parts directly and is the one format to carry the raw values. Label lists and value rows
 * are matched purely by position, so their sizes must agree.
 */
#include "cli/viewoutput.h"

#include "cli/outputtext.h"
#include "source/pivrasource.h"
#include "source/pivratablemodel.h"

#include <algorithm>

namespace pivra {

namespace {

// ---- Reading the source

QStringList OpenDimensionNames(const TPivraSource& Source, TDimGroup Group, int32_t Levels) {
    QStringList names;
    for (int32_t level = 0; level < Levels; ++level) {
        QString name;
        Source.GetDimensionName(Source.FindDimension(Group, level, true), name);
        names << name;
    }
    return names;
}

// Resolves each level's dimension once, then walks the positions. Every position receives exactly
// Levels entries, blank ones included, because ViewGridCells indexes the labels by level.
std::vector<QStringList> HeaderLabels(const TPivraSource& Source, TDimGroup Group, int32_t Levels,
                                      int32_t Positions) {
    std::vector<int32_t> dims;
    for (int32_t level = 0; level < Levels; ++level)
        dims.push_back(Source.FindDimension(Group, level, true));
    std::vector<QStringList> labels(static_cast<size_t>(Positions));
    for (int32_t p = 0; p < Positions; ++p)
        for (int32_t level = 0; level < Levels; ++level) {
            bool isTotal = false, isGroupStart = false;
            const int32_t member = Source.GetHeaderMember(Group, level, p, isTotal, isGroupStart);
            // Stays empty unless a run starts at this position, which is how a continued run comes
            // out blank.
            QString label;
            // A negative member stands for a total and has no name to look up, so it must be
            // caught before GetMemberName.
            if (isGroupStart && member < 0)
                label = TPivraTableModel::kTotalLabel; // as the grid and the model label it
            else if (isGroupStart)
                Source.GetMemberName(dims[size_t(level)], member, label);
            labels[size_t(p)] << label;
        }
    return labels;
}

// ---- Writing

// Pads Text to Width terminal columns, on the left when Right.
QString Pad(const QString& Text, int Width, bool Right) {
    // Counted in terminal columns, not characters: "小計" is two characters but four columns, so a
    // Width of 6 adds two spaces. Text wider than Width gets no fill.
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

TViewTable ReadViewTable(TPivraSource& Source) {
    TViewTable view;
    const int32_t rows = Source.RowCount(), cols = Source.ColCount();
    view.RowDimensions = OpenDimensionNames(Source, dgRows, Source.OpenRowDims());
    view.ColDimensions = OpenDimensionNames(Source, dgColumns, Source.OpenColDims());
    view.RowLabels = HeaderLabels(Source, dgRows, Source.OpenRowDims(), rows);
    view.ColLabels = HeaderLabels(Source, dgColumns, Source.OpenColDims(), cols);
    // Both matrices get their full size first, so the loop below can write each cell in place.
    view.Values.assign(size_t(rows), std::vector<QString>(size_t(cols)));
    view.Raw.assign(size_t(rows), std::vector<Variant>(size_t(cols)));
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            // Both getters require this output; the view has no use for it.
            int32_t totalCount = 0;
            Source.GetValueText(r, c, view.Values[size_t(r)][size_t(c)], totalCount);
            // The text is read for every cell, but the raw value of an empty cell stays a default
            // Variant, which keeps "no records" distinct from a real zero.
            if (!IsEmptyViewCell(Source, r, c))
                Source.GetValue(r, c, view.Raw[size_t(r)][size_t(c)], totalCount);
        }
    return view;
}

std::vector<QStringList> ViewGridCells(const TViewTable& View) {
    const qsizetype labelCols = View.RowDimensions.size();
    const qsizetype colLevels = View.ColDimensions.size();
    const size_t dataCols = View.ColLabels.size();
    // Full-width rows of empty strings, so cells can be assigned by index. With 1 row dimension
    // and 3 data columns, each row has 4 cells.
    const auto blankRow = [&] { return QStringList(labelCols + qsizetype(dataCols)); };
    std::vector<QStringList> grid;
    // The caption row: the column dimensions' names run along the data columns.
    QStringList& caption = grid.emplace_back(blankRow());
    // Stops at the last data column: with 3 column levels over 2 data columns, two names are
    // written. The caption must be filled before the next emplace_back, which may move the rows
    // and invalidate the reference.
    for (qsizetype level = 0; level < colLevels && size_t(level) < dataCols; ++level)
        caption[labelCols + level] = View.ColDimensions[level];
    // One label row per open column level, outermost first.
    for (qsizetype level = 0; level < colLevels; ++level) {
        QStringList& labels = grid.emplace_back(blankRow());
        for (size_t c = 0; c < dataCols; ++c)
            labels[labelCols + qsizetype(c)] = View.ColLabels[c][level];
    }
    // The row dimensions' names stand in the row just above the data rows.
    for (qsizetype level = 0; level < labelCols; ++level)
        grid.back()[level] = View.RowDimensions[level];
    // Values line up under their column labels because each row's label list holds exactly
    // labelCols entries.
    for (size_t r = 0; r < View.RowLabels.size(); ++r) {
        QStringList line = View.RowLabels[r];
        for (const QString& value : View.Values[r])
            line << value;
        grid.push_back(line);
    }
    // With no column level open, the row dimensions' names were written into this same row, so it
    // stays unless they are blank too.
    const QStringList& first = grid.front();
    if (std::all_of(first.begin(), first.end(), [](const QString& t) { return t.isEmpty(); }))
        grid.erase(grid.begin());
    return grid;
}

void WriteViewText(const TViewTable& View, QTextStream& Out) {
    const std::vector<QStringList> grid = ViewGridCells(View);
    const qsizetype labelCols = View.RowDimensions.size();
    // Widths need a pass over the whole grid before the first line can be written.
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
        // Blank cells at the end of a line would otherwise leave their padding behind.
        while (text.endsWith(QChar(' ')))
            text.chop(1);
        Out << text << "\n";
    }
}

void WriteViewCsv(const TViewTable& View, QTextStream& Out) {
    for (const QStringList& line : ViewGridCells(View)) {
        QStringList fields;
        for (const QString& cell : line)
            fields << CsvField(cell);
        Out << fields.join(QChar(',')) << "\n";
    }
}

void WriteViewJson(const TViewTable& View, QTextStream& Out) {
    // Accepts a QStringList as well as a vector of QString, so labels and value texts share one
    // writer.
    const auto strings = [&](const auto& Texts) {
        WriteJsonStrings(QStringList(Texts.begin(), Texts.end()), Out);
    };
    Out << "{\"rowDimensions\":";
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
            // Raw values bypass JsonString, so they are not written as quoted texts.
            Out << "[";
            for (size_t c = 0; c < Values.size(); ++c)
                Out << (c ? "," : "") << ValueText(Values[c], true);
            Out << "]";
        },
        Out);
    Out << "}\n";
}

} // namespace pivra
