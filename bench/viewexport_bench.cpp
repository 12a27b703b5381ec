// Writing a view of about a million cells as a workbook against writing the same table as CSV,
// measured in the same run: two dimensions of 999 members each, one record per combination, so
// that the view holds 1,000 x 1,000 cells (each axis with its total), every one a number. The
// table is read from the source once; each benchmark writes it to a file in a temporary folder.
//
//   viewexport_bench [benchmark options]

#include "benchreport.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "platform/memorydataset.h"
#include "source/pivrasource.h"
#include "source/viewsheet.h"
#include "source/viewtable.h"
#include "source/viewtablewriters.h"
#include "source/viewxlsx.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace pivra;

namespace {

constexpr int Members = 999;

struct TExportBench {
    TExportBench() {
        Data.AddField(QStringLiteral("Row"), ftInteger);
        Data.AddField(QStringLiteral("Col"), ftInteger);
        Data.AddField(QStringLiteral("Amount"), ftCurrency);
        std::vector<Variant> record(3);
        for (int r = 0; r < Members; ++r)
            for (int c = 0; c < Members; ++c) {
                record[0] = Variant(r);
                record[1] = Variant(c);
                record[2] = Variant::FromCurrency(int64_t((r * 31 + c * 17) % 100003) * 100);
                Data.AppendRecord(record);
            }
        Cube.SetShowProgressDialog(false);
        TCubeDims map;
        map.AddFieldItem(QStringLiteral("Row"), dimDimension);
        map.AddFieldItem(QStringLiteral("Col"), dimDimension);
        map.AddFieldItem(QStringLiteral("Amount"), dimSum).SetName(QStringLiteral("Amount"));
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Data);
        Data.Open();
        // The first layout: Row open on the columns, Col open on the rows.
        Source.SetPivraCube(&Cube);
        Table = ReadViewTable(Source);
    }
    ~TExportBench() {
        Source.SetPivraCube(nullptr);
        Cube.SetDataSet(nullptr);
    }
    TMemoryDataSet Data;
    TPivraCube Cube;
    TPivraSource Source;
    TViewTable Table;
    QTemporaryDir Folder;
};

std::unique_ptr<TExportBench> gBench;

TExportBench& Bench() {
    if (!gBench) gBench = std::make_unique<TExportBench>();
    return *gBench;
}

void BM_ReadView(benchmark::State& State) {
    TExportBench& bench = Bench();
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadViewTable(bench.Source));
}

void BM_WriteCsv(benchmark::State& State) {
    TExportBench& bench = Bench();
    const QString path = bench.Folder.filePath(QStringLiteral("view.csv"));
    for (auto _ : State) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) State.SkipWithError("csv");
        QTextStream out(&file);
        WriteViewCsv(bench.Table, out);
        out.flush();
    }
    State.counters["cells"] = double(bench.Table.Raw.size() * bench.Table.Raw[0].size());
}

void BM_WriteXlsx(benchmark::State& State) {
    TExportBench& bench = Bench();
    const QString path = bench.Folder.filePath(QStringLiteral("view.xlsx"));
    for (auto _ : State)
        WriteViewXlsx(TViewSheet(bench.Table), path, TXlsxOptions());
    State.counters["bytes"] = double(QFile(path).size());
}

BENCHMARK(BM_ReadView)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double csv = reporter.Seconds("BM_WriteCsv");
    const double xlsx = reporter.Seconds("BM_WriteXlsx");
    if (csv > 0 && xlsx > 0)
        std::printf("\nworkbook / CSV of the same 1,000,000 cells: %.2f (%.2f s against %.2f s; "
                    "goal: the workbook under 3 s)\n",
                    xlsx / csv, xlsx, csv);
    gBench.reset();
    benchmark::Shutdown();
    return 0;
}
