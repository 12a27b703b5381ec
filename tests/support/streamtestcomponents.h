#pragma once
// Components for the form streaming tests: a form, a component with one published property of
// every streamable kind plus defined properties and an event, a derived class, and a collection
// whose items define properties of their own. Each Loaded call is logged, with the state the
// component was in, so tests can check the order and the flags.

#include "platform/collection.h"
#include "platform/component.h"
#include "platform/fieldtype.h"
#include "platform/reader.h"
#include "platform/writer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace pivra {

// Every Loaded call of the test components, as "Name" plus " loading" when csLoading was still
// set and " reading" when csReading was.
inline std::vector<QString>& LoadedLog() {
    static std::vector<QString> log;
    return log;
}

// Every Notification call of a TStreamThing, as "<receiver>: <component>", over all instances.
inline std::vector<QString>& NotificationLog() {
    static std::vector<QString> log;
    return log;
}

inline void LogLoaded(const TComponent& Component) {
    QString entry = Component.Name();
    if (Component.ComponentState().Contains(csLoading)) entry += QStringLiteral(" loading");
    if (Component.ComponentState().Contains(csReading)) entry += QStringLiteral(" reading");
    LoadedLog().push_back(entry);
}

// ---- A collection item with defined properties

class TStreamItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Number MEMBER FNumber)
public:
    explicit TStreamItem(TCollection* Collection) : TCollectionItem(Collection) {}

    QString FCaption;
    int FNumber = 0;
    bool FActive = false;         // defined "Active", always written
    QString FStartValue;          // defined "StartValue": a string, or a number read as text
    bool FStartWasNumber = false; // the last StartValue read was a number

    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty(
            QStringLiteral("Active"), [this](TReader& r) { FActive = r.ReadBoolean(); },
            [this](TWriter& w) { w.WriteBoolean(FActive); }, true);
        Filer->DefineProperty(
            QStringLiteral("StartValue"),
            [this](TReader& r) {
                FStartWasNumber = r.NextValue() != vaString;
                FStartValue = FStartWasNumber ? QString::number(r.ReadFloat()) : r.ReadString();
            },
            [this](TWriter& w) { w.WriteString(FStartValue); }, !FStartValue.isEmpty());
        // Read for old forms, never written; its value is skipped unread.
        Filer->DefineProperty(
            QStringLiteral("Legacy"), [](TReader&) {}, nullptr, false);
    }
};

class TStreamItems : public TCollection {
    Q_OBJECT
public:
    explicit TStreamItems(QObject* Owner)
        : TCollection(&TStreamItem::staticMetaObject, FactoryOf<TStreamItem>(), Owner) {}
    TStreamItem* Items(int Index) const { return static_cast<TStreamItem*>(GetItem(Index)); }
    TStreamItem* Add() { return static_cast<TStreamItem*>(TCollection::Add()); }
};

// ---- An owned sub-object, written in place as "Font.Name = ..."

class TStreamFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(int Height MEMBER FHeight)
public:
    using QObject::QObject;
    QString FName;
    int FHeight = 0;
};

// ---- A component with every kind of property

