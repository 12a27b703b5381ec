#pragma once
// The class registry: the component classes a form file may name ("object PivraCube1:
// TPivraCube"), each with the way to create one for an owner. A class is known by the name its
// meta-object gives (the C++ class name). Registration is explicit: each library registers its
// component classes from a function that the program (or a test) calls before reading forms.

#include "platform/component.h"

#include "pivra/core_export.h"
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

namespace pivra {

// Creates a component owned by (a QObject child of) Owner.
using TComponentFactory = std::function<QObject*(QObject* Owner)>;

// Registers Class under its class name. Registering the same class again replaces its factory;
// another class under a name that is taken raises EFilerError "A class named %s already exists".
PIVRA_CORE_EXPORT void RegisterComponentClass(const QMetaObject* Class, TComponentFactory Factory);

// Registers the component class T, created as new T(Owner). A class whose constructor takes
// another owner type (a QWidget parent) registers through RegisterComponentClass instead.
template <typename T>
void RegisterClass() {
    static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<TComponent, T>,
                  "a registered class is a QObject carrying TComponent");
    RegisterComponentClass(&T::staticMetaObject, [](QObject* Owner) { return new T(Owner); });
}

PIVRA_CORE_EXPORT void UnRegisterClass(const QMetaObject* Class);

// The registered class named Name (exact spelling), or nullptr.
PIVRA_CORE_EXPORT const QMetaObject* GetClass(const QString& Name);
// The registered class named Name; raises EClassNotFound "Class %s not found" when there is none.
PIVRA_CORE_EXPORT const QMetaObject* FindClass(const QString& Name);
// Creates a component of the registered class named ClassName owned by Owner; raises
// EClassNotFound as FindClass does.
PIVRA_CORE_EXPORT QObject* CreateComponent(const QString& ClassName, QObject* Owner);

} // namespace pivra
