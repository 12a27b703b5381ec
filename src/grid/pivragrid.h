#pragma once
// TPivraGrid: the cross-tab grid. It shows the view of a TPivraSource as a table on the platform
// grid: caption rows, column label rows, row label columns and an outliner column in the fixed
// area, one data cell per pair of a row and a column position in the scrolling area. It never
// changes the pivot state itself: every pivot command it offers (outliner buttons, caption edges
// and drags, popup menus) is a call of a source operation, and the source's notification brings
// the new layout back. Only the label commands that show or hide a run's detail and subtotal act
// on the grid alone, through row heights and column widths.
//
// Coordinates. The operations below work in view coordinates: ViewCol = grid column -
// OutlinerCols - OpenRowDims, ViewRow = grid row - CaptionRows - OpenColDims. Data cells have
// ViewCol >= 0 and ViewRow >= 0 and address the source's header positions directly; the header
// area has negative view coordinates (see TPivraCellKind).
//
// Costs: nothing is cached per position. Painting asks the source only for the cells shown; a
// label's run start is found by walking back over hidden rows (columns) only.
//
// The files: pivragrid.cpp (component, properties, notifications, layout), pivragrid_cells.cpp
// (cell kinds, draw states, texts, examining a cell), pivragrid_draw.cpp and pivragrid_images.cpp
// (painting), pivragrid_theme.cpp (the palette's colours), pivragrid_mouse.cpp (presses and
// caption drags), pivragrid_keys.cpp (keys, shortcuts, the header cells' keyboard),
// pivragrid_menus.cpp (the three popup menus), pivragrid_export.cpp (CSV, workbook and copies),
// pivragrid_print.cpp (printing, PDF), pivragrid_fit.cpp (fitted columns).

#include "grid/displaydims.h"
#include "grid/gridprintoptions.h"
#include "source/pivrasource.h"
#include "ui/grid.h"
#include "ui/quickmenu.h"

#include "pivra/widgets_export.h"
#include <QFlags>
#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPagedPaintDevice;

namespace pivra {

class TRecordsWindow;
struct TViewTable;
struct TXlsxOptions;

namespace PivraGridEnums {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)

enum TPivraGridOption {
    cgGridLines = 1, // the grid's own lines and the raised look of captions and outliner cells
    cgOutliner = 2,  // the outliner column and the open / close buttons
    cgPivotable = 4, // caption drags and the pivot items of the menus
};
Q_DECLARE_FLAGS(TPivraGridOptions, TPivraGridOption)
Q_FLAG_NS(TPivraGridOptions)

} // namespace PivraGridEnums

PIVRA_WIDGETS_EXPORT Q_DECLARE_OPERATORS_FOR_FLAGS(PivraGridEnums::TPivraGridOptions)

    using PivraGridEnums::TPivraGridOption;
using PivraGridEnums::TPivraGridOptions;
using enum PivraGridEnums::TPivraGridOption;

// The properties of one cell, computed for each cell and handed to OnPivraDrawCell.
using TPivraDrawState = uint16_t;
enum TPivraDrawStateBit : uint16_t {
    dsGroupStart = 1,      // a label whose text is shown: the first visible position of its run
    dsRowCaption = 2,      // a row caption
    dsColCaption = 4,      // a column caption
    dsTotal = 8,           // a subtotal or total label, or a data cell in such a row or column
    dsRowLabel = 16,       // a row label
    dsColLabel = 32,       // a column label
    dsData = 64,           // a data cell
    dsExpandable = 128,    // a caption or outliner cell that offers to open the next dimension
    dsCollapsible = 256,   // a caption or outliner cell that offers to close the following ones
    dsOutliner = 2048,     // an outliner cell
    dsRowOutliner = 8192,  // the row outliner cell
    dsColOutliner = 16384, // the column outliner cell
    dsBlank = 32768,       // a blank (corner) cell
    // 512, 1024 and 4096 are never set.
};

