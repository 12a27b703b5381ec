// TViewSheet's layout of a table (heading, caption row, label rows or the one header row, data
// rows; roles, run ends) and the workbook writer's limits and odd values, over tables made here.

#include "platform/exceptions.h"
#include "source/viewsheet.h"
#include "source/viewxlsx.h"

#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "support/xlsxreadback.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace pivra {

namespace {

// Rows A (a, b, total), no column dimension, one data column.
TViewTable RowsOnly() {
    TViewTable t;
    t.RowDimensions = {"A"};
    t.RowPositions = {0, 1, 2};
    t.ColPositions = {0};
    // Labels, spans and totals are indexed by position first and level second.
    t.RowLabels = {{"a"}, {"b"}, {kTotalLabel}};
    t.RowSpans = {{1}, {1}, {1}};
    t.RowTotals = {{false}, {false}, {true}};
    // One column position with no levels: the inner list is empty, but the position itself must be
    // there to match ColPositions.
    t.ColLabels = {{}};
    t.ColSpans = {{}};
    t.ColTotals = {{}};
    // Values holds the text shown and Raw the typed value behind it; both are indexed by row, then
    // column.
    t.Values = {{"1"}, {"2"}, {"3"}};
    t.Raw = {{Variant(1)}, {Variant(2)}, {Variant(3)}};
    t.Heading = {"Sum", "B = x"};
    return t;
}

// One text per cell, "role:text", a row per sheet row.
QStringList Picture(const TViewSheet& Sheet) {
    // The role's number indexes this string, so its letters must stay in the order of the role
    // values.
    static const char* roles = "_HCLTDS"; // blank heading caption label total data total-data
    QStringList lines;
    for (int32_t r = 0; r < Sheet.RowCount(); ++r) {
        QStringList cells;
        for (int32_t c = 0; c < Sheet.ColCount(); ++c)
            cells << QChar::fromLatin1(roles[Sheet.Role(r, c)]) + Sheet.Text(r, c);
        lines << cells.join(' ');
    }
    return lines;
}

TEST(ViewSheet, WithoutColumnDimensionsTheSummaryStandsOverTheDataColumn) {
    const TViewTable table = RowsOnly();
    const TViewSheet sheet(table);
    // The heading takes the first row, one part per cell. The caption row has A over the labels
    // and, as no column member can head the data column, the summary's name over the data.
    EXPECT_EQ(Picture(sheet), (QStringList{"HSum HB = x", "CA CSum", "La D1", "Lb D2",
                                           "T小計/總計 S3"}));
    EXPECT_EQ(sheet.HeaderRows(), 2);
    EXPECT_EQ(sheet.RunEnd(2, 0), 2) << "a run of one";
    EXPECT_EQ(sheet.RunEnd(2, 1), -1) << "no label";
}

TEST(ViewSheet, ColumnRunsEndWhereTheirSpanEnds) {
    // No row dimension; columns X (p: 2 positions, total) and Y.
    TViewTable t;
    t.ColDimensions = {"X", "Y"};
    t.RowPositions = {0};
    t.ColPositions = {0, 1, 2, 3};
    t.RowLabels = {{}};
    t.RowSpans = {{}};
    t.RowTotals = {{}};
    t.ColLabels = {{"p", "u"}, {"", "v"}, {"", kTotalLabel}, {kTotalLabel, ""}};
    // A span stands at the first position of a run and 0 at the rest. At the outer level p covers
    // 3 positions: u, v and its subtotal. At the inner level the subtotal covers 2, running on
    // into the grand total.
    t.ColSpans = {{3, 1}, {0, 1}, {0, 2}, {1, 0}};
    t.ColTotals = {{false, false}, {false, false}, {false, true}, {true, true}};
    t.Values = {{"1", "2", "3", "3"}};
    t.Raw = {{Variant(1), Variant(2), Variant(3), Variant(3)}};
    t.Heading = {"Sum"};
    const TViewSheet sheet(t);
    // Without row dimensions there are no label columns, so sheet column and view position are the
    // same number. Each column level gets a row of its own, and cells inside a run keep their
    // label or total role with no text.
    EXPECT_EQ(Picture(sheet), (QStringList{"HSum _ _ _", "CX CY _ _", "Lp L L T小計/總計",
                                           "Lu Lv T小計/總計 T", "D1 D2 S3 S3"}));
    // The run starts at column 0 and spans 3, so its last column is 0 + 3 - 1 = 2. In a column
    // header the end is a column, in the row labels above it is a row.
    EXPECT_EQ(sheet.RunEnd(2, 0), 2);
    EXPECT_EQ(sheet.RunEnd(3, 2), 3) << "the subtotal and the total after it";
    EXPECT_EQ(sheet.RunEnd(2, 1), -1) << "a cell inside a run";
}

TEST(ViewXlsx, ASheetTooWideIsRefusedAndNoFileIsLeft) {
    TViewTable t;
    t.ColDimensions = {"X"};
    t.RowPositions = {0};
    t.RowLabels = {{}};
    t.RowSpans = {{}};
    t.RowTotals = {{}};
    // One more than a sheet holds. With no row dimension no label column is added, so the data
    // columns alone decide the width.
    const int32_t cols = 16385;
    for (int32_t c = 0; c < cols; ++c) {
        t.ColPositions.push_back(c);
        t.ColLabels.push_back({QString::number(c)});
        t.ColSpans.push_back({1});
        t.ColTotals.push_back({false});
    }
    t.Values.assign(1, std::vector<QString>(size_t(cols)));
    t.Raw.assign(1, std::vector<Variant>(size_t(cols)));
    QTemporaryDir folder;
    const QString file = folder.filePath("wide.xlsx");
    EXPECT_EQ(MessageOf<Exception>([&] { WriteViewXlsx(TViewSheet(t), file, {}); }),
              QStringLiteral("Cannot write \"%1\": the view has 16385 columns; a sheet holds 16384")
                  .arg(file));
    // The refusal must leave nothing behind, not even an empty or partial workbook.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ViewXlsx, ValuesASheetCannotHoldAsNumbersKeepTheirText) {
    TViewTable table = RowsOnly();
    // A workbook number cannot be infinite, so that cell falls back to its text from Values, while
    // true becomes a boolean cell of type "b".
    table.Raw = {{Variant(std::numeric_limits<double>::infinity())}, {Variant(true)},
                 {Variant(QStringLiteral("text"))}};
    table.Values = {{"INF"}, {"True"}, {"text"}};
    QTemporaryDir folder;
    const QString file = folder.filePath("odd.xlsx");
    WriteViewXlsx(TViewSheet(table), file, {});
    QString error;
    const QJsonObject view = ReadXlsx(file, error)["View"].toObject();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The heading and caption rows come first, so the data starts at sheet row 2; column 0 holds
    // the labels and column 1 the values.
    EXPECT_EQ(SheetCell(view, 2, 1)["v"].toString(), "INF");
    EXPECT_EQ(SheetCell(view, 3, 1)["t"].toString(), "b");
    EXPECT_EQ(SheetCell(view, 4, 1)["v"].toString(), "text");
    EXPECT_EQ(SheetRowTexts(view, 0), (QStringList{"Sum", "B = x"}));
}

} // namespace

} // namespace pivra
