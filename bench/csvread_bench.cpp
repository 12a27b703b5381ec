// Reading the orders as CSV, against a reference measured in the same run on the same file: a
// bare loop that reads the file in the same parts, splits the same lines and fields and parses
// the same numbers (the customer number, the sale date and time, the amount), keeping nothing,
// on one core.
//
//   BM_BareSplitLoop          the reference
//   BM_CsvReadOneCore         the file read into a memory dataset in one pass, in this process:
//                             the throughput in MB/s on one core, and the ratio to the loop
//   BM_CsvReadAllCores        ReadCsvFile as the command reads it: in parts at once on the
//                             processors this process may use
//   BM_PivraCubeCsvAllCores   `pivra cube --csv FILE` with the demo's map (CustNo, SaleDate by
//                             year, the sum of ItemsTotal) as a child process, its JSON to
//                             /dev/null: the ratio to the loop, and its peak memory against the
//                             size of the columns in memory
//   BM_PivraCubeCsvOneCore    the same with PIVRA_THREADS=1: every step on one thread
//
// The file (orders-N.csv: 1000 customers over ten years, as the other benchmarks' orders) is
// written once into the data folder and reused.
//
//   csvread_bench [--orders=N] [--data=DIR] [benchmark options]
//   (default 10,000,000 orders in build-bench/data)

#include "benchreport.h"
#include "engine/csvparts_p.h"
#include "engine/csvreader.h"
#include "engine/valuetext.h"
#include "platform/memorydataset.h"
#include "platform/processors.h"
#include "sample/sampleorders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace pivra;

