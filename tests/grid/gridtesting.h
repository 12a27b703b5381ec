#pragma once
// The fixture of the cross-tab grid tests: the six-order sales cube (tests/support/salescube.h)
// behind a TPivraSource and a TPivraGrid, the layouts the tests pivot it into, a text picture of
// every cell (kind, draw state, text) for golden tables, and points inside cells for presses.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "platform/uiservices.h"
#include "source/pivrasource.h"
#include "support/salescube.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace pivra {

// One letter per cell kind: D data, R row caption, C column caption, r row label, c column
// label, O column outliner, o row outliner, | outliner, _ blank.
inline QChar KindLetter(TPivraCellKind Kind) {
    switch (Kind) {
    case gkData:
        return u'D';
    case gkRowCaption:
        return u'R';
    case gkColCaption:
        return u'C';
    case gkRowLabel:
        return u'r';
    case gkColLabel:
        return u'c';
    case gkColOutliner:
        return u'O';
    case gkRowOutliner:
        return u'o';
    case gkOutliner:
        return u'|';
    case gkBlank:
        return u'_';
    }
    return u'?';
}

// The draw state's marks: ^ group start, * total, + expandable, - collapsible.
inline QString StateMarks(TPivraDrawState State) {
    QString marks;
    if (State & dsGroupStart) marks += u'^';
    if (State & dsTotal) marks += u'*';
    if (State & dsExpandable) marks += u'+';
    if (State & dsCollapsible) marks += u'-';
    return marks;
}

// The grid with its protected hooks reachable.
// The messages shown while it is the message service (see TUiServiceScope).
class TRecordedMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

class TTestGrid : public TPivraGrid {
public:
    using TCustomPivraGrid::DesignHitTest;
};

// The tests' view of the grid's machinery (grid/pivragrid_p.h): the press and drag state and the
// drag's geometry, which are not the grid's API.
class TPivraGridTestPeer {
public:
    using TZone = TCustomPivraGrid::TPrivate::TZone;
    static constexpr TZone zLeft = TCustomPivraGrid::TPrivate::zLeft;
    static constexpr TZone zMiddle = TCustomPivraGrid::TPrivate::zMiddle;
    static constexpr TZone zRight = TCustomPivraGrid::TPrivate::zRight;

    explicit TPivraGridTestPeer(TCustomPivraGrid& Grid) : FGrid(Grid) {}
    int DragState() const { return FGrid.d->DragState; }
    TViewCell DownCell() const { return FGrid.d->DownCell; }
    TViewCell DropCell() const { return FGrid.d->DropCell; }
    bool DropIsSwap() const { return FGrid.d->DropIsSwap; }
    int DropMarkerAt(int ViewRow, int ViewCol) const {
        return FGrid.d->DropMarkerAt(ViewRow, ViewCol);
    }
    TZone HorizontalZone(int X, int Y) const { return FGrid.d->HorizontalZone(X, Y); }
    TViewCell MouseToViewCell(int X, int Y) const { return FGrid.d->MouseToViewCell(X, Y); }
    // The cell that has the keyboard (grid coordinates): the current cell or a header cell.
    TGridCoord KeyboardCell() const { return FGrid.KeyboardCell(); }

private:
    TCustomPivraGrid& FGrid;
};

// Members are public so that the case tables' set-up functions can reach them.
class PivraGridFixture : public ::testing::Test {
public:
    TPivraGridTestPeer Peer() { return TPivraGridTestPeer(*Grid); }
    PivraGridFixture() {
        Sales.Open();
        Source.SetPivraCube(&Sales.Cube);
        Grid = std::make_unique<TTestGrid>();
        Grid->SetBorderStyle(bsNone);
        Grid->SetScrollBars(ssNone);
        Grid->resize(700, 400);
        Grid->SetPivraSource(&Source);
    }

    // Rows Year (outer, 2 members) and Region (inner, 3 members), columns Product (2 members).
    void PivotYearRegionByProduct() {
        // Default: Region open on the columns, Year open and Product closed on the rows.
        Source.SwapDimensions(dgColumns, dgRows, false, 1, 0);
        Source.ToggleDimension(dgColumns, 0, false);
    }

    // One line per grid row: each cell as kind letter, marks and text, separated by " | ".
    QStringList Picture() {
        QStringList lines;
        for (int row = 0; row < Grid->RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < Grid->ColCount(); ++col) {
                QString text;
                TAlignment alignment;
                TPivraDrawState state = 0;
                const int viewRow = Grid->ViewRowOf(row), viewCol = Grid->ViewColOf(col);
                Grid->GetCellText(viewRow, viewCol, text, alignment, state);
                cells << KindLetter(Grid->CellKindAt(viewRow, viewCol)) + StateMarks(state) +
                             (text.isEmpty() ? QString() : u' ' + text);
            }
            lines << cells.join(QStringLiteral(" | "));
        }
        return lines;
    }

    // The rectangle of a view cell in viewport coordinates.
    QRect ViewCellRect(int ViewCol, int ViewRow) const {
        return Grid->CellRect(Grid->GridColOf(ViewCol), Grid->GridRowOf(ViewRow));
    }
    // A point of a view cell: its middle, or 2 pixels inside its left or right edge.
    enum TSpot { Middle, LeftEdge, RightEdge };
    QPoint PointIn(int ViewCol, int ViewRow, TSpot Spot = Middle) const {
        const QRect r = ViewCellRect(ViewCol, ViewRow);
        EXPECT_FALSE(r.isEmpty()) << "cell " << ViewCol << "," << ViewRow << " is not shown";
        const int y = r.center().y();
        if (Spot == LeftEdge) return {r.left() + 2, y};
        if (Spot == RightEdge) return {r.right() - 5, y};
        return {r.center().x(), y};
    }

    void Press(QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mousePress(Grid->viewport(), Button, {}, At);
    }
    void Release(QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseRelease(Grid->viewport(), Button, {}, At);
    }
    void Move(QPoint To) { QTest::mouseMove(Grid->viewport(), To); }
    void Click(QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        Press(At, Button);
        Release(At, Button);
    }

    // The dimensions in order of the open levels of a group, by name.
    QStringList OpenNames(TDimGroup Group) const {
        QStringList names;
        const int open = Group == dgRows ? Source.OpenRowDims() : Source.OpenColDims();
        for (int level = 0; level < open; ++level) {
            QString name;
            Source.GetDimensionName(Source.FindDimension(Group, level, true), name);
            names << name;
        }
        return names;
    }

    TSalesCube Sales;
    TPivraSource Source;
    std::unique_ptr<TTestGrid> Grid;
};

} // namespace pivra
