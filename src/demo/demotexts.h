#pragma once
// DemoTexts::tr translates the demo's own texts (its menus, dialogs and errors) into the language
// in force (platform/language.h).

#include <QCoreApplication>

namespace pivra {

struct DemoTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::Demo)
};

} // namespace pivra
