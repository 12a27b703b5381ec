// `pivra-demo --design FORM`: the form is read with its components designing, the cube editor
// opens on its cube (with the design-time controls when it is the real dialog), a change made
// with OK is written back and reads again, and no change leaves the file byte for byte as it was.

#include "cube/pivracube.h"
#include "demo/demostart.h"
#include "demo/designform.h"
#include "demo/mainform.h"
#include "dimmap/cubedim.h"
#include "editor/cubeeditor.h"
#include "editor/cubeeditorservice.h"
#include "engine/table.h"
#include "platform/designer.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "platform/writer.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pivra {

namespace {

QByteArray Bytes(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The editor as a test scripts it: records the cube it opened on and whether that was designed;
// Change, when set, edits a copy of the map that is then handed to the cube the way the dialog's
// OK does (ApplyDimensionMap, then the designer told).
class TScriptedEditor : public TCubeEditorService {
public:
    void ShowCubeEditor(QObject* Cube) override {
        auto* cube = qobject_cast<TPivraCube*>(Cube);
        ASSERT_NE(cube, nullptr);
        Opened = cube->objectName();
        Designing = cube->ComponentState().Contains(csDesigning);
        if (!Change) return;
        TCubeDims map;
        map.Assign(cube->DimensionMap());
        Change(map);
        cube->ApplyDimensionMap(&map, false);
        NotifyDesigner(cube);
    }
    std::function<void(TCubeDims&)> Change;
    QString Opened;
    bool Designing = false;
};

class DesignFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDemoClasses(); }
    void SetUp() override {
        qputenv("PIVRA_DATA", Data.path().toUtf8());
        EnsureOrdersTable(Data.path());
        QFile file(Form);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BundledMainFormText().toUtf8());
    }
    void TearDown() override { qunsetenv("PIVRA_DATA"); }

    QTemporaryDir Data;
    const QString Form = QDir(Data.path()).filePath("main.form");
};

TEST_F(DesignFormTest, AChangeMadeWithOkIsWrittenBackAndReadsAgain) {
    TScriptedEditor editor;
    editor.Change = [](TCubeDims& map) { map.Items(0)->SetName("Customer"); };
    TUiServiceScope<TCubeEditorService> scope(editor);
    ASSERT_TRUE(DesignFormFile(Form));
    EXPECT_EQ(editor.Opened, QString("PivraCube1"));
    EXPECT_TRUE(editor.Designing);

    const QString written = QString::fromUtf8(Bytes(Form));
    const std::unique_ptr<TForm1> again = CreateMainForm(written);
    const TCubeDims& map = *again->PivraCube1()->DimensionMap();
    ASSERT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Items(0)->Name(), QString("Customer"));
    EXPECT_EQ(map.Items(0)->Fieldname(), QString("CustNo"));
    EXPECT_EQ(map.Items(1)->Name(), QString("SaleYear"));
    EXPECT_EQ(map.Items(1)->BinType(), binYear);
    EXPECT_EQ(map.Items(1)->StartDate(), 37622.0);
    EXPECT_EQ(map.Items(2)->DimensionType(), dimSum);
    EXPECT_EQ(again->PivraCube1()->MaxDimensions(), 5);
    EXPECT_FALSE(again->Table1()->Active()) << "the table stays as the form had it";
    EXPECT_EQ(WriteComponentToText(again.get()), written) << "what was written reads back whole";
    EXPECT_FALSE(QFileInfo::exists(Form + ".tmp"));
    EXPECT_EQ(QDir(Data.path()).entryList({"main.form*"}, QDir::Files), QStringList({"main.form"}))
        << "no temporary file is left";
}

TEST_F(DesignFormTest, NoChangeLeavesTheFileByteForByte) {
    const QByteArray before = Bytes(Form);
    TScriptedEditor editor; // opens and closes: Cancel
    TUiServiceScope<TCubeEditorService> scope(editor);
    EXPECT_FALSE(DesignFormFile(Form));
    EXPECT_EQ(editor.Opened, QString("PivraCube1"));
    EXPECT_EQ(Bytes(Form), before);
}

// The real dialog, driven once its modal loop runs: the design-time controls are there, and a
// caption edited with OK reaches the file.
TEST_F(DesignFormTest, TheRealEditorShowsTheDesignControlsAndItsOkWritesTheForm) {
    TQsxCubeEditorService service;
    TUiServiceScope<TCubeEditorService> scope(service);
    bool designControls = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TQsxCubeEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        designControls = !dialog->GetCellCounts->isHidden() && dialog->MaxDims->isEnabled() &&
                         dialog->RadioAllData->isEnabled();
        dialog->CaptionEdit->selectAll();
        QTest::keyClicks(dialog->CaptionEdit, "Customer");
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    ASSERT_TRUE(DesignFormFile(Form));
    EXPECT_TRUE(designControls);
    EXPECT_EQ(CreateMainForm(QString::fromUtf8(Bytes(Form)))
                  ->PivraCube1()
                  ->DimensionMap()
                  ->Items(0)
                  ->Name(),
              QString("Customer"));
}

TEST_F(DesignFormTest, AFormThatCannotBeEditedIsReportedAndLeftAsItWas) {
    TScriptedEditor editor;
    editor.Change = [](TCubeDims& map) { map.Items(0)->SetName("Customer"); };
    TUiServiceScope<TCubeEditorService> scope(editor);
    const QString missing = QDir(Data.path()).filePath("missing.form");
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    DesignFormFile(missing);
                }).startsWith("Cannot read the form file \"" + QDir::toNativeSeparators(missing)));

    const QString noCube = QDir(Data.path()).filePath("nocube.form");
    QFile file(noCube);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("object Form1: TForm1\nend\n");
    file.close();
    EXPECT_TRUE(MessageOf<Exception>([&] { DesignFormFile(noCube); }).contains("holds no cube"));
    EXPECT_EQ(Bytes(noCube), QByteArray("object Form1: TForm1\nend\n"));

    // The table is gone: the editor could not open, the file stays.
    const QByteArray before = Bytes(Form);
    ASSERT_TRUE(QFile::remove(QDir(Data.path()).filePath("orders.DB")));
    EXPECT_FALSE(MessageOf<Exception>([&] { DesignFormFile(Form); }).isEmpty());
    EXPECT_TRUE(editor.Opened.isEmpty());
    EXPECT_EQ(Bytes(Form), before);
}

TEST(DesignFormWrite, AFileThatCannotBeWrittenIsNamed) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("no/such/folder/main.form");
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    WriteFormFileAtomically(path, "x");
                }).startsWith("Cannot write the form file \"" + QDir::toNativeSeparators(path)));
}

} // namespace

} // namespace pivra
