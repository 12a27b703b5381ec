/*
 * Turns a finished TViewTable into one HTML string without going back to the source. The column
 * levels become the first rows, then each table row follows with its labels and its cells. The
 * spans decide which header cells exist: a positive span writes one cell that covers its run, and
 * a zero writes nothing. A data cell combines two parallel arrays, its visible text from Values
 * and its number from Raw, so both must have the same shape.
 */
#include "source/viewcopyhtml.h"

#include "platform/formatsettings.h"
#include "source/excelformat.h"
#include "source/outputtext.h"

#include <cmath>

namespace pivra {

namespace {

// A number format as a CSS string inside the style attribute: quote and backslash escaped.
QString CssString(const QString& Text) {
    QString escaped = Text;
    // Backslashes are doubled before quotes are escaped. In the other order, the backslash added
    // in front of a quote would itself be doubled and the quote would end the string early.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// One header cell: a run's label spanning Span cells in the direction Span names.
QString HeaderCell(const QString& Text, const char* Span, int32_t Count, bool Total) {
    QString cell = QStringLiteral("<th");
    // A run of one cell needs no span attribute, which is why the dimension names can pass an
    // empty attribute name with a count of 1.
    if (Count > 1) cell += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(Span)).arg(Count);
    cell += u'>';
    cell += Total ? QStringLiteral("<b>%1</b>").arg(Text.toHtmlEscaped()) : Text.toHtmlEscaped();
    return cell + QStringLiteral("</th>");
}

// A value's number as a spreadsheet reads it, or nothing for a value that is none.
QString CellNumber(const Variant& Value) {
    // Empty, null, text and Boolean values give an empty string, which the caller takes as the
    // sign to write neither a number nor a format.
    switch (Value.VarType()) {
    case varEmpty:
    case varNull:
    case varString:
    case varOleStr:
    case varBoolean:
        return {};
    case varDate:
        // Seventeen significant digits are enough to read the same double back, so the time of day
        // kept in the fraction survives.
        return QString::number(Value.AsDate(), 'g', 17);
    default:
        break;
    }
    const double number = Value.AsDouble();
    return std::isfinite(number) ? ValueText(Value, false) : QString();
}

} // namespace

QString ViewCopyHtml(const TViewTable& View) {
    const qsizetype labelCols = View.RowDimensions.size();
    const qsizetype colLevels = View.ColDimensions.size();
    const TFormatSettings& settings = FormatSettings();
    const QString numberFormat = ExcelFormatOf(View.ValueFormat, settings);
    QString html =
        QStringLiteral("<table xmlns:x=\"urn:schemas-microsoft-com:office:excel\" border=\"1\" "
                       "cellspacing=\"0\">\n");
    for (qsizetype level = 0; level < colLevels; ++level) {
        html += QStringLiteral("<tr>");
        // The columns above the row labels hold blanks except in the innermost level's row, which
        // carries the dimension names. With two column levels and one row dimension, the first row
        // starts with a blank cell and the second with the name.
        for (qsizetype l = 0; l < labelCols; ++l)
            html += level == colLevels - 1 ? HeaderCell(View.RowDimensions[l], "", 1, false)
                                           : QStringLiteral("<td></td>");
        for (size_t c = 0; c < View.ColLabels.size(); ++c) {
            // A zero span marks a position already covered by an earlier cell's colspan; a cell
            // written there would push the rest of the row to the right. Spans 3, 0, 0 give one
            // cell with colspan 3.
            const int32_t span = View.ColSpans[c][size_t(level)];
            if (span > 0)
                html += HeaderCell(View.ColLabels[c][level], "colspan", span,
                                   View.ColTotals[c][size_t(level)]);
        }
        html += QStringLiteral("</tr>\n");
    }
    for (size_t r = 0; r < View.RowLabels.size(); ++r) {
        html += QStringLiteral("<tr>");
        for (qsizetype l = 0; l < labelCols; ++l) {
            const int32_t span = View.RowSpans[r][size_t(l)];
            if (span > 0)
                html +=
                    HeaderCell(View.RowLabels[r][l], "rowspan", span, View.RowTotals[r][size_t(l)]);
        }
        // The innermost level is enough to test, because a subtotal of an outer level totals the
        // inner levels too. The count is checked first so that the index never becomes -1.
        const bool totalRow = labelCols > 0 && View.RowTotals[r][size_t(labelCols - 1)];
        for (size_t c = 0; c < View.Values[r].size(); ++c) {
            const bool total =
                totalRow || (colLevels > 0 && View.ColTotals[c][size_t(colLevels - 1)]);
            const Variant& value = View.Raw[r][c];
            const QString number = CellNumber(value);
            html += QStringLiteral("<td");
            if (!number.isEmpty()) {
                // A date held by a summary whose own format is not a date gets a date format here,
                // since the number format would show it as a plain day count.
                const QString format =
                    value.VarType() == varDate && View.ValueFormat.Kind != TValueFormat::vkDate
                        ? ExcelDateFormat(QString(), settings, true)
                        : numberFormat;
                html += QStringLiteral(" x:num=\"%1\"").arg(number);
                // General is the spreadsheet's default, so it needs no style. Other formats are
                // escaped twice, for the CSS string and then for the attribute, where a bare
                // double quote would end the value.
                if (format != QLatin1String("General"))
                    html += QStringLiteral(" style=\"%1\"")
                                .arg((QStringLiteral("mso-number-format:") + CssString(format))
                                         .toHtmlEscaped());
            }
            html += u'>';
            const QString text = View.Values[r][c].toHtmlEscaped();
            html += total ? QStringLiteral("<b>%1</b>").arg(text) : text;
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace pivra
