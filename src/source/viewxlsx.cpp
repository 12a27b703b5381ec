/*
 * Turns a laid-out view into an XLSX file with libxlsxwriter, built in a temporary folder and then
 * copied over the target. WriteViewXlsx checks the sheet limits, opens the workbook, makes the
 * shared formats, writes the view cell by cell, adds the optional chart and cube sheets, closes
 * the workbook and only then publishes it. Errors of the library's write calls are not thrown
 * where they occur: TWorkbook keeps the first one and Close reports it. Size limits and file
 * errors raise an exception at once, and the target then stays as it was.
 */
#include "source/viewxlsx.h"

#include "source/viewheading.h"

#include "cube/cubecells.h"
#include "cube/pivracube.h"
#include "cube/summary.h"
#include "platform/exceptions.h"
#include "platform/formatsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include <xlsxwriter.h>

namespace pivra {

namespace {

// Reason goes into the message as it is, so callers fill in its own placeholders first.
[[noreturn]] void RaiseCannotWrite(const QString& Path, const QString& Reason) {
    throw Exception(
        FormatMessage(QCoreApplication::translate("pivra::Source", "Cannot write \"%s\": %s"),
                      {QDir::toNativeSeparators(Path), Reason}));
}

// The columns a text takes in a spreadsheet's default font: wide (East Asian) characters two. A
// character beyond the basic plane counts by its first half only.
int TextColumns(const QString& Text) {
    // Works on UTF-16 units: one from U+1100 up counts two, a lower one counts one, a low
    // surrogate nothing. "Ab" gives 2; a character beyond the basic plane gives 2 for its high
    // surrogate and 0 for the rest. The result only sizes columns, so an estimate is enough.
    int columns = 0;
    for (const QChar c : Text)
        if (!c.isLowSurrogate()) columns += c.unicode() >= 0x1100 ? 2 : 1;
    return columns;
}

// ---- The workbook and its formats

// A workbook being written; its first error is kept, and the calls after it do nothing.
class TWorkbook {
public:
    // A null result is not recorded as an error here, so the caller has to test Book() before
    // using it.
    explicit TWorkbook(const QString& File)
        : FBook(workbook_new(QFile::encodeName(File).constData())) {}
    // Frees a workbook that was never closed, as when an exception unwinds. After Close the
    // pointer is null, so nothing is freed twice.
    ~TWorkbook() {
        if (FBook) lxw_workbook_free(FBook);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    lxw_workbook* Book() const { return FBook; }
    // Returns null on failure and records the error, so a caller can simply skip its sheet and
    // leave the report to Close.
    lxw_worksheet* AddSheet(const char* Name) {
        lxw_worksheet* sheet = FBook ? workbook_add_worksheet(FBook, Name) : nullptr;
        if (!sheet) Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return sheet;
    }
    // Keeps Error when it is the first.
    void Check(lxw_error Error) {
        if (Error != LXW_NO_ERROR && FError == LXW_NO_ERROR) FError = Error;
    }
    void Fail(lxw_error Error) { Check(Error); }
    bool Failed() const { return FError != LXW_NO_ERROR; }
    lxw_error Error() const { return FError; }
    // Writes the file; the workbook is gone afterwards.
    lxw_error Close() {
        // workbook_close frees the workbook even when it fails, so FBook is cleared first to keep
        // the destructor away from it. The result is the first error of the whole run: a cell that
        // failed earlier makes Close fail even when the file itself could be written.
        lxw_workbook* book = FBook;
        FBook = nullptr;
        const lxw_error error = book ? workbook_close(book) : LXW_ERROR_MEMORY_MALLOC_FAILED;
        Check(error);
        return FError;
    }

private:
    lxw_workbook* FBook;
    lxw_error FError = LXW_NO_ERROR;
};

// The formats of the view's cells, made once per workbook.
struct TCellFormats {
    // The workbook owns these formats and frees them with itself, so none may be used after Close.
    lxw_format* Heading = nullptr;     // the summary's name
    lxw_format* HeadingRest = nullptr; // the pinned dimensions
    lxw_format* Caption = nullptr;
    lxw_format* Label = nullptr;
    lxw_format* TotalLabel = nullptr;
    lxw_format *Number = nullptr, *TotalNumber = nullptr;
    lxw_format *Date = nullptr, *TotalDate = nullptr;
};

lxw_format* TableFormat(lxw_workbook* Book, uint32_t Fill, bool Bold) {
    lxw_format* format = workbook_add_format(Book);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_border_color(format, 0x808080);
    // NoFill is a marker and not a colour; both fill calls are skipped for it, and the cell keeps
    // only its border.
    if (Fill != TSheetColors::NoFill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, Fill);
    }
    if (Bold) format_set_bold(format);
    return format;
}

lxw_format* ValueFormat(lxw_workbook* Book, uint32_t Fill, bool Bold, const QString& Code) {
    lxw_format* format = TableFormat(Book, Fill, Bold);
    // "General" is what a new format has already, so only other codes are set.
    if (Code != QLatin1String("General")) format_set_num_format(format, Code.toUtf8().constData());
    return format;
}

// Some date value carries a time of day.
bool AnyTimeOfDay(const TViewSheet& Sheet) {
    for (const auto& row : Sheet.Table().Raw)
        for (const Variant& value : row)
            if (value.VarType() == varDate) {
                // AsDate counts in days, so the fraction is the time: 45000.5 leaves 0.5 and ends
                // the search, while 45000.0 leaves 0 and the search goes on.
                double day = 0;
                if (std::modf(value.AsDate(), &day) != 0) return true;
            }
    return false;
}

TCellFormats MakeFormats(lxw_workbook* Book, const TViewSheet& Sheet, const TXlsxOptions& Options) {
    const TSheetColors& colors = Options.Colors;
    const TFormatSettings& settings = FormatSettings();
    // A copy, because HasTime is replaced by what the values really hold; the view's own format
    // stays untouched.
    TValueFormat shown = Sheet.Table().ValueFormat;
    const bool hasTime = AnyTimeOfDay(Sheet);
    shown.HasTime = hasTime;
    // Under a date summary a plain number would be shown as a date if it took the summary's code,
    // so it falls back to General.
    const QString numberCode = shown.Kind == TValueFormat::vkDate ? QStringLiteral("General")
                                                                  : ExcelFormatOf(shown, settings);
    // Dates are dates whatever the summary's kind says.
    const QString dateCode = shown.Kind == TValueFormat::vkDate
                                 ? ExcelFormatOf(shown, settings)
                                 : ExcelDateFormat(QString(), settings, hasTime);
    TCellFormats f;
    f.Heading = workbook_add_format(Book);
    format_set_bold(f.Heading);
    f.HeadingRest = workbook_add_format(Book);
    f.Caption = TableFormat(Book, colors.Caption, true);
    format_set_align(f.Caption, LXW_ALIGN_CENTER);
    f.Label = TableFormat(Book, colors.Label, false);
    f.TotalLabel = TableFormat(Book, colors.LabelSum, true);
    // Horizontal and vertical alignment are kept separately by the library, so the second call
    // adds to the first. The vertical one matters for labels merged over several rows.
    for (lxw_format* label : {f.Label, f.TotalLabel}) {
        format_set_align(label, LXW_ALIGN_CENTER);
        format_set_align(label, LXW_ALIGN_VERTICAL_CENTER);
    }
    f.Number = ValueFormat(Book, colors.Data, false, numberCode);
    f.TotalNumber = ValueFormat(Book, colors.DataSum, true, numberCode);
    f.Date = ValueFormat(Book, colors.Data, false, dateCode);
    f.TotalDate = ValueFormat(Book, colors.DataSum, true, dateCode);
    return f;
}

// ---- The view's sheet

class TViewSheetWriter {
public:
    // Book, View and Formats are held by reference and must outlive the writer. The -1 entries
    // mean that no run covers anything yet, so row 0 passes the test in WriteLabel.
    TViewSheetWriter(TWorkbook& Book, lxw_worksheet* Sheet, const TViewSheet& View,
                     const TCellFormats& Formats)
        : FBook(Book), FSheet(Sheet), FView(View), FFormats(Formats),
          FCoveredBelow(size_t(View.LabelCols()), -1), FWidths(size_t(View.ColCount()), 0) {}

