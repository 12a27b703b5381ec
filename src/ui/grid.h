#pragma once
// TCustomGrid: the platform grid, a table of cells on a QAbstractScrollArea. It supplies what a
// grid control builds on and draws nothing of its own content:
//
// - ColCount x RowCount cells, of which the first FixedCols columns and FixedRows rows are fixed
//   (always shown, never scrolled, never current); there is always at least one scrolled column
//   and row (FixedCols < ColCount, FixedRows < RowCount);
// - column widths and row heights as a default plus exceptions (TGridAxis); a size of 0 hides
//   the cell. Setting DefaultColWidth (DefaultRowHeight) gives every column (row) the new size;
// - scrolling by whole cells: LeftCol and TopRow are the first scrolled column and row shown,
//   moved by the scroll bars, the wheel and the keyboard; TopLeftChanged follows each move;
// - geometry: MouseCoord (the cell under a point), CellRect, BoxRect, VisibleColCount and
//   VisibleRowCount, all in the coordinates of the viewport (the grid's client area);
// - the current cell (Col, Row) and, with goRangeSelect, a selected range from the current cell
//   to an anchor; SelectCell may refuse a move; keyboard moves skip hidden cells; with goTabs,
//   Tab and Shift+Tab move from cell to cell, and past the last (first) cell, or with Ctrl from
//   any cell, on to the next (previous) control of the window;
// - sizing columns and rows by dragging their border within the fixed rows (columns) or fixed
//   columns (rows), with goColSizing / goRowSizing, or always at design time; GridState tells
//   the state; each new size calls ColWidthsChanged / RowHeightsChanged;
// - painting: Paint draws every cell shown (DrawCell for each, nothing for cells out of view or
//   hidden), the lines the options ask for and the focus frame; the derived grid draws the cells.
//
// There is no cell editor: goEditing and goAlwaysShowEditor are kept and have no effect, as do
// goRowMoving and goColMoving.
//
// The published properties are the ones a grid control shows in its form unchanged (Align,
// BorderStyle, Color, DefaultDrawing, ScrollBars ...); the Parent... flags are always written
// (see panel.h). Counts, sizes and options are not
// published here: a derived grid publishes its own.

#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/controlproperties.h"
#include "ui/gridaxis.h"

#include "pivra/widgets_export.h"
#include <QAbstractScrollArea>
#include <QFlags>
#include <QRect>
#include <vector>

namespace pivra {

namespace PivraGrids {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)

enum TGridOption {
    goFixedVertLine = 0x0001,     // lines between fixed columns
    goFixedHorzLine = 0x0002,     // lines between fixed rows
    goVertLine = 0x0004,          // lines between scrolled columns
    goHorzLine = 0x0008,          // lines between scrolled rows
    goRangeSelect = 0x0010,       // a range of cells can be selected
    goDrawFocusSelected = 0x0020, // the current cell is drawn selected too
    goRowSizing = 0x0040,
    goColSizing = 0x0080,
    goRowMoving = 0x0100,        // kept, no effect
    goColMoving = 0x0200,        // kept, no effect
    goEditing = 0x0400,          // kept, no effect: there is no cell editor
    goTabs = 0x0800,             // Tab and Shift+Tab move between cells (see KeyDown)
    goRowSelect = 0x1000,        // whole rows are selected
    goAlwaysShowEditor = 0x2000, // kept, no effect
    goThumbTracking = 0x4000,    // the cells follow a dragged scroll bar thumb
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_FLAG_NS(TGridOptions)

enum TGridState {
    gsNormal,
    gsSelecting, // the left button was pressed on a scrolled cell and is still down
    gsRowSizing, // a row border is being dragged
    gsColSizing, // a column border is being dragged
    gsRowMoving, // never entered
    gsColMoving, // never entered
};
Q_ENUM_NS(TGridState)

enum TGridDrawStateFlag {
    gdSelected = 1, // within the selection
    gdFocused = 2,  // the current cell of a grid that has the focus
    gdFixed = 4,    // a fixed cell
};
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_FLAG_NS(TGridDrawState)

} // namespace PivraGrids

PIVRA_WIDGETS_EXPORT Q_DECLARE_OPERATORS_FOR_FLAGS(PivraGrids::TGridOptions) PIVRA_WIDGETS_EXPORT
    Q_DECLARE_OPERATORS_FOR_FLAGS(PivraGrids::TGridDrawState)

