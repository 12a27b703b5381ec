#pragma once
// The machinery of TCustomPivraGrid, not part of its API: the state of a press and of a caption
// drag, of the popup menu last opened and of the paint under way, and the helpers of the layout
// and cells (pivragrid.cpp, pivragrid_cells.cpp), the drawing (pivragrid_draw.cpp), the mouse
// (pivragrid_mouse.cpp), the menus (pivragrid_menus.cpp), the fitted widths (pivragrid_fit.cpp)
// and the exports (pivragrid_export.cpp), each a member with q the grid. Only the grid's own
// files and its tests (through their test peer) include this header; applications use
// pivragrid.h.

#include "grid/pivragrid.h"

#include "pivra/widgets_export.h"
#include <QColor>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

namespace pivra {

// The ids of the grid menu's items.
namespace GridMenuIds {
constexpr int cmdTotals = 0;
constexpr int cmdCubeEditor = 1;
constexpr int cmdCopyAll = 2;     // offered with ShowCopyAll
constexpr int cmdFitColumns = 3;  // offered with ShowFitColumns
constexpr int cmdDimension = 100; // + dimension index
constexpr int cmdSummary = 200;   // + summary index
constexpr int cmdSeparator = -1;
} // namespace GridMenuIds

struct PIVRA_WIDGETS_EXPORT TCustomPivraGrid::TPrivate {
    explicit TPrivate(TCustomPivraGrid& Grid) : q(Grid) {}

    // Pivot buttons inserted into the grid or its form take its source (pivragrid.cpp).
    void AdoptLater(QObject* Child, QObject* Owner);
    void WatchForm();

    // ---- Layout and cells (pivragrid.cpp, pivragrid_cells.cpp)

    void Repaint();
    void ResetLayout();
    // The axis rule hiding Group's subtotal positions of levels whose item has Subtotals off;
    // empty when no level hides them.
    TGridAxis::THiddenRule SubtotalRule(TDimGroup Group) const;
    bool IsHiddenSubtotal(TDimGroup Group, const std::vector<int>& Levels, int Index) const;
    bool IsHidden(TDimGroup Group, int GridIndex) const;
    // dsGroupStart for a label that continues a run whose earlier rows (columns) are all hidden.
    bool RunStartsHere(TDimGroup Group, int Level, int Position);
    void MemberLabel(TDimGroup Group, int Level, int Member, QString& Text);
    void DimensionCaption(TDimGroup Group, int Level, QString& Text);
    void ExamineCell(const TViewCell& Cell);
    // The text of a data cell: the summary's format, else the source's value text.
    QString DataText(int ViewRow, int ViewCol, int32_t& TotalCount);
    // The cross-tab as a table (pivragrid_export.cpp): the texts it is read with, and the view
    // positions of the grid rows (columns) First .. Last that are shown.
    class TShownTexts;
    std::vector<int32_t> ShownPositions(TDimGroup Group, int First, int Last) const;
    // The table of the grid rows First .. Last and columns First .. Last as shown, with the
    // grid's heading and value format; the whole table, the selection's.
    TViewTable ShownTable(int FirstRow, int LastRow, int FirstCol, int LastCol);
    TViewTable ShownTable();
    TViewTable SelectionTable();
    // The font a cell with DrawState's text is drawn and measured in.
    const TFont* TextFontOf(TPivraDrawState DrawState) const;
    // The width grid column ACol needs for its widest shown text.
    int FitWidthOf(int ACol);
    // The grid has an active source and is laid out.
    bool CanExport() const;
    void DrawSelectionFrame();
    void SetDesignSizes(bool Columns);

    // Drawing (pivragrid_draw.cpp)
    void DrawViewCell(const TViewCell& Cell, const QRect& ARect, TGridDrawState AState);
    QString LabelInView(const TViewCell& Cell, TPivraDrawState DrawState);
    void DrawTextOf(const QRect& Rect, int Offset, TAlignment Alignment, const QString& Text,
                    TPivraDrawState DrawState);
    void ChooseLook(const TViewCell& Cell, TGridDrawState AState, TPivraDrawState DrawState,
                    TAlignment& Alignment);
    // The font (nullptr: the canvas keeps its own), background and alignment of a cell that is
    // not focused; Fixed for the cells of the fixed area.
    struct TCellLook {
        const TFont* Font;
        TColor Background;
        TAlignment Alignment = taCenter;
    };
    TCellLook CellLook(const TViewCell& Cell, bool Fixed, TPivraDrawState DrawState) const;

    // The theme's colours (pivragrid_theme.cpp)
    // A colour the palette gives: a system colour, clNone or clDefault (not a form's RGB value).
    static bool IsThemeColor(TColor Color);
    // A colour as the grid's palette draws it; invalid for clNone and clDefault.
    QColor PaletteColor(TColor Color) const;
    // Color, or Role (the palette's colour of that kind of cell) when it is clNone.
    static TColor ThemeBackground(TColor Color, TColor Role) {
        return Color == clNone ? Role : Color;
    }
    // The background of a total whose detail cells have Detail, by its own colour Total.
    TColor TotalBackground(TColor Total, TColor Detail) const;
    // Detail shaded toward the palette's selection colour: a total's colour in the theme.
    TColor ShadeOf(TColor Detail) const;
    // The colour text in Text is drawn in on Background: a colour the form set as it is, a
    // theme colour readable on Background (4.5:1).
    QColor ReadableText(TColor Text, TColor Background) const;
    // Makes the canvas font's colour readable on the canvas brush, before a cell's text.
    void MakeTextReadable();

