#pragma once
// TPivotButton: a button that stands for one dimension of a TPivraSource, for a group caption
// (rows or columns), for the current summary, or for the list of dimensions the cube loads only
// on demand. It paints its own text and turns clicks, right clicks and drags into the source's
// pivot operations; its short menus are TQuickMenus.
//
// The button sits on a QToolButton: "flat" is autoRaise, "down" is checked. Qt's own press
// handling is not used; the mouse goes through TControl's hooks.
//
// Dragging needs no QDrag (whose nested loop defeats input simulation): the pressed button keeps
// the mouse as Qt grabs it on a press, finds the TPivotButton under the pointer on every move (a
// button of the panel, a grid or a graph, in any top-level window), shows its own move or insert
// cursor, and drops on the release. Esc cancels.
//
// Every handler catches the suite's exceptions and shows their message through the UI message
// service; a menu command that makes the source rebuild its buttons (loading a dimension on demand,
// choosing a fixed value) touches nothing of the button after the call that may free it.

#include "source/pivotstate.h"
#include "source/pivrasource.h" // complete for the PivraSource property's meta type
#include "ui/control.h"
#include "ui/controlproperties.h"
#include "ui/controlwidget.h"
#include "ui/pivotbuttonclient.h"

#include "pivra/widgets_export.h"
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <cstdint>
#include <memory>

class QCursor;

namespace pivra {

class TQuickMenu;

enum TPivotButtonKind : uint8_t {
    pbDimension = 0, // one dimension of the source (iDim)
    pbCaption = 1,   // the caption in front of the rows or the columns
    pbSummary = 2,   // the current summary; a click lists the summaries
    pbInactive = 3,  // a click lists the dimensions and summaries loaded on demand
};

// Where a dragged button would go when dropped on a target.
enum TPivotDropZone : uint8_t {
    dzRefused = 0, // the drop is refused
    dzBefore = 1,  // left eighth: in front of the target
    dzAfter = 2,   // right eighth or a caption: after the target (first of a caption's group)
    dzSwap = 3,    // middle: the two dimensions change places
};

class PIVRA_WIDGETS_EXPORT TPivotButton : public TControlWidget<QToolButton>,
                                          public TPivotButtonClient {
    Q_OBJECT
    Q_CLASSINFO("default:iDim", "-1")
    PIVRA_CONTROL_BOUNDS_PROPERTIES
    Q_PROPERTY(TPivraSource* PivraSource READ PivraSource WRITE SetPivraSource)
    Q_PROPERTY(int iDim READ iDim WRITE SetiDim)

public:
    // Cursor numbers of the move and insert cursors shown while dragging.
    static constexpr int crDimMove = 100;
    static constexpr int crDimIns = 101;
    // The platform's cursor number of a refused drop.
    static constexpr int crNoDrop = -13;

    // Not down, allows all up, enabled, an empty caption, group index 0, no source, iDim -1.
    explicit TPivotButton(QWidget* Owner = nullptr);
    ~TPivotButton() override;

    // ---- Published
    TPivraSource* PivraSource() const { return FPivraSource; }
    // Only stores (TPivotButtonClient); UpdateFromSource re-reads.
    void SetPivraSource(TPivraSource* Source) override;
    int iDim() const { return FDim; }
    // Stores, then UpdateFromSource.
    void SetiDim(int Value);

    // ---- State
    // For a dimension inside the source: copies its pivot info and becomes pbDimension; otherwise
    // an empty caption and Position = Level = -1. Then flat, down and DragState follow; repaints.
    void UpdateFromSource() override;
    TPivotButtonKind Kind() const { return FKind; }
    void SetKind(TPivotButtonKind Value);
    TDimGroup Group() const { return FGroup; }
    // The panel sets a caption button's group (dgRows or dgColumns).
    void SetGroup(TDimGroup Value) { FGroup = Value; }
    TDimState State() const { return FState; }
    int32_t Member() const { return FMember; }
    int32_t Position() const { return FPosition; }
    int32_t Level() const { return FLevel; }
    TDimInfoFlags Flags() const { return FFlags; }

    // The speed-button settings: a button with a group index other than 0 can stay down; with
    // AllowAllUp it can also be up.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Flat() const { return autoRaise(); }
    bool Down() const { return isChecked(); }

    // ---- Dragging and dropping
    // Where Dragged would go if dropped on this button at x X of this button.
    TPivotDropZone DropZone(const TPivotButton* Dragged, int X) const;
    // The cursor number shown over this button at X for Dragged: crDimMove, crDimIns or
    // crNoDrop.
    int DragOverCursor(const TPivotButton* Dragged, int X) const;
    // Drops Dragged at x X of this button: the source's move or swap for the zone.
    void DropButton(TPivotButton* Dragged, int X);
    // Ends a drag without a drop.
    void CancelDrag();

    // ---- Menus
    // The button's menu, made on first use; nullptr before.
    TQuickMenu* Menu() const;
    // The right-button menu of a row or column dimension: the move to the other axis (M) and
    // the drill (D), keys that also work on the focused button.
    void ShowQuickMenu();
    static constexpr int QuickMoveCommand = 0;
    static constexpr int QuickDrillCommand = 1;
    static QKeySequence QuickCommandKey(int Command);
    // The list of summaries, on-demand items, fixed values or members, by kind.
    void ShowListMenu();

    // In the form designer, a click strictly inside the middle half reaches the button.
    bool DesignHitTest(int X, int Y) const;

    // The move and insert cursors, drawn once.
    static const QCursor& DimMoveCursor();
    static const QCursor& DimInsCursor();

protected:
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(int& Key, TShiftState Shift) override;

    // While dragging: Esc anywhere cancels.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    friend class TPivotButtonTestPeer; // the tests' view of the machinery

    // The button's machinery (pivotbutton_p.h): press and drag state, the drop marker shown, the
    // menu, and the helpers of the drag, the menus and the tooltip.
    struct TPrivate;
    std::unique_ptr<TPrivate> d;

    QPointer<TPivraSource> FPivraSource; // not owned
    int FDim = -1;                       // the dimension shown, or -1
    TPivotButtonKind FKind = pbDimension;
    TDimGroup FGroup = dgRows;
    TDimState FState = psClosed;
    int32_t FMember = 0;
    int32_t FPosition = -1;
    int32_t FLevel = -1;
    TDimInfoFlags FFlags = 0;
    bool FAllowAllUp = true;
    int FGroupIndex = 0;
};

// Registers TPivotButton with the class registry.
PIVRA_WIDGETS_EXPORT void RegisterPivotButtonClass();

} // namespace pivra
