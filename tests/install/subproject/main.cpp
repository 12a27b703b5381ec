// Includes as a consumer of the installed package does, and builds a cube of two records.
#include <pivra/cube/pivracube.h>
#include <pivra/dimmap/mapderivation.h>
#include <pivra/platform/memorydataset.h>
#include <pivra/version.h>

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    pivra::TMemoryDataSet data;
    data.AddField("Region", pivra::ftString);
    data.AddField("Amount", pivra::ftFloat);
    data.AppendRecord({pivra::Variant(QStringLiteral("North")), pivra::Variant(2.5)});
    data.AppendRecord({pivra::Variant(QStringLiteral("South")), pivra::Variant(4.0)});
    // Declared before the cube, like the data set, because the cube is given their addresses:
    // locals are destroyed in reverse order, so both outlive it.
    pivra::TCubeDims map;
    pivra::MapEveryField(data, map);
    pivra::TPivraCube cube;
    // Only a QCoreApplication exists here, and a widget needs a QApplication.
    cube.SetShowProgressDialog(false);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&data);
    data.Open();
    pivra::TSmallIntArray all;
    // The index -1 stands for the total instead of one member.
    all.Add(-1);
    pivra::Variant total;
    cube.GetSummaryAsVariant(all, total);
    std::printf("pivra %s total %.1f\n", PIVRA_VERSION_STR, total.AsDouble());
    // 2.5, 4.0 and 6.5 are exact in binary, so == needs no tolerance.
    return total.AsDouble() == 6.5 ? 0 : 1;
}
