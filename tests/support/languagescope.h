#pragma once
// TLanguageScope shows the suite's texts in a language for the length of a scope and the source
// texts again after it. A translator needs an application object: where the test has none (the
// core tests), the scope makes a QCoreApplication for its length.

#include "platform/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace pivra {

class TLanguageScope {
public:
    explicit TLanguageScope(const QLocale& Locale) {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "pivra_tests";
            static char* argv[] = {name, nullptr};
            FApplication = std::make_unique<QCoreApplication>(argc, argv);
        }
        EXPECT_TRUE(SetLanguage(Locale)) << Locale.name().toStdString();
    }
    ~TLanguageScope() { SetLanguage(QLocale::c()); }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;

private:
    std::unique_ptr<QCoreApplication> FApplication; // only when the test had none
};

inline QLocale English() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace pivra
