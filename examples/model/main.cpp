// pivra-model DATABASE TABLE DIMENSION SUMMARY [COLUMNS] [--check]: the cross-tab of a cube as a
// Qt item model (TPivraTableModel), shown in a QTableView and in QML's TableView side by side.
// --check prints the rows and columns each view has ("table R C", "qml R C") and quits.
#include "../common/examplecube.h"

#include <pivra/cube/pivracube.h>
#include <pivra/engine/table.h>
#include <pivra/source/pivrasource.h>
#include <pivra/source/pivratablemodel.h>

#include <QApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTableView>
#include <cstdio>

static const char* const kQml = R"(
import QtQuick
TableView {
    model: pivotModel
    columnSpacing: 1; rowSpacing: 1
    delegate: Rectangle {
        implicitWidth: 90; implicitHeight: 22
        Text { anchors.centerIn: parent; text: display === undefined ? "" : display }
    }
}
)";

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    pivra::TTable table;
    pivra::TCubeDims map;
    if (!example::TableAndMapOf(args, table, map))
        return std::fprintf(stderr, "usage: %s DB TABLE DIM SUM [COLS] [--check]\n", argv[0]), 2;
    const bool check = args.contains(QStringLiteral("--check"));
    pivra::TPivraCube cube;
    cube.SetShowProgressDialog(false);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&table);
    pivra::TPivraSource source;
    source.SetPivraCube(&cube);
    pivra::TPivraTableModel model(&source);
    try {
        table.Open(); // the model resets itself when the cube is built
    } catch (const pivra::Exception& e) {
        return std::fprintf(stderr, "%s\n", qPrintable(e.Message())), 1;
    }

    QTableView tableView;
    tableView.setModel(&model);
    tableView.resize(500, 300);
    tableView.show();

    QQuickView quickView;
    quickView.rootContext()->setContextProperty(QStringLiteral("pivotModel"), &model);
    quickView.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(quickView.engine());
    component.setData(kQml, QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create(quickView.rootContext()));
    if (!root) return std::fprintf(stderr, "%s\n", qPrintable(component.errorString())), 1;
    quickView.setContent(QUrl(), &component, root);
    quickView.resize(500, 300);
    quickView.show();
    if (!check) return app.exec();
    QApplication::processEvents();
    std::printf("table %d %d\n", tableView.model()->rowCount(), tableView.model()->columnCount());
    std::printf("qml %d %d\n", root->property("rows").toInt(), root->property("columns").toInt());
    return 0;
}
