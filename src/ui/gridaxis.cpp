/*
 * Converts between cell indexes and pixel positions along one axis, working from a default size, a
 * sorted map of exceptions and an optional hiding rule. Sizes become spans, and spans are summed
 * forwards or backwards to find an extent, the cell at an offset or the first cell that fits. With
 * a rule these sums go cell by cell; without one, a run of default cells is a single
 * multiplication or division and only exceptions are visited. The queries in client pixels add the
 * fixed extent and start the scrolled cells at FFirst.
 */
#include "ui/gridaxis.h"

#include <algorithm>
#include <iterator>

namespace pivra {

namespace {

// A hidden cell gives up its line as well as its size, so neighbouring hidden cells leave no stack
// of lines behind.
int64_t SpanOfSize(int Size, int LineWidth) {
    return Size > 0 ? int64_t(Size) + LineWidth : 0;
}

} // namespace

void TGridAxis::SetCount(int Value) {
    FCount = std::max(0, Value);
    // The map is sorted by index, so this drops exactly the sizes beyond the count. It relies on
    // FCount already holding the new value.
    FSizes.erase(FSizes.lower_bound(FCount), FSizes.end());
    FFixed = std::min(FFixed, FCount);
}

void TGridAxis::SetFixedCount(int Value) {
    FFixed = std::clamp(Value, 0, FCount);
}

void TGridAxis::SetDefaultSize(int Value) {
    FDefault = std::max(0, Value);
    FSizes.clear();
}

// A stored size wins over the rule, and the rule over the default. The index isn't checked: one
// outside the axis gets the default size, so callers test the range themselves.
int TGridAxis::Size(int Index) const {
    const auto found = FSizes.find(Index);
    if (found != FSizes.end()) return found->second;
    return RuleHides(Index) ? 0 : FDefault;
}

void TGridAxis::SetSize(int Index, int Value) {
    if (Index < 0 || Index >= FCount) return;
    // A cell the rule hides keeps even the default size as its own, so that it shows.
    if (Value == FDefault && !RuleHides(Index))
        FSizes.erase(Index);
    else
        FSizes[Index] = std::max(0, Value);
}

int64_t TGridAxis::Span(int Index) const {
    return SpanOfSize(Size(Index), FLineWidth);
}

int64_t TGridAxis::Extent(int From, int To) const {
    From = std::max(From, 0);
    To = std::min(To, FCount);
    if (To <= From) return 0;
    if (FRule) {
        int64_t extent = 0;
        for (int i = From; i < To; ++i)
            extent += Span(i);
        return extent;
    }
    const int64_t standard = DefaultSpan();
    int64_t extent = int64_t(To - From) * standard;
    for (auto it = FSizes.lower_bound(From); it != FSizes.end() && it->first < To; ++it)
        extent += SpanOfSize(it->second, FLineWidth) - standard;
    return extent;
}

int TGridAxis::CellAtOffset(int From, int64_t Offset) const {
    if (Offset < 0 || From < 0) return -1;
    if (FRule) {
        int64_t position = 0;
        for (int i = From; i < FCount; ++i) {
            position += Span(i);
            if (Offset < position) return i;
        }
        return -1;
    }
    // Offset is never below position here, so a run or cell of span 0 can't match and hidden cells
    // are passed over. That also keeps the division below from meeting a standard of 0.
    const int64_t standard = DefaultSpan();
    int64_t position = 0; // where cell i starts
    int i = From;
    auto exception = FSizes.lower_bound(From);
    while (i < FCount) {
        // A run of default cells up to the next exception.
        const int runEnd = exception == FSizes.end() ? FCount : exception->first;
        if (runEnd > i) {
            const int64_t runSpan = int64_t(runEnd - i) * standard;
            if (Offset < position + runSpan) return i + int((Offset - position) / standard);
            position += runSpan;
            i = runEnd;
        }
        if (i >= FCount) break;
        const int64_t span = SpanOfSize(exception->second, FLineWidth);
        if (Offset < position + span) return i;
        position += span;
        ++i;
        ++exception;
    }
    return -1;
}

// Walks back from To while the cells still fit. With spans of 21, To 10 and Room 100, four cells
// fit and the result is 6. When not even cell To - 1 fits, the result is To itself, which callers
// must expect.
int TGridAxis::FirstFitting(int To, int64_t Room) const {
    To = std::min(To, FCount);
    if (FRule) {
        int64_t used = 0;
        for (int i = To - 1; i >= FFixed; --i) {
            used += Span(i);
            if (used > Room) return i + 1;
        }
        return FFixed;
    }
    const int64_t standard = DefaultSpan();
    int64_t used = 0;
    int i = To;                         // cells i .. To - 1 fit
    auto next = FSizes.lower_bound(To); // the exception after the ones still to walk
    while (i > FFixed) {
        const int exception = next == FSizes.begin() ? -1 : std::prev(next)->first;
        const int runStart = std::max(exception + 1, FFixed);
        const int length = i - runStart;
        if (length > 0) {
            // Default cells of span 0 use no room, so the whole run fits.
            if (standard > 0) {
                const int64_t fitting = std::max<int64_t>(0, (Room - used) / standard);
                if (fitting < length) return i - int(fitting);
                used += int64_t(length) * standard;
            }
            i = runStart;
        }
        // Covers both no exception left (-1) and one among the fixed cells, where the walk must
        // end.
        if (exception < FFixed) break;
        --next; // the exception at i - 1
        const int64_t span = SpanOfSize(next->second, FLineWidth);
        if (used + span > Room) return i;
        used += span;
        i = exception;
    }
    return FFixed;
}

// A From outside Low .. High gives -1 at once, so callers may pass an index one step past either
// end.
int TGridAxis::NextVisible(int From, int Step, int Low, int High) const {
    Low = std::max(Low, 0);
    High = std::min(High, FCount - 1);
    for (int i = From; i >= Low && i <= High; i += Step)
        if (!IsHidden(i)) return i;
    return -1;
}

// Stops as soon as Limit is reached, leaving a partial sum in Start. The last test matters when
// From equals Index and Limit is 0 or less.
bool TGridAxis::RuleStart(int From, int Index, int64_t Limit, int64_t& Start) const {
    Start = 0;
    for (int i = From; i < Index; ++i) {
        Start += Span(i);
        if (Start >= Limit) return false;
    }
    return Start < Limit;
}

// Start may be written even when the result is false, so it means something only after true.
bool TGridAxis::CellStart(int Index, int Client, int64_t& Start) const {
    if (Index < 0 || Index >= FCount || IsHidden(Index)) return false;
    if (FRule && Index >= FFirst && Index >= FFixed) {
        // Walk from the first scrolled cell, no further than the client area reaches.
        const int64_t fixedExtent = FixedExtent();
        if (!RuleStart(FFirst, Index, int64_t(Client) - fixedExtent, Start)) return false;
        Start += fixedExtent;
        return true;
    }
    if (Index < FFixed)
        Start = Extent(0, Index);
    else if (Index >= FFirst)
        Start = FixedExtent() + Extent(FFirst, Index);
    else
        return false;
    return Start < Client;
}

int TGridAxis::CellAtPixel(int Pixel, int Client) const {
    if (Pixel < 0 || Pixel >= Client) return -1;
    const int64_t fixedExtent = FixedExtent();
    if (Pixel < fixedExtent) return CellAtOffset(0, Pixel);
    return CellAtOffset(FFirst, Pixel - fixedExtent);
}

int TGridAxis::LastVisible(int Client) const {
    const int last = CellAtOffset(FFirst, int64_t(Client) - 1 - FixedExtent());
    if (last >= 0) return last;
    const int shown = NextVisible(FCount - 1, -1, FFirst, FCount - 1);
    return shown >= 0 ? shown : FFirst;
}

// With no fixed cells, spans of 21 and Client 100, cell 4 runs from 84 to 105 and is cut off, so
// the answer is 3.
int TGridAxis::LastFullyVisible(int Client) const {
    const int last = LastVisible(Client);
    if (last < FFirst || last >= FCount || IsHidden(last)) return FFirst - 1;
    const int64_t end = FixedExtent() + Extent(FFirst, last) + Span(last);
    if (end <= Client) return last;
    const int before = NextVisible(last - 1, -1, FFirst, last - 1);
    return before >= 0 ? before : FFirst - 1;
}

int TGridAxis::MaxFirst(int Client) const {
    if (FCount <= FFixed) return FFixed;
    const int fitting = FirstFitting(FCount, int64_t(Client) - FixedExtent());
    // A fitting equal to FCount means the last cell alone is too big for the room; the last shown
    // cell is then taken and displayed from its start.
    int first = fitting < FCount ? NextVisible(fitting, 1, fitting, FCount - 1)
                                 : NextVisible(FCount - 1, -1, FFixed, FCount - 1);
    // Reached when only hidden cells fit at the end: steps back to the last shown cell.
    if (first < 0) first = NextVisible(FCount - 1, -1, FFixed, FCount - 1);
    return std::max(FFixed, first);
}

int TGridAxis::ClampFirst(int Value, int Client) const {
    if (FCount <= FFixed) return FFixed;
    const int highest = MaxFirst(Client);
    const int value = std::clamp(Value, FFixed, highest);
    // The forward search stops at highest, so skipping hidden cells can't scroll beyond the last
    // useful position.
    int shown = NextVisible(value, 1, value, highest);
    if (shown < 0) shown = NextVisible(value, -1, FFixed, value);
    return shown >= 0 ? shown : FFixed;
}

bool TGridAxis::CheckConsistency() const {
    if (FCount < 0 || FFixed < 0 || FFixed > FCount || FDefault < 0) return false;
    if (FCount > FFixed && (FFirst < FFixed || FFirst >= FCount)) return false;
    for (const auto& [index, size] : FSizes)
        if (index < 0 || index >= FCount || (size == FDefault && !RuleHides(index)) || size < 0)
            return false;
    return true;
}

} // namespace pivra