    // Cells come before column widths, because the widths are known only after every text has been
    // measured. Rows must go top down and columns left to right, since WriteLabel relies on
    // meeting the first cell of a run before the others. A recorded error ends the loop after the
    // current row.
    void Write() {
        for (int32_t row = 0; row < FView.RowCount() && !FBook.Failed(); ++row) {
            // Header runs stay within one row, so this mark starts afresh each time; the marks in
            // FCoveredBelow have to last across rows.
            FCoveredRight = -1;
            for (int32_t col = 0; col < FView.ColCount(); ++col)
                WriteCell(row, col);
        }
        worksheet_freeze_panes(FSheet, lxw_row_t(FView.HeaderRows()), lxw_col_t(FView.LabelCols()));
        // Two columns of padding, kept between 8 and 60: a widest text of 3 gives 8, one of 20
        // gives 22, one of 100 gives 60.
        for (size_t col = 0; col < FWidths.size(); ++col)
            FBook.Check(worksheet_set_column(FSheet, lxw_col_t(col), lxw_col_t(col),
                                             std::clamp(FWidths[col] + 2, 8, 60), nullptr));
    }

private:
    void WriteCell(int32_t Row, int32_t Col) {
        const TSheetRole role = FView.Role(Row, Col);
        switch (role) {
        case srBlank:
            return;
        case srHeading:
            // Headings are not measured, so a long one does not widen the column it starts in.
            WriteText(Row, Col, FView.Text(Row, Col),
                      Col == 0 ? FFormats.Heading : FFormats.HeadingRest);
            return;
        case srCaption:
            Measure(Col, FView.Text(Row, Col));
            WriteText(Row, Col, FView.Text(Row, Col), FFormats.Caption);
            return;
        case srLabel:
        case srTotalLabel:
            WriteLabel(Row, Col, role == srTotalLabel ? FFormats.TotalLabel : FFormats.Label);
            return;
        case srData:
        case srTotalData:
            WriteValue(Row, Col, role == srTotalData);
            return;
        }
    }

