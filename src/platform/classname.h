#pragma once
// The suite's name of a class: its C++ name without the library's namespace, the name that form
// files, the class registry and messages use ("TPivraCube", never "pivra::TPivraCube").

#include "pivra/core_export.h"
#include <QMetaObject>

namespace pivra {

// Class's name as the suite writes it: the meta-object's name without a leading "pivra::" (a
// class of Qt's own or of an application outside the namespace keeps its name as it is).
PIVRA_CORE_EXPORT const char* ShortClassName(const QMetaObject* Class);

// The same for a C++ name as typeid or a meta type spells it ("pivra::TIntArray").
PIVRA_CORE_EXPORT const char* ShortClassName(const char* QualifiedName);

} // namespace pivra
