// The cube's events in its stream form: a form file binds each one to a method of the form, the
// cube calls it, and the form is written back with the bindings.

#include "cube/pivracube.h"
#include "platform/classregistry.h"
#include "platform/exceptions.h"
#include "platform/memorydataset.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/messageof.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// A form root with a handler for each event of the cube.
class TCubeEventsForm : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TCubeEventsForm(QObject* Owner = nullptr) : QObject(Owner) { setObjectName("Form1"); }
    // Called in this destructor's body, while Heard and the handlers still exist; members and base
    // classes are destroyed only after it.
    ~TCubeEventsForm() override { Destroying(); }
    // The action is passed by reference, so the value set here is what the caller reads
    // afterwards. The type is written with its namespace because moc records parameter types as
    // they are spelled.
    Q_INVOKABLE void CubeLowCapacity(pivra::TErrorAction& Action) {
        Heard << "OnLowCapacity";
        Action = eaContinue;
    }
    Q_INVOKABLE void CubeBeforeOpen(QObject* Cube) { Heard << "BeforeOpen " + Cube->objectName(); }
    Q_INVOKABLE void CubeAfterOpen(QObject*) { Heard << "AfterOpen"; }
    Q_INVOKABLE void CubeBeforeClose(QObject*) { Heard << "BeforeClose"; }
    Q_INVOKABLE void CubeAfterClose(QObject*) { Heard << "AfterClose"; }
    // The item count goes into the entry, so the test also sees that the map itself arrived.
    Q_INVOKABLE void CubeRefresh(QObject*, pivra::TCubeDims* Map) {
        Heard << QStringLiteral("OnRefresh %1").arg(Map->Count());
    }
    // No event of the cube takes an int, so binding this method has to fail on its parameters and
    // not on its name.
    Q_INVOKABLE void WrongShape(int) {}
    QStringList Heard;
};

// The order and indentation matter: the test looks for this whole block as one piece in the text
// written back.
const QString kEvents = QStringLiteral("    OnLowCapacity = CubeLowCapacity\n"
                                       "    BeforeOpen = CubeBeforeOpen\n"
                                       "    AfterOpen = CubeAfterOpen\n"
                                       "    BeforeClose = CubeBeforeClose\n"
                                       "    AfterClose = CubeAfterClose\n"
                                       "    OnRefresh = CubeRefresh\n");

// CubeLines lands inside the cube object, so each line must bring its own indentation and line
// end.
QString FormText(const QString& CubeLines) {
    return "object Form1: TCubeEventsForm\n  object PivraCube1: TPivraCube\n"
           "    ShowProgressDialog = False\n" +
           CubeLines + "  end\nend\n";
}

class CubeEvents : public ::testing::Test {
protected:
    // The form text refers to classes by name, so both are registered before the first test reads
    // one.
    static void SetUpTestSuite() {
        RegisterClass<TPivraCube>();
        RegisterClass<TCubeEventsForm>();
    }
};

// Regression: "property 'BeforeOpen' does not exist in TPivraCube".
TEST_F(CubeEvents, AFormBindsEveryEventAndTheCubeCallsIt) {
    TCubeEventsForm form;
    ReadComponentFromText(FormText(kEvents), &form);
    auto* cube = form.findChild<TPivraCube*>("PivraCube1");
    ASSERT_NE(cube, nullptr);

    TMemoryDataSet data;
    data.setObjectName("Orders");
    data.AddField("Region", ftString, 10);
    data.AddField("Amount", ftFloat);
    data.AppendRecord({Variant(QStringLiteral("East")), Variant(1.5)});
    TCubeDims items;
    // One dimension and one sum make two active items, which is where the 2 in "OnRefresh 2" comes
    // from.
    for (const auto& [field, kind] :
         {std::pair{"Region", dimDimension}, std::pair{"Amount", dimSum}}) {
        TCubeDim& item = *items.Add();
        item.SetFieldname(field);
        item.SetName(field);
        item.SetBaseName(field);
        item.SetDimensionType(kind);
        item.SetActiveFlag(diActive);
    }
    cube->SetDimensionMap(&items);
    cube->SetDataSet(&data);
    // Opening the data set makes the cube active as well; the test never opens the cube itself.
    data.Open();
    ASSERT_TRUE(cube->Active());
    // The map is applied from a copy, so the cube is not handed its own map as the new one.
    TCubeDims map;
    map.Assign(cube->DimensionMap());
    // The data set is opened and closed only once, yet two rounds of open and close are heard
    // below: applying the map closes the cube and opens it again.
    cube->ApplyDimensionMap(&map, true);
    data.Close();
    // Starts as a different answer, so eaContinue can only have come from the handler.
    TErrorAction action = eaFail;
    ASSERT_TRUE(cube->OnLowCapacity);
    cube->OnLowCapacity(action);
    EXPECT_EQ(action, eaContinue) << "the handler's answer reaches the cube";
    EXPECT_EQ(form.Heard, QStringList({"BeforeOpen PivraCube1", "AfterOpen", "OnRefresh 2",
                                       "BeforeClose", "AfterClose", "BeforeOpen PivraCube1",
                                       "AfterOpen", "BeforeClose", "AfterClose", "OnLowCapacity"}));

    const QString written = WriteComponentToText(&form);
    EXPECT_TRUE(written.contains(kEvents)) << written.toStdString();
}

TEST_F(CubeEvents, AMethodThatIsMissingOrOfAnotherShapeIsAnErrorNamingIt) {
    // Three ways to fail: no method of that name, a parameter no event has, and a handler that
    // suits other events but takes a QObject pointer where OnLowCapacity passes an action.
    const struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"    BeforeOpen = Nowhere\n", "method 'Nowhere' does not exist in TCubeEventsForm"},
        {"    AfterClose = WrongShape\n",
         "method 'WrongShape' does not take the parameters of AfterClose"},
        {"    OnLowCapacity = CubeAfterOpen\n",
         "method 'CubeAfterOpen' does not take the parameters of OnLowCapacity"},
    };
    for (const auto& c : cases) {
        // Each case reads into a form of its own, so nothing left by a failed read reaches the
        // next one.
        TCubeEventsForm form;
        const QString message = MessageOf<EReadError>(
            [&] { ReadComponentFromText(FormText(QString::fromLatin1(c.Line)), &form); });
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.Message))) << message.toStdString();
    }
}

} // namespace

} // namespace pivra

#include "cubeevents_test.moc"
