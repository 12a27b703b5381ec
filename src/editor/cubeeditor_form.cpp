// The editor's form: its controls under their names, their captions, mnemonics, lists and hints,
// laid out in Qt layouts that follow the font. The pages keep the form's arrangement: the field
// list on the left of the item settings; the limits table above the design-time options; OK,
// Cancel and Help along the bottom right.

#include "editor/cubeeditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace pivra {

namespace {

// Returns the widget under its own type, so that creating, naming and assigning to a typed member
// fit in one expression.
template <class Widget>
Widget* Named(Widget* W, const char* Name) {
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

// The buddy receives the focus when the caption's mnemonic is pressed, so the editor has to exist
// before its label is made. Without a buddy the label is a plain heading.
QLabel* Label(const QString& Caption, const char* Name, QWidget* Buddy = nullptr) {
    QLabel* label = Named(new QLabel(Caption), Name);
    if (Buddy) label->setBuddy(Buddy);
    return label;
}

// A count of the memory page: centred, "0" until counted.
QLabel* Count(const char* Name) {
    QLabel* label = Named(new QLabel(QStringLiteral("0")), Name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The order of Items fixes the index of each entry. Filling an empty combo box also makes entry 0
// current, which raises no edit event here because the handlers are connected later.
QComboBox* Combo(const char* Name, const QStringList& Items) {
    QComboBox* combo = Named(new QComboBox, Name);
    combo->addItems(Items);
    return combo;
}

} // namespace

// The order matters. The pages and buttons are created first, then the layouts make them
// descendants of the dialog, then ConnectHandlers uses the finished members, and WatchKeys comes
// last because it finds only widgets that already belong to the dialog.
void TQsxCubeEditor::CreateControls() {
    setObjectName(QStringLiteral("QSXCubeEditor"));
    setWindowTitle(tr("Pivra Cube Editor"));
    // A small tool dialog: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    Pager = Named(new QTabWidget, "Pager");
    DimensionInfo = CreateDimensionPage();
    MemoryControl = CreateMemoryPage();
    Pager->addTab(DimensionInfo, tr("Dimension Settings"));
    Pager->addTab(MemoryControl, tr("Memory Control"));
    Pager->setCurrentIndex(0);

    OKButton = Named(new QPushButton(tr("OK")), "OKButton");
    CancelButton = Named(new QPushButton(tr("Cancel")), "CancelButton");
    HelpButton = Named(new QPushButton(tr("&Help")), "HelpButton");
    // Enter is handled for the whole dialog by FormKeyPress, not by a default button.
    for (QPushButton* button : {OKButton, CancelButton, HelpButton})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    // The stretch in front takes the spare width and so pushes the three buttons to the right.
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);

    auto* layout = new QVBoxLayout(this);
    // Only the pager grows with the dialog's height; the button row keeps its own.
    layout->addWidget(Pager, 1);
    layout->addLayout(buttons);

    ConnectHandlers();
    WatchKeys();
}

// The controls are created without a parent. They pass to the page when the nested layouts are
// added to the page's layout at the end, and the page owns them from then on.
QWidget* TQsxCubeEditor::CreateDimensionPage() {
    QWidget* page = Named(new QWidget, "DimensionInfo");

    FieldList = Named(new QListWidget, "FieldList");
    FieldList->setSelectionMode(QAbstractItemView::SingleSelection);
    // About the form's 191 x 186 at its font: some 30 characters wide, 14 lines high.
    const QFontMetrics metrics(font());
    FieldList->setMinimumSize(metrics.averageCharWidth() * 30, metrics.height() * 14);
    Label1 = Label(tr("Available &Fields"), "Label1", FieldList);

    CaptionEdit = Named(new QLineEdit, "CaptionEdit");
    // Eight entries, Dimension at index 0 to Unknown at index 7. Inserting or moving one shifts
    // the indexes that other code gets from this box.
    TypeEdit = Combo("TypeEdit", {tr("Dimension"), tr("Sum"), tr("Count"), tr("Average"), tr("Min"),
                                  tr("Max"), tr("GenericAgg"), tr("Unknown")});
    // Indexes 0, 1 and 2 in this order; a change of order changes what a stored or compared index
    // means.
    ActiveEdit = Combo("ActiveEdit", {tr("Active"), tr("As Needed"), tr("Inactive")});
    ActiveEdit->setToolTip(tr("Control of when the information for this field is loaded"));
    FormatEdit = Named(new QLineEdit, "FormatEdit");
    // None is index 0 and Single Value index 4; the date groupings lie between them.
    BinEdit =
        Combo("BinEdit", {tr("None"), tr("Year"), tr("Quarter"), tr("Month"), tr("Single Value")});
    BinEdit->setToolTip(tr("Group values for this field into ranges"));
    StartEdit = Named(new QLineEdit, "StartEdit");
    StartEdit->setToolTip(
        tr("Starting value for date ranges, Intial value for single valued dimensions"));
    BaseNameEdit = Named(new QLineEdit, "BaseNameEdit");
    BaseNameEdit->setToolTip(
        tr("Fieldname (for a summary, the original field used to calculate the summary)"));
    // Hidden explicitly, because a child that was not hidden would appear together with its page.
    // It stays out of sight until setVisible is called on it again.
    ValueCount = Named(new QLabel, "ValueCount");
    ValueCount->setVisible(false);

    // The mnemonic letters differ within each page, and H belongs to the Help button below both. A
    // new caption needs a letter that is free on its page and is not H.
    CaptionLabel = Label(tr("Display &Name"), "CaptionLabel", CaptionEdit);
    TypeLabel = Label(tr("&Type"), "TypeLabel", TypeEdit);
    ActiveLabel = Label(tr("&Active Type"), "ActiveLabel", ActiveEdit);
    Label2 = Label(tr("For&mat"), "Label2", FormatEdit);
    BinLabel = Label(tr("&Grouping"), "BinLabel", BinEdit);
    StartLabel = Label(tr("&Initial Value"), "StartLabel", StartEdit);
    BaseNameLabel = Label(tr("&Base Field"), "BaseNameLabel", BaseNameEdit);

    auto* fields = new QVBoxLayout;
    fields->addWidget(Label1);
    fields->addWidget(FieldList, 1);

    auto* settings = new QGridLayout;
    // The order of the pairs is the order of the rows from top to bottom.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {CaptionLabel, CaptionEdit},   {TypeLabel, TypeEdit}, {ActiveLabel, ActiveEdit},
        {Label2, FormatEdit},          {BinLabel, BinEdit},   {StartLabel, StartEdit},
        {BaseNameLabel, BaseNameEdit},
    };
    int row = 0;
    for (const auto& [label, editor] : rows) {
        settings->addWidget(label, row, 0);
        settings->addWidget(editor, row, 1);
        ++row;
    }
    // After the seven pairs in rows 0 to 6, row is 7: the value count goes there, under the
    // editors. The empty row 8 takes the spare height, so that the settings stay together at the
    // top.
    settings->addWidget(ValueCount, row, 1);
    settings->setRowStretch(row + 1, 1);
    settings->setColumnStretch(1, 1);
    settings->setColumnMinimumWidth(1, metrics.averageCharWidth() * 24);

    auto* layout = new QHBoxLayout(page);
    // Equal stretch factors share the spare width between the field list and the settings.
    layout->addLayout(fields, 1);
    layout->addSpacing(metrics.averageCharWidth() * 2);
    layout->addLayout(settings, 1);
    return page;
}

QWidget* TQsxCubeEditor::CreateMemoryPage() {
    QWidget* page = Named(new QWidget, "MemoryControl");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateLimitsBox());
    layout->addWidget(CreateDesignBox());
    // Keeps both boxes at the top when the page is higher than they need.
    layout->addStretch(1);
    return page;
}

