// pivra-sample-orders: writes the deterministic sample orders to a SQLite file or loads them
// into a PostgreSQL database.
//
//   pivra-sample-orders [--orders N] [--customers N] [--years N] [--first-year Y] [--seed S]
//                       (--sqlite FILE | --postgres CONNECTION [--table NAME])

#include "platform/exceptions.h"
#include "sample/sampleorders.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace pivra;

namespace {

// Gives back exit status 2, so main can leave with "return Usage()" and a bad command line stays
// distinct from a failed write, which exits with 1.
int Usage() {
    std::fprintf(stderr, "usage: pivra-sample-orders [--orders N] [--customers N] [--years N] "
                         "[--first-year Y] [--seed S] (--sqlite FILE | --postgres CONNECTION "
                         "[--table NAME])\n");
    return 2;
}

// Succeeds only when strtoll consumed the whole text and at least one digit: "12" passes, while
// "12x" and "" fail.
bool ReadNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

} // namespace

int main(int argc, char** argv) {
    TSampleOrderOptions options;
    QString sqlite, postgres, table = QStringLiteral("orders");
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Each option takes a value, so a last argument with nothing after it ends in the usage
        // text.
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        long long n = 0;
        // The text options come first because whatever gets past them must have a numeric value:
        // "--orders 12x" stops at ReadNumber, and an unknown name with a valid number at the final
        // else.
        if (!std::strcmp(arg, "--sqlite"))
            sqlite = QString::fromLocal8Bit(value);
        else if (!std::strcmp(arg, "--postgres"))
            postgres = QString::fromLocal8Bit(value);
        else if (!std::strcmp(arg, "--table"))
            table = QString::fromLocal8Bit(value);
        else if (!ReadNumber(value, n))
            return Usage();
        else if (!std::strcmp(arg, "--orders"))
            options.OrderCount = n;
        else if (!std::strcmp(arg, "--customers"))
            options.CustomerCount = int(n);
        else if (!std::strcmp(arg, "--years"))
            options.YearCount = int(n);
        else if (!std::strcmp(arg, "--first-year"))
            options.FirstYear = int(n);
        else if (!std::strcmp(arg, "--seed"))
            options.Seed = uint64_t(n);
        else
            return Usage();
    }
    // Equal means both targets or neither were given, so running without arguments also ends here.
    if (sqlite.isEmpty() == postgres.isEmpty()) return Usage();
    try {
        if (!sqlite.isEmpty())
            WriteSampleOrdersSqlite(sqlite, options);
        else
            LoadSampleOrdersPostgres(postgres, table, options);
    } catch (const Exception& e) {
        std::fprintf(stderr, "pivra-sample-orders: %s\n", e.what());
        return 1;
    }
    // The cast matches %lld, since printf does not convert its variable arguments to the format's
    // type.
    std::printf("%lld orders written\n", static_cast<long long>(options.OrderCount));
    return 0;
}