    // A run's label is one merged cell; the cells it covers are not written again.
    void WriteLabel(int32_t Row, int32_t Col, lxw_format* Format) {
        // Row labels run downwards and header labels to the right; this flag picks the direction
        // for the rest of the method.
        const bool rowLabel = Row >= FView.HeaderRows();
        // If a row label's run spans rows 3 to 5, row 3 merges it and stores 5 for the column, so
        // rows 4 and 5 return here. Writing them again would put cells into a range already
        // merged.
        if (rowLabel ? Row <= FCoveredBelow[size_t(Col)] : Col <= FCoveredRight) return;
        const QString text = FView.Text(Row, Col);
        const int32_t end = FView.RunEnd(Row, Col);
        // The library refuses to merge a single cell, so a run of length one is written as an
        // ordinary text below.
        if (end > (rowLabel ? Row : Col)) {
            const lxw_row_t lastRow = lxw_row_t(rowLabel ? end : Row);
            const lxw_col_t lastCol = lxw_col_t(rowLabel ? Col : end);
            FBook.Check(worksheet_merge_range(FSheet, lxw_row_t(Row), lxw_col_t(Col), lastRow,
                                              lastCol, text.toUtf8().constData(), Format));
            (rowLabel ? FCoveredBelow[size_t(Col)] : FCoveredRight) = end;
            if (rowLabel) Measure(Col, text); // a wide run's text needs no wide column
            return;
        }
        Measure(Col, text);
        WriteText(Row, Col, text, Format);
    }

