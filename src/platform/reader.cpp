/*
 * Builds or fills a tree of QObjects from form text by recursive descent, deciding what to read by
 * the token that Peek shows. ReadBlock drives a read: the header, then ReadBody with its nested
 * blocks and properties, then FixupReferences, then CallLoaded. FCreated lists the components the
 * read made and FFixups the references put off until the whole tree exists; both are emptied at
 * the end. An exception inside ReadBlock goes through Cleanup before it travels on. Values are
 * parsed on the same lexer, so each step must leave the next token directly behind what it read.
 */
#include "platform/reader.h"

#include "platform/classname.h"
#include "platform/classregistry.h"
#include "platform/collection.h"
#include "platform/component.h"
#include "platform/exceptions.h"
#include "platform/language.h"
#include "platform/streamedproperties.h"

#include <QObject>

namespace pivra {

namespace {

QString Quoted(const QString& Text) {
    return u'\'' + Text + u'\'';
}

// Keeps a collection in update mode while its items are read, also when reading fails.
class TCollectionUpdate {
public:
    explicit TCollectionUpdate(TCollection* Collection) : FCollection(Collection) {
        FCollection->BeginUpdate();
    }
    ~TCollectionUpdate() { FCollection->EndUpdate(); }
    TCollectionUpdate(const TCollectionUpdate&) = delete;
    TCollectionUpdate& operator=(const TCollectionUpdate&) = delete;

private:
    // Not owned; the collection has to outlive this guard, whose destructor still calls it.
    TCollection* FCollection;
};

// Whether Class is the class named Name or derives from it.
bool IsClassOrDerived(const QMetaObject* Class, const QString& Name) {
    // The walk starts at Class itself, and a null Class gives false. The comparison respects case,
    // unlike the lookup of component names.
    for (const QMetaObject* c = Class; c; c = c->superClass())
        if (QLatin1String(ShortClassName(c)) == Name) return true;
    return false;
}

// The registry's class named ClassName; EClassNotFound naming the line when there is none.
void RequireClass(const QString& ClassName, int Line) {
    if (!GetClass(ClassName))
        throw EClassNotFound(FormatMessage(PlatformTexts::tr("Line %d: class '%s' not found"),
                                           {QString::number(Line), ClassName}));
}

} // namespace

// ---- Entry points

void ReadComponentFromText(const QString& Text, QObject* Root) {
    TReader reader(Text);
    reader.ReadRootComponent(Root);
}

QObject* CreateComponentFromText(const QString& Text, QObject* Owner, const QMetaObject* Expected) {
    TReader reader(Text);
    return reader.ReadNewRootComponent(Owner, Expected);
}

// ---- The read as a whole

TReader::TReader(const QString& Text) : FLexer(Text) {}

void TReader::ReadRootComponent(QObject* Root) {
    ReadBlock(Root, nullptr, nullptr);
}

QObject* TReader::ReadNewRootComponent(QObject* Owner, const QMetaObject* Expected) {
    return ReadBlock(nullptr, Owner, Expected);
}

// Reads the root block into Root, or into a new root owned by Owner when Root is null.
QObject* TReader::ReadBlock(QObject* Root, QObject* Owner, const QMetaObject* Expected) {
    // The try begins before the header is read, so FRoot can still be null when Cleanup runs; a
    // root passed in by the caller is then left untouched.
    try {
        QString name, className;
        int classLine = 1;
        ReadHeader(name, className, classLine);
        if (!Root) {
            RequireClass(className, classLine);
            if (Expected && !IsClassOrDerived(GetClass(className), ShortClassName(Expected)))
                RaiseReadError(classLine,
                               FormatMessage(PlatformTexts::tr("expected '%s' but found '%s'"),
                                             {ShortClassName(Expected), className}));
            Root = CreateComponent(className, Owner);
            // Listed at once, so that a failure in any later step deletes it. CallLoaded also
            // relies on a created root being the first entry.
            FCreated.emplace_back(Root);
        } else if (!IsClassOrDerived(Root->metaObject(), className)) {
            RaiseReadError(classLine,
                           FormatMessage(PlatformTexts::tr("expected '%s' but found '%s'"),
                                         {StreamClassName(Root), className}));
        }
        FRoot = Root;
        FOldRootName = Root->objectName();
        Root->setObjectName(name);
        if (TComponent* component = AsComponent(Root)) {
            component->SetIsForm(true);
            component->IncludeState(csLoading);
            component->IncludeState(csReading);
        }
        ReadBody(Root);
        if (TComponent* component = AsComponent(Root)) component->ExcludeState(csReading);
        // Checked before references and Loaded, so text after the root block fails the read while
        // no Loaded has run yet.
        if (Peek().Kind != TFormTokenKind::End)
            Error(FormatMessage(PlatformTexts::tr("expected end of text but found %s"),
                                {Peek().Describe()}));
        FixupReferences();
        CallLoaded();
        return Root;
    } catch (...) {
        Cleanup();
        throw;
    }
}

// "object Name: TClass" or, for a component without a name, "object TClass".
void TReader::ReadHeader(QString& Name, QString& ClassName, int& ClassLine) {
    ExpectSymbol("object");
    if (Peek().Kind != TFormTokenKind::Symbol) Expected(PlatformTexts::tr("a component name"));
    TFormToken first = FLexer.Next();
    ClassLine = first.Line;
    // Only the token after the first word tells what that word was. In "object Table1: TFoo" it is
    // the name and the class follows; in "object TFoo" no colon comes, so it is the class, and
    // Name stays empty as the caller passed it.
    if (!Peek().IsChar(u':')) {
        ClassName = first.Text;
        return;
    }
    FLexer.Next();
    if (Peek().Kind != TFormTokenKind::Symbol) Expected(PlatformTexts::tr("a class name"));
    const TFormToken classToken = FLexer.Next();
    Name = first.Text;
    ClassName = classToken.Text;
    ClassLine = classToken.Line;
}

QObject* TReader::ReadChildComponent(QObject* Owner) {
    const int line = Peek().Line;
    QString name, className;
    int classLine = line;
    ReadHeader(name, className, classLine);
    RequireClass(className, classLine);
    // FindComponent searches the whole form from the root, so names must be unique across all
    // nesting levels and differ by more than case. Unnamed blocks skip the test, since an empty
    // name would match another component without one.
    if (!name.isEmpty() && FindComponent(name))
        RaiseReadError(
            line,
            FormatMessage(PlatformTexts::tr("a component named '%s' already exists"), {name}));
    QObject* object = CreateComponent(className, Owner);
    // Listed before its body is read, so a nested child is appended after its owner, the order
    // that both CallLoaded and Cleanup build on.
    FCreated.emplace_back(object);
    object->setObjectName(name);
    if (TComponent* component = AsComponent(object)) {
        const TComponent* owner = AsComponent(Owner);
        if (owner && owner->ComponentState().Contains(csDesigning)) component->SetDesigning(true);
        component->IncludeState(csLoading);
        component->IncludeState(csReading);
    }
    ReadBody(object);
    if (TComponent* component = AsComponent(object)) component->ExcludeState(csReading);
    return object;
}

// Properties and child blocks up to and including the block's "end".
void TReader::ReadBody(QObject* Object) {
    for (;;) {
        const TFormToken& next = Peek();
        if (next.Kind == TFormTokenKind::End) Error(PlatformTexts::tr("unexpected end of text"));
        if (next.IsSymbol("end")) {
            FLexer.Next();
            return;
        }
        // ReadChildComponent calls ReadBody again for the nested block and consumes its "end", so
        // this loop resumes with the next entry of Object. Blocks and properties may alternate
        // freely.
        if (next.IsSymbol("object"))
            ReadChildComponent(Object);
        else
            ReadProperty(Object, true);
    }
}

void TReader::FixupReferences() {
    for (const TFixup& fixup : FFixups) {
        if (!fixup.Object) continue; // destroyed meanwhile
        QObject* target = FindComponent(fixup.Name);
        if (!target)
            RaiseReadError(fixup.Line, FormatMessage(PlatformTexts::tr("unresolved reference '%s'"),
                                                     {fixup.Name}));
        // Wrapped as a plain QObject pointer, then converted to the property's pointer type.
        // Between QObject pointers the conversion casts by the object's real class, so it fails
        // when the target is of an unrelated class.
        QVariant value = QVariant::fromValue(target);
        if (!value.convert(fixup.Property.metaType()))
            RaiseReadError(fixup.Line,
                           FormatMessage(PlatformTexts::tr("reference '%s' is not a %s"),
                                         {fixup.Name,
                                          ShortClassName(fixup.Property.metaType().metaObject())}));
        fixup.Property.write(fixup.Object, value);
    }
    FFixups.clear();
}

// The root or a component inside it by name (ignoring case, as names in a form do); a dotted
// name walks down from there ("Panel1.Button1").
QObject* TReader::FindComponent(const QString& Name) const {
    // Splitting gives at least one part even for an empty name, so parts[0] exists.
    // "Panel1.Button1" gives two: Panel1 is looked for in the whole form, Button1 only among
    // Panel1's direct children.
    const QStringList parts = Name.split(u'.');
    auto matches = [](const QObject* o, const QString& part) {
        return o->objectName().compare(part, Qt::CaseInsensitive) == 0;
    };
    QObject* current = nullptr;
    if (matches(FRoot, parts[0])) {
        current = FRoot;
    } else {
        for (QObject* child : FRoot->findChildren<QObject*>())
            if (AsComponent(child) && matches(child, parts[0])) {
                current = child;
                break;
            }
    }
    for (qsizetype i = 1; current && i < parts.size(); ++i) {
        QObject* next = nullptr;
        for (QObject* child : current->children())
            if (matches(child, parts[i])) next = child;
        current = next;
    }
    return current;
}

void TReader::CallLoaded() {
    // Weak pointers, because a Loaded may destroy components further down the list; those entries
    // turn null and are skipped.
    std::vector<QPointer<QObject>> loaded;
    // The root goes first in either case: one created by this read already heads FCreated, one
    // passed in is not listed there and is added here.
    if (FCreated.empty() || FCreated.front() != FRoot) loaded.emplace_back(FRoot);
    loaded.insert(loaded.end(), FCreated.begin(), FCreated.end());
    for (const QPointer<QObject>& object : loaded)
        if (TComponent* component = object ? AsComponent(object.data()) : nullptr)
            component->Loaded();
    // Cleared only after every Loaded has returned. If one throws, FCreated is still filled and
    // Cleanup deletes the new components.
    FCreated.clear();
}

void TReader::Cleanup() {
    const QPointer<QObject> root = FRoot; // gone below when this read created it
    // Newest first: a nested component goes before the one that owns it.
    for (auto created = FCreated.rbegin(); created != FCreated.rend(); ++created)
        delete created->data();
    FCreated.clear();
    FFixups.clear();
    // The weak pointer is null by now if the loop deleted the root, so the block below runs only
    // for a root that the caller supplied.
    FRoot = root;
    if (FRoot) {
        FRoot->setObjectName(FOldRootName);
        if (TComponent* component = AsComponent(FRoot)) {
            component->ExcludeState(csLoading);
            component->ExcludeState(csReading);
        }
    }
}

// ---- Properties

void TReader::ReadProperty(QObject* Object, bool AllowEvents) {
    if (Peek().Kind != TFormTokenKind::Symbol) Expected(PlatformTexts::tr("a property name"));
    const TFormToken name = FLexer.Next();
    Expect(u'=');
    ReadPropertyPath(Object, name.Text, name.Line, AllowEvents);
}

// Finds where a value goes, in a fixed order: published property, defined property, event. A
// dotted path is taken apart step by step through recursion, the part before the first dot naming
// a property of Object.
void TReader::ReadPropertyPath(QObject* Object, const QString& Path, int Line, bool AllowEvents) {
    auto missing = [&] {
        RaiseReadError(Line, FormatMessage(PlatformTexts::tr("property '%s' does not exist in %s"),
                                           {Path, StreamClassName(Object)}));
    };
    const qsizetype dot = Path.indexOf(u'.');
    if (dot >= 0) {
        // "Prop.Strings" of a string list, or a property of the object that Prop holds.
        const QMetaProperty property = FindPublishedProperty(Object, Path.left(dot));
        const QString rest = Path.mid(dot + 1);
        if (!property.isValid()) missing();
        const TPropertyKind kind = KindOf(property);
        if (kind == TPropertyKind::StringList &&
            rest.compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
            ReadPublishedValue(Object, property, Line);
            return;
        }
        // A property that holds no object gives null and counts as missing, as does a path through
        // a plain value.
        QObject* inner = kind == TPropertyKind::Object || kind == TPropertyKind::Collection
                             ? property.read(Object).value<QObject*>()
                             : nullptr;
        if (!inner) missing();
        // Event names are accepted only directly in a component's block, so inner steps switch
        // them off.
        ReadPropertyPath(inner, rest, Line, false);
        return;
    }
    const QMetaProperty property = FindPublishedProperty(Object, Path);
    if (property.isValid()) {
        ReadPublishedValue(Object, property, Line);
        return;
    }
    if (ReadDefinedProperty(Object, Path)) return;
    TComponent* component = AsComponent(Object);
    if (AllowEvents && component && Peek().Kind == TFormTokenKind::Symbol &&
        !Peek().IsSymbol("nil")) {
        // Copied without consuming it; it is taken from the lexer only once the hook has bound the
        // name.
        const TFormToken method = FLexer.Peek();
        bool bound = false;
        try {
            bound = component->ReadEventProperty(Path, method.Text, FRoot);
        } catch (const EReadError& e) {
            // Raised again with the line, which the hook is not given. Other exception types pass
            // through unchanged.
            RaiseReadError(method.Line, e.Message());
        }
        if (bound) {
            FLexer.Next();
            return;
        }
    }
    missing();
}

// Lets the object announce its defined properties: its DefineProperties calls back DefineProperty
// on this reader, and the call whose name equals FDefinedName reads the value at the next token.
// An object that is neither component nor collection item has none.
bool TReader::ReadDefinedProperty(QObject* Object, const QString& Name) {
    FDefinedName = Name;
    FDefinedRead = false;
    // Compared after the callback to see whether ReadData took any token; if it took none, the
    // value is skipped so that the next property starts in the right place.
    const int before = FLexer.Consumed();
    if (TComponent* component = AsComponent(Object))
        component->DefineProperties(this);
    else if (auto* item = qobject_cast<TCollectionItem*>(Object))
        item->DefineProperties(this);
    FDefinedName.clear();
    // A ReadData that ignores its value still has to get past it.
    if (FDefinedRead && FLexer.Consumed() == before) SkipValue();
    return FDefinedRead;
}

void TReader::DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc, bool) {
    // After the first match further calls do nothing, even with the same name. An empty
    // FDefinedName means that no lookup is under way.
    if (FDefinedRead || FDefinedName.isEmpty()) return;
    if (Name.compare(FDefinedName, Qt::CaseInsensitive) != 0) return;
    FDefinedRead = true;
    if (ReadData)
        ReadData(*this);
    else
        SkipValue();
}