    void DrawGridLines(const QRect& R, const TViewCell& Cell, TPivraDrawState DrawState);
    void DrawCellImages(const QRect& R, int Marker, TPivraDrawState DrawState);

    // Mouse and drag (pivragrid_mouse.cpp)
    // The view cell under a viewport point; column -1000 outside the cells.
    TViewCell MouseToViewCell(int X, int Y) const;
    enum TZone { zLeft, zMiddle, zRight };
    TZone HorizontalZone(int X, int Y) const;
    // 0 none; 1 insert before (left arrow); 2 swap (pivot image); 3 insert after (right arrow);
    // 4 the first column dimension (red line on top).
    int DropMarkerAt(int ViewRow, int ViewCol) const;
    void TrackDrop(int X, int Y);
    void DropDimension();
    void InvalidateDropCells();
    int ColumnUnder(int X, int Y, int Outside) const;
    void PressOutliner(TDimGroup Group, TPivraDrawState DrawState);
    void PressCaption(TPivraCellKind Kind, int X, int Y);
    // The step a caption's right quarter and Enter on a caption take: the next dimension opens,
    // or the following ones close when the next one is open (an outliner's collapsible one).
    void StepCaption(TPivraCellKind Kind, int Col);
    void RightPress(TPivraCellKind Kind, int X, int Y);
    void CandidateTarget(const TViewCell& C, TZone Z, TViewCell& T, bool& Swap) const;

    // Menus (pivragrid_menus.cpp)
    void AddPivotItems();
    void ShowGridMenu(int X, int Y);
    void ShowCaptionMenu(TPivraCellKind Kind, int X, int Y);
    void ShowLabelMenu(TPivraCellKind Kind, int X, int Y);
    void PopupBelowDownCell();
    // Records the group, open level and position of a caption or label for its menu's commands.
    void RecordMenuCell(TPivraCellKind Kind, const TViewCell& Cell);
    // The caption and label menus' commands on the caption or label the menu was recorded for.
    void CaptionCommand(int Command);
    void LabelCommand(int Command);
    // The menus' keys (pivragrid_keys.cpp): each command shows the key that runs it.
    enum TMenuKind { mkGrid, mkCaption, mkLabel };
    static QKeySequence MenuKey(TMenuKind Menu, int Command);
    static QKeySequence RecordsKey();
    void ShowMenuKeys(TMenuKind Menu);
    // Appends the analyst's items for the dimension at Level of the menu's axis.
    void AddAnalysisItemsAt(int Level);
    void PivotItemClick(int Command);
    // The run of a label converted to grid columns (rows): first and last.
    std::array<int, 2> GridRunOf(TDimGroup Group, int Level, int Position) const;
    void SetAxisSize(TDimGroup Group, int GridIndex, int Size);
    // Shows the run of the label at Position of Level: 1 its detail and subtotal, 2 the detail
    // alone, 3 the subtotal alone (the label menu's commands).
    void ShowRun(TDimGroup Group, int Level, int Position, int Mode);

    // Keyboard (pivragrid_keys.cpp). Left from the first data column and Up from the first data
    // row hand the keyboard to the header cell beside it; the arrows then move over the header
    // cells and back into the data, Enter opens or closes what the cell stands for, the menu key
    // opens its menu, Esc returns to the current cell.
    bool HeaderHasKeyboard() const;
    void SetHeaderKeyboardCell(const TGridCoord& Cell);
    void LeaveHeader();
    bool EnterHeader(int Key);
    bool HeaderKey(int Key);
    // Enter on a header cell: a caption or outliner opens the next dimension or closes the
    // following ones, an outer label shows or hides its run's detail, an innermost label opens
    // the next dimension of its axis.
    void ActivateHeaderCell(const TViewCell& Cell);
    void ShowKeyboardCellMenu();
    // The grid's own shortcuts (the keys its menus show); true when Key was one.
    bool RunShortcut(int Key, TShiftState Shift);

    TCustomPivraGrid& q;
    QPointer<QObject> WatchedForm; // the grid's top-level owner, watched for new components

    // ---- Mouse and drag (pivragrid_mouse.cpp)
    TViewCell DownCell;      // view cell of the last press
    int DragState = 0;       // 0 idle, 1 dragging a caption
    TViewCell DropCell;      // the current drop target
    bool DropIsSwap = false; // the target swaps rather than inserts

    // ---- Menus (pivragrid_menus.cpp): recorded when a menu opened, the pressed caption's or
    // label's group, open level and (for labels) position along the axis.
    TDimGroup MenuGroup = dgRows;
    int MenuLevel = -1;
    int MenuPosition = 0;

    // ---- Keyboard (pivragrid_keys.cpp): the header cell (grid coordinates) that has the
    // keyboard instead of the current cell, while HeaderKeys is set.
    bool HeaderKeys = false;
    TGridCoord HeaderCell;

    // ---- Painting (pivragrid_draw.cpp)
    bool PaintFailed = false; // an exception was shown during the paint under way
    QRect DrawCellRect;       // the cell being drawn, while DrawCell runs
};

} // namespace pivra
