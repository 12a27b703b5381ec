/*
 * Checks the table that maps class names to meta-objects and factories, from which components are
 * made by name. FindClass and CreateComponent throw for an unknown name, while GetClass answers
 * null. The table outlives a single test, so the fixture registers the test classes again before
 * each one, and a test that changes an entry puts it back.
 */
#include "platform/classregistry.h"

#include "platform/exceptions.h"
#include "support/qstringprinter.h"
#include "support/streamtestcomponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace pivra {

namespace {

class ClassRegistry : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamTestClasses(); }
};

TEST_F(ClassRegistry, FindsRegisteredClassesByTheirExactName) {
    EXPECT_EQ(FindClass(QStringLiteral("TStreamThing")), &TStreamThing::staticMetaObject);
    EXPECT_EQ(GetClass(QStringLiteral("TStreamDerived")), &TStreamDerived::staticMetaObject);
    // Names are compared with their case, so the lower-case spelling is as unknown as TNowhere.
    EXPECT_EQ(GetClass(QStringLiteral("tstreamthing")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TNowhere")), nullptr);
}

TEST_F(ClassRegistry, AnUnknownClassIsClassNotFound) {
    try {
        FindClass(QStringLiteral("TNowhere"));
        FAIL() << "no error";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class TNowhere not found"));
    }
    QObject owner;
    EXPECT_THROW(CreateComponent(QStringLiteral("TNowhere"), &owner), EClassNotFound);
    // A failed creation must leave the owner as it was, with no half-made child.
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST_F(ClassRegistry, CreatesComponentsOwnedByTheOwner) {
    QObject owner;
    QObject* created = CreateComponent(QStringLiteral("TStreamDerived"), &owner);
    EXPECT_TRUE(qobject_cast<TStreamDerived*>(created));
    EXPECT_EQ(created->parent(), &owner);
    EXPECT_TRUE(AsComponent(created));
}

TEST_F(ClassRegistry, AFactoryCanBeGivenAndUnregistered) {
    int made = 0;
    // The factory holds a reference to the local made, so it must not stay registered after this
    // test returns. Unregistering the class below drops it, and the registration after that
    // restores the usual factory.
    RegisterComponentClass(&TStreamBroken::staticMetaObject, [&made](QObject* Owner) {
        ++made;
        return new TStreamBroken(Owner);
    });
    QObject owner;
    CreateComponent(QStringLiteral("TStreamBroken"), &owner);
    EXPECT_EQ(made, 1) << "registering a class again replaces its factory";

    UnRegisterClass(&TStreamBroken::staticMetaObject);
    EXPECT_EQ(GetClass(QStringLiteral("TStreamBroken")), nullptr);
    RegisterStreamTestClasses();
    EXPECT_EQ(GetClass(QStringLiteral("TStreamBroken")), &TStreamBroken::staticMetaObject);
}

TEST_F(ClassRegistry, ANameCannotBeTakenByAnotherClass) {
    // A copy of the meta-object is another class of the same name.
    static const QMetaObject impostor = TStreamThing::staticMetaObject;
    try {
        // The same class may be registered again, but this meta-object has the same name at
        // another address. The registration throws, so the null factory is not run, and the name
        // still leads to the first class.
        RegisterComponentClass(&impostor, [](QObject*) -> QObject* { return nullptr; });
        FAIL() << "no error";
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A class named TStreamThing already exists"));
    }
    EXPECT_EQ(FindClass(QStringLiteral("TStreamThing")), &TStreamThing::staticMetaObject);
}

} // namespace

} // namespace pivra
