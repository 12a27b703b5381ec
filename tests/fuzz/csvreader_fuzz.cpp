// libFuzzer target of the CSV reader: each input is read as a CSV file with the detected
// delimiter and header, and once more with each delimiter given and a header given, into a
// memory dataset whose records are then read field by field. An ECsvError is an answer; a crash,
// a sanitizer's report or a hang is a finding.
//
// Built by scripts/fuzz.sh with clang (-fsanitize=fuzzer,address,undefined); not part of CI.

#include "engine/csvreader.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <QCoreApplication>
#include <cstdint>

namespace {

void ReadAll(QByteArrayView Bytes, const pivra::TCsvOptions& Options) {
    pivra::TMemoryDataSet data;
    try {
        pivra::ReadCsvBytes(Bytes, QStringLiteral("fuzz.csv"), Options, data);
    } catch (const pivra::Exception&) {
        return;
    }
    data.Open();
    for (; !data.Eof(); data.Next())
        for (int f = 0; f < data.FieldCount(); ++f)
            data.Fields(f)->AsString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication application(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    ReadAll(bytes, {});
    for (const char delimiter : {',', ';', '\t', '|'}) {
        pivra::TCsvOptions options;
        options.Delimiter = delimiter;
        options.Header = Size % 2 == 0;
        ReadAll(bytes, options);
    }
    return 0;
}