QGroupBox* TQsxCubeEditor::CreateLimitsBox() {
    CubeLimits = Named(new QGroupBox(tr("Cube Maximums")), "CubeLimits");

    MaxDims = Named(new QLineEdit, "MaxDims");
    MaxDims->setToolTip(tr("Limit on the number of dimensions which can be loaded at one time"));
    MaxSums = Named(new QLineEdit, "MaxSums");
    MaxSums->setToolTip(tr("Limit on the number of summaries which can be loaded at one time"));
    MaxCells = Named(new QLineEdit, "MaxCells");
    MaxCells->setToolTip(
        tr("Limit on the number of storage cells which can be loaded at one time"));

    // These three head the columns and are also the captions of the limit editors: Alt+D, for
    // instance, moves to MaxDims. The four labels after them name the rows and have no buddy.
    Label9 = Label(tr("&Dimensions"), "Label9", MaxDims);
    Label6 = Label(tr("&Summaries"), "Label6", MaxSums);
    Label12 = Label(tr("&Cells"), "Label12", MaxCells);
    Label5 = Label(tr("Maximum"), "Label5");
    Label3 = Label(tr("Current"), "Label3");
    Label7 = Label(tr("Active+Needed"), "Label7");
    Label4 = Label(tr("Active"), "Label4");
    for (QLabel* heading : {Label9, Label6, Label12})
        heading->setAlignment(Qt::AlignCenter);

    // ShowCounts fills these eight labels. With 2 active and 3 needed dimensions, NActiveDims
    // shows 2 and nDemandDims shows 5. The two cell labels show a text instead of a number when
    // the count is negative.
    nCurrDims = Count("nCurrDims");
    nCurrSums = Count("nCurrSums");
    nCurrCells = Count("nCurrCells");
    nDemandDims = Count("nDemandDims");
    NDemandSums = Count("NDemandSums");
    nDemandCells = Count("nDemandCells");
    NActiveDims = Count("NActiveDims");
    NActiveSums = Count("NActiveSums");

    GetCellCounts = Named(new QPushButton(tr("&Get Cell Counts")), "GetCellCounts");
    GetCellCounts->setToolTip(
        tr("Run a query to fetch information required to estimate cell usage"));
    // As with the dialog's other buttons, Enter must stay OK and not press this one.
    GetCellCounts->setAutoDefault(false);

    auto* grid = new QGridLayout(CubeLimits);
    grid->addWidget(Label9, 0, 1);
    grid->addWidget(Label6, 0, 2);
    grid->addWidget(Label12, 0, 3);
    // Grid row 0 holds the headings, so entry r goes to grid row r + 1: NDemandSums, at row 2 and
    // column 2 here, lands in grid row 3, column 2. The nullptr leaves a gap, as there is no count
    // of active cells to show; the loop must skip it.
    const std::array<std::array<QWidget*, 4>, 4> rows{{
        {Label5, MaxDims, MaxSums, MaxCells},
        {Label3, nCurrDims, nCurrSums, nCurrCells},
        {Label7, nDemandDims, NDemandSums, nDemandCells},
        {Label4, NActiveDims, NActiveSums, nullptr},
    }};
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < 4; ++column)
            if (QWidget* cell = rows[size_t(row)][size_t(column)])
                grid->addWidget(cell, row + 1, column);
    // Column 4 of the row of maximums, to the right of MaxCells.
    grid->addWidget(GetCellCounts, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // The cells column gets twice the spare width of either neighbour, as its numbers can be much
    // longer.
    grid->setColumnStretch(3, 2);
    return CubeLimits;
}

