// pivra-widgets DATABASE TABLE DIMENSION SUMMARY [COLUMNS] [--check]: a window with the pivot
// panel, the cross-tab grid and the chart over the cube of TABLE in the SQLite file DATABASE,
// laid out by a QVBoxLayout and a QSplitter. --check shows the window, prints the panel's
// height and size hint ("panel <height> <hinted height>") and the grid's rows, and quits.
#include "../common/examplecube.h"

#include <pivra/cube/pivracube.h>
#include <pivra/engine/table.h>
#include <pivra/graph/pivragraph.h>
#include <pivra/grid/pivragrid.h>
#include <pivra/pivot/pivotpanel.h>
#include <pivra/source/pivrasource.h>

#include <QApplication>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    pivra::TTable table;
    pivra::TCubeDims map;
    if (!example::TableAndMapOf(args, table, map))
        return std::fprintf(stderr, "usage: %s DB TABLE DIM SUM [COLS] [--check]\n", argv[0]), 2;
    const bool check = args.contains(QStringLiteral("--check"));
    pivra::TPivraCube cube;
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&table);
    pivra::TPivraSource source;
    source.SetPivraCube(&cube);

    // The controls are plain QWidgets: any Qt layout places them by their size hints.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pivra"));
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new pivra::TPivraPivot(&window);
    panel->SetPivraSource(&source);
    layout->addWidget(panel);
    auto* splitter = new QSplitter(Qt::Vertical, &window);
    auto* grid = new pivra::TPivraGrid(splitter);
    grid->SetPivraSource(&source);
    auto* graph = new pivra::TPivraGraph(splitter);
    graph->SetPivraSource(&source);
    layout->addWidget(splitter, 1);
    // Signals tell of every change of the pivot, as the single handlers do.
    QObject::connect(&source, &pivra::TPivraSource::layoutChanged, &window,
                     [&] { window.setWindowTitle(QStringLiteral("Pivra: pivoted")); });

    try {
        table.Open(); // builds the cube inside the progress window; the controls follow
    } catch (const pivra::Exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Pivra"), e.Message());
        return 1;
    }
    window.resize(800, 600);
    window.show();
    if (!check) return app.exec();
    QApplication::processEvents();
    std::printf("panel %d %d\n", panel->height(), panel->sizeHint().height());
    std::printf("grid rows %d\n", grid->RowCount());
    return 0;
}
