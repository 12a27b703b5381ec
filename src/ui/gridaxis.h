#pragma once
// TGridAxis: one axis of a grid, its columns or its rows. It knows how many cells there are, how
// many of them are fixed (always shown first), the size of each cell, the width of the line after
// each cell, and which cell is the first one scrolled into view after the fixed ones. Every
// conversion between a cell index and a pixel position along the axis happens here, so that the
// grid itself never walks its cells.
//
// Sizes are a default plus exceptions: only cells whose size differs from the default are
// stored, so a grid of a million rows costs what its exceptional rows cost. A cell of size 0 is
// hidden: it takes no room, draws nothing, lies under no point and has no line after it.
//
// Positions: the fixed cells start at pixel 0; the scrolled cells start after the last fixed
// cell, from First on. A cell takes its size plus the line width (its span); the line lies after
// the cell. The cells between the fixed ones and First are scrolled out of view.
//
// Costs: each operation walks the exceptions in the range it covers, never the cells themselves.
//
// A derived grid may also hide cells by a rule (its content says which cells are hidden, so
// nothing is stored per cell): a cell the rule hides takes no room unless a size of its own is
// stored for it. With a rule, operations walk the cells they cover one by one and stop where
// their answer is found, so they still cost what the client area shows.

#include "pivra/widgets_export.h"
#include <cstdint>
#include <functional>
#include <map>

namespace pivra {

class PIVRA_WIDGETS_EXPORT TGridAxis {
public:
    int Count() const { return FCount; }
    // Cells beyond a smaller count lose their sizes; First and FixedCount stay within the count.
    void SetCount(int Value);
    int FixedCount() const { return FFixed; }
    void SetFixedCount(int Value);
    int DefaultSize() const { return FDefault; }
    // Every cell takes the new default: the exceptions go.
    void SetDefaultSize(int Value);
    int Size(int Index) const;
    void SetSize(int Index, int Value);
    bool IsHidden(int Index) const { return Size(Index) <= 0; }
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int Value) { FLineWidth = Value; }
    // The first scrolled cell shown. The axis stores what it is given; ClampFirst gives the
    // value the grid may show.
    int First() const { return FFirst; }
    void SetFirst(int Value) { FFirst = Value; }
    // The number of stored sizes that differ from the default.
    int ExceptionCount() const { return int(FSizes.size()); }

    // True hides cell Index (unless a size of its own is stored); empty: no rule.
    using THiddenRule = std::function<bool(int Index)>;
    void SetHiddenRule(THiddenRule Rule) { FRule = std::move(Rule); }

    // The room cell Index takes: its size and line, 0 for a hidden cell.
    int64_t Span(int Index) const;
    // The room cells From .. To - 1 take together.
    int64_t Extent(int From, int To) const;
    // The room of the fixed cells.
    int64_t FixedExtent() const { return Extent(0, FFixed); }
    // The cell whose span covers the pixel Offset counted from the start of cell From; -1 when
    // Offset lies before From or beyond the last cell.
    int CellAtOffset(int From, int64_t Offset) const;
    // The smallest index f >= FixedCount with Extent(f, To) <= Room: where the scrolled cells
    // must start for cell To - 1 to end within Room.
    int FirstFitting(int To, int64_t Room) const;
    // The first cell that is not hidden, from From on in steps of Step (+1 or -1) and within
    // Low .. High; -1 when there is none.
    int NextVisible(int From, int Step, int Low, int High) const;

    // ---- The cells as shown in Client pixels

    // Where cell Index starts when it is shown (not hidden, not scrolled out, starting within
    // Client); false otherwise.
    bool CellStart(int Index, int Client, int64_t& Start) const;
    // The shown cell under Pixel, or -1.
    int CellAtPixel(int Pixel, int Client) const;
    // The last scrolled cell shown at least in part (First when none is), and the last one
    // shown whole together with its line (First - 1 when none is).
    int LastVisible(int Client) const;
    int LastFullyVisible(int Client) const;
    // The greatest First that still fills Client: the last cell then ends within Client. Never
    // below FixedCount, and never a hidden cell while a shown one exists.
    int MaxFirst(int Client) const;
    // Value brought within FixedCount .. MaxFirst(Client) and onto a shown cell (the next one
    // forward, else the next one back).
    int ClampFirst(int Value, int Client) const;

    // The stored state is consistent: counts and First in range, exceptions within the count and
    // different from the default. For tests.
    bool CheckConsistency() const;

private:
    int64_t DefaultSpan() const { return FDefault > 0 ? int64_t(FDefault) + FLineWidth : 0; }
    bool RuleHides(int Index) const {
        return FRule && Index >= 0 && Index < FCount && FRule(Index);
    }
    // With a rule: where cell Index starts counted from cell From, walking no further than
    // Limit pixels; false when it starts at or beyond Limit.
    bool RuleStart(int From, int Index, int64_t Limit, int64_t& Start) const;

    int FCount = 0;
    int FFixed = 0;
    int FDefault = 0;
    int FLineWidth = 0;
    int FFirst = 0;
    std::map<int, int> FSizes; // index -> size, for the cells whose size is not the default
                               // (or that the rule would hide)
    THiddenRule FRule;         // hides cells without a stored size; empty: none
};

} // namespace pivra
