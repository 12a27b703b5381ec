/*
 * Provides a bar that resizes the aligned control it touches, and a box of radio buttons with one
 * chosen index. The splitter picks its control on the mouse press, sizes it on each move from the
 * values stored then, and forgets it on release. In the radio group FItemIndex decides what is
 * checked: a new choice by click or code goes through SetItemIndex, and CheckButtons copies the
 * index to the buttons. New items, columns or sizes lead to ArrangeButtons, which places the
 * buttons itself, without a Qt layout.
 */
#include "ui/stdctrls.h"

#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "ui/showingerrors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <numeric>

namespace pivra {

Qt::CursorShape CursorShapeOf(TControlCursor Cursor) {
    namespace c = PivraCursors;
    switch (Cursor) {
    case c::crCross:
        return Qt::CrossCursor;
    case c::crIBeam:
        return Qt::IBeamCursor;
    case c::crSizeNS:
        return Qt::SizeVerCursor;
    case c::crSizeWE:
        return Qt::SizeHorCursor;
    case c::crHourGlass:
        return Qt::WaitCursor;
    case c::crHSplit:
        return Qt::SplitHCursor;
    case c::crVSplit:
        return Qt::SplitVCursor;
    case c::crHandPoint:
        return Qt::PointingHandCursor;
    default:
        // crDefault and crArrow both end here, as does a number outside the enum.
        return Qt::ArrowCursor;
    }
}

// ---- TSplitter

TSplitter::TSplitter(QWidget* Owner) : QWidget(Owner), TControl(this) {
    resize(3, 100);
    SetAlign(alLeft);
    SetCursor(PivraCursors::crHSplit);
}

TSplitter::~TSplitter() {
    Destroying();
}

void TSplitter::SetCursor(TControlCursor Value) {
    FCursor = Value;
    setCursor(CursorShapeOf(Value));
}

TControl* TSplitter::ResizedControl() const {
    QWidget* parent = parentWidget();
    if (!parent || Align() == alNone || Align() == alClient) return nullptr;
    for (QObject* child : parent->children()) {
        TControl* control = AsControl(child);
        if (!control || control == this || control->Align() != Align() || !control->Visible())
            continue;
        // Both rectangles are in the parent's coordinates, so their edges can be compared
        // directly.
        const QRect r = control->Widget()->geometry();
        const QRect s = geometry();
        // QRect::right() and bottom() name the last pixel inside: a control at x 0 with width 100
        // has right() 99 and touches a bar whose left() is 100.
        const bool touches = (Align() == alTop && r.bottom() + 1 == s.top()) ||
                             (Align() == alBottom && r.top() == s.bottom() + 1) ||
                             (Align() == alLeft && r.right() + 1 == s.left()) ||
                             (Align() == alRight && r.left() == s.right() + 1);
        if (touches) return control;
    }
    return nullptr;
}

int TSplitter::DragPosition(const QMouseEvent* Event) const {
    // The bar moves during its own drag, so the position is taken in the parent, which gives a
    // steady origin.
    const QPoint inParent = mapToParent(Event->position().toPoint());
    return Align() == alTop || Align() == alBottom ? inParent.y() : inParent.x();
}

void TSplitter::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    FResizing = ResizedControl();
    if (!FResizing) return;
    FDragStart = DragPosition(Event);
    const bool vertical = Align() == alTop || Align() == alBottom;
    FStartSize = vertical ? FResizing->Height() : FResizing->Width();
}

void TSplitter::mouseMoveEvent(QMouseEvent* Event) {
    if (!FResizing) return;
    // The offset counts from the press, not from the last move, so hitting the minimum loses
    // nothing. With start size 100 and minimum 30, offsets -90 and then -50 give 30 and then 50.
    int delta = DragPosition(Event) - FDragStart;
    if (Align() == alBottom || Align() == alRight) delta = -delta; // the control lies beyond
    const int size = std::max(FMinSize, FStartSize + delta);
    if (Align() == alTop || Align() == alBottom)
        FResizing->SetHeight(size);
    else
        FResizing->SetWidth(size);
    if (TControl* parent = AsControl(parentWidget())) parent->Realign();
}

void TSplitter::mouseReleaseEvent(QMouseEvent*) {
    FResizing = nullptr;
}

void TSplitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
}

bool TSplitter::event(QEvent* Event) {
    // An event reported as handled here skips QWidget::event, and with it the mouse and paint
    // handlers above.
    if (DispatchControlEvent(Event)) return true;
    return QWidget::event(Event);
}

// ---- TRadioGroup

TRadioGroup::TRadioGroup(QWidget* Owner) : QGroupBox(Owner), TControl(this) {
    resize(185, 105);
}

