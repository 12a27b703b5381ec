// TPivraPivot: properties, the link, and the rebuild of the button set. The placement is in
// pivotpanel_layout.cpp.

#include "pivot/pivotpanel.h"

#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "pivot/pivotmapitems.h"
#include "platform/classregistry.h"
#include "ui/flagscope.h"
#include "ui/showingerrors.h"

#include <QChildEvent>
#include <algorithm>

namespace pivra {

// ---- TPivotDataLink

void TPivotDataLink::Notify(TPivraNotifyKind Kind) {
    if (!FPanel || Busy) return;
    TFlagScope busy(Busy);
    switch (Kind) {
    case nkSummaryChange:
        // The summary button's text and tooltip follow; every button is repainted.
        FPanel->update();
        for (TPivotButtonClient* button : ChildPivotButtons(FPanel))
            button->UpdateFromSource();
        break;
    case nkSourceChange:
        FPanel->SetPivraSource(PivraSource());
        FPanel->UpdateButtons();
        break;
    default:
        FPanel->UpdateButtons();
        break;
    }
}

// ---- Life

TPivraPivot::TPivraPivot(QWidget* Owner)
    : TCustomPanel(Owner), FLink(std::make_unique<TPivotDataLink>(this)) {
    // An empty panel shows its name, also one given after creation.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!FPivraSource || !FPivraSource->Active()) SetCaption(Name());
    });
    UpdateButtons();
}

TPivraPivot::~TPivraPivot() {
    Destroying();
    // The link must not call back into a panel that is going.
    FLink->SetPanel(nullptr);
    FLink->SetPivraSource(nullptr);
    for (QPointer<TPivotButton>& button : FButtons)
        delete button.data();
}

// ---- Properties

void TPivraPivot::SetButtonAutoSize(bool Value) {
    FButtonAutoSize = Value;
    UpdateButtons();
}

void TPivraPivot::SetPivraSource(TPivraSource* Value) {
    FPivraSource = Value;
    const bool changed = FLink->PivraSource() != Value;
    {
        // The link's own notification would rebuild the buttons too: one rebuild, after it.
        TFlagScope busy(FLink->Busy);
        FLink->SetPivraSource(Value);
    }
    // Buttons pivoting the previous source would act on the wrong one.
    HandSourceToButtons();
    if (Value || changed) UpdateButtons();
}

void TPivraPivot::SetGroupLayout(TPivraButtonPosition Value) {
    FGroupLayout = Value;
    UpdateButtons();
}

void TPivraPivot::SetGroups(TPivraPivotOptions Value) {
    FGroups = Value;
    UpdateButtons();
}

void TPivraPivot::SetButtonSpacing(int Value) {
    FButtonSpacing = Value;
    UpdateButtons();
}

void TPivraPivot::SetButtonWidth(int Value) {
    FButtonWidth = Value;
    UpdateButtons();
}

void TPivraPivot::SetButtonHeight(int Value) {
    FButtonHeight = Value;
    UpdateButtons();
}

void TPivraPivot::SetGroupSpacing(int Value) {
    FGroupSpacing = Value;
    UpdateButtons();
}

void TPivraPivot::SetBorderWidth(int Value) {
    TCustomPanel::SetBorderWidth(Value);
    UpdateButtons();
}

void TPivraPivot::SetBorderStyle(TBorderStyle Value) {
    TCustomPanel::SetBorderStyle(Value);
    UpdateButtons();
}

void TPivraPivot::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateButtons();
}

void TPivraPivot::Resize() {
    UpdateButtons();
    TCustomPanel::Resize();
}

void TPivraPivot::Loaded() {
    TCustomPanel::Loaded();
    HandSourceToButtons();
    UpdateButtons();
}

bool TPivraPivot::event(QEvent* Event) {
    // ChildAdded comes while the child is still being constructed; by its polish it is whole.
    if (Event->type() == QEvent::ChildPolished && FPivraSource)
        if (auto* button = qobject_cast<TPivotButton*>(static_cast<QChildEvent*>(Event)->child()))
            if (!button->PivraSource()) button->SetPivraSource(FPivraSource);
    return TCustomPanel::event(Event);
}

void TPivraPivot::AdjustClientRect(QRect& Rect) const {
    const int reserved = BorderWidth();
    if (FGroupLayout == xtHorizontal || FGroupLayout == xtLeftTop)
        Rect.setTop(Rect.top() + reserved + FButtonHeight);
    if (FGroupLayout == xtVertical || FGroupLayout == xtLeftTop)
        Rect.setLeft(Rect.left() + reserved + FButtonWidth);
    TCustomPanel::AdjustClientRect(Rect);
}

// ---- Buttons

TPivotButton* TPivraPivot::DimensionButton(int Dim) const {
    if (Dim < 0 || Dim >= int(FButtons.size())) return nullptr;
    return FButtons[size_t(Dim)];
}

