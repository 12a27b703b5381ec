/*
 * Copies between objects in two steps: Assign hands the work to the source's AssignTo, whose
 * default makes the destination throw an error naming both classes.
 */
#include "platform/persistent.h"
#include "platform/classname.h"

#include "platform/exceptions.h"
#include "platform/language.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace pivra {

void TPersistent::Assign(const TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

QString TPersistent::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter; if it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(ShortClassName(status == 0 && name ? name.get() : mangled));
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    // Called on Dest so that it is named as the destination.
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
    const QString sourceName = Source ? Source->ClassName() : QStringLiteral("nil");
    throw EConvertError(
        FormatMessage(PlatformTexts::tr("Cannot assign a %s to a %s"), {sourceName, ClassName()}));
}

} // namespace pivra
