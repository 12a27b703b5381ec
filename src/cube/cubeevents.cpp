// The cube's events as a form file binds them: each event property names a method of the form,
// which the cube's handler calls.

#include "cube/pivracube.h"

#include "cube/cubemessages.h"
#include "platform/exceptions.h"

#include <QMetaMethod>
#include <QPointer>
#include <algorithm>
#include <array>

namespace pivra {

namespace {

// The events in the order the stream form writes them.
const std::array<const char*, 6> CubeEvents = {"OnLowCapacity", "BeforeOpen", "AfterOpen",
                                               "BeforeClose",   "AfterClose", "OnRefresh"};

// Whether Method takes exactly the parameters named (a name ending as given matches, so that a
// form may spell a type with or without its namespace).
bool TakesParameters(const QMetaMethod& Method, std::initializer_list<const char*> Types) {
    if (Method.parameterCount() != int(Types.size())) return false;
    int i = 0;
    for (const char* type : Types) {
        const QByteArray name = Method.parameterTypeName(i++);
        if (name != type && !name.endsWith(QByteArray("::") + type)) return false;
    }
    return true;
}

// Calls Method of Root with the addresses of the arguments, as moc's code reads them (a
// reference parameter is the address of the caller's variable).
template <class... TArgs>
void CallFormMethod(const QPointer<QObject>& Root, const QMetaMethod& Method, TArgs*... Args) {
    if (!Root) return;
    void* arguments[] = {nullptr, static_cast<void*>(Args)...};
    QMetaObject::metacall(Root.data(), QMetaObject::InvokeMetaMethod, Method.methodIndex(),
                          arguments);
}

} // namespace

bool TPivraCube::ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) {
    const bool known = std::any_of(CubeEvents.begin(), CubeEvents.end(),
                                   [&](const char* Event) { return Name == QLatin1String(Event); });
    if (!known) return TCustomDataStore::ReadEventProperty(Name, MethodName, Root);
    const QMetaMethod method = RequireFormMethod(Root, MethodName);
    const bool lowCapacity = Name == QLatin1String("OnLowCapacity");
    const bool refresh = Name == QLatin1String("OnRefresh");
    const bool fits = lowCapacity ? TakesParameters(method, {"TErrorAction&"})
                      : refresh   ? TakesParameters(method, {"QObject*", "TCubeDims*"})
                                  : TakesParameters(method, {"QObject*"});
    if (!fits)
        throw EReadError(FormatMessage(
            CubeTexts::tr("method '%s' does not take the parameters of %s"), {MethodName, Name}));
    const QPointer<QObject> root(Root);
    if (lowCapacity) {
        OnLowCapacity = [root, method](TErrorAction& Action) {
            CallFormMethod(root, method, &Action);
        };
    } else if (refresh) {
        OnRefresh = [root, method](TCustomDataStore* Cube, TCubeDims* Map) {
            QObject* cube = Cube;
            CallFormMethod(root, method, &cube, &Map);
        };
    } else {
        const TCubeNotifyEvent handler = [root, method](TCustomDataStore* Cube) {
            QObject* cube = Cube;
            CallFormMethod(root, method, &cube);
        };
        if (Name == QLatin1String("BeforeOpen"))
            BeforeOpen = handler;
        else if (Name == QLatin1String("AfterOpen"))
            AfterOpen = handler;
        else if (Name == QLatin1String("BeforeClose"))
            BeforeClose = handler;
        else
            AfterClose = handler;
    }
    FEventMethods.insert(Name, MethodName);
    return true;
}

QList<TEventBinding> TPivraCube::EventBindings() const {
    QList<TEventBinding> bindings = TCustomDataStore::EventBindings();
    for (const char* event : CubeEvents) {
        const QString method = FEventMethods.value(QString::fromLatin1(event));
        if (!method.isEmpty()) bindings.push_back({QString::fromLatin1(event), method});
    }
    return bindings;
}

} // namespace pivra
