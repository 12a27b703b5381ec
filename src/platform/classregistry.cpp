/*
 * Keeps one process-wide map from short class name to meta-object and factory, which turns a class
 * name read as text into a live object. Registering and unregistering derive the key from the
 * meta-object in the same way, so both reach the same entry. Lookups take the key as text, and a
 * class must be registered before they can find it.
 */
#include "platform/classregistry.h"

#include "platform/classname.h"
#include "platform/exceptions.h"
#include "platform/language.h"

#include <map>

namespace pivra {

namespace {

struct TRegisteredClass {
    const QMetaObject* Class;
    TComponentFactory Factory;
};

// Registered classes by class name. The program registers its classes at start-up, before it
// reads any form; forms are read on one thread, so no lock is needed.
std::map<QString, TRegisteredClass>& Registry() {
    static std::map<QString, TRegisteredClass> registry;
    return registry;
}

QString ClassNameOf(const QMetaObject* Class) {
    return QString::fromLatin1(ShortClassName(Class));
}

const TRegisteredClass& FindRegistered(const QString& Name) {
    const auto found = Registry().find(Name);
    if (found == Registry().end())
        throw EClassNotFound(FormatMessage(PlatformTexts::tr("Class %s not found"), {Name}));
    // The reference points into the map: it lasts until the entry is erased, and registering the
    // class again overwrites it in place.
    return found->second;
}

} // namespace

void RegisterComponentClass(const QMetaObject* Class, TComponentFactory Factory) {
    const QString name = ClassNameOf(Class);
    auto& registry = Registry();
    const auto found = registry.find(name);
    if (found != registry.end() && found->second.Class != Class)
        throw EFilerError(
            FormatMessage(PlatformTexts::tr("A class named %s already exists"), {name}));
    registry[name] = TRegisteredClass{Class, std::move(Factory)};
}

void UnRegisterClass(const QMetaObject* Class) {
    const auto found = Registry().find(ClassNameOf(Class));
    // A matching name is not enough: another class that shares it must not remove the registered
    // one.
    if (found != Registry().end() && found->second.Class == Class) Registry().erase(found);
}

const QMetaObject* GetClass(const QString& Name) {
    const auto found = Registry().find(Name);
    return found == Registry().end() ? nullptr : found->second.Class;
}

const QMetaObject* FindClass(const QString& Name) {
    return FindRegistered(Name).Class;
}

QObject* CreateComponent(const QString& ClassName, QObject* Owner) {
    return FindRegistered(ClassName).Factory(Owner);
}

} // namespace pivra