void TReader::ReadPublishedValue(QObject* Object, const QMetaProperty& Property, int Line) {
    const TPropertyKind kind = KindOf(Property);
    // Handled before the writable test, because a collection is filled in place and its property
    // needs no setter.
    if (kind == TPropertyKind::Collection) {
        auto* collection = qobject_cast<TCollection*>(Property.read(Object).value<QObject*>());
        if (!collection)
            RaiseReadError(Line, FormatMessage(PlatformTexts::tr("property '%s' of %s is nil"),
                                               {Property.name(), StreamClassName(Object)}));
        ReadCollection(collection);
        return;
    }
    if (kind == TPropertyKind::Unsupported)
        RaiseReadError(Line,
                       FormatMessage(PlatformTexts::tr("property '%s' of %s has a type that a form "
                                                       "cannot hold"),
                                     {Property.name(), StreamClassName(Object)}));
    if (!Property.isWritable())
        RaiseReadError(Line, FormatMessage(PlatformTexts::tr("property '%s' of %s is read-only"),
                                           {Property.name(), StreamClassName(Object)}));
    if (kind == TPropertyKind::Object) {
        ReadReference(Object, Property);
        return;
    }
    const QVariant value = ReadSimpleValue(Object, Property);
    if (!Property.write(Object, value))
        RaiseReadError(Line, FormatMessage(PlatformTexts::tr("property '%s' of %s cannot be set"),
                                           {Property.name(), StreamClassName(Object)}));
}

