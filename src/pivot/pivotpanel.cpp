// TPivraPivot: properties, the link, and the rebuild of the button set. The placement is in
// pivotpanel_layout.cpp.

#include "pivot/pivotpanel.h"
#include "pivot/pivotpanel_p.h"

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
    // Notifications that arrive while one is being handled, or while SetPivraSource holds Busy,
    // are dropped rather than queued, so one change cannot start nested rebuilds.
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
        // For the panel's own link SetPivraSource sees no change, so it rebuilds only for a
        // non-null source. When the source is gone, this call is what empties the panel.
        FPanel->UpdateButtons();
        break;
    default:
        FPanel->UpdateButtons();
        break;
    }
}

// ---- Life

TPivraPivot::TPivraPivot(QWidget* Owner)
    : TCustomPanel(Owner), d(std::make_unique<TPrivate>(*this)),
      FLink(std::make_unique<TPivotDataLink>(this)) {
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
    // QPointer entries whose button has already been destroyed are null, and deleting null does
    // nothing. The captions and the summary area's buttons are left to Qt, which deletes a
    // widget's children with it.
    for (QPointer<TPivotButton>& button : d->Buttons)
        delete button.data();
}

// ---- Properties

void TPivraPivot::SetButtonAutoSize(bool Value) {
    FButtonAutoSize = Value;
    UpdateButtons();
}

void TPivraPivot::SetPivraSource(TPivraSource* Value) {
    FPivraSource = Value;
    // Compared with the link's source, because FPivraSource has just been overwritten and, as a
    // QPointer, may have become null by itself before this call.
    const bool changed = FLink->PivraSource() != Value;
    {
        // The link's own notification would rebuild the buttons too: one rebuild, after it.
        TFlagScope busy(FLink->Busy);
        FLink->SetPivraSource(Value);
    }
    // Buttons pivoting the previous source would act on the wrong one.
    d->HandSourceToButtons();
    // Setting the same source again still rebuilds, and clearing it empties the panel; only null
    // over null does nothing.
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
    // With ButtonAutoSize on, GetButtonSize replaces this value by a share of the panel except in
    // xtLeftTop. sizeHint, minimumSizeHint and AdjustClientRect use it in either case.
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
    // The base must store the width first, because the layout reads it back through BorderWidth().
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
    d->HandSourceToButtons();
    UpdateButtons();
}

// A button that already has a source keeps it here; the next LayoutButtons hands the panel's
// source to every pivot button among the children.
bool TPivraPivot::event(QEvent* Event) {
    // ChildAdded comes while the child is still being constructed; by its polish it is whole.
    if (Event->type() == QEvent::ChildPolished && FPivraSource)
        if (auto* button = qobject_cast<TPivotButton*>(static_cast<QChildEvent*>(Event)->child()))
            if (!button->PivraSource()) button->SetPivraSource(FPivraSource);
    return TCustomPanel::event(Event);
}

void TPivraPivot::AdjustClientRect(QRect& Rect) const {
    // With a border width of 2 and the default button size, xtLeftTop moves the top down by 26 and
    // the left in by 66, before the base makes its own adjustment.
    const int reserved = BorderWidth();
    if (FGroupLayout == xtHorizontal || FGroupLayout == xtLeftTop)
        Rect.setTop(Rect.top() + reserved + FButtonHeight);
    if (FGroupLayout == xtVertical || FGroupLayout == xtLeftTop)
        Rect.setLeft(Rect.left() + reserved + FButtonWidth);
    TCustomPanel::AdjustClientRect(Rect);
}

// ---- Buttons

TPivotButton* TPivraPivot::DimensionButton(int Dim) const {
    // Null also comes back for a dimension in range that has no button, because it is in none of
    // the three groups.
    if (Dim < 0 || Dim >= int(d->Buttons.size())) return nullptr;
    return d->Buttons[size_t(Dim)];
}

int TPivraPivot::ButtonCount() const {
    // Counts the places in the list, one per dimension after a rebuild, including those whose
    // button is null.
    return int(d->Buttons.size());
}

TPivotButton* TPivraPivot::RowsCaption() const {
    return d->RowsCaption;
}

TPivotButton* TPivraPivot::ColsCaption() const {
    return d->ColsCaption;
}

TPivotButton* TPivraPivot::SummaryButton() const {
    return d->SummaryButton;
}

TPivotButton* TPivraPivot::InactiveButton() const {
    return d->InactiveButton;
}

void TPivraPivot::TPrivate::HandSourceToButtons() {
    // Walks the children rather than Buttons, so that captions and buttons placed by a form are
    // reached too.
    for (QObject* child : q.children())
        if (auto* button = qobject_cast<TPivotButton*>(child))
            button->SetPivraSource(q.FPivraSource);
}

TPivotButton* TPivraPivot::TPrivate::NewButton(TPivotButtonKind Kind, TDimGroup Group) {
    auto* button = new TPivotButton(&q);
    button->SetSubComponent(true); // made by the panel, not by a form
    button->SetPivraSource(q.FPivraSource);
    button->SetKind(Kind);
    button->SetGroup(Group);
    button->SetiDim(-1);
    // Qt leaves a child hidden when it is created after its parent became visible, so it has to be
    // shown explicitly.
    button->show();
    return button;
}

// A button may be running the very command that made the source rebuild: it leaves the panel at
// once and is freed when its event handling is over.
void TPivraPivot::TPrivate::DestroyButton(QPointer<TPivotButton>& Button) {
    TPivotButton* button = Button;
    Button = nullptr;
    if (!button) return;
    button->hide();
    // Out of children() at once, so the loops that hand out the source, update the buttons and
    // chain the Tab order no longer meet a button that is waiting to be freed.
    button->setParent(nullptr);
    button->deleteLater();
}