    void WriteValue(int32_t Row, int32_t Col, bool Total) {
        const Variant& value = FView.Value(Row, Col);
        lxw_format* format = Total ? FFormats.TotalNumber : FFormats.Number;
        const lxw_row_t r = lxw_row_t(Row);
        const lxw_col_t c = lxw_col_t(Col);
        // Measures the text the view shows, not the raw number, since the formatted form is what
        // needs the room.
        Measure(Col, FView.ValueText(Row, Col));
        switch (value.VarType()) {
        // Written as a blank rather than skipped, so that an empty cell still gets its border and
        // fill.
        case varEmpty:
        case varNull:
            FBook.Check(worksheet_write_blank(FSheet, r, c, format));
            return;
        case varDate:
            // The day count is written as a plain number; only the date format makes it appear as
            // a date.
            FBook.Check(worksheet_write_number(FSheet, r, c, value.AsDate(),
                                               Total ? FFormats.TotalDate : FFormats.Date));
            return;
        case varBoolean:
            FBook.Check(worksheet_write_boolean(FSheet, r, c, value.AsBoolean(), format));
            return;
        case varString:
        case varOleStr:
            WriteText(Row, Col, FView.ValueText(Row, Col), format);
            return;
        default:
            break;
        }
        const double amount = value.AsDouble();
        // A sheet holds no infinities: such a total keeps the text the view shows for it.
        if (!std::isfinite(amount))
            WriteText(Row, Col, FView.ValueText(Row, Col), format);
        else
            FBook.Check(worksheet_write_number(FSheet, r, c, amount, format));
    }

    void WriteText(int32_t Row, int32_t Col, const QString& Text, lxw_format* Format) {
        // An empty text still gets a cell, so that its format shows.
        if (Text.isEmpty())
            FBook.Check(worksheet_write_blank(FSheet, lxw_row_t(Row), lxw_col_t(Col), Format));
        else
            FBook.Check(worksheet_write_string(FSheet, lxw_row_t(Row), lxw_col_t(Col),
                                               Text.toUtf8().constData(), Format));
    }

    void Measure(int32_t Col, const QString& Text) {
        int& width = FWidths[size_t(Col)];
        width = std::max(width, TextColumns(Text));
    }

