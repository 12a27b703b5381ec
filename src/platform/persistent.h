#pragma once
// TPersistent: the base of everything that can copy itself from another object of its kind.

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

class PIVRA_CORE_EXPORT TPersistent {
public:
    virtual ~TPersistent() = default;

    // Copies Source into this object. The default asks Source to assign itself to this object
    // (AssignTo); a pair of classes that cannot be copied raises EConvertError
    // "Cannot assign a <source class> to a <destination class>".
    virtual void Assign(const TPersistent* Source);

    // The class name as the user and the messages see it ("TIntArray").
    virtual QString ClassName() const;

protected:
    virtual void AssignTo(TPersistent* Dest) const;
    // Raises the assignment error for Source into this object.
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

} // namespace pivra