// None of the four buttons is checked here; the box only offers the choice, and each button's
// click handler writes its level to the cube.
QGroupBox* TQsxCubeEditor::CreateDesignBox() {
    Panel1 = Named(new QGroupBox(tr("Designer Data Options")), "Panel1");
    Panel1->setToolTip(tr("Control whether to load the pivra cube at design time"));
    RadioMetaData = Named(new QRadioButton(tr("Display Dimension &Names")), "RadioMetaData");
    RadioDimensionData =
        Named(new QRadioButton(tr("Display Names and &Values")), "RadioDimensionData");
    RadioAllData =
        Named(new QRadioButton(tr("Display Names, Values, and &Totals")), "RadioAllData");
    RadioNoData = Named(new QRadioButton(tr("&Run Time Display Only")), "RadioNoData");
    // Adding the buttons to this layout makes them children of Panel1. Radio buttons with the same
    // parent exclude each other, so no button group is needed.
    auto* layout = new QVBoxLayout(Panel1);
    for (QRadioButton* radio : {RadioMetaData, RadioDimensionData, RadioAllData, RadioNoData})
        layout->addWidget(radio);
    return Panel1;
}

// Runs once, after both pages exist, since each connection needs its control. The values set while
// the form was built therefore reach no handler.
void TQsxCubeEditor::ConnectHandlers() {
    // The list's current row follows both the mouse and the keyboard.
    connect(FieldList, &QListWidget::currentRowChanged, this, [this] { FieldListClick(); });
    // A double click on the row that is already current changes no row, so it needs its own
    // connection to run FieldListClick.
    connect(FieldList, &QListWidget::itemDoubleClicked, this, [this] { FieldListClick(); });
    // textChanged also fires when code sets the text, not only when the user types. Code that
    // fills these editors, or the combo boxes below, must keep such changes from counting as
    // edits; FShowing exists for that.
    for (QLineEdit* edit : {CaptionEdit, FormatEdit, StartEdit, BaseNameEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { HandleFieldEdit(edit); });
    for (QComboBox* combo : {TypeEdit, ActiveEdit, BinEdit})
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo] { HandleFieldEdit(combo); });
    connect(Pager, &QTabWidget::currentChanged, this, [this] { PagerChange(); });
    connect(GetCellCounts, &QPushButton::clicked, this, [this] { GetCellCountsClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    // clicked, unlike toggled, does not fire when code calls setChecked. Showing the cube's
    // present level therefore does not write it back.
    connect(RadioMetaData, &QRadioButton::clicked, this, [this] { RadioMetaDataClick(); });
    connect(RadioDimensionData, &QRadioButton::clicked, this,
            [this] { RadioDimensionDataClick(); });
    connect(RadioAllData, &QRadioButton::clicked, this, [this] { RadioAllDataClick(); });
    connect(RadioNoData, &QRadioButton::clicked, this, [this] { RadioNoDataClick(); });
}

// The form sees every key before its controls do (Enter is OK even in the list or a combo box).
// Only controls of this window are watched: an open combo box list is a window of its own, where
// Enter picks the entry.
void TQsxCubeEditor::WatchKeys() {
    // The search goes through all levels, so controls inside the pages and group boxes are
    // included. It sees only what exists now: a control added later needs its own
    // installEventFilter call.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

} // namespace pivra