    TWorkbook& FBook;
    lxw_worksheet* FSheet;
    const TViewSheet& FView;
    const TCellFormats& FFormats;
    std::vector<int32_t> FCoveredBelow; // per label column: the last row a merged run covers
    int32_t FCoveredRight = -1;         // in the current row: the last column a run covers
    std::vector<int> FWidths;           // per column: the widest text, in character columns
};

void CheckSize(const TViewSheet& View, const QString& Path) {
    // Exactly LXW_ROW_MAX rows still fit, because the library counts rows from 0; the same holds
    // for the columns below.
    if (View.RowCount() > LXW_ROW_MAX)
        RaiseCannotWrite(Path, QCoreApplication::translate("pivra::Source",
                                                           "the view has %1 rows; a sheet holds %2")
                                   .arg(View.RowCount())
                                   .arg(LXW_ROW_MAX));
    if (View.ColCount() > LXW_COL_MAX)
        RaiseCannotWrite(Path, QCoreApplication::translate(
                                   "pivra::Source", "the view has %1 columns; a sheet holds %2")
                                   .arg(View.ColCount())
                                   .arg(LXW_COL_MAX));
}

void AddChartSheet(TWorkbook& Book, const QByteArray& Png) {
    lxw_worksheet* sheet = Book.AddSheet("Chart");
    if (!sheet) return;
    Book.Check(worksheet_insert_image_buffer(
        sheet, 0, 0, reinterpret_cast<const unsigned char*>(Png.constData()), size_t(Png.size())));
}

// ---- The cube's cells in long form

// One number format per summary: its display format, dates as dates.
std::vector<lxw_format*> SummaryFormats(lxw_workbook* Book, TCustomDataStore& Cube) {
    // Entry s belongs to summary s; AddCellsSheet picks the format by that index.
    std::vector<lxw_format*> formats;
    for (int32_t s = 0; s < Cube.SummaryCount(); ++s) {
        const TValueFormat format = ValueFormatOf(Cube.DataCache().Summaries(s)->Definition);
        lxw_format* cell = workbook_add_format(Book);
        const QString code = ExcelFormatOf(format, FormatSettings());
        if (code != QLatin1String("General"))
            format_set_num_format(cell, code.toUtf8().constData());
        formats.push_back(cell);
    }
    return formats;
}

void WriteCellValue(TWorkbook& Book, lxw_worksheet* Sheet, lxw_row_t Row, lxw_col_t Col,
                    const Variant& Value, lxw_format* Format) {
    switch (Value.VarType()) {
    case varEmpty:
    // Unlike in the view's sheet, nothing is written for an empty value: these cells have no
    // border or fill to keep.
    case varNull:
        return;
    case varBoolean:
        Book.Check(worksheet_write_boolean(Sheet, Row, Col, Value.AsBoolean(), Format));
        return;
    case varString:
    case varOleStr:
        Book.Check(
            worksheet_write_string(Sheet, Row, Col, Value.AsString().toUtf8().constData(), Format));
        return;
    default:
        break;
    }
    const double number = Value.VarType() == varDate ? Value.AsDate() : Value.AsDouble();
    // Infinities and NaN are left out here, with no text in their place.
    if (std::isfinite(number)) Book.Check(worksheet_write_number(Sheet, Row, Col, number, Format));
}

// A header of the dimension and summary names, then one row per cell: each dimension's member
// text (empty for all members), each summary's value.
void AddCellsSheet(TWorkbook& Book, TCustomDataStore& Cube, const QString& Path) {
    lxw_worksheet* sheet = Book.AddSheet("Cells");
    if (!sheet) return;
    const int32_t dims = Cube.DimensionCount();
    const int32_t sums = Cube.SummaryCount();
    lxw_format* bold = workbook_add_format(Book.Book());
    format_set_bold(bold);
    std::vector<int> widths(size_t(dims + sums), 0);
    // Each text of the header and the dimension columns passes through here, so the widths follow
    // them; summary values are not measured, and their columns are sized by the summary's name.
    const auto text = [&](lxw_row_t Row, lxw_col_t Col, const QString& Text, lxw_format* Format) {
        widths[Col] = std::max(widths[Col], TextColumns(Text));
        if (!Text.isEmpty())
            Book.Check(worksheet_write_string(sheet, Row, Col, Text.toUtf8().constData(), Format));
    };
    QString name;
    for (int32_t d = 0; d < dims; ++d) {
        Cube.GetDimensionName(d, name);
        text(0, lxw_col_t(d), name, bold);
    }
    for (int32_t s = 0; s < sums; ++s) {
        Cube.GetSummaryName(s, name);
        text(0, lxw_col_t(dims + s), name, bold);
    }
    // The member texts are fetched once before the walk, so that each cell only has to index into
    // them.
    std::vector<QStringList> members(static_cast<size_t>(dims));
    for (int32_t d = 0; d < dims; ++d)
        for (int32_t v = 0; v < Cube.GetValueCount(d); ++v) {
            Cube.GetValueAsString(d, v, name);
            members[size_t(d)] << name;
        }
    const std::vector<lxw_format*> formats = SummaryFormats(Book.Book(), Cube);
    // The walk marks the totals it reads; they belong to no current summary afterwards.
    struct TResetTotals {
        // Tied to the scope, so the totals are reset even when the row limit below raises out of
        // the walk.
        TCustomDataStore& Cube;
        ~TResetTotals() { Cube.DataCache().ResetTotals(); }
    } reset{Cube};
    lxw_row_t row = 0;
    ForEachCubeCell(Cube, [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values) {
        // Row 0 is the header, so the count is raised before use and the first cell lands in row
        // 1. The last usable row is LXW_ROW_MAX - 1, which is also the number of cells that fit.
        if (++row >= LXW_ROW_MAX)
            RaiseCannotWrite(
                Path, QCoreApplication::translate("pivra::Source",
                                                  "the cube has more cells than a sheet's %1 rows")
                          .arg(LXW_ROW_MAX - 1));
        // After an error the walk still runs to its end, but writes nothing more.
        if (Book.Failed()) return;
        for (int32_t d = 0; d < dims; ++d) {
            // A negative member stands for all members of the dimension and must not be used as an
            // index; its cell stays empty.
            const int16_t member = Coord.Items(d);
            text(row, lxw_col_t(d), member < 0 ? QString() : members[size_t(d)][member], nullptr);
        }
        for (int32_t s = 0; s < sums; ++s)
            WriteCellValue(Book, sheet, row, lxw_col_t(dims + s), Values[size_t(s)],
                           formats[size_t(s)]);
    });
    worksheet_freeze_panes(sheet, 1, 0);
    for (size_t col = 0; col < widths.size(); ++col)
        Book.Check(worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col),
                                        std::clamp(widths[col] + 2, 10, 60), nullptr));
}

