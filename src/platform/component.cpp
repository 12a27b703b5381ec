/*
 * Gives a class that derives from both QObject and TComponent its component behaviour by casting
 * across to the other base, so owner and name are read from the QObject and not kept twice. Free
 * notification rests on Qt's destroyed signal: FFreeNotifies maps each watched object to its
 * connection, and the signal ends in Notification with opRemove. Destroying cuts these connections
 * early, and the base destructor does the same for those still left. The streaming hooks are
 * defaults that decline.
 */
#include "platform/component.h"

#include "platform/classname.h"
#include "platform/exceptions.h"
#include "platform/language.h"

#include <QObject>

namespace pivra {

TComponent::~TComponent() {
    // The QObject side outlives this part by a moment and deletes its children afterwards; a
    // child's destroyed signal must not reach a component that is no longer there.
    for (const auto& watched : FFreeNotifies)
        QObject::disconnect(watched.second);
}

QObject* TComponent::Self() {
    // The two bases are unrelated, so the cast needs the complete object. Inside ~TComponent that
    // is already gone and the result would be nullptr, which is why the destructor works from the
    // stored connections alone.
    return dynamic_cast<QObject*>(this);
}

const QObject* TComponent::Self() const {
    return dynamic_cast<const QObject*>(this);
}

QObject* TComponent::Owner() const {
    return Self()->parent();
}

QString TComponent::Name() const {
    return Self()->objectName();
}

void TComponent::SetDesigning(bool Value) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    // A child that is no component is skipped together with whatever it owns.
    for (QObject* child : Self()->children())
        if (TComponent* owned = AsComponent(child)) owned->SetDesigning(Value);
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (const auto& watched : FFreeNotifies)
        QObject::disconnect(watched.second);
    FFreeNotifies.clear();
}

void TComponent::FreeNotification(QObject* AComponent) {
    // Refusing new watches once csDestroying is set keeps the map that Destroying emptied from
    // filling again.
    if (!AComponent || AComponent == Self() || FComponentState.Contains(csDestroying)) return;
    if (FFreeNotifies.count(AComponent)) return;
    // Self() as the context: the connection dies with this component's QObject as well.
    FFreeNotifies[AComponent] =
        QObject::connect(AComponent, &QObject::destroyed, Self(), [this, AComponent] {
            // Erased before the hook runs, so that a later object at the same address can be
            // watched anew.
            FFreeNotifies.erase(AComponent);
            Notification(AComponent, opRemove);
        });
}

void TComponent::RemoveFreeNotification(QObject* AComponent) {
    const auto watched = FFreeNotifies.find(AComponent);
    if (watched == FFreeNotifies.end()) return;
    QObject::disconnect(watched->second);
    FFreeNotifies.erase(watched);
}

void TComponent::DefineProperties(TFiler*) {}

bool TComponent::ReadEventProperty(const QString&, const QString&, QObject*) {
    return false;
}

QList<TEventBinding> TComponent::EventBindings() const {
    return {};
}

std::optional<TComponent::TIntegerRange> TComponent::IntegerPropertyRange(const char*) const {
    return std::nullopt;
}

QMetaMethod TComponent::FindFormMethod(const QObject* Root, const QString& MethodName) {
    if (!Root) return {};
    const QMetaObject* meta = Root->metaObject();
    const QByteArray name = MethodName.toUtf8();
    // From the most derived class down, so that a form's own method wins over a base's.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        const bool bindable =
            method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot;
        // Overloads are not told apart; the one with the highest index is returned.
        if (bindable && method.name() == name) return method;
    }
    return {};
}

QMetaMethod TComponent::RequireFormMethod(const QObject* Root, const QString& MethodName) {
    const QMetaMethod method = FindFormMethod(Root, MethodName);
    // A null Root ends here too, because the search gives an invalid method for it.
    if (!method.isValid())
        throw EReadError(FormatMessage(
            PlatformTexts::tr("method '%s' does not exist in %s"),
            {MethodName, Root ? QString::fromLatin1(ShortClassName(Root->metaObject()))
                              : QStringLiteral("nil")}));
    return method;
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::Notification(QObject*, TOperation) {}

TComponent* AsComponent(QObject* Object) {
    return dynamic_cast<TComponent*>(Object);
}

const TComponent* AsComponent(const QObject* Object) {
    return dynamic_cast<const TComponent*>(Object);
}

} // namespace pivra