class TStreamThing : public QObject, public TComponent {
    Q_OBJECT
    Q_CLASSINFO("default:Tag", "0")
    Q_CLASSINFO("default:Kind", "skSecond")
    Q_CLASSINFO("default:Visible", "True")
    Q_CLASSINFO("default:Scale", "1.0")
    Q_CLASSINFO("default:Label", "none")
    Q_CLASSINFO("default:Defaults", "[soBold, soItalic]")

public:
    // A fixed underlying type: a test stores a value without a name (7), which must stay valid.
    enum TStreamKind : int { skFirst, skSecond, skThird };
    Q_ENUM(TStreamKind)
    enum TStreamOption { soBold = 1, soItalic = 2, soUnderline = 4 };
    Q_DECLARE_FLAGS(TStreamOptions, TStreamOption)
    Q_FLAG(TStreamOptions)

private:
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(int Tag MEMBER FTag)
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_PROPERTY(short Small MEMBER FSmall)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(double Scale MEMBER FScale)
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(QString Label MEMBER FLabel)
    Q_PROPERTY(bool Enabled MEMBER FEnabled)
    Q_PROPERTY(bool Visible MEMBER FVisible)
    Q_PROPERTY(TStreamKind Kind MEMBER FKind)
    Q_PROPERTY(TStreamKind Style MEMBER FStyle)
    Q_PROPERTY(PivraFieldTypes::TFieldType FieldType MEMBER FFieldType)
    Q_PROPERTY(TStreamOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TStreamOptions Defaults READ Defaults WRITE SetDefaults)
    Q_PROPERTY(QStringList Lines MEMBER FLines)
    Q_PROPERTY(QList<int> Numbers MEMBER FNumbers)
    Q_PROPERTY(QList<double> Weights MEMBER FWeights)
    Q_PROPERTY(QByteArray Data MEMBER FData)
    Q_PROPERTY(QString Secret MEMBER FSecret STORED false)
    Q_PROPERTY(int Computed READ Computed)
    Q_PROPERTY(TStreamThing* Buddy READ Buddy WRITE SetBuddy)
    Q_PROPERTY(TStreamItems* Items READ Items)
    Q_PROPERTY(TStreamFont* Font READ Font)

public:
    explicit TStreamThing(QObject* Owner = nullptr)
        : QObject(Owner), FItems(new TStreamItems(this)), FFont(new TStreamFont(this)) {}
    ~TStreamThing() override { Destroying(); }

    int FCount = 0;
    TComponentState FStateWhenCountSet;
    int FTag = 0;
    qint64 FBig = 0;
    short FSmall = 0;
    double FRatio = 0;
    double FScale = 1;
    QString FCaption;
    QString FLabel = QStringLiteral("none");
    bool FEnabled = false;
    bool FVisible = true;
    TStreamKind FKind = skSecond;
    TStreamKind FStyle = skFirst;
    TFieldType FFieldType = ftUnknown;
    TStreamOptions FOptions;
    TStreamOptions FDefaults = TStreamOptions(soBold | soItalic);
    QStringList FLines;
    QList<int> FNumbers;
    QList<double> FWeights;
    QByteArray FData;
    QString FSecret;
    std::optional<QList<qint64>> FInfo; // defined "Info", written when set
    TComponentState FStateWhenInfoWritten;
    QString FBuddyAtLoaded;              // the name of Buddy when Loaded ran
    QString FOnPing;                     // the method bound to the event OnPing
    std::vector<QString> FNotifications; // names of the components Notification told of

    int Count() const { return FCount; }
    // Also records the component state at the time, to see what the reader sets meanwhile.
    void SetCount(int Value) {
        FCount = Value;
        FStateWhenCountSet = ComponentState();
    }
    int Computed() const { return FCount * 2; }
    TStreamOptions Options() const { return FOptions; }
    void SetOptions(TStreamOptions Value) { FOptions = Value; }
    TStreamOptions Defaults() const { return FDefaults; }
    void SetDefaults(TStreamOptions Value) { FDefaults = Value; }
    TStreamThing* Buddy() const { return FBuddy; }
    void SetBuddy(TStreamThing* Value) {
        if (FBuddy) RemoveFreeNotification(FBuddy);
        FBuddy = Value;
        if (FBuddy) FreeNotification(FBuddy);
    }
    TStreamItems* Items() const { return FItems; }
    TStreamFont* Font() const { return FFont; }

    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty(
            QStringLiteral("Info"),
            [this](TReader& r) {
                QList<qint64> values;
                r.ReadListBegin();
                while (!r.EndOfList())
                    values << r.ReadInteger();
                r.ReadListEnd();
                FInfo = values;
            },
            [this](TWriter& w) {
                FStateWhenInfoWritten = ComponentState();
                w.WriteListBegin();
                for (qint64 v : *FInfo)
                    w.WriteInteger(v);
                w.WriteListEnd();
            },
            FInfo.has_value());
    }

    bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) override {
        if (Name != QLatin1String("OnPing")) return false;
        RequireFormMethod(Root, MethodName);
        FOnPing = MethodName;
        return true;
    }
    QList<TEventBinding> EventBindings() const override {
        return {TEventBinding{QStringLiteral("OnPing"), FOnPing}};
    }

