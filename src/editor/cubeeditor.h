#pragma once
// TQsxCubeEditor: the modal dialog in which a user edits a cube's dimension map and limits. Its
// first page edits one map item at a time (display name, type, active type, format, grouping,
// initial value, base field); its second shows the cube's limits and the dimension, summary and
// cell counts the map would load, and, while the cube is designed, how much of it loads at design
// time.
//
// The dialog works on a copy of the cube's map (EditMap) and gives it to the cube only on OK.
// A failed OK keeps the dialog open with its working copy and leaves the cube as it was.
// "&Get Cell Counts" builds the cube with every item as needed to learn the value counts; a
// Cancel after it gives the cube back the map it had when the dialog opened (the limits that the
// fetch wrote stay written).
//
// Every handler catches the suite's exceptions and shows their message through the message
// service; none crosses the event loop. Enter anywhere in the dialog is OK, Escape and the title
// bar's close are Cancel, F1 opens the help of the page shown.

#include "cube/pivracube.h"

#include "pivra/widgets_export.h"
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pivra {

class TCubeDim;
class TCubeDims;
class TCubeSnapshot;

class PIVRA_WIDGETS_EXPORT TQsxCubeEditor : public QDialog {
    Q_OBJECT
public:
    // Help contexts of the form, its two pages and its Help button.
    static constexpr int32_t kFormHelpContext = 30170;
    static constexpr int32_t kDimensionPageHelpContext = 30171;
    static constexpr int32_t kMemoryPageHelpContext = 30172;
    static constexpr int32_t kHelpButtonHelpContext = 5500;

    explicit TQsxCubeEditor(QWidget* Parent = nullptr);
    ~TQsxCubeEditor() override;

    // Takes Cube (a TPivraCube) for editing: false when it is none. Raises ECubeDesignError
    // when the cube has no dataset or its map cannot be aligned with the dataset; the cube is
    // left unchanged then and the dialog must not be shown.
    bool LoadCube(QObject* Cube);

    // ---- Event handlers (bound to the controls in the constructor)
    void FieldListClick();
    void HandleFieldEdit(QObject* Sender);
    void PagerChange();
    void GetCellCountsClick();
    void OKButtonClick();
    void CancelButtonClick();
    void HelpButtonClick();
    // Enter (13) acts as OK, Escape (27) as Cancel.
    void FormKeyPress(char16_t Key);
    void RadioMetaDataClick();
    void RadioDimensionDataClick();
    void RadioAllDataClick();
    void RadioNoDataClick();
    // Bound to no control; they only mark the shown item as edited.
    void HandleBeginEdit() { FItemModified = true; }
    void ActiveEditChange() { FItemModified = true; }

    // ---- State, for the code that opens the dialog and for tests
    TPivraCube* Cube() const { return FCube; }
    TCubeDims* EditMap() const { return FEditMap.get(); }
    int32_t CurrentItem() const { return FCurrentItem; }
    bool FromQuery() const { return FFromQuery; }
    bool CountsFetched() const { return FCountsFetched; }

    // The help context that F1 asks for with Focus focused: the Help button's own, else the
    // shown page's inside the pages, else the form's.
    int32_t HelpContextFor(const QWidget* Focus) const;

    // Cancel: the cube gets back its map if the counts were fetched; then the dialog closes.
    // Escape and the title bar's close come here, too.
    void reject() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // ---- Form (cubeeditor_form.cpp)
    void CreateControls();
    QWidget* CreateDimensionPage();
    QWidget* CreateMemoryPage();
    QGroupBox* CreateLimitsBox();
    QGroupBox* CreateDesignBox();
    void ConnectHandlers();
    void WatchKeys(); // every control's keys pass FormKeyPress first
    // Enter (OK), Escape (Cancel) and F1 (help for Focus); false for any other key.
    bool DialogKey(int Key, const QWidget* Focus);

    // ---- Items (cubeeditor.cpp)
    void FillFieldList();
    void InitControls();
    void ShowItem();
    void StoreItem();
    void StoreBinning(TCubeDim& Item);
    void ShowStart(const TCubeDim& Item, bool Show);
    void SelectListRow(int32_t Row); // without running FieldListClick
    TCubeDim* ShownItem() const;     // item CurrentItem of EditMap, or nullptr
    bool QueryDerived() const;       // FromQuery and the dataset is a query
    void SetDesignDataLevel(int Level);

    // ---- Counts and apply (cubeeditor_apply.cpp)
    void RequireCube() const; // raises when the cube has gone
    void ShowCounts();
    void FetchCellCounts();
    void ApplyChanges();
    void ApplyMapToCube(); // the steps of ApplyChanges that the cube may refuse
    void KeepCurrentSummary(int32_t Previous);

    void ShowMessage(const QString& Text);

public:
    // ---- Controls, under the form's names (also their objectNames)
    QTabWidget* Pager = nullptr;
    QWidget* DimensionInfo = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* FieldList = nullptr;
    QLabel* CaptionLabel = nullptr;
    QLineEdit* CaptionEdit = nullptr;
    QLabel* TypeLabel = nullptr;
    QComboBox* TypeEdit = nullptr;
    QLabel* ActiveLabel = nullptr;
    QComboBox* ActiveEdit = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* FormatEdit = nullptr;
    QLabel* BinLabel = nullptr;
    QComboBox* BinEdit = nullptr;
    QLabel* StartLabel = nullptr;
    QLineEdit* StartEdit = nullptr;
    QLabel* BaseNameLabel = nullptr;
    QLineEdit* BaseNameEdit = nullptr;
    QLabel* ValueCount = nullptr;
    QWidget* MemoryControl = nullptr;
    QGroupBox* CubeLimits = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* MaxDims = nullptr;
    QLineEdit* MaxSums = nullptr;
    QLineEdit* MaxCells = nullptr;
    QLabel* nCurrDims = nullptr;
    QLabel* nCurrSums = nullptr;
    QLabel* nCurrCells = nullptr;
    QLabel* nDemandDims = nullptr;
    QLabel* NDemandSums = nullptr;
    QLabel* nDemandCells = nullptr;
    QLabel* NActiveDims = nullptr;
    QLabel* NActiveSums = nullptr;
    QPushButton* GetCellCounts = nullptr;
    QGroupBox* Panel1 = nullptr;
    QRadioButton* RadioMetaData = nullptr;
    QRadioButton* RadioDimensionData = nullptr;
    QRadioButton* RadioAllData = nullptr;
    QRadioButton* RadioNoData = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    QPointer<TPivraCube> FCube;             // the cube edited
    TDataSet* FDataSet = nullptr;           // the cube's dataset
    std::unique_ptr<TCubeDims> FEditMap;    // the working copy of the cube's map
    std::unique_ptr<TCubeSnapshot> FOpened; // the cube as the dialog found it
    bool FFromQuery = false;                // the dataset's statement was analysed
    int32_t FCurrentItem = -1;              // EditMap index of the shown item; -1 none
    bool FItemModified = false;             // an edit of the shown item is pending
    bool FBinModified = false;              // its grouping or initial value was edited
    bool FCountsFetched = false;            // the cube was built to learn the value counts
    bool FShowing = false;                  // ShowItem fills the controls: no edit events
};

} // namespace pivra
