// The demo's menu bar: Cube > Edit Cube... opens the editor on the form's cube, File > Export
// CSV... writes the cross-tab as the command line's CSV; the controls keep their places under the
// bar.

#include "cube/pivracube.h"
#include "demo/demostart.h"
#include "demo/mainform.h"
#include "demo/mainmenu.h"
#include "grid/pivragrid.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "source/pivrasource.h"
#include "source/viewtablewriters.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "ui/stdctrls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace pivra {

namespace {

class TRecordingEditor : public TCubeEditorService {
public:
    void ShowCubeEditor(QObject* Cube) override { Opened.push_back(Cube); }
    QList<QObject*> Opened;
};

class TRecordingMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

// The menu action whose text is Path ("&Cube/&Edit Cube..."), or nullptr.
QAction* MenuAction(QMenuBar& Bar, const QString& Menu, const QString& Item) {
    for (QAction* menu : Bar.actions())
        if (menu->text() == Menu && menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == Item) return action;
    return nullptr;
}

class DemoMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDemoClasses(); }
    void SetUp() override {
        qputenv("PIVRA_DATA", Data.path().toUtf8());
        EnsureOrdersTable(Data.path());
        Form = CreateMainForm(BundledMainFormText());
        AddMainMenu(*Form);
    }
    void TearDown() override { qunsetenv("PIVRA_DATA"); }

    QTemporaryDir Data;
    TRecordingMessages Messages;
    TUiServiceScope<TMessageService> MessageScope{Messages};
    std::unique_ptr<TForm1> Form;
};

TEST_F(DemoMenuTest, TheControlsKeepTheirPlacesUnderTheMenuBar) {
    QMenuBar* bar = Form->MenuBar();
    ASSERT_NE(bar, nullptr);
    const int barHeight = bar->height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(Form->size(), QSize(688, 453 + barHeight));
    EXPECT_EQ(Form->PivraGrid1()->geometry(), QRect(0, 41 + barHeight, 688, 120));
    EXPECT_EQ(Form->Splitter1()->geometry(), QRect(0, 161 + barHeight, 688, 3));
}

TEST_F(DemoMenuTest, EditCubeOpensTheEditorOnTheFormsCube) {
    TRecordingEditor editor;
    TUiServiceScope<TCubeEditorService> scope(editor);
    QAction* edit = MenuAction(*Form->MenuBar(), "&Cube", "&Edit Cube...");
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    EXPECT_EQ(editor.Opened, QList<QObject*>({Form->PivraCube1()}));
    EXPECT_NE(MenuAction(*Form->MenuBar(), "&File", "&Export CSV..."), nullptr);
}

TEST_F(DemoMenuTest, ExportWritesTheCrossTabAsTheCommandLineCsv) {
    const QString file = QDir(Data.path()).filePath("view.csv");
    EXPECT_EQ(MessageOf<Exception>([&] { ExportViewCsv(*Form->PivraSource1(), file); }),
              QString("The cube is not built"));
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(Form->DoCreate()) << Messages.Shown.join('\n').toStdString();
    ExportViewCsv(*Form->PivraSource1(), file);
    QString expected;
    QTextStream out(&expected);
    WriteViewCsv(ReadViewTable(*Form->PivraSource1()), out);
    out.flush();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.contains("2003")) << text.toStdString();

    const QString unwritable = QDir(Data.path()).filePath("missing/folder/view.csv");
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    ExportViewCsv(*Form->PivraSource1(), unwritable);
                }).startsWith("Cannot write \"" + QDir::toNativeSeparators(unwritable)));
}

TEST_F(DemoMenuTest, TheGeometryAndTheGridHeightAreRememberedForTheNextRun) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Data.path());
    const std::unique_ptr<TForm1> fresh = CreateMainForm(BundledMainFormText());
    RestoreFormGeometry(*fresh); // the first run: nothing remembered
    EXPECT_EQ(fresh->PivraGrid1()->Height(), 120);

    Form->resize(800, 600);
    Form->PivraGrid1()->SetHeight(200);
    SaveFormGeometry(*Form);
    const std::unique_ptr<TForm1> next = CreateMainForm(BundledMainFormText());
    AddMainMenu(*next);
    RestoreFormGeometry(*next);
    EXPECT_EQ(next->size(), QSize(800, 600));
    EXPECT_EQ(next->PivraGrid1()->Height(), 200);
    EXPECT_EQ(next->Splitter1()->y(), next->PivraGrid1()->geometry().bottom() + 1)
        << "the splitter stays under the grid";
}

} // namespace

} // namespace pivra
