/*
 * Reads a source's current view into a TViewTable, position by position. ReadViewTable takes the
 * captions, then the labels, runs and totals of both axes through ReadHeader, and last the cells.
 * Texts pass through the virtual methods of TViewTexts, so a derived class can change them, while
 * raw values and run boundaries come straight from the source. The finished table holds its own
 * texts, spans and values.
 */
#include "source/viewtable.h"

#include "cube/pivracube.h"
#include "source/pivrasource.h"
#include "source/viewheading.h"

#include <QCoreApplication>

namespace pivra {

namespace {
// The macro only marks the text for the translation tools and leaves it unchanged. Its context
// must match the one TotalLabel passes to translate, or the lookup finds nothing.
const char* const kTotalLabelSource = QT_TRANSLATE_NOOP("pivra::TViewTable", "小計/總計");
} // namespace

const QString kTotalLabel = QString::fromUtf8(kTotalLabelSource);

QString TotalLabel() {
    // Looked up on each call, so a translation loaded later takes effect, unlike kTotalLabel,
    // which is set once.
    return QCoreApplication::translate("pivra::TViewTable", kTotalLabelSource);
}

// ---- Texts

QString TViewTexts::DimensionCaption(TDimGroup Group, int32_t Level) {
    QString name;
    // Group and Level address an open dimension by its place on the axis; FindDimension turns that
    // into the dimension index the source's name calls take.
    FSource.GetDimensionName(FSource.FindDimension(Group, Level, true), name);
    return name;
}

QString TViewTexts::MemberLabel(TDimGroup Group, int32_t Level, int32_t Member) {
    QString name;
    FSource.GetMemberName(FSource.FindDimension(Group, Level, true), Member, name);
    return name;
}

QString TViewTexts::CellText(int32_t Row, int32_t Col) {
    QString text;
    int32_t totalCount = 0;
    FSource.GetValueText(Row, Col, text, totalCount);
    return text;
}

QString HeaderLabel(TViewTexts& Texts, TDimGroup Group, int32_t Level, int32_t Member) {
    // The negative case is settled here, so MemberLabel can rely on a member of 0 or more.
    return Member < 0 ? TotalLabel() : Texts.MemberLabel(Group, Level, Member);
}

// ---- Positions and cells

namespace {

int32_t OpenLevels(const TPivraSource& Source, TDimGroup Group) {
    return Group == dgRows ? Source.OpenRowDims() : Source.OpenColDims();
}

} // namespace

THeaderPosition ReadHeaderPosition(TViewTexts& Texts, TDimGroup Group, int32_t Position) {
    const TPivraSource& source = Texts.Source();
    THeaderPosition header;
    // The three lists grow together, one entry per open level, and stay empty on an axis without
    // open dimensions.
    for (int32_t level = 0; level < OpenLevels(source, Group); ++level) {
        bool isTotal = false, isGroupStart = false;
        const int32_t member =
            source.GetHeaderMember(Group, level, Position, isTotal, isGroupStart);
        header.Labels << HeaderLabel(Texts, Group, level, member);
        header.Totals.push_back(member < 0);
        header.Starts.push_back(isGroupStart);
    }
    return header;
}

bool IsEmptyViewCell(TPivraSource& Source, int32_t Row, int32_t Col) {
    return Source.IsEmptyCell(Row, Col);
}

Variant ViewCellValue(TPivraSource& Source, int32_t Row, int32_t Col) {
    Variant value;
    // The test comes first because GetValue gives a typed 0 for a cell without records; returning
    // the untouched Variant keeps such a cell distinct from a real 0.
    if (IsEmptyViewCell(Source, Row, Col)) return value;
    int32_t totalCount = 0;
    Source.GetValue(Row, Col, value, totalCount);
    return value;
}

// ---- The table

namespace {

// Whether a run of Level starts after position Previous (-1: none) and before Position: the table
// holds no position in between, so a run that started there shows its label at Position.
bool RunStartsBefore(const TPivraSource& Source, TDimGroup Group, int32_t Level, int32_t Previous,
                     int32_t Position) {
    // Looks only at the positions left out between two held ones. With 2 and 5 held it checks 4,
    // then 3; for neighbours such as 2 and 3 the loop does not run.
    for (int32_t p = Position - 1; p > Previous; --p) {
        bool isTotal = false, isGroupStart = false;
        Source.GetHeaderMember(Group, Level, p, isTotal, isGroupStart);
        if (isGroupStart) return true;
    }
    return false;
}

// The labels and runs of the header positions Positions of Group.
void ReadHeader(TViewTexts& Texts, TDimGroup Group, const std::vector<int32_t>& Positions,
                std::vector<QStringList>& Labels, std::vector<std::vector<int32_t>>& Spans,
                std::vector<std::vector<bool>>& Totals) {
    const TPivraSource& source = Texts.Source();
    const int32_t levels = OpenLevels(source, Group);
    Labels.assign(Positions.size(), QStringList());
    Spans.assign(Positions.size(), std::vector<int32_t>(size_t(levels), 0));
    Totals.assign(Positions.size(), std::vector<bool>());
    // Levels have runs of different lengths, so each keeps its own start index.
    std::vector<size_t> runStart(size_t(levels), 0); // table index where each level's run began
    for (size_t i = 0; i < Positions.size(); ++i) {
        const THeaderPosition header = ReadHeaderPosition(Texts, Group, Positions[i]);
        Totals[i] = header.Totals;
        for (int32_t level = 0; level < levels; ++level) {
            const size_t l = size_t(level);
            const int32_t previous = i > 0 ? Positions[i - 1] : -1;
            // Suppose runs start at view positions 0 and 3 and the table holds 1, 2 and 4.
            // Position 1 takes the label of the run begun at 0, position 2 continues it, and
            // position 4 starts anew because 3 was skipped. The spans become 2, 0, 1. This relies
            // on ascending positions.
            const bool starts =
                header.Starts[l] || RunStartsBefore(source, Group, level, previous, Positions[i]);
            Labels[i] << (starts ? header.Labels[qsizetype(level)] : QString());
            if (starts) runStart[l] = i; // the first entry counts the span of its run in any case
            ++Spans[runStart[l]][l];
        }
    }
}

QStringList DimensionCaptions(TViewTexts& Texts, TDimGroup Group) {
    QStringList captions;
    for (int32_t level = 0; level < OpenLevels(Texts.Source(), Group); ++level)
        captions << Texts.DimensionCaption(Group, level);
    return captions;
}

std::vector<int32_t> AllPositions(int32_t Count) {
    // A negative count is raised to 0 before the conversion to size_t, which would otherwise turn
    // it into a huge size.
    std::vector<int32_t> positions(size_t(std::max(Count, 0)));
    for (size_t p = 0; p < positions.size(); ++p)
        positions[p] = int32_t(p);
    return positions;
}

// The label of the run an entry belongs to: the label where the run starts, at or before Index.
QString FullLabel(const std::vector<QStringList>& Labels,
                  const std::vector<std::vector<int32_t>>& Spans, size_t Index, qsizetype Level) {
    size_t start = Index;
    // Steps back over the zeros to the entry that carries the span. With spans 3, 0, 0, index 2
    // reads the label at index 0. The test for 0 stops the walk at the first entry.
    while (start > 0 && Spans[start][size_t(Level)] == 0)
        --start;
    return Labels[start][Level];
}

} // namespace

QString TViewTable::FullRowLabel(size_t Row, qsizetype Level) const {
    return FullLabel(RowLabels, RowSpans, Row, Level);
}

QString TViewTable::FullColLabel(size_t Col, qsizetype Level) const {
    return FullLabel(ColLabels, ColSpans, Col, Level);
}

TViewTable ReadViewTable(TPivraSource& Source) {
    TViewTexts texts(Source);
    // The whole view is the subset that holds every position, so both overloads share one way of
    // counting runs.
    return ReadViewTable(texts, AllPositions(Source.RowCount()), AllPositions(Source.ColCount()));
}

TViewTable ReadViewTable(TViewTexts& Texts, const std::vector<int32_t>& Rows,
                         const std::vector<int32_t>& Cols) {
    TPivraSource& source = Texts.Source();
    TViewTable view;
    view.RowDimensions = DimensionCaptions(Texts, dgRows);
    view.ColDimensions = DimensionCaptions(Texts, dgColumns);
    view.RowPositions = Rows;
    view.ColPositions = Cols;
    ReadHeader(Texts, dgRows, Rows, view.RowLabels, view.RowSpans, view.RowTotals);
    ReadHeader(Texts, dgColumns, Cols, view.ColLabels, view.ColSpans, view.ColTotals);
    view.Heading = ViewHeading(source);
    view.ValueFormat = ViewValueFormat(source);
    // Both grids get their full size up front, so the loop can assign by index and a table without
    // columns still has one empty list per row.
    view.Values.assign(Rows.size(), std::vector<QString>(Cols.size()));
    view.Raw.assign(Rows.size(), std::vector<Variant>(Cols.size()));
    for (size_t r = 0; r < Rows.size(); ++r)
        for (size_t c = 0; c < Cols.size(); ++c) {
            // Rows and Cols hold view positions while r and c are table indexes; they differ once
            // positions are left out. With rows 2 and 5 held, table row 1 reads view row 5.
            view.Values[r][c] = Texts.CellText(Rows[r], Cols[c]);
            // Read from the source and not through Texts, so a class that formats cells
            // differently still leaves the value itself unchanged for the writers.
            view.Raw[r][c] = ViewCellValue(source, Rows[r], Cols[c]);
        }
    return view;
}

} // namespace pivra