TRadioGroup::~TRadioGroup() {
    Destroying();
}

void TRadioGroup::SetColumns(int Value) {
    // The lower bound keeps the divisions by FColumns valid: 0 becomes 1, and 20 becomes 16.
    FColumns = std::clamp(Value, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::SetItems(const QStringList& Value) {
    qDeleteAll(FButtons);
    FButtons.clear();
    FItems = Value;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new QRadioButton(FItems[i], this);
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so index -1 could
        // not be shown with it on.
        button->setAutoExclusive(false); // checked by CheckButtons alone
        connect(button, &QRadioButton::clicked, this, [this, i] { ButtonClicked(i); });
        FButtons.push_back(button);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
    CheckButtons();
    ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int Value) {
    const bool loading = ComponentState().Contains(csLoading);
    // With three items, 3 or -2 becomes -1. While loading, the value is stored as it is, because
    // the items may not be there yet.
    if (!loading && (Value < -1 || Value >= FItems.size())) Value = -1;
    if (Value == FItemIndex) return;
    // The index and the buttons change before Click, so a handler already reads the new choice.
    FItemIndex = Value;
    CheckButtons();
    if (!loading) Click();
}

void TRadioGroup::ButtonClicked(int Index) {
    if (Index == FItemIndex) {
        CheckButtons(); // a second click on the checked button keeps it checked
        return;
    }
    // The click comes from the event loop: what the handler raises ends here, shown.
    ShowingErrors([&] { SetItemIndex(Index); });
}

void TRadioGroup::CheckButtons() {
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setChecked(i == FItemIndex);
}

void TRadioGroup::Loaded() {
    TControl::Loaded();
    // An index stored before the items is checked here: 4 with three items becomes -1, and no
    // Click follows.
    if (FItemIndex >= FItems.size()) FItemIndex = -1;
    CheckButtons();
}

void TRadioGroup::ArrangeButtons() {
    if (FButtons.isEmpty()) return;
    // The buttons share the inside of the frame below the caption: rows of equal height, filled
    // top down and then left to right, in FColumns columns.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    // Rounded up: 7 buttons in 3 columns need (7 + 2) / 3 = 3 rows, filling the columns with 3, 3
    // and 1.
    const int rows = int((FButtons.size() + FColumns - 1) / FColumns);
    const int rowHeight = std::max(1, inside.height() / rows);
    // The 8 pixels taken off the width are the left margin added on the next line.
    const QVector<int> widths = ColumnWidths(inside.width() - 8, rows);
    int left = inside.left() + 8;
    for (int column = 0; column < widths.size(); ++column) {
        for (int row = 0; row < rows; ++row) {
            const int i = column * rows + row;
            if (i >= FButtons.size()) break;
            const int height = std::min(rowHeight, FButtons[i]->sizeHint().height());
            FButtons[i]->setGeometry(left,
                                     inside.top() + row * rowHeight + (rowHeight - height) / 2,
                                     widths[column], height);
        }
        left += widths[column];
    }
}

QVector<int> TRadioGroup::ColumnWidths(int Available, int Rows) const {
    // Equal columns, unless a button would be cut there while every column could hold its
    // widest button: then each column gets what its buttons need and an equal share of the rest.
    QVector<int> needed(FColumns, 0);
    // i / Rows is the column, matching the placing in ArrangeButtons: with 3 rows, button 4
    // belongs to column 1.
    for (int i = 0; i < FButtons.size(); ++i)
        needed[std::min(i / Rows, FColumns - 1)] =
            std::max(needed[std::min(i / Rows, FColumns - 1)], FButtons[i]->sizeHint().width());
    const int equal = std::max(1, Available / FColumns);
    const int total = std::accumulate(needed.begin(), needed.end(), 0);
    const bool cut =
        std::any_of(needed.begin(), needed.end(), [equal](int w) { return w > equal; });
    // For 200 pixels and needs of 120 and 40, the equal width 100 would cut the first column. The
    // total of 160 fits, so each column gets 20 more: 140 and 60.
    if (!cut || total > Available) return QVector<int>(FColumns, equal);
    const int share = (Available - total) / FColumns;
    for (int& width : needed)
        width += share;
    return needed;
}

void TRadioGroup::resizeEvent(QResizeEvent* Event) {
    QGroupBox::resizeEvent(Event);
    ArrangeButtons();
}

bool TRadioGroup::event(QEvent* Event) {
    if (DispatchControlEvent(Event)) return true;
    return QGroupBox::event(Event);
}

void RegisterStdControlClasses() {
    RegisterControlClass<TSplitter>();
    RegisterControlClass<TRadioGroup>();
}

} // namespace pivra
