#pragma once
// Standard controls that forms place besides panels: TSplitter, the bar between two aligned
// controls that resizes the one before it, and TRadioGroup, a captioned box of radio buttons
// laid out in columns of which one is chosen.

#include "ui/control.h"
#include "ui/controlproperties.h"

#include "pivra/widgets_export.h"
#include <QGroupBox>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QRadioButton;

namespace pivra {

namespace PivraCursors {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)
// The screen cursors a control may show over itself, with the platform's cursor numbers.
enum TControlCursor {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNS = -7,
    crSizeWE = -9,
    crHourGlass = -11,
    crHSplit = -14,
    crVSplit = -15,
    crHandPoint = -21,
};
Q_ENUM_NS(TControlCursor)
} // namespace PivraCursors

using PivraCursors::TControlCursor;

// The Qt cursor shape of a control cursor (the arrow for crDefault).
PIVRA_WIDGETS_EXPORT Qt::CursorShape CursorShapeOf(TControlCursor Cursor);

// A bar aligned beside another aligned control (alTop: under it, alLeft: right of it ...). A drag
// of the bar resizes that control, never below MinSize pixels, and the parent realigns.
class PIVRA_WIDGETS_EXPORT TSplitter : public QWidget, public TControl {
    Q_OBJECT
    Q_CLASSINFO("default:Align", "alLeft")
    Q_CLASSINFO("default:Cursor", "crDefault")
    Q_CLASSINFO("default:MinSize", "30")
    PIVRA_CONTROL_BOUNDS_PROPERTIES
    Q_PROPERTY(pivra::PivraCursors::TControlCursor Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(pivra::PivraControls::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)

public:
    // 3 pixels wide, aligned left, with the horizontal splitting cursor.
    explicit TSplitter(QWidget* Owner = nullptr);
    ~TSplitter() override;

    TControlCursor Cursor() const { return FCursor; }
    void SetCursor(TControlCursor Value);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value > 0 ? Value : 1; }

    // The aligned control that the splitter resizes: the visible control of the same Align
    // whose edge touches the splitter's leading edge; nullptr when there is none.
    TControl* ResizedControl() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    int DragPosition(const QMouseEvent* Event) const; // along the splitting axis, in the parent

    TControlCursor FCursor = PivraCursors::crDefault;
    int FMinSize = 30;
    TControl* FResizing = nullptr; // the control being resized by a drag
    int FDragStart = 0;            // where the drag began, along the axis, in the parent
    int FStartSize = 0;            // the resized control's size when the drag began
};

// A box captioned Caption holding one radio button per line of Items, in Columns columns (filled
// top down, column by column). ItemIndex is the checked button (-1: none); choosing another, by a
// click or in code, fires OnClick, except while the form is read.
class PIVRA_WIDGETS_EXPORT TRadioGroup : public QGroupBox, public TControl {
    Q_OBJECT
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:Columns", "1")
    Q_CLASSINFO("default:ItemIndex", "-1")
    PIVRA_CONTROL_BOUNDS_PROPERTIES
    Q_PROPERTY(pivra::PivraControls::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)

public:
    explicit TRadioGroup(QWidget* Owner = nullptr);
    ~TRadioGroup() override;

    QString Caption() const { return title(); }
    void SetCaption(const QString& Value) { setTitle(Value); }
    int Columns() const { return FColumns; }
    // 1 .. 16.
    void SetColumns(int Value);
    QStringList Items() const { return FItems; }
    // New buttons, none checked unless ItemIndex still names one of them.
    void SetItems(const QStringList& Value);
    int ItemIndex() const { return FItemIndex; }
    // -1 or 0 .. item count - 1; an index beyond the items is kept until the items arrive (a form
    // may set ItemIndex before Items).
    void SetItemIndex(int Value);

    QRadioButton* Button(int Index) const { return FButtons.value(Index); }

protected:
    void Loaded() override;
    void resizeEvent(QResizeEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void ArrangeButtons();
    // The width of each column, summing to at most Available, for Rows rows of buttons.
    QVector<int> ColumnWidths(int Available, int Rows) const;
    void CheckButtons();
    void ButtonClicked(int Index);

    QStringList FItems;
    QList<QRadioButton*> FButtons; // one per item, owned as children
    int FColumns = 1;
    int FItemIndex = -1;
};

// Registers TSplitter and TRadioGroup with the class registry.
PIVRA_WIDGETS_EXPORT void RegisterStdControlClasses();

} // namespace pivra