void TReader::ReadReference(QObject* Object, const QMetaProperty& Property) {
    if (Peek().IsSymbol("nil")) {
        FLexer.Next();
        QVariant none(Property.metaType()); // a null pointer of the property's type
        Property.write(Object, none);
        return;
    }
    if (Peek().Kind != TFormTokenKind::Symbol) Expected(PlatformTexts::tr("a component name"));
    const TFormToken name = FLexer.Next();
    // The line is kept because the lexer has reached the end of the text when the name is
    // resolved.
    FFixups.push_back(TFixup{Object, Property, name.Text, name.Line});
}

void TReader::ReadCollection(TCollection* Collection) {
    Expect(u'<');
    TCollectionUpdate update(Collection);
    Collection->Clear();
    // In "< item A = 1 end item end >" the loop runs twice and adds two items, the second with
    // nothing set. A missing ">" ends in an error from ExpectSymbol, not in an endless loop.
    while (!Peek().IsChar(u'>')) {
        ExpectSymbol("item");
        TCollectionItem* item = Collection->Add();
        for (;;) {
            if (Peek().Kind == TFormTokenKind::End)
                Error(PlatformTexts::tr("unexpected end of text"));
            if (Peek().IsSymbol("end")) break;
            ReadProperty(item, false);
        }
        FLexer.Next(); // end
    }
    FLexer.Next(); // >
}

// ---- Token helpers

TFormToken TReader::Expect(char16_t Char) {
    if (!Peek().IsChar(Char)) Expected(Quoted(QString(QChar(Char))));
    return FLexer.Next();
}

TFormToken TReader::ExpectSymbol(const char* Word) {
    if (!Peek().IsSymbol(Word)) Expected(Quoted(QLatin1String(Word)));
    return FLexer.Next();
}

void TReader::Expected(const QString& What) {
    if (Peek().Kind == TFormTokenKind::End) Error(PlatformTexts::tr("unexpected end of text"));
    Error(FormatMessage(PlatformTexts::tr("expected %s but found %s"), {What, Peek().Describe()}));
}

void TReader::Error(const QString& Message) {
    RaiseReadError(Peek().Line, Message);
}

} // namespace pivra
