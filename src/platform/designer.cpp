#include "platform/designer.h"

#include "platform/component.h"

#include <QHash>
#include <QObject>

namespace pivra {

namespace {
// One designer per designed form root. Entries go when their root is destroyed.
QHash<const QObject*, TFormDesigner*>& Designers() {
    static QHash<const QObject*, TFormDesigner*> Map;
    return Map;
}
} // namespace

void SetFormDesigner(QObject* Root, TFormDesigner* Designer) {
    if (!Root) return;
    auto& map = Designers();
    const bool known = map.contains(Root);
    if (!Designer) {
        map.remove(Root);
        return;
    }
    map.insert(Root, Designer);
    // Connected only when the root had no entry, so swapping designers adds no second handler. The
    // pointer serves only as a key.
    if (!known) QObject::connect(Root, &QObject::destroyed, [Root] { Designers().remove(Root); });
}

TFormDesigner* FormDesigner(const QObject* Root) {
    return Designers().value(Root, nullptr);
}

void NotifyDesigner(QObject* Component) {
    const TComponent* component = AsComponent(Component);
    if (!component || !component->ComponentState().Contains(csDesigning)) return;
    if (component->ComponentState().Contains(csUpdating)) return;
    for (QObject* owner = Component; owner; owner = owner->parent()) {
        TFormDesigner* designer = FormDesigner(owner);
        const TComponent* ownerComponent = AsComponent(owner);
        if (designer || (ownerComponent && ownerComponent->IsForm())) {
            // The component's own form, designed or not: a form it lies in is another's.
            if (designer) designer->Modified();
            return;
        }
    }
}

} // namespace pivra
