// TCustomPivraGrid: the cross-tab handed on. ExportCsv and ExportXlsx write what the grid shows
// (hidden rows and columns left out, its captions, labels and formats) in the layouts of `pivra
// view --format csv` and `--format xlsx`; Ctrl+C copies the selection, Copy All the whole table,
// as tab-separated text and as an HTML table with the labels of its rows and columns; the tooltip
// of a clipped caption, label or value shows its whole text.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "platform/exceptions.h"
#include "source/viewcopyhtml.h"
#include "source/viewheading.h"
#include "source/viewsheet.h"
#include "source/viewtable.h"
#include "source/viewtablewriters.h"
#include "source/viewxlsx.h"
#include "ui/color.h"
#include "ui/showingerrors.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIODevice>
#include <QMimeData>
#include <QTextStream>
#include <QToolTip>
#include <algorithm>

namespace pivra {

// The texts the grid shows: display names and formats of its display items, the summary's format.
class TCustomPivraGrid::TPrivate::TShownTexts : public TViewTexts {
public:
    explicit TShownTexts(TCustomPivraGrid& Grid) : TViewTexts(*Grid.PivraSource()), FGrid(Grid) {}

    QString DimensionCaption(TDimGroup Group, int32_t Level) override {
        QString text;
        FGrid.d->DimensionCaption(Group, Level, text);
        return text;
    }
    QString MemberLabel(TDimGroup Group, int32_t Level, int32_t Member) override {
        QString text;
        FGrid.d->MemberLabel(Group, Level, Member, text);
        return text;
    }
    QString CellText(int32_t Row, int32_t Col) override {
        int32_t totalCount = 0;
        return FGrid.d->DataText(Row, Col, totalCount);
    }

private:
    TCustomPivraGrid& FGrid;
};

// The view positions of the grid rows (columns) First .. Last of Group that are not hidden.
std::vector<int32_t> TCustomPivraGrid::TPrivate::ShownPositions(TDimGroup Group, int First,
                                                                int Last) const {
    std::vector<int32_t> positions;
    for (int index = First; index <= Last; ++index)
        if (!IsHidden(Group, index))
            positions.push_back(Group == dgRows ? q.ViewRowOf(index) : q.ViewColOf(index));
    return positions;
}

TViewTable TCustomPivraGrid::TPrivate::ShownTable(int FirstRow, int LastRow, int FirstCol,
                                                  int LastCol) {
    TShownTexts texts(q);
    TViewTable view = ReadViewTable(texts, ShownPositions(dgRows, FirstRow, LastRow),
                                    ShownPositions(dgColumns, FirstCol, LastCol));
    view.Heading = q.Heading();
    // The summary's display format, where its item has one, shows the values.
    const QString format = q.SummarySettings().Format;
    if (!format.isEmpty()) {
        view.ValueFormat.Pattern = format;
        if (view.ValueFormat.Kind == TValueFormat::vkGeneral)
            view.ValueFormat.Kind = TValueFormat::vkNumber;
    }
    return view;
}

TViewTable TCustomPivraGrid::TPrivate::ShownTable() {
    return ShownTable(q.FixedRows(), q.RowCount() - 1, q.FixedCols(), q.ColCount() - 1);
}

bool TCustomPivraGrid::TPrivate::CanExport() const {
    const TPivraSource* source = q.PivraSource();
    return source && source->Active() && q.FLaidOut;
}

void TCustomPivraGrid::ExportCsv(QIODevice& Device) {
    if (!d->CanExport()) return;
    QTextStream out(&Device);
    WriteViewCsv(d->ShownTable(), out);
}

namespace {

// A grid colour as a sheet's fill; Otherwise where it is none.
uint32_t SheetColor(TColor Color, uint32_t Otherwise) {
    const QColor color = ColorToQColor(Color);
    return color.isValid() ? color.rgb() & 0xFFFFFF : Otherwise;
}

} // namespace

void TCustomPivraGrid::ExportXlsx(const QString& Path, const TXlsxOptions& Options) {
    if (!d->CanExport()) throw Exception(TCustomPivraGrid::tr("The cube is not built"));
    TXlsxOptions options = Options;
    const TSheetColors defaults;
    options.Colors.Caption = SheetColor(FCaptionColor, defaults.Caption);
    options.Colors.Label = SheetColor(FLabelColor, defaults.Label);
    options.Colors.LabelSum = SheetColor(FLabelSumColor, defaults.LabelSum);
    options.Colors.Data = SheetColor(FDataColor, TSheetColors::NoFill);
    // Totals are shaded in a workbook even where the grid leaves them in the data colour.
    options.Colors.DataSum = SheetColor(FDataSumColor, defaults.DataSum);
    const TViewTable view = d->ShownTable();
    WriteViewXlsx(TViewSheet(view), Path, options);
}

void TCustomPivraGrid::ExportXlsx(const QString& Path) {
    ExportXlsx(Path, TXlsxOptions());
}

QString TCustomPivraGrid::FullLabel(TDimGroup Group, int Level, int Position) {
    bool isTotal = false, isGroupStart = false;
    const int member =
        PivraSource()->GetHeaderMember(Group, Level, Position, isTotal, isGroupStart);
    TPrivate::TShownTexts texts(*this);
    return HeaderLabel(texts, Group, Level, member);
}

TViewTable TCustomPivraGrid::TPrivate::SelectionTable() {
    const TGridRect s = q.Selection();
    return ShownTable(std::max(s.Top, q.FixedRows()), std::min(s.Bottom, q.RowCount() - 1),
                      std::max(s.Left, q.FixedCols()), std::min(s.Right, q.ColCount() - 1));
}

QString TCustomPivraGrid::SelectionText() {
    if (!d->CanExport()) return {};
    return ViewCopyText(d->SelectionTable());
}

QString TCustomPivraGrid::SelectionHtml() {
    if (!d->CanExport()) return {};
    return ViewCopyHtml(d->SelectionTable());
}

namespace {

void CopyTable(const TViewTable& View) {
    auto* data = new QMimeData;
    data->setText(ViewCopyText(View));
    data->setHtml(ViewCopyHtml(View));
    QApplication::clipboard()->setMimeData(data);
}

} // namespace

void TCustomPivraGrid::CopyToClipboard() {
    if (d->CanExport()) CopyTable(d->SelectionTable());
}

void TCustomPivraGrid::CopyAllToClipboard() {
    if (d->CanExport()) CopyTable(d->ShownTable());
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
    const TFont* font = d->TextFontOf(state);
    int room = CellRect(cell.X, cell.Y).width() - 2;
    if (state & (dsExpandable | dsCollapsible)) room -= ImageSize;
    return QFontMetrics(font->ToQFont()).horizontalAdvance(text) > room ? text : QString();
}

bool TCustomPivraGrid::viewportEvent(QEvent* Event) {
    if (Event->type() == QEvent::ToolTip && ShowHint()) {
        auto* help = static_cast<QHelpEvent*>(Event);
        QString text;
        ShowingErrors([&] { text = ClippedTextAt(help->pos().x(), help->pos().y()); });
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