void TPivraPivot::HandSourceToButtons() {
    for (QObject* child : children())
        if (auto* button = qobject_cast<TPivotButton*>(child)) button->SetPivraSource(FPivraSource);
}

TPivotButton* TPivraPivot::NewButton(TPivotButtonKind Kind, TDimGroup Group) {
    auto* button = new TPivotButton(this);
    button->SetSubComponent(true); // made by the panel, not by a form
    button->SetPivraSource(FPivraSource);
    button->SetKind(Kind);
    button->SetGroup(Group);
    button->SetiDim(-1);
    button->show();
    return button;
}

// A button may be running the very command that made the source rebuild: it leaves the panel at
// once and is freed when its event handling is over.
void TPivraPivot::DestroyButton(QPointer<TPivotButton>& Button) {
    TPivotButton* button = Button;
    Button = nullptr;
    if (!button) return;
    button->hide();
    button->setParent(nullptr);
    button->deleteLater();
}

void TPivraPivot::DestroyDimensionButtons() {
    for (QPointer<TPivotButton>& button : FButtons)
        DestroyButton(button);
}

void TPivraPivot::DestroyAll() {
    DestroyDimensionButtons();
    FButtons.clear();
    FHasButtonList = false;
    DestroyButton(FRowsCaption);
    DestroyButton(FColsCaption);
    DestroyButton(FSummaryButton);
    DestroyButton(FInactiveButton);
    FRowButtonCount = FColButtonCount = FFixedButtonCount = 0;
}

bool TPivraPivot::HasOnDemandItems() const {
    TPivraCube* cube = SourceCube(FPivraSource);
    return cube && cube->DimensionMap() && !OnDemandItems(*cube->DimensionMap()).empty();
}

void TPivraPivot::UpdateButtons() {
    if (FInSummaryArea) return;
    TPivraSource* source = FPivraSource;
    if (!source || !source->Active()) {
        SetCaption(Name());
        DisableAlign();
        DestroyDimensionButtons();
        EnableAlign();
        if (!FDestroyingAll) {
            FDestroyingAll = true;
            DestroyAll();
            FDestroyingAll = false;
        }
        return;
    }
    ShowingErrors([&] {
        SetCaption(QString());
        FRowButtonCount = source->GetGroupDimCount(dgRows, false);
        FColButtonCount = source->GetGroupDimCount(dgColumns, false);
        FFixedButtonCount = source->GetGroupDimCount(dgFixed, false);
        // Indexed by dimension: sized by the dimension count, so that dimensions of other groups
        // and stored places with gaps stay inside it.
        const size_t count = size_t(std::max(0, source->DimensionCount()));
        if (FHasButtonList && FButtons.size() != count) {
            DestroyDimensionButtons();
            FButtons.clear();
        }
        FButtons.resize(count);
        FHasButtonList = true;
        if (!FRowsCaption) {
            FRowsCaption = NewButton(pbCaption, dgRows);
            FCaptionSize = FButtonHeight;
        }
        if (!FColsCaption) FColsCaption = NewButton(pbCaption, dgColumns);
        FInSummaryArea = true;
        if (FGroups.testFlag(xtSummaries)) {
            if (!FSummaryButton) FSummaryButton = NewButton(pbSummary, dgRows);
            FSummaryAreaButtons = HasOnDemandItems() ? 2 : 1;
            if (FSummaryAreaButtons == 2 && !FInactiveButton)
                FInactiveButton = NewButton(pbInactive, dgRows);
            if (FSummaryAreaButtons == 1) DestroyButton(FInactiveButton);
        } else {
            DestroyButton(FSummaryButton);
            DestroyButton(FInactiveButton);
        }
        FInSummaryArea = false;
        LayoutButtons();
    });
    FInSummaryArea = false;
    updateGeometry(); // the natural width follows the buttons (sizeHint)
}

void TPivraPivot::EnsureButton(int Dim) {
    if (!FPivraSource || !FPivraSource->Active() || Dim < 0) return;
    if (Dim >= int(FButtons.size())) FButtons.resize(size_t(Dim) + 1);
    QPointer<TPivotButton>& entry = FButtons[size_t(Dim)];
    if (!entry) {
        TPivotButton* button = NewButton(pbDimension, dgRows);
        button->SetAllowAllUp(true);
        // Every dimension button can be down on its own.
        button->SetGroupIndex(Dim + 100);
        entry = button;
    }
    entry->SetiDim(Dim);
}

std::vector<int> TPivraPivot::GroupDimensions(TDimGroup Group) const {
    std::vector<std::pair<int, int>> placed; // (position, dimension)
    for (int d = 0; d < FPivraSource->DimensionCount(); ++d)
        if (FPivraSource->GetDimGroup(d) == Group)
            placed.emplace_back(FPivraSource->GetDimPosition(d, false), d);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<int> dims;
    for (const auto& entry : placed)
        dims.push_back(entry.second);
    return dims;
}

void RegisterPivotClasses() {
    RegisterControlClass<TPivraPivot>();
    RegisterPivotButtonClass();
}

} // namespace pivra
