#pragma once
// TComponent: what a component needs beyond QObject. It is a mixin, not a second QObject: a
// component class derives from QObject (or a QWidget) first and from TComponent second,
//
//     class TPivraCube : public QObject, public TComponent { Q_OBJECT ... };
//
// The QObject side gives ownership (Owner = QObject parent), the name (Name = objectName) and the
// published properties (Q_PROPERTY); this side carries the component state, the Loaded and
// Notification hooks, free notification and the streaming hooks of the form reader and writer.

#include "pivra/core_export.h"
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class QObject;

namespace pivra {

class TFiler;
class TReader;
class TWriter;

enum TComponentStateFlag : uint8_t {
    csLoading = 1 << 0,    // being read from a form; cleared by Loaded
    csReading = 1 << 1,    // its own block of the form is being read
    csWriting = 1 << 2,    // being written to a form
    csDesigning = 1 << 3,  // shown in a designer rather than running
    csDestroying = 1 << 4, // its destruction has begun
    csUpdating = 1 << 5,   // in the middle of an update (between Updating and Updated)
};

// A set of TComponentStateFlag values.
class PIVRA_CORE_EXPORT TComponentState {
public:
    constexpr TComponentState() = default;
    constexpr TComponentState(TComponentStateFlag Flag) : FBits(Flag) {}
    constexpr bool Contains(TComponentStateFlag Flag) const { return (FBits & Flag) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(TComponentStateFlag Flag) { FBits |= Flag; }
    constexpr void Exclude(TComponentStateFlag Flag) { FBits &= uint8_t(~Flag); }
    constexpr bool operator==(const TComponentState&) const = default;

private:
    uint8_t FBits = 0; // one bit per TComponentStateFlag
};

enum TOperation { opInsert, opRemove };

// An event that only names its sender (OnClick, OnStateChange).
using TNotifyEvent = std::function<void(QObject* Sender)>;

// One event binding of a form: the event property (OnClick) and the root's method name
// (RadioGroup1Click) that handles it.
struct PIVRA_CORE_EXPORT TEventBinding {
    QString Name;
    QString MethodName;
};

class PIVRA_CORE_EXPORT TComponent {
public:
    TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    // The QObject that carries this component.
    QObject* Self();
    const QObject* Self() const;
    QObject* Owner() const;
    QString Name() const;

    TComponentState ComponentState() const { return FComponentState; }
    // Puts the component (and every component it owns) into or out of design mode.
    void SetDesigning(bool Value);
    // Marks the start of destruction; a component's destructor calls it first so that the
    // component's own handlers can tell that it is going away. From then on the component hears
    // no more free notifications (its members are about to go).
    void Destroying();

    // A component that its owner creates itself (an internal data source, say) rather than the
    // form: it is not written as a block of its own and the reader does not create it.
    bool IsSubComponent() const { return FSubComponent; }
    void SetSubComponent(bool Value) { FSubComponent = Value; }

    // A change of several steps brackets them: while it lasts the component is csUpdating, and
    // its steps tell the form designer nothing (NotifyDesigner); the caller tells it once after.
    void Updating() { FComponentState.Include(csUpdating); }
    void Updated() { FComponentState.Exclude(csUpdating); }

    // The root of a form: a form file was read into it (TReader marks it), or it holds the
    // components of one as a form does. The owners of a component end, for the form designer,
    // at the first form.
    bool IsForm() const { return FIsForm; }
    void SetIsForm(bool Value) { FIsForm = Value; }

    // Asks to hear opRemove (through Notification) when AComponent is destroyed; a component
    // that keeps a reference to another calls this so that it can clear the reference in time.
    // Asking twice for the same component registers one notification.
    void FreeNotification(QObject* AComponent);
    void RemoveFreeNotification(QObject* AComponent);

    // ---- Streaming hooks (reader.h, writer.h)

    // Registers the component's defined properties with Filer. Nothing by default. The reader
    // calls it once for each property name it does not know otherwise, so it only registers and
    // has no other effect.
    virtual void DefineProperties(TFiler* Filer);
    // Called by the reader for a property that is neither published nor defined (an event such
    // as "OnClick = RadioGroup1Click"): binds the event to Root's method MethodName and returns
    // true, or returns false when the component has no such event. Root is the form being read.
    virtual bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root);
    // The event bindings the writer writes after the published properties, in this order. A
    // binding with an empty method name is not written.
    virtual QList<TEventBinding> EventBindings() const;
    // The values the published integer property Name takes where they are fewer than its type
    // holds (a control's geometry, say): a form giving another is a read error naming its line.
    // Nothing (the type's range) by default.
    struct TIntegerRange {
        int64_t Min;
        int64_t Max;
    };
    virtual std::optional<TIntegerRange> IntegerPropertyRange(const char* Name) const;

    // The method of Root named MethodName that a form file can bind an event to: a Q_INVOKABLE
    // method or a slot, found by name alone. Invalid when Root has none.
    static QMetaMethod FindFormMethod(const QObject* Root, const QString& MethodName);
    // The same, for a ReadEventProperty that knows the event: raises EReadError "method '%s'
    // does not exist in %s" (the reader adds the line) when Root has no such method.
    static QMetaMethod RequireFormMethod(const QObject* Root, const QString& MethodName);

protected:
    // Called once after the whole form holding the component was read and its references were
    // fixed up; clears csLoading. Overrides call the inherited version.
    virtual void Loaded();
    // Told opRemove when a component this one asked free notification for is destroyed. By then
    // only AComponent's address is valid: compare it, do not call it.
    virtual void Notification(QObject* AComponent, TOperation Operation);

private:
    friend class TReader; // sets csLoading/csReading and calls Loaded
    friend class TWriter; // sets csWriting

    void IncludeState(TComponentStateFlag Flag) { FComponentState.Include(Flag); }
    void ExcludeState(TComponentStateFlag Flag) { FComponentState.Exclude(Flag); }

    TComponentState FComponentState;
    bool FSubComponent = false; // created by its owner, not by the form
    bool FIsForm = false;       // a form's root (see IsForm)
    // The destroyed-signal connections of FreeNotification, one per watched component.
    std::map<QObject*, QMetaObject::Connection> FFreeNotifies;
};

// The component that Object carries, or nullptr when Object is no component.
PIVRA_CORE_EXPORT TComponent* AsComponent(QObject* Object);
PIVRA_CORE_EXPORT const TComponent* AsComponent(const QObject* Object);

} // namespace pivra