// Copies the finished workbook to Path, replacing it in one step.
void Publish(const QString& Written, const QString& Path) {
    QFile in(Written);
    QSaveFile out(Path);
    if (!in.open(QIODevice::ReadOnly)) RaiseCannotWrite(Path, in.errorString());
    if (!out.open(QIODevice::WriteOnly)) RaiseCannotWrite(Path, out.errorString());
    // Copies in blocks of 1 MiB (1 << 20 bytes), so a large workbook is never held in memory
    // whole.
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (out.write(block) != block.size()) RaiseCannotWrite(Path, out.errorString());
    }
    // Until commit succeeds Path keeps its old content; leaving by an exception earlier discards
    // what QSaveFile has written.
    if (!out.commit()) RaiseCannotWrite(Path, out.errorString());
}

} // namespace

void WriteViewXlsx(const TViewSheet& Sheet, const QString& Path, const TXlsxOptions& Options) {
    // Checked before anything is created, so a view that is too large costs no work.
    CheckSize(Sheet, Path);
    // The library writes a file by name: it writes into a folder of its own, and the file goes to
    // Path only when it is complete.
    QTemporaryDir folder;
    if (!folder.isValid()) RaiseCannotWrite(Path, folder.errorString());
    const QString written = folder.filePath(QStringLiteral("view.xlsx"));
    {
        // The inner scope ends the workbook's life before the file is copied.
        TWorkbook book(written);
        if (!book.Book())
            RaiseCannotWrite(Path, QCoreApplication::translate("pivra::Source", "out of memory"));
        lxw_worksheet* view = book.AddSheet("View");
        if (view) {
            // The formats are a named local because the writer only refers to them.
            const TCellFormats formats = MakeFormats(book.Book(), Sheet, Options);
            TViewSheetWriter(book, view, Sheet, formats).Write();
        }
        if (!Options.ChartPng.isEmpty()) AddChartSheet(book, Options.ChartPng);
        if (Options.Cube) AddCellsSheet(book, *Options.Cube, Path);
        // The file comes into being here, so this has to precede Publish. Errors recorded by any
        // of the sheets surface here as well.
        if (book.Close() != LXW_NO_ERROR)
            RaiseCannotWrite(Path, QString::fromUtf8(lxw_strerror(book.Error())));
    }
    Publish(written, Path);
}

} // namespace pivra