// What a view cell is, by the first matching rule (see TCustomPivraGrid::CellKindAt).
enum TPivraCellKind {
    gkData,        // ViewCol >= 0, ViewRow >= 0
    gkRowCaption,  // row -1, a row label column: name of the open row dimension of that level
    gkColCaption,  // the column caption row, ViewCol below OpenColDims
    gkRowLabel,    // a member label of a row level
    gkColLabel,    // a member label of a column level
    gkColOutliner, // the button cell left of the column captions
    gkRowOutliner, // the button cell at the left end of the row caption row
    gkOutliner,    // any other cell of the outliner column
    gkBlank,       // the corner area, and any point outside the cells
};

// The coordinate list handed to OnPivraExamineCell: one member index per cube dimension.
class PIVRA_WIDGETS_EXPORT TValueArray : public TSmallIntArray {
public:
    using TSmallIntArray::TSmallIntArray;
};

// A view cell (X column, Y row, view coordinates).
struct PIVRA_WIDGETS_EXPORT TViewCell {
    int X = 0;
    int Y = 0;
    bool operator==(const TViewCell&) const = default;
};

class TCustomPivraGrid;

using TPivraDrawCellEvent =
    std::function<void(QObject* Sender, int Col, int Row, QString& Value, TFont*& aFont,
                       TColor& aColor, TGridDrawState AState, TPivraDrawState aDrawState)>;
using TPivraExamineCellEvent = std::function<void(QObject* Sender, int iCol, int iRow, int iSum,
                                                  const TValueArray& ValueArray)>;

// The grid's attachment to its source.
class PIVRA_WIDGETS_EXPORT TPivraGridDataLink : public TPivraDataLink {
public:
    explicit TPivraGridDataLink(TCustomPivraGrid* Grid) : FGrid(Grid) {}
    // Drops a notification that arrives while the previous one is being handled.
    void Notify(TPivraNotifyKind Kind) override;

private:
    TCustomPivraGrid* FGrid;
};

class PIVRA_WIDGETS_EXPORT TCustomPivraGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TCustomPivraGrid(QWidget* Owner = nullptr);
    ~TCustomPivraGrid() override;

    // ---- Settings (published by TPivraGrid)
    TPivraGridOptions Options() const { return FOptions; }
    // A different value is stored, then Layout.
    void SetOptions(TPivraGridOptions Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Always stored and laid out again.
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    // A different value is stored and the sizes are applied again (hidden rows stay hidden).
    void SetDefaultRowHeight(int Value);
    TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor Value);
    TFont* CaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(const TFont* Value);
    TColor DataColor() const { return FDataColor; }
    void SetDataColor(TColor Value);
    TColor DataSumColor() const { return FDataSumColor; }
    void SetDataSumColor(TColor Value);
    TFont* DataFont() const { return FDataFont; }
    void SetDataFont(const TFont* Value);
    TFont* LabelFont() const { return FLabelFont; }
    void SetLabelFont(const TFont* Value);
    TColor LabelColor() const { return FLabelColor; }
    void SetLabelColor(TColor Value);
    TColor LabelSumColor() const { return FLabelSumColor; }
    void SetLabelSumColor(TColor Value);
    TPivraSource* PivraSource() const { return FLink.PivraSource(); }
    // Hands the source to the link; a different source resynchronises the grid.
    void SetPivraSource(TPivraSource* Value);
    TDisplayDims* Dimensions() const { return FDimensions; }
    // Assigns the items of Value (the collection object stays).
    void SetDimensions(TDisplayDims* Value);
    // True when some display item (summaries' included) shows subtotals; setting gives every
    // item the value and lays out once. Derived from the items, so a form does not store it, and
    // a value read from a form is ignored: the items read before it carry their own setting.
    bool Totals() const;
    void SetTotals(bool Value);
    bool ShowCubeEditor() const { return FShowCubeEditor; }
    void SetShowCubeEditor(bool Value) { FShowCubeEditor = Value; }
    // Fits the columns to their widest text after each layout (off by default).
    bool AutoFitColumns() const { return FAutoFitColumns; }
    void SetAutoFitColumns(bool Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor Value);

    TPivraDrawCellEvent OnPivraDrawCell;
    TPivraExamineCellEvent OnPivraExamineCell;
    // Fired after the grid scrolled. A form binds it by method name
    // ("OnTopLeftChanged = Form1GridScrolled"); the two cell events are assigned in code.
    TNotifyEvent OnTopLeftChanged;
    bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) override;
    QList<TEventBinding> EventBindings() const override;

    // Each event also as a Qt signal, emitted right after its handler (handler or not).