protected:
    void Loaded() override {
        LogLoaded(*this);
        FBuddyAtLoaded = FBuddy ? FBuddy->objectName() : QString();
        TComponent::Loaded();
    }
    void Notification(QObject* AComponent, TOperation Operation) override {
        FNotifications.push_back(AComponent->objectName());
        NotificationLog().push_back(objectName() + QStringLiteral(": ") + AComponent->objectName());
        if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
    }

private:
    TStreamThing* FBuddy = nullptr; // not owned; cleared when it is destroyed
    TStreamItems* FItems;           // owned (QObject child)
    TStreamFont* FFont;             // owned (QObject child)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStreamThing::TStreamOptions)

// A derived class: its own property comes after the inherited ones.
class TStreamDerived : public TStreamThing {
    Q_OBJECT
    Q_PROPERTY(int Extra MEMBER FExtra)
public:
    using TStreamThing::TStreamThing;
    int FExtra = 0;
};

// ---- The form

class TStreamForm : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER FLeft)
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(TStreamThing* Main READ Main WRITE SetMain)
public:
    explicit TStreamForm(QObject* Owner = nullptr) : QObject(Owner) {}
    ~TStreamForm() override { Destroying(); }

    int FLeft = 0;
    QString FCaption;
    QString FOnCreate; // the method bound to OnCreate

    TStreamThing* Main() const { return FMain; }
    void SetMain(TStreamThing* Value) { FMain = Value; }

    Q_INVOKABLE void FormCreate() {}
    Q_INVOKABLE void Ping() {}

    bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) override {
        if (Name != QLatin1String("OnCreate")) return false;
        RequireFormMethod(Root, MethodName);
        FOnCreate = MethodName;
        return true;
    }
    QList<TEventBinding> EventBindings() const override {
        return {TEventBinding{QStringLiteral("OnCreate"), FOnCreate}};
    }

protected:
    void Loaded() override {
        LogLoaded(*this);
        TComponent::Loaded();
    }

private:
    QPointer<TStreamThing> FMain; // not owned
};

// A component whose setter or Loaded fails, to check that errors from there propagate as they
// are and that the read cleans up after them too.
class TStreamBroken : public QObject, public TComponent {
    Q_OBJECT
    // Setting Fails raises EConvertError "bad value %d" for any value but 0.
    Q_PROPERTY(int Fails READ Fails WRITE SetFails)
public:
    explicit TStreamBroken(QObject* Owner = nullptr) : QObject(Owner) {}
    int Fails() const { return 0; }
    void SetFails(int Value);
    bool FBreakOnLoad = true; // Loaded raises EReadError "broken on load"

protected:
    void Loaded() override;
};

// A component whose defined property "Bad" writes whatever FWrite writes (for writer errors).
class TStreamBadWriter : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TStreamBadWriter(QObject* Owner = nullptr) : QObject(Owner) {}
    std::function<void(TWriter&)> FWrite;
    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty(QStringLiteral("Bad"), nullptr, FWrite, true);
    }
};

// A component with a property of a type the text form cannot hold.
class TStreamOdd : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QPoint Origin MEMBER FOrigin)
public:
    explicit TStreamOdd(QObject* Owner = nullptr) : QObject(Owner) {}
    QPoint FOrigin;
};

// Registers the classes above (idempotent).
void RegisterStreamTestClasses();

} // namespace pivra