namespace {

QString gCsv;                                             // the orders file
int64_t gOrders = 10000000;                               // orders in it
QString gDataFolder = QStringLiteral("build-bench/data"); // where generated files are kept
long gPeakKilobytes = 0;                                  // the largest peak of the command's runs
bool gCommandFailed = false;
double gColumnBytes = 0; // the memory dataset's columns: values and null flags

// "1221,2003-04-05 14:00:00,123.45": the amount's two decimals from its whole cents.
QByteArray OrderLine(const TSampleOrder& Order) {
    const int64_t cents = Order.ItemsTotal / 100;
    char line[96];
    const int n =
        std::snprintf(line, sizeof line, "%.0f,%s,%lld.%02lld\n", Order.CustNo,
                      DateTimeToIsoText(Order.SaleDate).toUtf8().constData(),
                      static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
    return QByteArray(line, n);
}

QString EnsureOrdersCsv(const QString& Folder, int64_t Count) {
    QDir().mkpath(Folder);
    const QString path = QDir(Folder).absoluteFilePath(
        QStringLiteral("orders-%1.csv").arg(static_cast<long long>(Count)));
    if (QFileInfo::exists(path)) return path;
    std::printf("Writing %lld sample orders to %s\n", static_cast<long long>(Count),
                path.toUtf8().constData());
    std::fflush(stdout);
    TSampleOrderOptions options;
    options.OrderCount = Count;
    options.CustomerCount = 1000;
    options.YearCount = 10;
    TSampleOrderGenerator orders(options);
    QFile file(path + ".part"); // renamed at the end: never half a file
    if (!file.open(QIODevice::WriteOnly)) return {};
    QByteArray block = "CustNo,SaleDate,ItemsTotal\n";
    for (TSampleOrder order; orders.Next(order);) {
        block += OrderLine(order);
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.close();
    QFile::rename(path + ".part", path);
    return path;
}

// ---- The reference

// The date and time of "YYYY-MM-DD HH:MM:SS" as a day number and a fraction, by fixed places.
double BareDateTime(const char* P) {
    const auto digits = [P](int At, int Count) {
        int value = 0;
        for (int i = 0; i < Count; ++i)
            value = value * 10 + (P[At + i] - '0');
        return value;
    };
    int year = digits(0, 4), month = digits(5, 2);
    const int day = digits(8, 2);
    year -= month <= 2;
    const int era = year / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468 + 25569;
    return days + (digits(11, 2) * 3600 + digits(14, 2) * 60 + digits(17, 2)) / 86400.0;
}

void BM_BareSplitLoop(benchmark::State& state) {
    std::vector<char> buffer(size_t(1) << 20);
    for (auto _ : state) {
        const int file = open(gCsv.toUtf8().constData(), O_RDONLY);
        double custNo = 0, dates = 0, totals = 0;
        size_t kept = 0;
        bool header = true;
        for (;;) {
            const ssize_t read = ::read(file, buffer.data() + kept, buffer.size() - kept);
            if (read <= 0) break;
            const char* p = buffer.data();
            const char* end = p + kept + size_t(read);
            for (;;) {
                const auto* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                if (!eol) break;
                if (!header) {
                    const char* comma1 =
                        static_cast<const char*>(std::memchr(p, ',', size_t(eol - p)));
                    const char* comma2 = static_cast<const char*>(
                        std::memchr(comma1 + 1, ',', size_t(eol - comma1 - 1)));
                    int64_t customer = 0;
                    double total = 0;
                    std::from_chars(p, comma1, customer);
                    std::from_chars(comma2 + 1, eol, total);
                    custNo += double(customer);
                    dates += BareDateTime(comma1 + 1);
                    totals += total;
                }
                header = false;
                p = eol + 1;
            }
            kept = size_t(end - p);
            std::memmove(buffer.data(), p, kept);
        }
        close(file);
        benchmark::DoNotOptimize(custNo);
        benchmark::DoNotOptimize(dates);
        benchmark::DoNotOptimize(totals);
    }
}

// ---- The reader and the command

void BM_CsvReadOneCore(benchmark::State& state) {
    for (auto _ : state) {
        TMemoryDataSet data;
        ReadCsvFileInParts(gCsv, {}, data, 1);
        const double records = double(data.StoredRecordCount());
        gColumnBytes = records * 3 * (8 + 1); // three columns of 8-byte values and null flags
        benchmark::DoNotOptimize(records);
    }
}

void BM_CsvReadAllCores(benchmark::State& state) {
    for (auto _ : state) {
        TMemoryDataSet data;
        ReadCsvFile(gCsv, {}, data);
        benchmark::DoNotOptimize(data.StoredRecordCount());
    }
}

// Runs the command, its output to /dev/null; OneCore: with PIVRA_THREADS=1. The peak memory is
// noted of the runs on all processors.
int RunCommand(bool OneCore) {
    TChildOptions options;
    if (OneCore)
        options.Environment = {{"PIVRA_THREADS", "1"}};
    else
        options.PeakKilobytes = &gPeakKilobytes;
    return RunChild({PIVRA_COMMAND, "cube", "--csv", gCsv.toStdString(), "--dim", "CustNo", "--dim",
                     "SaleDate:year", "--sum", "ItemsTotal", "--format", "json"},
                    options);
}

void BM_PivraCubeCsvAllCores(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand(false) != 0) gCommandFailed = true;
}

void BM_PivraCubeCsvOneCore(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand(true) != 0) gCommandFailed = true;
}

// They run in turns, five rounds, so that a spell of other load falls on all alike.
constexpr int kRounds = 5;

void RegisterBenchmarks() {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"BM_BareSplitLoop", BM_BareSplitLoop},
        {"BM_CsvReadOneCore", BM_CsvReadOneCore},
        {"BM_CsvReadAllCores", BM_CsvReadAllCores},
        {"BM_PivraCubeCsvAllCores", BM_PivraCubeCsvAllCores},
        {"BM_PivraCubeCsvOneCore", BM_PivraCubeCsvOneCore}};
    for (int round = 0; round < kRounds; ++round)
        for (const auto& [name, function] : benchmarks)
            RegisterSingleRun(name, function);
}

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(
        argc, argv,
        {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }},
         {"--data=", [](const char* V) { gDataFolder = QString::fromLocal8Bit(V); }}});
    gCsv = EnsureOrdersCsv(gDataFolder, gOrders);
    if (gCsv.isEmpty()) return 1;
    const double megabytes = double(QFileInfo(gCsv).size()) / 1e6;
    RegisterBenchmarks();

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double bare = reporter.Seconds("BM_BareSplitLoop");
    const double read = reporter.Seconds("BM_CsvReadOneCore");
    const double readAll = reporter.Seconds("BM_CsvReadAllCores");
    const double cube = reporter.Seconds("BM_PivraCubeCsvAllCores");
    const double cubeOne = reporter.Seconds("BM_PivraCubeCsvOneCore");
    const long long orders = static_cast<long long>(gOrders);
    std::printf("\n%lld orders, %.1f MB of CSV; the fastest of %d rounds each; %zu processors "
                "usable (%u in the machine)\n",
                orders, megabytes, kRounds, UsableProcessors(),
                std::thread::hardware_concurrency());
    if (read > 0 && bare > 0)
        std::printf("CSV read into memory, one pass: %.0f MB/s on one core (aim: at least 100); "
                    "%.3f s, %.2f times the bare loop (%.3f s)\n",
                    megabytes / read, read, read / bare, bare);
    if (readAll > 0 && bare > 0)
        std::printf("CSV read into memory in parts: %.0f MB/s; %.3f s, %.2f times the bare loop\n",
                    megabytes / readAll, readAll, readAll / bare);
    if (cube > 0 && bare > 0)
        std::printf("pivra cube --csv (%.3f s) / bare loop: %.3f (aim: at most 2)\n", cube,
                    cube / bare);
    if (cubeOne > 0 && bare > 0)
        std::printf("pivra cube --csv with PIVRA_THREADS=1 (%.3f s) / bare loop: %.3f\n", cubeOne,
                    cubeOne / bare);
    if (cube > 0 && gColumnBytes > 0)
        std::printf("pivra cube --csv peak memory: %.1f MB, %.2f times the columns in memory "
                    "(%.1f MB; aim: below 1.5)\n",
                    double(gPeakKilobytes) / 1024.0, double(gPeakKilobytes) * 1024.0 / gColumnBytes,
                    gColumnBytes / 1048576.0);
    if (gCommandFailed) std::printf("pivra cube --csv FAILED (exit status not 0)\n");
    return gCommandFailed ? 1 : 0;
}
