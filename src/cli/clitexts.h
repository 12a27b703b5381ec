#pragma once
// CliTexts::tr translates the texts the pivra command writes (its errors, hints and progress) into
// the language in force (platform/language.h).

#include <QCoreApplication>

namespace pivra {

struct CliTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::Cli)
};

} // namespace pivra
