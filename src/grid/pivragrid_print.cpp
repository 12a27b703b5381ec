// TCustomPivraGrid: printing and PDF. The grid's shown columns and rows are split into the fixed
// part (label columns, header rows), which every page repeats, and the scrolling part, which is
// cut into page-sized chunks; pages run down the rows first, then across the columns.
//
// Drawing works in the grid's own pixels (96 per inch), scaled to the device's resolution, and,
// to fit the page's width, further down for the table.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"

#include "platform/exceptions.h"
#include "source/viewheading.h"
#include "ui/color.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QWidget>
#include <algorithm>
#include <numeric>
#include <vector>

namespace pivra {

namespace {

constexpr double GridDpi = 96.0;   // the grid's pixels per inch
constexpr int PdfResolution = 300; // dots per inch of the PDF files written

// Shown grid indexes (size above 0) from First to before Last.
template <typename Size>
std::vector<int> Shown(int First, int Last, Size SizeOf) {
    std::vector<int> shown;
    for (int i = First; i < Last; ++i)
        if (SizeOf(i) > 0) shown.push_back(i);
    return shown;
}

// Cuts Indexes into consecutive chunks of at most Room in size (at least one index each).
template <typename Size>
std::vector<std::vector<int>> Chunks(const std::vector<int>& Indexes, double Room, Size SizeOf) {
    std::vector<std::vector<int>> chunks;
    double used = 0;
    for (const int index : Indexes) {
        const int size = SizeOf(index);
        if (chunks.empty() || (used + size > Room && !chunks.back().empty())) {
            chunks.emplace_back();
            used = 0;
        }
        chunks.back().push_back(index);
        used += size;
    }
    if (chunks.empty()) chunks.emplace_back(); // the header alone
    return chunks;
}

template <typename Size>
int Total(const std::vector<int>& Indexes, Size SizeOf) {
    return std::accumulate(Indexes.begin(), Indexes.end(), 0,
                           [&](int Sum, int Index) { return Sum + SizeOf(Index); });
}

Qt::Alignment AlignmentFlag(TAlignment Alignment) {
    switch (Alignment) {
    case taLeftJustify:
        return Qt::AlignLeft;
    case taRightJustify:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

// Font in the grid's pixels: a size in points would be taken at the device's resolution, under
// the scale that already takes grid pixels there.
QFont InGridPixels(QFont Font) {
    if (Font.pixelSize() <= 0)
        Font.setPixelSize(std::max(1, qRound(Font.pointSizeF() * GridDpi / 72)));
    return Font;
}

QColor ColorOr(TColor Color, const QColor& Otherwise) {
    const QColor color = ColorToQColor(Color);
    return color.isValid() ? color : Otherwise;
}

} // namespace

// ---- The pages

// One printout of a grid: the plan of its pages and their drawing.
class TGridPrintout {
public:
    TGridPrintout(TCustomPivraGrid& Grid, QPagedPaintDevice& Device,
                  const TGridPrintOptions& Options)
        : FGrid(Grid), FDevice(Device), FOptions(Options) {}

    void Print() {
        QPainter painter;
        if (!painter.begin(&FDevice))
            throw Exception(TCustomPivraGrid::tr("Cannot print the grid"));
        FPainter = &painter;
        const QRect paint = FDevice.pageLayout().paintRectPixels(FDevice.logicalDpiX());
        FScale = FDevice.logicalDpiX() / GridDpi;
        FPageWidth = paint.width() / FScale;
        FPageHeight = paint.height() / FScale;
        Plan();
        const int gridPages = int(FColChunks.size() * FRowChunks.size());
        const int pages = gridPages + (FOptions.Chart ? 1 : 0);
        int page = 0;
        for (const auto& cols : FColChunks)
            for (const auto& rows : FRowChunks) {
                if (page > 0) FDevice.newPage();
                DrawPage(cols, rows, ++page, pages);
            }
        if (FOptions.Chart) {
            if (page > 0) FDevice.newPage();
            DrawChart(++page, pages);
        }
        painter.end();
    }

private:
    int ColWidth(int Col) const { return FGrid.ColWidths(Col); }
    int RowHeight(int Row) const { return FGrid.RowHeights(Row); }

    bool Ready() const {
        const TPivraSource* source = FGrid.PivraSource();
        return source && source->Active() && FGrid.LaidOut();
    }

    void Plan() {
        const QFontMetricsF metrics(TitleFont());
        FTitleHeight = metrics.height() * 2;
        FFooterHeight = metrics.height() * 1.5;
        if (Ready()) {
            const auto width = [this](int C) { return ColWidth(C); };
            const auto height = [this](int R) { return RowHeight(R); };
            FLabelCols = Shown(FGrid.OutlinerCols(), FGrid.FixedCols(), width);
            FHeaderRows = Shown(0, FGrid.FixedRows(), height);
            const std::vector<int> cols = Shown(FGrid.FixedCols(), FGrid.ColCount(), width);
            const std::vector<int> rows = Shown(FGrid.FixedRows(), FGrid.RowCount(), height);
            const int labelWidth = Total(FLabelCols, width);
            const int tableWidth = labelWidth + Total(cols, width);
            FFit = FOptions.FitToWidth && tableWidth > FPageWidth ? FPageWidth / tableWidth : 1.0;
            const double roomAcross = FPageWidth / FFit - labelWidth;
            const double roomDown =
                (FPageHeight - FTitleHeight - FFooterHeight) / FFit - Total(FHeaderRows, height);
            FColChunks = Chunks(cols, roomAcross, width);
            FRowChunks = Chunks(rows, roomDown, height);
        } else {
            FColChunks.assign(1, {});
            FRowChunks.assign(1, {});
        }
    }

    QFont TitleFont() const { return InGridPixels(FGrid.Font()->ToQFont()); }

    void DrawPage(const std::vector<int>& Cols, const std::vector<int>& Rows, int Page, int Pages) {
        QPainter& p = *FPainter;
        p.save();
        p.scale(FScale, FScale);
        DrawTitle();
        DrawFooter(Page, Pages);
        p.translate(0, FTitleHeight);
        p.scale(FFit, FFit);
        std::vector<int> cols = FLabelCols;
        cols.insert(cols.end(), Cols.begin(), Cols.end());
        std::vector<int> rows = FHeaderRows;
        rows.insert(rows.end(), Rows.begin(), Rows.end());
        const int firstCol = Cols.empty() ? -1 : Cols.front();
        const int firstRow = Rows.empty() ? -1 : Rows.front();
        double y = 0;
        for (const int row : rows) {
            double x = 0;
            for (size_t c = 0; c < cols.size(); ++c) {
                const int col = cols[c];
                const QRectF rect(x, y, ColWidth(col), RowHeight(row));
                // The column captions start over at the page's first data column.
                const int captionCol =
                    c < FLabelCols.size() ? FGrid.ViewColOf(col) : int(c - FLabelCols.size());
                DrawCell(col, row, rect, col == firstCol, row == firstRow, captionCol);
                x += ColWidth(col);
            }
            y += RowHeight(row);
        }
        p.restore();
    }

    // The summary in bold, then the pinned dimensions, on one line.
    void DrawTitle() {
        QPainter& p = *FPainter;
        const QStringList heading = FGrid.Heading();
        QFont bold = TitleFont();
        bold.setBold(true);
        p.setPen(Qt::black);
        p.setFont(bold);
        const QRectF line(0, 0, FPageWidth, FTitleHeight / 2);
        const QString summary = heading.value(0);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, summary);
        if (heading.size() > 1) {
            const double indent =
                QFontMetricsF(bold).horizontalAdvance(summary + QStringLiteral("  "));
            p.setFont(TitleFont());
            p.drawText(line.adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       heading.mid(1).join(QStringLiteral("; ")));
        }
    }

    void DrawFooter(int Page, int Pages) {
        QPainter& p = *FPainter;
        p.setFont(TitleFont());
        p.setPen(Qt::black);
        p.drawText(QRectF(0, FPageHeight - FFooterHeight, FPageWidth, FFooterHeight),
                   Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("%1 / %2").arg(Page).arg(Pages));
    }

    // One cell as the grid paints it: its background, font and alignment, the edges that frame
    // it (not those inside a run of labels), bold for totals. A label continuing a run shows the
    // run's label where the page cuts the run (FirstCol, FirstRow). On the column caption row the
    // cell shows the caption of view column CaptionCol, so that every page names the column
    // dimensions above its own columns.
    void DrawCell(int Col, int Row, const QRectF& Rect, bool FirstCol, bool FirstRow,
                  int CaptionCol) {
        QPainter& p = *FPainter;
        TViewCell cell{FGrid.ViewColOf(Col), FGrid.ViewRowOf(Row)};
        if (cell.Y == -FGrid.OpenColDims() - 1 && FGrid.OpenColDims() > 0) cell.X = CaptionCol;
        QString text;
        TAlignment alignment = taCenter; // the look's alignment is the one drawn
        TPivraDrawState state = 0;
        FGrid.GetCellText(cell.Y, cell.X, text, alignment, state);
        const bool rowLabel = state & dsRowLabel, colLabel = state & dsColLabel;
        const bool cutRun = (rowLabel && FirstRow) || (colLabel && FirstCol);
        if (text.isEmpty() && cutRun) {
            text = rowLabel ? FGrid.FullLabel(dgRows, cell.X + FGrid.OpenRowDims(), cell.Y)
                            : FGrid.FullLabel(dgColumns, cell.Y + FGrid.OpenColDims(), cell.X);
        }
        const bool fixed = Col < FGrid.FixedCols() || Row < FGrid.FixedRows();
        const TCustomPivraGrid::TPrivate::TCellLook look = FGrid.d->CellLook(cell, fixed, state);
        p.fillRect(Rect, ColorOr(look.Background, Qt::white));
        const TFont* font = look.Font ? look.Font : FGrid.Font();
        QFont qfont = InGridPixels(font->ToQFont());
        if (state & dsTotal) qfont.setBold(true);
        p.setFont(qfont);
        p.setPen(ColorOr(font->Color(), Qt::black));
        if (!text.isEmpty())
            p.drawText(Rect.adjusted(2, 0, -2, 0), AlignmentFlag(look.Alignment) | Qt::AlignVCenter,
                       text);
        if (state & dsBlank) return;
        const bool closed = (state & (dsGroupStart | dsTotal)) || cutRun;
        p.setPen(QPen(ColorOr(FGrid.GridLineColor(), Qt::black), 0.75));
        if (!(colLabel && !closed)) p.drawLine(Rect.topLeft(), Rect.bottomLeft());
        if (!(rowLabel && !closed)) p.drawLine(Rect.topLeft(), Rect.topRight());
        p.drawLine(Rect.topRight(), Rect.bottomRight());
        p.drawLine(Rect.bottomLeft(), Rect.bottomRight());
    }

    void DrawChart(int Page, int Pages) {
        QPainter& p = *FPainter;
        QWidget& chart = *FOptions.Chart;
        p.save();
        p.scale(FScale, FScale);
        DrawTitle();
        DrawFooter(Page, Pages);
        const QSizeF room(FPageWidth, FPageHeight - FTitleHeight - FFooterHeight);
        const QSize size = chart.size().isEmpty() ? QSize(640, 480) : chart.size();
        const double zoom = std::min(room.width() / size.width(), room.height() / size.height());
        p.translate(0, FTitleHeight);
        p.scale(zoom, zoom);
        chart.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.restore();
    }

    TCustomPivraGrid& FGrid;
    QPagedPaintDevice& FDevice;
    const TGridPrintOptions& FOptions;
    QPainter* FPainter = nullptr;
    double FScale = 1;                      // device pixels per grid pixel
    double FPageWidth = 0, FPageHeight = 0; // the page's paint area, in grid pixels
    double FTitleHeight = 0, FFooterHeight = 0;
    double FFit = 1;                          // the table's scale to fit the page's width
    std::vector<int> FLabelCols, FHeaderRows; // repeated on every page
    std::vector<std::vector<int>> FColChunks, FRowChunks;
};

QStringList TCustomPivraGrid::Heading() {
    TPivraSource* source = PivraSource();
    if (!source) return {};
    QStringList heading = ViewHeading(*source);
    const QString shown = SummarySettings().DisplayName;
    if (!heading.isEmpty() && !shown.isEmpty()) heading[0] = shown;
    return heading;
}

void TCustomPivraGrid::Print(QPagedPaintDevice& Device, const TGridPrintOptions& Options) {
    TGridPrintout(*this, Device, Options).Print();
}

void TCustomPivraGrid::ExportPdf(const QString& Path, const TGridPrintOptions& Options) {
    QSaveFile file(Path);
    const auto cannot = [&](const QString& Reason) {
        return Exception(FormatMessage(TCustomPivraGrid::tr("Cannot write \"%s\": %s"),
                                       {QDir::toNativeSeparators(Path), Reason}));
    };
    if (!file.open(QIODevice::WriteOnly)) throw cannot(file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(PdfResolution);
        pdf.setCreator(QStringLiteral("Pivra"));
        pdf.setTitle(Heading().join(QStringLiteral("; ")));
        pdf.setPageLayout(Options.PageLayout.isValid()
                              ? Options.PageLayout
                              : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        Print(pdf, Options);
    }
    if (!file.commit()) throw cannot(file.errorString());
}

void TCustomPivraGrid::ExportPdf(const QString& Path) {
    ExportPdf(Path, TGridPrintOptions());
}

} // namespace pivra
