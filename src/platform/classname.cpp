/*
 * Drops a leading library scope from a class name without copying: the result points into the
 * string passed in.
 */
#include "platform/classname.h"

#include <cstring>

namespace pivra {

namespace {
constexpr char LibraryScope[] = "pivra::";
// The - 1 leaves out the terminating null, giving 7.
constexpr std::size_t LibraryScopeLength = sizeof(LibraryScope) - 1;
} // namespace

const char* ShortClassName(const char* QualifiedName) {
    if (!QualifiedName) return QualifiedName;
    return std::strncmp(QualifiedName, LibraryScope, LibraryScopeLength) == 0
               ? QualifiedName + LibraryScopeLength
               : QualifiedName;
}

const char* ShortClassName(const QMetaObject* Class) {
    return ShortClassName(Class->className());
}

} // namespace pivra
