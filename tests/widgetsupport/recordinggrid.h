#pragma once
// TRecordingGrid: a TCustomGrid that records what the grid asked of it (every DrawCell with its
// cell, rectangle and state; every SelectCell; the change hooks) and can refuse cells, so that
// tests can check the platform grid's calls and their number.

#include "ui/grid.h"

#include <QRect>
#include <set>
#include <utility>
#include <vector>

namespace pivra {

class TRecordingGrid : public TCustomGrid {
    Q_OBJECT
public:
    struct TDrawCall {
        int Col;
        int Row;
        QRect Rect;
        TGridDrawState State;
    };

    // A grid without border and scroll bars, so that its viewport is the whole widget.
    explicit TRecordingGrid(QWidget* Owner = nullptr) : TCustomGrid(Owner) {
        SetBorderStyle(bsNone);
        SetScrollBars(ssNone);
    }

    std::vector<TDrawCall> Draws;
    std::vector<std::pair<int, int>> Selects; // every SelectCell asked, in order
    std::set<std::pair<int, int>> Refused;    // cells SelectCell refuses
    int TopLeftChanges = 0;
    int ColWidthChanges = 0;
    int RowHeightChanges = 0;
    std::vector<std::pair<int, int>> SizeChanges; // old counts (columns, rows) per change
    TGridState StateDuringWidthChange = gsNormal;

    // The protected machinery, for tests.
    using TCustomGrid::DesignHitTest;
    using TCustomGrid::FocusCell;
    using TCustomGrid::MoveCurrent;

protected:
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override {
        Draws.push_back({ACol, ARow, ARect, AState});
        TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
    }
    bool SelectCell(int ACol, int ARow) override {
        Selects.emplace_back(ACol, ARow);
        return Refused.count({ACol, ARow}) == 0;
    }
    void TopLeftChanged() override { ++TopLeftChanges; }
    void ColWidthsChanged() override {
        ++ColWidthChanges;
        StateDuringWidthChange = GridState();
    }
    void RowHeightsChanged() override { ++RowHeightChanges; }
    void SizeChanged(int OldColCount, int OldRowCount) override {
        SizeChanges.emplace_back(OldColCount, OldRowCount);
    }
};

} // namespace pivra
