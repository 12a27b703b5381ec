#pragma once
#include "pivra/core_export.h"
// The form designer hook. A design tool that shows a form registers a TFormDesigner for the form's
// root object; components being designed call NotifyDesigner after a change the user made through
// them (a pivot in a designed grid, a map edited in the cube editor), so that the tool knows the
// form must be saved. At run time no designer is registered and nothing happens.

class QObject;

namespace pivra {

class PIVRA_CORE_EXPORT TFormDesigner {
public:
    virtual ~TFormDesigner() = default;
    // The form that this designer shows was changed.
    virtual void Modified() = 0;
};

// Registers Designer for the form Root (nullptr removes it). The caller keeps Designer alive while
// it is registered; the registration ends by itself when Root is destroyed.
PIVRA_CORE_EXPORT void SetFormDesigner(QObject* Root, TFormDesigner* Designer);
// The designer registered for Root, or nullptr.
PIVRA_CORE_EXPORT TFormDesigner* FormDesigner(const QObject* Root);

// When Component is being designed (csDesigning) and not in the middle of an update
// (csUpdating): walks its owners upwards, Component itself first, up to its form (the first owner
// that is a form, IsForm, or has a designer), and tells that form's designer, when it has one,
// that the form was modified. Nothing for a component that is not being designed, or nullptr.
PIVRA_CORE_EXPORT void NotifyDesigner(QObject* Component);

} // namespace pivra
