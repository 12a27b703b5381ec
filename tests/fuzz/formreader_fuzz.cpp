// libFuzzer target of the form reader: each input is read as the text of the demo's main form
// (a TForm1 with every class the demo registers: the controls, the database components, the
// cube with its dimension map, the source with its pivot state). A read error is an answer; a
// crash, a sanitizer's report, a hang or a written form that does not read back as it was
// written is a finding.
//
// Built by scripts/fuzz.sh with clang (-fsanitize=fuzzer,address,undefined); not part of CI.

#include "demo/demostart.h"
#include "demo/mainform.h"
#include "platform/exceptions.h"
#include "platform/writer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A form that opens its table finds an empty data folder: the open fails at once.
    static QTemporaryDir data;
    qputenv("PIVRA_DATA", data.path().toUtf8());
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QApplication application(qtArgc, qtArgv);
    pivra::RegisterDemoClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    QString written;
    try {
        auto form = std::make_unique<pivra::TForm1>();
        form->ReadForm(text);
        written = pivra::WriteComponentToText(form.get());
    } catch (const pivra::Exception&) {
        return 0; // refused with a message: what a bad form gets
    }
    // What the writer writes, the reader reads, and writes again as it was.
    QString rewritten;
    try {
        auto again = std::make_unique<pivra::TForm1>();
        again->ReadForm(written);
        rewritten = pivra::WriteComponentToText(again.get());
    } catch (const pivra::Exception& e) {
        std::fprintf(stderr, "a written form does not read back: %s\n%s\n", e.what(),
                     written.toUtf8().constData());
        std::abort();
    }
    if (rewritten != written) {
        std::fprintf(stderr, "a written form reads back as another:\n%s\n----\n%s\n",
                     written.toUtf8().constData(), rewritten.toUtf8().constData());
        std::abort();
    }
    return 0;
}