Q_SIGNALS:
    // The user examined the cell at Col, Row (a double click) under summary Sum; Values is the
    // cell's coordinate (valid during the emission only).
    void cellExamined(int Col, int Row, int Sum, const pivra::TValueArray& Values);
    // The grid scrolled.
    void topLeftChanged();

public:
    // ---- Layout
    // Display items in step with the source (kept when their number fits), then Layout.
    void SyncDimensions();
    // Counters, counts and fixed counts from the source, then ApplySizes; then the pivot buttons
    // placed on the grid re-read their source.
    void Layout();
    // Default sizes, the outliner column's 16 pixels, and height (width) 0 for the subtotal rows
    // (columns) of dimensions whose item has Subtotals off.
    void ApplySizes();

    int OpenRowDims() const { return FOpenRowDims; }
    int OpenColDims() const { return FOpenColDims; }
    int RowDims() const { return FRowDims; }
    int ColDims() const { return FColDims; }
    int OutlinerCols() const { return FOutlinerCols; }
    int CaptionRows() const { return FCaptionRows; }
    bool LaidOut() const { return FLaidOut; }
    // True while the grid itself sets column widths and row heights.
    bool Sizing() const { return FSizing; }

    // ---- Cells (view coordinates)
    int GridColOf(int ViewCol) const { return ViewCol + FOutlinerCols + FOpenRowDims; }
    int GridRowOf(int ViewRow) const { return ViewRow + FCaptionRows + FOpenColDims; }
    int ViewColOf(int ACol) const { return ACol - FOutlinerCols - FOpenRowDims; }
    int ViewRowOf(int ARow) const { return ARow - FCaptionRows - FOpenColDims; }
    TPivraCellKind CellKindAt(int ViewRow, int ViewCol) const;
    // Kind, draw state and (for labels) member index of a cell.
    void GetCellInfo(int ViewRow, int ViewCol, TPivraCellKind& Kind, TPivraDrawState& DrawState,
                     int& Member);
    // Text, default alignment (always taCenter) and draw state of a cell.
    void GetCellText(int ViewRow, int ViewCol, QString& Text, TAlignment& Alignment,
                     TPivraDrawState& DrawState);
    // The display settings of item Index; the defaults when the collection has no such item.
    const TDisplaySettings& DisplaySettings(int Index) const;
    // The display settings of the dimension at open level Level of Group, or of the summary shown.
    const TDisplaySettings& LevelSettings(TDimGroup Group, int Level) const;
    const TDisplaySettings& SummarySettings() const;

    // ---- The records behind a cell
    // Opens the records behind view cell (ViewRow, ViewCol) in a window of their own, freed when
    // it closes; a label's position gives the records of its total across the other axis.
    TRecordsWindow* ShowRecords(int ViewRow, int ViewCol);
    // A double-click on a data cell opens its records (off unless the application turns it on).
    bool RecordsOnDoubleClick = false;

    // ---- Dragging (pivragrid_mouse.cpp)
    // Ends a caption drag without dropping.
    void CancelDrag();

    // ---- The cross-tab handed on (pivragrid_export.cpp)
    // The cross-tab as shown, hidden rows and columns left out, as CSV (source/viewsheet.h):
    // the heading line (the summary's display name, the pinned dimensions), the caption row, the
    // column label rows with the row captions in the last of them, then one line per data row;
    // the outliner column is left out. Nothing without an active source.
    void ExportCsv(QIODevice& Device);
    // The same as a workbook (source/viewxlsx.h) in the grid's colours, with the options' chart
    // and cells sheets. Raises Exception "The cube is not built" without an active source, and
    // the writer's error naming Path when it cannot be written.
    void ExportXlsx(const QString& Path, const TXlsxOptions& Options);
    void ExportXlsx(const QString& Path);
    // The selected data cells (the current cell without a range) as tab-separated lines: one
    // line per column level with the column labels, then per row its labels and values.
    QString SelectionText();
    // The same as an HTML table (source/viewcopyhtml.h): runs of labels merged, totals bold,
    // values with their numbers and number formats.
    QString SelectionHtml();
    // SelectionText and SelectionHtml to the clipboard (Ctrl+C).
    void CopyToClipboard();
    // The whole table shown to the clipboard, as text and HTML (the grid menu's Copy All).
    void CopyAllToClipboard();
    // Offers Copy All in the grid menu, after its own items (off by default; not stored).
    bool ShowCopyAll() const { return FShowCopyAll; }
    void SetShowCopyAll(bool Value) { FShowCopyAll = Value; }
    // The whole text of the cell under a viewport point when it does not fit in the cell; empty
    // otherwise. The tooltip shows it when ShowHint is set.
    QString ClippedTextAt(int X, int Y);
    // The label of a header position on every position of its run (the member, or "小計/總計"),
    // as copies and assistive technology read it.
    QString FullLabel(TDimGroup Group, int Level, int Position);

    // The summary shown (its display name), then "Name = Member" for every dimension drilled or
    // fixed to one member: the title of exports and printouts.
    QStringList Heading();

    // ---- Printing (pivragrid_print.cpp, gridprintoptions.h)
    // The grid across the pages of Device (a printer or a PDF writer, its painting not begun),
    // then the options' chart on a page of its own. Raises Exception when Device cannot be
    // painted on. Without an active source the pages hold only the title block.
    void Print(QPagedPaintDevice& Device, const TGridPrintOptions& Options);
    // Print into a PDF file at Path, which is replaced only once the whole document is written;
    // raises Exception "Cannot write \"PATH\": REASON" otherwise.
    void ExportPdf(const QString& Path, const TGridPrintOptions& Options);
    void ExportPdf(const QString& Path);

    // ---- Fitted columns (pivragrid_fit.cpp)
    // Every shown column of the laid-out grid (the outliner column aside) as wide as its widest
    // text, measured with the font each cell is drawn in; hidden columns stay hidden.
    void FitColumns();
    // The same for grid column ACol (a double-click on its right border).
    void FitColumn(int ACol);
    // Offers "Fit columns" in the grid menu, after its own items (off by default; not stored).
    bool ShowFitColumns() const { return FShowFitColumns; }
    void SetShowFitColumns(bool Value) { FShowFitColumns = Value; }

    // While OnPivraDrawCell runs: the rectangle of the cell being drawn (viewport coordinates).
    QRect DrawCellRect() const;

    // The grid's own popup menu, rebuilt on every right press.
    TQuickMenu* GridMenu() const { return FMenu; }

    // The images of the outliner buttons and drop markers, 15 x 15 in logical pixels.
    enum TGridImage { giLeftArrow, giRightArrow, giCaption, giPivot, giDOpen, giDClose };
    static constexpr int ImageSize = 15;
    // The room of an outliner cell's button: the outliner column's width, and the last pixels
    // of a column outliner cell that a press acts in.
    static constexpr int OutlinerButtonWidth = 16;
    static void DrawGridImage(QPainter& Painter, TGridImage Image, int X, int Y);

