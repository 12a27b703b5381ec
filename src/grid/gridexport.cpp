// TCustomPivraGrid: the cross-tab as text. ExportCsv writes what the grid shows (hidden rows and
// columns left out) in the layout of `pivra view --format csv`; Ctrl+C copies the selection as
// tab-separated text with the labels of its rows and columns; the tooltip of a clipped caption,
// label or value shows its whole text.

#include "grid/pivragrid.h"
#include "source/pivratablemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIODevice>
#include <QTextStream>
#include <QToolTip>
#include <algorithm>

namespace pivra {

namespace {

// A CSV field: quoted (with doubled quotes) when it holds a comma, a quote or a line break.
QString CsvText(const QString& Text) {
    static const QString special = QStringLiteral(",\"\n\r");
    if (std::none_of(special.begin(), special.end(), [&](QChar C) { return Text.contains(C); }))
        return Text;
    return u'"' + QString(Text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString TCustomPivraGrid::ViewCellText(int ViewRow, int ViewCol) {
    QString text;
    TAlignment alignment;
    TPivraDrawState state = 0;
    GetCellText(ViewRow, ViewCol, text, alignment, state);
    return text;
}

// The caption row (when some text stands in it), the column label rows with the row captions in
// the last of them, then the data rows; the outliner column and the hidden rows and columns are
// left out.
void TCustomPivraGrid::ExportCsv(QIODevice& Device) {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FLaidOut) return;
    QTextStream out(&Device);
    std::vector<int> cols; // view columns written
    for (int c = -FOpenRowDims; c < source->ColCount(); ++c)
        if (c < 0 || !IsHidden(dgColumns, GridColOf(c))) cols.push_back(c);
    auto line = [&](int ViewRow) {
        QStringList fields;
        for (int c : cols)
            fields << CsvText(ViewCellText(ViewRow, c));
        return fields;
    };
    const QStringList caption = line(-FOpenColDims - 1);
    const bool captionRowOwn = FOpenColDims > 0; // else the row captions stand in that row
    if (!captionRowOwn || std::any_of(caption.begin(), caption.end(),
                                      [](const QString& Text) { return !Text.isEmpty(); }))
        out << caption.join(u',') << "\n";
    for (int r = -FOpenColDims; r < source->RowCount(); ++r) {
        if (r >= 0 && IsHidden(dgRows, GridRowOf(r))) continue;
        out << line(r).join(u',') << "\n";
    }
}

// The label of a header position as a copy shows it: the member (or "小計/總計") on every
// position, not only where the run starts.
QString TCustomPivraGrid::FullLabel(TDimGroup Group, int Level, int Position) {
    bool isTotal = false, isGroupStart = false;
    const int member =
        PivraSource()->GetHeaderMember(Group, Level, Position, isTotal, isGroupStart);
    if (isTotal) return TPivraTableModel::kTotalLabel;
    QString text;
    MemberLabel(Group, Level, member, text);
    return text;
}

QString TCustomPivraGrid::SelectionText() {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FLaidOut) return {};
    const TGridRect s = Selection();
    std::vector<int> cols, rows;
    for (int c = std::max(s.Left, FixedCols()); c <= s.Right && c < ColCount(); ++c)
        if (!IsHidden(dgColumns, c)) cols.push_back(ViewColOf(c));
    for (int r = std::max(s.Top, FixedRows()); r <= s.Bottom && r < RowCount(); ++r)
        if (!IsHidden(dgRows, r)) rows.push_back(ViewRowOf(r));
    QStringList lines;
    for (int level = 0; level < FOpenColDims; ++level) {
        QStringList fields;
        for (int l = 0; l < FOpenRowDims; ++l)
            fields << (level == FOpenColDims - 1 ? ViewCellText(-1, l - FOpenRowDims) : QString());
        for (int c : cols)
            fields << FullLabel(dgColumns, level, c);
        lines << fields.join(u'\t');
    }
    for (int r : rows) {
        QStringList fields;
        for (int level = 0; level < FOpenRowDims; ++level)
            fields << FullLabel(dgRows, level, r);
        for (int c : cols)
            fields << ViewCellText(r, c);
        lines << fields.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void TCustomPivraGrid::CopyToClipboard() {
    QApplication::clipboard()->setText(SelectionText());
}

// The whole text of a cell whose text does not fit in it.
QString TCustomPivraGrid::ClippedTextAt(int X, int Y) {
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0) return {};
    const TViewCell view{ViewColOf(cell.X), ViewRowOf(cell.Y)};
    QString text;
    TAlignment alignment;
    TPivraDrawState state = 0;
    GetCellText(view.Y, view.X, text, alignment, state);
    if (text.isEmpty()) return {};
    const TFont* font = Font();
    if (state & dsData)
        font = FDataFont;
    else if (state & (dsRowCaption | dsColCaption))
        font = FCaptionFont;
    else if (state & (dsRowLabel | dsColLabel))
        font = FLabelFont;
    int room = CellRect(cell.X, cell.Y).width() - 2;
    if (state & (dsExpandable | dsCollapsible)) room -= ImageSize;
    return QFontMetrics(font->ToQFont()).horizontalAdvance(text) > room ? text : QString();
}

bool TCustomPivraGrid::viewportEvent(QEvent* Event) {
    if (Event->type() == QEvent::ToolTip && ShowHint()) {
        auto* help = static_cast<QHelpEvent*>(Event);
        QString text;
        Guarded([&] { text = ClippedTextAt(help->pos().x(), help->pos().y()); });
        if (text.isEmpty()) {
            QToolTip::hideText();
            Event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport());
        }
        return true;
    }
    return TCustomGrid::viewportEvent(Event);
}

} // namespace pivra
