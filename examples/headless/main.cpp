// pivra-headless DATABASE TABLE DIMENSION SUMMARY [COLUMNS]: the cube of TABLE in the SQLite file
// DATABASE over the fields DIMENSION (and COLUMNS) summing SUMMARY. Prints the sum per member of
// DIMENSION and the grand total ("total <member> <sum>", "total * <sum>"), then the cross-tab
// with DIMENSION on the rows and COLUMNS on the columns.
#include <pivra/cube/pivracube.h>
#include <pivra/engine/table.h>
#include <pivra/source/pivrasource.h>
#include <pivra/source/pivratablemodel.h>

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 5) return std::fprintf(stderr, "usage: %s DB TABLE DIM SUM [COLS]\n", argv[0]), 2;
    pivra::TTable table;
    table.SetDatabaseName(argv[1]);
    table.SetTableName(argv[2]);
    pivra::TCubeDims map;
    map.AddFieldItem(argv[3], pivra::dimDimension);
    if (argc > 5) map.AddFieldItem(argv[5], pivra::dimDimension);
    map.AddFieldItem(argv[4], pivra::dimSum);
    pivra::TPivraCube cube;
    cube.SetShowProgressDialog(false);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&table);
    try {
        table.Open(); // opening the table builds the cube
    } catch (const pivra::Exception& e) {
        return std::fprintf(stderr, "%s\n", qPrintable(e.Message())), 1;
    }
    // A coordinate holds a member index per dimension, -1 for all of its members (a total).
    pivra::TSmallIntArray coord;
    for (int d = 0; d < cube.DimensionCount(); ++d)
        coord.Add(-1);
    for (int member = -1; member < cube.GetValueCount(0); ++member) {
        QString name = QStringLiteral("*");
        if (member >= 0) cube.GetValueAsString(0, member, name);
        coord.SetItems(0, int16_t(member));
        pivra::Variant sum;
        cube.GetSummaryAsVariant(coord, sum);
        std::printf("total %s %.2f\n", qPrintable(name), sum.AsDouble());
    }
    // The cross-tab as any Qt item view reads it.
    pivra::TPivraSource source;
    source.SetPivraCube(&cube);
    pivra::TPivraTableModel model(&source);
    for (int row = 0; row < model.rowCount(); ++row) {
        std::printf("%s", qPrintable(model.headerData(row, Qt::Vertical).toString()));
        for (int col = 0; col < model.columnCount(); ++col)
            std::printf("\t%s", qPrintable(model.index(row, col).data().toString()));
        std::printf("\n");
    }
}