protected:
    // ---- Platform grid hooks
    void Paint() override;
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    bool DesignHitTest(int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Loaded() override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    // The current cell, or the header cell that has the keyboard (pivragrid_keys.cpp).
    TGridCoord KeyboardCell() const override;
    bool viewportEvent(QEvent* Event) override;

    // ---- Menus
    void GridMenuClick(QObject* Sender);
    void CaptionMenuClick(QObject* Sender);
    void LabelMenuClick(QObject* Sender);

private:
    friend class TPivraGridDataLink;
    friend class TDisplayDim;
    friend class TGridPrintout;
    friend class TPivraGridTestPeer; // the tests' view of the machinery

    // The grid's machinery (pivragrid_p.h): press, drag, menu and paint state, and the helpers
    // of the layout, the cells, the drawing, the mouse, the menus and the exports.
    struct TPrivate;
    std::unique_ptr<TPrivate> d;

    TPivraGridDataLink FLink{this};
    TPivraGridOptions FOptions = cgGridLines | cgOutliner | cgPivotable;
    int FDefaultColWidth = 100;
    int FDefaultRowHeight = 20;
    TColor FCaptionColor = clActiveCaption;
    TFont* FCaptionFont; // owned (QObject child)
    TColor FDataColor = clInfoBk;
    TColor FDataSumColor = clNone;
    TFont* FDataFont;  // owned
    TFont* FLabelFont; // owned
    TColor FLabelColor = clBtnFace;
    TColor FLabelSumColor = clInactiveCaption;
    TDisplayDims* FDimensions; // owned
    bool FShowCubeEditor = false;
    bool FShowCopyAll = false;
    bool FShowFitColumns = false;
    bool FAutoFitColumns = false;
    int FGridLineWidth = 1;
    TColor FGridLineColor = clWindowText;
    TQuickMenu* FMenu; // owned

    // Counters copied from the source by Layout.
    int FOpenRowDims = 0;
    int FOpenColDims = 0;
    int FRowDims = 0;
    int FColDims = 0;
    int FOutlinerCols = 0;
    int FCaptionRows = 0;
    bool FLaidOut = false;
    bool FSizing = false;

    QString FTopLeftMethod; // the form method OnTopLeftChanged is bound to, if any
};