// The entries become null but the list keeps its length; callers that want it empty clear it
// themselves.
void TPivraPivot::TPrivate::DestroyDimensionButtons() {
    for (QPointer<TPivotButton>& button : Buttons)
        DestroyButton(button);
}

void TPivraPivot::TPrivate::DestroyAll() {
    DestroyDimensionButtons();
    Buttons.clear();
    HasButtonList = false;
    DestroyButton(RowsCaption);
    DestroyButton(ColsCaption);
    DestroyButton(SummaryButton);
    DestroyButton(InactiveButton);
    RowButtonCount = ColButtonCount = FixedButtonCount = 0;
}

bool TPivraPivot::TPrivate::HasOnDemandItems() const {
    TPivraCube* cube = SourceCube(q.FPivraSource);
    return cube && cube->DimensionMap() && !OnDemandItems(*cube->DimensionMap()).empty();
}

void TPivraPivot::UpdateButtons() {
    // Making or destroying the summary area's buttons may lead back here. The inner call can be
    // dropped, because the outer one goes on to LayoutButtons.
    if (d->InSummaryArea) return;
    TPivraSource* source = FPivraSource;
    if (!source || !source->Active()) {
        SetCaption(Name());
        DisableAlign();
        d->DestroyDimensionButtons();
        EnableAlign();
        if (!d->DestroyingAll) {
            d->DestroyingAll = true;
            d->DestroyAll();
            d->DestroyingAll = false;
        }
        return;
    }
    ShowingErrors([&] {
        SetCaption(QString());
        // Shown() turns these counts into button places, so they must be current before
        // LayoutButtons computes sizes.
        d->RowButtonCount = source->GetGroupDimCount(dgRows, false);
        d->ColButtonCount = source->GetGroupDimCount(dgColumns, false);
        d->FixedButtonCount = source->GetGroupDimCount(dgFixed, false);
        // Indexed by dimension: sized by the dimension count, so that dimensions of other groups
        // and stored places with gaps stay inside it.
        const size_t count = size_t(std::max(0, source->DimensionCount()));
        // A changed count drops all dimension buttons, not just the surplus: going from 5 to 6
        // dimensions leaves 6 null entries, which LayoutButtons fills through EnsureButton as
        // needed. With the same count the buttons are reused.
        if (d->HasButtonList && d->Buttons.size() != count) {
            d->DestroyDimensionButtons();
            d->Buttons.clear();
        }
        d->Buttons.resize(count);
        d->HasButtonList = true;
        if (!d->RowsCaption) {
            d->RowsCaption = d->NewButton(pbCaption, dgRows);
            // The captions' extent along their line: at the default height of 24, a caption in a
            // horizontal panel is 24 wide and as high as the buttons.
            d->CaptionSize = FButtonHeight;
        }
        if (!d->ColsCaption) d->ColsCaption = d->NewButton(pbCaption, dgColumns);
        d->InSummaryArea = true;
        if (FGroups.testFlag(xtSummaries)) {
            if (!d->SummaryButton) d->SummaryButton = d->NewButton(pbSummary, dgRows);
            // Shown() adds this to the fixed dimensions: with 3 of them and an on-demand button,
            // the summary area takes 5 places.
            d->SummaryAreaButtons = d->HasOnDemandItems() ? 2 : 1;
            if (d->SummaryAreaButtons == 2 && !d->InactiveButton)
                d->InactiveButton = d->NewButton(pbInactive, dgRows);
            if (d->SummaryAreaButtons == 1) d->DestroyButton(d->InactiveButton);
        } else {
            // SummaryAreaButtons may keep its old value here, since Shown() counts no summary
            // places without xtSummaries.
            d->DestroyButton(d->SummaryButton);
            d->DestroyButton(d->InactiveButton);
        }
        d->InSummaryArea = false;
        LayoutButtons();
    });
    // Needed when the block ends in an exception after raising the flag; left raised, it would
    // make every later UpdateButtons return at once.
    d->InSummaryArea = false;
    updateGeometry(); // the natural width follows the buttons (sizeHint)
}

void TPivraPivot::EnsureButton(int Dim) {
    if (!FPivraSource || !FPivraSource->Active() || Dim < 0) return;
    if (Dim >= int(d->Buttons.size())) d->Buttons.resize(size_t(Dim) + 1);
    // Taken only after the resize, which may move the entries and would leave an earlier reference
    // dangling.
    QPointer<TPivotButton>& entry = d->Buttons[size_t(Dim)];
    if (!entry) {
        TPivotButton* button = d->NewButton(pbDimension, dgRows);
        button->SetAllowAllUp(true);
        // Every dimension button can be down on its own.
        button->SetGroupIndex(Dim + 100);
        entry = button;
    }
    entry->SetiDim(Dim);
}

std::vector<int> TPivraPivot::TPrivate::GroupDimensions(TDimGroup Group) const {
    // The caller must have checked that there is a source, as LayoutButtons does.
    const TPivraSource& source = *q.FPivraSource;
    std::vector<std::pair<int, int>> placed; // (position, dimension)
    for (int dim = 0; dim < source.DimensionCount(); ++dim)
        if (source.GetDimGroup(dim) == Group)
            placed.emplace_back(source.GetDimPosition(dim, false), dim);
    // Only the order of positions counts, so gaps do no harm, and equal positions stay in
    // dimension order: dimensions 0, 1, 2 at positions 2, 0, 2 give 1, 0, 2.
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
