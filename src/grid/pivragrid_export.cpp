// TCustomPivraGrid: the cross-tab as text. ExportCsv writes what the grid shows (hidden rows and
// columns left out) in the layout of `pivra view --format csv`; Ctrl+C copies the selection as
// tab-separated text with the labels of its rows and columns; the tooltip of a clipped caption,
// label or value shows its whole text.

#include "grid/pivragrid.h"
#include "source/viewtable.h"
#include "source/viewtablewriters.h"
#include "ui/showingerrors.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIODevice>
#include <QTextStream>
#include <QToolTip>
#include <algorithm>

namespace pivra {

// The texts the grid shows: display names and formats of its display items, the summary's format.
class TCustomPivraGrid::TShownTexts : public TViewTexts {
public:
    explicit TShownTexts(TCustomPivraGrid& Grid) : TViewTexts(*Grid.PivraSource()), FGrid(Grid) {}

    QString DimensionCaption(TDimGroup Group, int32_t Level) override {
        QString text;
        FGrid.DimensionCaption(Group, Level, text);
        return text;
    }
    QString MemberLabel(TDimGroup Group, int32_t Level, int32_t Member) override {
        QString text;
        FGrid.MemberLabel(Group, Level, Member, text);
        return text;
    }
    QString CellText(int32_t Row, int32_t Col) override {
        int32_t totalCount = 0;
        return FGrid.DataText(Row, Col, totalCount);
    }

private:
    TCustomPivraGrid& FGrid;
};

// The view positions of the grid rows (columns) First .. Last of Group that are not hidden.
std::vector<int32_t> TCustomPivraGrid::ShownPositions(TDimGroup Group, int First, int Last) const {
    std::vector<int32_t> positions;
    for (int index = First; index <= Last; ++index)
        if (!IsHidden(Group, index))
            positions.push_back(Group == dgRows ? ViewRowOf(index) : ViewColOf(index));
    return positions;
}

void TCustomPivraGrid::ExportCsv(QIODevice& Device) {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FLaidOut) return;
    TShownTexts texts(*this);
    const TViewTable view = ReadViewTable(
        texts, ShownPositions(dgRows, GridRowOf(0), GridRowOf(source->RowCount() - 1)),
        ShownPositions(dgColumns, GridColOf(0), GridColOf(source->ColCount() - 1)));
    QTextStream out(&Device);
    WriteViewCsv(view, out);
}

QString TCustomPivraGrid::FullLabel(TDimGroup Group, int Level, int Position) {
    bool isTotal = false, isGroupStart = false;
    const int member =
        PivraSource()->GetHeaderMember(Group, Level, Position, isTotal, isGroupStart);
    TShownTexts texts(*this);
    return HeaderLabel(texts, Group, Level, member);
}

QString TCustomPivraGrid::SelectionText() {
    TPivraSource* source = PivraSource();
    if (!source || !source->Active() || !FLaidOut) return {};
    const TGridRect s = Selection();
    TShownTexts texts(*this);
    return ViewCopyText(ReadViewTable(
        texts,
        ShownPositions(dgRows, std::max(s.Top, FixedRows()), std::min(s.Bottom, RowCount() - 1)),
        ShownPositions(dgColumns, std::max(s.Left, FixedCols()),
                       std::min(s.Right, ColCount() - 1))));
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