class PIVRA_WIDGETS_EXPORT TPivraGrid : public TCustomPivraGrid {
    Q_OBJECT
    Q_CLASSINFO("default:Options", "[cgGridLines, cgOutliner, cgPivotable]")
    Q_CLASSINFO("default:DefaultColWidth", "100")
    Q_CLASSINFO("default:DefaultRowHeight", "20")
    Q_CLASSINFO("default:CaptionColor", "clActiveCaption")
    Q_CLASSINFO("default:DataColor", "clInfoBk")
    Q_CLASSINFO("default:DataSumColor", "clNone")
    Q_CLASSINFO("default:LabelColor", "clBtnFace")
    Q_CLASSINFO("default:LabelSumColor", "clInactiveCaption")
    Q_CLASSINFO("default:ShowCubeEditor", "False")
    Q_CLASSINFO("default:AutoFitColumns", "False")
    Q_CLASSINFO("default:GridLineWidth", "1")
    Q_CLASSINFO("default:GridLineColor", "clWindowText")
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_PROPERTY(pivra::PivraGridEnums::TPivraGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(pivra::PivraColors::TColor CaptionColor READ CaptionColor WRITE SetCaptionColor)
    Q_PROPERTY(TFont* CaptionFont READ CaptionFont)
    Q_PROPERTY(pivra::PivraColors::TColor DataColor READ DataColor WRITE SetDataColor)
    Q_PROPERTY(pivra::PivraColors::TColor DataSumColor READ DataSumColor WRITE SetDataSumColor)
    Q_PROPERTY(TFont* DataFont READ DataFont)
    Q_PROPERTY(TFont* LabelFont READ LabelFont)
    Q_PROPERTY(pivra::PivraColors::TColor LabelColor READ LabelColor WRITE SetLabelColor)
    Q_PROPERTY(pivra::PivraColors::TColor LabelSumColor READ LabelSumColor WRITE SetLabelSumColor)
    Q_PROPERTY(TPivraSource* PivraSource READ PivraSource WRITE SetPivraSource)
    Q_PROPERTY(TDisplayDims* Dimensions READ Dimensions WRITE SetDimensions)
    Q_PROPERTY(bool Totals READ Totals WRITE SetTotals STORED false)
    Q_PROPERTY(bool ShowCubeEditor READ ShowCubeEditor WRITE SetShowCubeEditor)
    Q_PROPERTY(bool AutoFitColumns READ AutoFitColumns WRITE SetAutoFitColumns)
    Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(pivra::PivraColors::TColor GridLineColor READ GridLineColor WRITE SetGridLineColor)

public:
    explicit TPivraGrid(QWidget* Owner = nullptr) : TCustomPivraGrid(Owner) {}
};

// Registers TPivraGrid with the class registry, so that form files can create it.
PIVRA_WIDGETS_EXPORT void RegisterPivraGridClasses();

} // namespace pivra
