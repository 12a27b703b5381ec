/*
 * Gives TStreamBroken its two failure points, the Fails setter and Loaded, and registers the
 * component classes of the streaming tests.
 */
#include "support/streamtestcomponents.h"

#include "platform/classregistry.h"
#include "platform/exceptions.h"

namespace pivra {

void TStreamBroken::SetFails(int Value) {
    if (Value == 0) {
        // 0 also disarms Loaded; while Fails is never set, FBreakOnLoad stays true and Loaded
        // raises.
        FBreakOnLoad = false;
        return;
    }
    throw EConvertError(FormatMessage(QStringLiteral("bad value %d"), {QString::number(Value)}));
}

void TStreamBroken::Loaded() {
    TComponent::Loaded();
    if (FBreakOnLoad) throw EReadError(QStringLiteral("broken on load"));
}

void RegisterStreamTestClasses() {
    RegisterClass<TStreamThing>();
    RegisterClass<TStreamDerived>();
    RegisterClass<TStreamForm>();
    RegisterClass<TStreamBroken>();
    RegisterClass<TStreamBadWriter>();
    RegisterClass<TStreamOdd>();
}

} // namespace pivra
