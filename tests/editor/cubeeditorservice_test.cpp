// The cube editor as the cube-editor service: TPivraCube::ShowCubeEditor opens it modally and
// centred, a cube it refuses gets its message and no dialog.

#include "editortesting.h"

#include "editor/cubeeditorservice.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace pivra {

namespace {

class CubeEditorServiceTest : public EditorTest {
protected:
    TQsxCubeEditorService Service;
    TUiServiceScope<TCubeEditorService> ServiceScope{Service};
};

TEST_F(CubeEditorServiceTest, ShowCubeEditorOpensTheDialogModallyAndCentred) {
    QRect geometry;
    bool modal = false;
    QString title;
    // Runs inside the dialog's modal loop: look at it, then press Cancel.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TQsxCubeEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        modal = dialog->isModal();
        title = dialog->windowTitle();
        geometry = dialog->frameGeometry();
        EXPECT_EQ(dialog->Cube(), Cube);
        QPushButton* cancel = dialog->findChild<QPushButton*>("CancelButton");
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    });
    Cube->ShowCubeEditor();
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, QString("Pivra Cube Editor"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Within the width of the window frame, which is known only once the dialog is shown.
    EXPECT_LE(std::abs(geometry.center().x() - screen.center().x()), 4);
    EXPECT_LE(std::abs(geometry.center().y() - screen.center().y()), 4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(CubeEditorServiceTest, TheDialogIsCentredOnTheActiveWindow) {
    QWidget main;
    main.setGeometry(40, 60, 900, 700);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QPoint centre;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        centre = dialog->frameGeometry().center();
        parent = dialog->parentWidget();
        dialog->close();
    });
    Cube->ShowCubeEditor();
    EXPECT_EQ(parent, &main);
    EXPECT_LE(std::abs(centre.x() - main.frameGeometry().center().x()), 4);
    EXPECT_LE(std::abs(centre.y() - main.frameGeometry().center().y()), 4);
}

TEST_F(CubeEditorServiceTest, ACubeWithoutADataSetGetsTheMessageAndNoDialog) {
    Cube->SetDataSet(nullptr);
    bool dialogShown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    timer.start(0);
    Cube->ShowCubeEditor();
    QTest::qWait(10);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(Messages.Shown, QStringList({QStringLiteral("資料來源未設定")}));
}

// A map made by field names that names a field the dataset lacks: the message names the field and
// lists the dataset's fields, no dialog opens and the cube keeps its map.
TEST_F(CubeEditorServiceTest, AMapNamingAFieldTheDataSetLacksGetsItsFieldsAndNoDialog) {
    TCubeDims map;
    map.AddFieldItem("Region", dimDimension);
    map.AddFieldItem("Amuont", dimSum);
    Cube->SetDimensionMap(&map);
    bool dialogShown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    timer.start(0);
    Cube->ShowCubeEditor();
    QTest::qWait(10);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(Messages.Shown,
              QStringList({QStringLiteral("The dimension map names the field 'Amuont', which the "
                                          "dataset does not have (its fields: Region, SaleDate, "
                                          "Amount, Qty)")}));
    ASSERT_EQ(Cube->DimensionMap()->Count(), 2);
    EXPECT_EQ(Cube->DimensionMap()->Items(1)->Fieldname(), QStringLiteral("Amuont"));
}

TEST_F(EditorTest, LoadCubeRefusesWhatIsNoCubeAndACubeWithoutADataSet) {
    TQsxCubeEditor editor;
    QObject notACube;
    EXPECT_FALSE(editor.LoadCube(&notACube));
    EXPECT_FALSE(editor.LoadCube(nullptr));
    Cube->SetDataSet(nullptr);
    try {
        editor.LoadCube(Cube);
        ADD_FAILURE() << "nothing raised";
    } catch (const ECubeDesignError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("資料來源未設定"));
    }
    EXPECT_EQ(editor.Cube(), nullptr);
}

// Loading aligns only the working copy: the cube's own map is left as it is.
TEST_F(EditorTest, LoadingAlignsTheWorkingCopyOnly) {
    SetFields(
        {{"SaleDate", ftDate}, {"Region", ftString}, {"Amount", ftFloat}, {"Discount", ftFloat}});
    Load();
    QStringList names;
    for (int i = 0; i < Editor->EditMap()->Count(); ++i)
        names << Editor->EditMap()->Items(i)->Fieldname();
    EXPECT_EQ(names, QStringList({"SaleDate", "Region", "Amount", "Discount"}));
    EXPECT_EQ(Editor->EditMap()->Items(3)->DimensionType(), dimUnknown);
    EXPECT_EQ(Cube->DimensionMap()->Count(), 4);
    EXPECT_EQ(CubeItem(0).Fieldname(), QString("Region"));
    EXPECT_EQ(CubeItem(3).Fieldname(), QString("Qty"));
}

} // namespace

} // namespace pivra