        using PivraGrids::TGridDrawState;
using PivraGrids::TGridDrawStateFlag;
using PivraGrids::TGridOption;
using PivraGrids::TGridOptions;
using PivraGrids::TGridState;
using enum PivraGrids::TGridOption;
using enum PivraGrids::TGridState;
using enum PivraGrids::TGridDrawStateFlag;

// A cell: X is the column, Y the row; -1 for none.
struct PIVRA_WIDGETS_EXPORT TGridCoord {
    int X = -1;
    int Y = -1;
    bool operator==(const TGridCoord&) const = default;
};

// A block of cells, Left .. Right and Top .. Bottom inclusive.
struct PIVRA_WIDGETS_EXPORT TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int ACol, int ARow) const {
        return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
    }
    bool operator==(const TGridRect&) const = default;
};

class PIVRA_WIDGETS_EXPORT TCustomGrid : public QAbstractScrollArea, public TControl {
    Q_OBJECT
    PIVRA_CONTROL_DEFAULTS
    Q_CLASSINFO("default:BorderStyle", "bsSingle")
    Q_CLASSINFO("default:Color", "clWindow")
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:DefaultDrawing", "True")
    Q_CLASSINFO("default:ScrollBars", "ssBoth")
    Q_CLASSINFO("default:TabStop", "True")
    PIVRA_CONTROL_BOUNDS_PROPERTIES
    Q_PROPERTY(pivra::PivraControls::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(pivra::PivraControls::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(pivra::PivraControls::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TSizeConstraints* Constraints READ Constraints)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)
    Q_PROPERTY(int DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(pivra::PivraControls::TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentCtl3D READ ParentCtl3D WRITE SetParentCtl3D)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(pivra::PivraControls::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    PIVRA_CONTROL_SHOWING_PROPERTIES

public:
    // 5 x 5 cells of 64 x 24 with one fixed column and row, lines of 1 pixel, the options
    // goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine and goRangeSelect, clWindow cells
    // and clBtnFace fixed cells, a single border, both scroll bars.
    explicit TCustomGrid(QWidget* Owner = nullptr);
    ~TCustomGrid() override;

    // ---- Counts
    int ColCount() const { return FCols.Count(); }
    // At least 1; fewer columns than fixed ones first reduce FixedCols to ColCount - 1.
    void SetColCount(int Value);
    int RowCount() const { return FRows.Count(); }
    void SetRowCount(int Value);
    int FixedCols() const { return FCols.FixedCount(); }
    // 0 .. ColCount - 1 (otherwise a warning and no change). Scrolls back to the first scrolled
    // cell, which becomes the current one.
    void SetFixedCols(int Value);
    int FixedRows() const { return FRows.FixedCount(); }
    void SetFixedRows(int Value);

    // ---- Sizes (pixels; 0 hides)
    int DefaultColWidth() const { return FCols.DefaultSize(); }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FRows.DefaultSize(); }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    // Gives every column (row) of Indexes the size Value as one change: the scroll range is
    // brought in step and the grid repainted once, and ColWidthsChanged (RowHeightsChanged)
    // follows once when some size changed. Indexes out of range are skipped with a warning.
    void SetColWidthsOf(const std::vector<int>& Indexes, int Value);
    void SetRowHeightsOf(const std::vector<int>& Indexes, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);

    // ---- Settings
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // ---- Scrolling
    int LeftCol() const { return FCols.First(); }
    void SetLeftCol(int Value);
    int TopRow() const { return FRows.First(); }
    void SetTopRow(int Value);
    // Scrolled columns (rows) shown whole, from LeftCol (TopRow) on.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // ---- Geometry, in viewport coordinates
    // The cell under (X, Y); (-1, -1) outside the cells shown.
    TGridCoord MouseCoord(int X, int Y) const;
    // The rectangle of a cell shown (cut at the viewport's edge), its line excluded; an empty
    // rectangle for a cell out of view, hidden or out of range.
    QRect CellRect(int ACol, int ARow) const;
    // The rectangle covering the cells shown of the block ALeft .. ARight x ATop .. ABottom
    // (indexes beyond the counts are taken as the last cell), lines included; empty when none
    // of them is shown.
    QRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;

    // ---- Current cell and selection
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    // From the current cell to the anchor (just the current cell without goRangeSelect).
    TGridRect Selection() const;
    // Makes Value's top left the current cell (if SelectCell allows) and its bottom right the
    // anchor.
    void SetSelection(const TGridRect& Value);
    TGridState GridState() const { return FGridState; }
    // The grid has the keyboard focus (or will have it when its window is active): its current
    // cell is drawn focused.
    bool IsActiveControl() const;

    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid();

    // Drawing surface of Paint and DrawCell; it draws only while they run.
    TCanvas* Canvas() { return &FCanvas; }

    // ---- Qt layouts
    // The room of the cells, as far as 36 x 24 lines of the font (Qt's own cap for a scroll
    // area that fits its content), with the frame, and the scroll bars where the cells go past
    // the cap. The layout hears of each change of counts or sizes.
    QSize sizeHint() const override;
    // The fixed cells and one cell beside them, within the same cap, with the frame.
    QSize minimumSizeHint() const override;

    // The column and row axes, for tests and for code that walks what is shown.
    const TGridAxis& ColAxis() const { return FCols; }
    const TGridAxis& RowAxis() const { return FRows; }

protected:
    // The column whose right border is under a viewport point where a press would size it;
    // -1 elsewhere.
    int ColBorderAt(int X, int Y) const;
    // ---- Hooks of a derived grid
    // Draws every cell shown: for each, with DefaultDrawing, the canvas gets the grid's Font and
    // the cell's brush (FixedColor, clHighlight for a selected cell, else Color) and the cell is
    // filled; then DrawCell; then the raised edge of a fixed cell (Ctl3D, fixed lines on) and
    // the focus frame of the current cell. Then the lines.
    virtual void Paint();
    // Draws one cell in ARect; nothing by default.
    virtual void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    // Whether the cell may become the current cell; true by default.
    virtual bool SelectCell(int ACol, int ARow);
    // The cell that has the keyboard, drawn focused while the grid has the focus: the current
    // cell by default; a derived grid may hand the keyboard to a fixed cell.
    virtual TGridCoord KeyboardCell() const { return FCurrent; }
    // After LeftCol or TopRow changed.
    virtual void TopLeftChanged();
    // After a column width (row height) or the default changed, by code or by dragging.
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // After ColCount or RowCount changed.
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    // At design time the grid takes a mouse press only where this says so: by default on a
    // border it can size.
    virtual bool DesignHitTest(int X, int Y);

    // The grid's handling of the mouse and keys; each calls the inherited hook (the events) last.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(int& Key, TShiftState Shift) override;

    // Moves the current cell (when SelectCell allows), the anchor with it when MoveAnchor or
    // without goRangeSelect, and scrolls it into view when Show.
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    // MoveCurrent with Show, then Click.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    // Moves the anchor (with goRangeSelect; otherwise the current cell).
    void MoveAnchor(const TGridCoord& Anchor);
    // Scrolls so that the cell is shown whole (as far as it fits).
    void ClampInView(const TGridCoord& Cell);
    // Scrolls to ALeft / ATop (brought into range and onto shown cells).
    void MoveTopLeft(int ALeft, int ATop);
    // Rules that hide columns and rows by the grid's content (see TGridAxis); empty: none. The
    // scroll range follows and the grid repaints.
    void SetHiddenRules(TGridAxis::THiddenRule Cols, TGridAxis::THiddenRule Rows);

    // ---- Qt
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    struct TSizingHit {
        TGridState State = gsNormal;
        int Index = -1;   // the column or row whose far border is under the point
        int Position = 0; // where that border is
        int Offset = 0;   // border minus point
    };

    int ClientWidth() const;
    int ClientHeight() const;
    // Brings the scroll bars in step with the axes and the top left cell into range, and tells
    // the layout when the size hint changed.
    void UpdateScrollRange();
    // The room of the cells within the size hint's cap, without frame or scroll bars.
    QSize CappedExtent() const;
    void UpdateLineWidths();
    void ResetToFirstCell();
    void ClampCurrent();
    void SelectionMoved(const TGridRect& OldSelection);
    void InvalidateBlock(const TGridRect& Block);
    TSizingHit CalcSizingState(int X, int Y) const;
    void UpdateSizingCursor(int X, int Y);
    void PaintCell(int ACol, int ARow, const QRect& ARect, bool Focused);
    void DrawLines(const QRect& ARect, bool Fixed);
    void DrawSizingLine();
    TGridDrawState DrawStateOf(int ACol, int ARow, bool Focused) const;
    // The cell a key moves to from Current; Current itself when it cannot move.
    TGridCoord KeyTarget(int Key, TShiftState Shift, const TGridCoord& From);
    bool IsFixedCell(int ACol, int ARow) const { return ACol < FixedCols() || ARow < FixedRows(); }

    TGridAxis FCols;
    TGridAxis FRows;
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
    TScrollStyle FScrollBars = ssBoth;
    TBorderStyle FBorderStyle = bsSingle;
    TGridCoord FCurrent{1, 1}; // the current cell
    TGridCoord FAnchor{1, 1};  // the other corner of the selection
    TGridState FGridState = gsNormal;
    TSizingHit FSizing;               // the border being dragged while sizing
    QRect FPaintRect;                 // while painting: the part of the viewport to draw
    bool FUpdatingScrollBars = false; // the grid itself is setting the bars
    QSize FHintedExtent;              // CappedExtent when the layout last heard of it
    bool FDesignerHasMouse = false;   // at design time: a press the grid did not take
    TCanvas FCanvas;
};

} // namespace pivra
