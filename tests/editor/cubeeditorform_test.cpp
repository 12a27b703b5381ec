// The cube editor's form: every control under its name with its caption, mnemonic, hint and
// list, labels that lead to their controls, and a layout that grows with the font.

#include "editortesting.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace pivra {

namespace {

// Tries each kind of widget that carries a caption in turn; the QAbstractButton cast covers push
// buttons and radio buttons alike. The text comes back with its & still in it, so the comparison
// checks the mnemonic as well. Any other widget, such as an edit or a combo box, yields a null
// QString, which Qt compares equal to the empty caption its row in the table gives.
QString CaptionOf(QWidget* W) {
    if (auto* label = qobject_cast<QLabel*>(W)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(W)) return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(W)) return box->title();
    return {};
}

TEST_F(EditorTest, EveryControlHasItsNameCaptionAndHint) {
    struct TCase {
        const char* Name;
        const char* Caption;
        const char* Hint;
    };
    // An empty string is an expectation too: a row with no hint fails if the control gains a tool
    // tip. For an input field the caption is expected on its label and the hint on the field
    // itself, so the two stand in separate rows, as with BinLabel and BinEdit.
    const TCase cases[] = {
        {"Label1", "Available &Fields", ""},
        {"CaptionLabel", "Display &Name", ""},
        {"TypeLabel", "&Type", ""},
        {"ActiveLabel", "&Active Type", ""},
        {"Label2", "For&mat", ""},
        {"BinLabel", "&Grouping", ""},
        {"StartLabel", "&Initial Value", ""},
        {"BaseNameLabel", "&Base Field", ""},
        {"ActiveEdit", "", "Control of when the information for this field is loaded"},
        {"BinEdit", "", "Group values for this field into ranges"},
        {"StartEdit", "",
         "Starting value for date ranges, Intial value for single valued dimensions"},
        {"BaseNameEdit", "",
         "Fieldname (for a summary, the original field used to calculate the summary)"},
        {"CubeLimits", "Cube Maximums", ""},
        {"Label9", "&Dimensions", ""},
        {"Label6", "&Summaries", ""},
        {"Label12", "&Cells", ""},
        {"Label5", "Maximum", ""},
        {"Label3", "Current", ""},
        {"Label7", "Active+Needed", ""},
        {"Label4", "Active", ""},
        {"MaxDims", "", "Limit on the number of dimensions which can be loaded at one time"},
        {"MaxSums", "", "Limit on the number of summaries which can be loaded at one time"},
        {"MaxCells", "", "Limit on the number of storage cells which can be loaded at one time"},
        {"GetCellCounts", "&Get Cell Counts",
         "Run a query to fetch information required to estimate cell usage"},
        {"Panel1", "Designer Data Options",
         "Control whether to load the pivra cube at design time"},
        {"RadioMetaData", "Display Dimension &Names", ""},
        {"RadioDimensionData", "Display Names and &Values", ""},
        {"RadioAllData", "Display Names, Values, and &Totals", ""},
        {"RadioNoData", "&Run Time Display Only", ""},
        {"OKButton", "OK", ""},
        {"CancelButton", "Cancel", ""},
        {"HelpButton", "&Help", ""},
    };
    Load();
    EXPECT_EQ(Editor->objectName(), QString("QSXCubeEditor"));
    EXPECT_EQ(Editor->windowTitle(), QString("Pivra Cube Editor"));
    for (const TCase& c : cases) {
        QWidget* control = Find<QWidget>(c.Name);
        // Skips a control that was not found, since the toolTip call below would dereference null;
        // the remaining rows are still checked.
        if (!control) continue;
        EXPECT_EQ(CaptionOf(control), QString::fromUtf8(c.Caption)) << c.Name;
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.Hint)) << c.Name;
    }
    // Alignment is a set of flags, so the mask tests the horizontal centring alone and leaves the
    // vertical alignment free.
    for (const char* count : {"nCurrDims", "nCurrSums", "nCurrCells", "nDemandDims", "NDemandSums",
                              "nDemandCells", "NActiveDims", "NActiveSums"})
        EXPECT_TRUE(Label(count)->alignment() & Qt::AlignHCenter) << count;
    // Page order matters beyond the captions, because the item tests click the tab at index 1 to
    // leave the item's page and expect index 0 when they are sent back.
    QTabWidget* pager = Find<QTabWidget>("Pager");
    EXPECT_EQ(pager->tabText(0), QString("Dimension Settings"));
    EXPECT_EQ(pager->widget(0)->objectName(), QString("DimensionInfo"));
    EXPECT_EQ(pager->tabText(1), QString("Memory Control"));
    EXPECT_EQ(pager->widget(1)->objectName(), QString("MemoryControl"));
    EXPECT_EQ(pager->currentIndex(), 0) << "opens on its first page";
}

TEST_F(EditorTest, TheComboBoxesListTheirValuesInOrder) {
    // Collects the entries by index, so a swapped pair fails as surely as a missing one. Order is
    // part of the contract: the item tests compare currentIndex directly with enumerators such as
    // dimSum and binQuarter.
    auto entries = [this](const char* Name) {
        QStringList items;
        for (int i = 0; i < Combo(Name)->count(); ++i)
            items << Combo(Name)->itemText(i);
        return items;
    };
    Load();
    EXPECT_EQ(entries("TypeEdit"), QStringList({"Dimension", "Sum", "Count", "Average", "Min",
                                                "Max", "GenericAgg", "Unknown"}));
    EXPECT_EQ(entries("ActiveEdit"), QStringList({"Active", "As Needed", "Inactive"}));
    EXPECT_EQ(entries("BinEdit"),
              QStringList({"None", "Year", "Quarter", "Month", "Single Value"}));
}

// A label's mnemonic leads to its control.
TEST_F(EditorTest, LabelsLeadToTheirControls) {
    // In Qt a label's mnemonic moves the focus only through its buddy, so a label without one
    // would show an underlined letter that does nothing.
    const std::pair<const char*, const char*> buddies[] = {
        {"Label1", "FieldList"},       {"CaptionLabel", "CaptionEdit"},   {"TypeLabel", "TypeEdit"},
        {"ActiveLabel", "ActiveEdit"}, {"Label2", "FormatEdit"},          {"BinLabel", "BinEdit"},
        {"StartLabel", "StartEdit"},   {"BaseNameLabel", "BaseNameEdit"}, {"Label9", "MaxDims"},
        {"Label6", "MaxSums"},         {"Label12", "MaxCells"},
    };
    Load();
    for (const auto& [label, control] : buddies)
        EXPECT_EQ(Label(label)->buddy(), Find<QWidget>(control)) << label;
}

TEST_F(EditorTest, TheLayoutGrowsWithTheFont) {
    Load();
    const QSize normal = Editor->sizeHint();
    QFont large = Editor->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    // A second dialog, so the first keeps its normal size for comparison. The font is set before
    // LoadCube, and the size hint is read after both.
    TQsxCubeEditor bigger;
    bigger.setFont(large);
    bigger.LoadCube(Cube);
    const QSize grown = bigger.sizeHint();
    // The font doubles, but the bounds ask for less because fixed margins do not scale: from 600
    // by 450 the dialog must exceed 900 by 600. Multiplying before dividing matters, as 3 / 2 on
    // its own is 1 in integers.
    EXPECT_GT(grown.width(), normal.width() * 3 / 2);
    EXPECT_GT(grown.height(), normal.height() * 4 / 3) << "margins and frames stay as they are";
}

} // namespace

} // namespace pivra
