// TCustomPivraGrid: the component, its settings, the reactions to the source's notifications and
// the layout over the source's view.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"

#include "grid/gridaccessible.h"
#include "platform/classregistry.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "ui/flagscope.h"
#include "ui/pivotbuttonclient.h"
#include "ui/showingerrors.h"

#include <QChildEvent>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace pivra {

// ---- TPivraGridDataLink

void TPivraGridDataLink::Notify(TPivraNotifyKind Kind) {
    if (Busy || FGrid->ComponentState().Contains(csDestroying)) return;
    TFlagScope busy(Busy);
    switch (Kind) {
    case nkStateChange:
    case nkNewDimensions:
        FGrid->SyncDimensions();
        break;
    case nkSummaryChange:
        FGrid->d->Repaint();
        break;
    case nkLayoutChange:
        FGrid->Layout();
        break;
    case nkSourceChange: // the source went away, or the link was given another one
        FGrid->SyncDimensions();
        break;
    }
}

// ---- Construction

TCustomPivraGrid::TCustomPivraGrid(QWidget* Owner)
    : TCustomGrid(Owner), d(std::make_unique<TPrivate>(*this)) {
    // The platform grid draws no lines of its own: the grid draws the lines that merge runs.
    SetBorderStyle(bsSingle);
    TCustomGrid::SetOptions(goRangeSelect | goDrawFocusSelected | goRowSizing | goColSizing |
                            goTabs);
    SetDefaultDrawing(true);
    SetScrollBars(ssBoth);
    SetColor(clBtnFace);
    SetParentColor(false);
    d->ResetLayout();

    FCaptionFont = new TFont(this);
    FCaptionFont->SetColor(clCaptionText);
    FDataFont = new TFont(this);
    FLabelFont = new TFont(this);
    for (TFont* font : {FCaptionFont, FDataFont, FLabelFont})
        font->OnChange = [this](QObject*) { d->Repaint(); };

    TCustomGrid::SetDefaultColWidth(FDefaultColWidth);
    TCustomGrid::SetDefaultRowHeight(FDefaultRowHeight);
    FDimensions = new TDisplayDims(this);
    SyncDimensions();
    FMenu = new TQuickMenu(this);
    InstallPivraGridAccessibility();
    FMenu->SetSubComponent(true); // the grid's own: not a component of the form
    d->WatchForm();
}

TCustomPivraGrid::~TCustomPivraGrid() {
    Destroying();
    FLink.SetPivraSource(nullptr);
    FDimensions->Clear();
}

void TCustomPivraGrid::TPrivate::ResetLayout() {
    q.SetFixedCols(0);
    q.SetFixedRows(0);
    q.SetRowCount(1);
    q.SetColCount(1);
}

void TCustomPivraGrid::TPrivate::Repaint() {
    q.viewport()->update();
}

// ---- Settings

void TCustomPivraGrid::SetOptions(TPivraGridOptions Value) {
    if (FOptions == Value) return;
    FOptions = Value;
    Layout();
}

void TCustomPivraGrid::SetDefaultColWidth(int Value) {
    FDefaultColWidth = Value;
    {
        TFlagScope sizing(FSizing);
        TCustomGrid::SetDefaultColWidth(Value);
    }
    Layout();
}

void TCustomPivraGrid::SetDefaultRowHeight(int Value) {
    if (FDefaultRowHeight == Value) return;
    FDefaultRowHeight = Value;
    {
        TFlagScope sizing(FSizing);
        TCustomGrid::SetDefaultRowHeight(Value);
    }
    // The new default replaced every row height; the rows hidden by the display items must stay
    // hidden, so the sizes are applied again.
    if (FLaidOut) ApplySizes();
    d->Repaint();
}

void TCustomPivraGrid::SetCaptionColor(TColor Value) {
    FCaptionColor = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetCaptionFont(const TFont* Value) {
    if (Value) FCaptionFont->Assign(Value);
}

void TCustomPivraGrid::SetDataColor(TColor Value) {
    FDataColor = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetDataSumColor(TColor Value) {
    FDataSumColor = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetDataFont(const TFont* Value) {
    if (Value) FDataFont->Assign(Value);
}

void TCustomPivraGrid::SetLabelFont(const TFont* Value) {
    if (Value) FLabelFont->Assign(Value);
}

void TCustomPivraGrid::SetLabelColor(TColor Value) {
    FLabelColor = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetLabelSumColor(TColor Value) {
    FLabelSumColor = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetGridLineWidth(int Value) {
    FGridLineWidth = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetGridLineColor(TColor Value) {
    FGridLineColor = Value;
    d->Repaint();
}

void TCustomPivraGrid::SetPivraSource(TPivraSource* Value) {
    if (Value == PivraSource()) return;
    {
        // The link's own notification would sync too: one sync, after the change.
        TFlagScope busy(FLink.Busy);
        FLink.SetPivraSource(Value);
    }
    SyncDimensions();
}

void TCustomPivraGrid::SetDimensions(TDisplayDims* Value) {
    if (Value && Value != FDimensions) FDimensions->Assign(Value);
}

bool TCustomPivraGrid::Totals() const {
    for (int i = 0; i < FDimensions->Count(); ++i)
        if (FDimensions->Items(i)->Subtotals()) return true;
    return false;
}

void TCustomPivraGrid::SetTotals(bool Value) {
    if (ComponentState().Contains(csLoading)) return;
    // One resynchronisation for all items rather than one per item.
    const bool wasUpdating = FDimensions->Updating;
    FDimensions->Updating = true;
    bool changed = false;
    for (int i = 0; i < FDimensions->Count(); ++i) {
        TDisplayDim* item = FDimensions->Items(i);
        changed = changed || item->Subtotals() != Value;
        item->SetSubtotals(Value);
    }
    FDimensions->Updating = wasUpdating;
    if (changed && !wasUpdating) SyncDimensions();
}

// ---- Synchronisation and layout

void TCustomPivraGrid::SyncDimensions() {
    TPivraSource* source = PivraSource();
    if (source && source->Active()) {
        FDimensions->Updating = true;
        const int dims = source->DimensionCount();
        const int sums = source->SummaryCount();
        if (FDimensions->Count() != dims + sums) {
            FDimensions->Clear();
            for (int i = 0; i < dims + sums; ++i)
                FDimensions->Add();
        }
        QString name;
        for (int i = 0; i < dims + sums; ++i) {
            if (i < dims)
                source->GetDimensionName(i, name);
            else
                source->GetSummaryName(i - dims, name);
            FDimensions->Items(i)->FSettings.FieldName = name;
        }
        FDimensions->Updating = false;
    }
    Layout();
}

void TCustomPivraGrid::Layout() {
    TPivraSource* source = PivraSource();
    // The rules answer for the previous view; ApplySizes gives the new ones.
    SetHiddenRules({}, {});
    if (source && source->Active()) {
        FOpenRowDims = source->OpenRowDims();
        FOpenColDims = source->OpenColDims();
        FRowDims = source->RowDims();
        FColDims = source->ColDims();
        FOutlinerCols = FOptions.testFlag(cgOutliner) ? 1 : 0;
        FCaptionRows = FOpenColDims == 0 && FColDims > 0 ? 2 : 1;
        SetFixedCols(0);
        SetFixedRows(0);
        SetRowCount(source->RowCount() + FOpenColDims + FCaptionRows);
        SetColCount(source->ColCount() + FOpenRowDims + FOutlinerCols);
        // The platform grid keeps at least one scrolled row and column; the source always has a
        // position on each axis, so these fixed counts stay below the counts.
        if (source->RowCount() > 0) SetFixedCols(FOpenRowDims + FOutlinerCols);
        if (source->ColCount() > 0) SetFixedRows(FOpenColDims + FCaptionRows);
        FLaidOut = true;
        ApplySizes();
        if (FAutoFitColumns) FitColumns();
    } else {
        if (FLaidOut) {
            FLaidOut = false;
            d->ResetLayout();
        }
        FOpenRowDims = FOpenColDims = FRowDims = FColDims = FOutlinerCols = FCaptionRows = 0;
    }
    for (TPivotButtonClient* button : ChildPivotButtons(this))
        button->UpdateFromSource();
    d->Repaint();
}

void TCustomPivraGrid::ApplySizes() {
    if (!PivraSource() || !FDimensions) return;
    TFlagScope sizing(FSizing);
    // A new default gives every cell the default size at once, whatever the counts; the caption
    // rows keep the heights they had.
    std::vector<int> captionHeights;
    for (int row = 0; row < FCaptionRows && row < RowCount(); ++row)
        captionHeights.push_back(RowAxis().Size(row));
    TCustomGrid::SetDefaultColWidth(FDefaultColWidth);
    TCustomGrid::SetDefaultRowHeight(FDefaultRowHeight);
    for (int row = 0; row < int(captionHeights.size()); ++row)
        SetRowHeights(row, captionHeights[size_t(row)]);
    if (FOutlinerCols > 0) SetColWidths(0, OutlinerButtonWidth);
    SetHiddenRules(d->SubtotalRule(dgColumns), d->SubtotalRule(dgRows));
}

// For each open level of Group whose display item hides its subtotals, the positions where that
// level first turns into a subtotal are hidden. The totals of outer levels continue a run of -1 at
// this level and so stay visible. The rule answers from the source's headers for each row (column)
// the grid looks at; nothing is stored per position.
TGridAxis::THiddenRule TCustomPivraGrid::TPrivate::SubtotalRule(TDimGroup Group) const {
    std::vector<int> levels;
    const int open = Group == dgRows ? q.FOpenRowDims : q.FOpenColDims;
    for (int level = 0; level < open; ++level)
        if (!q.LevelSettings(Group, level).Subtotals) levels.push_back(level);
    if (levels.empty()) return {};
    return [this, Group, levels](int Index) { return IsHiddenSubtotal(Group, levels, Index); };
}

bool TCustomPivraGrid::TPrivate::IsHiddenSubtotal(TDimGroup Group, const std::vector<int>& Levels,
                                                  int Index) const {
    TPivraSource* source = q.PivraSource();
    if (!source || !source->Active()) return false;
    const bool rows = Group == dgRows;
    const int position = rows ? q.ViewRowOf(Index) : q.ViewColOf(Index);
    const int positions = rows ? source->RowCount() : source->ColCount();
    const int open = rows ? source->OpenRowDims() : source->OpenColDims();
    if (position < 0 || position >= positions) return false;
    try {
        for (int level : Levels) {
            if (level >= open) continue;
            bool isTotal = false, isGroupStart = false;
            source->GetHeaderMember(Group, level, position, isTotal, isGroupStart);
            if (isTotal && isGroupStart) return true;
        }
    } catch (const Exception&) {
        // The axis asks while painting and scrolling, outside any handler: a view that cannot
        // answer hides nothing.
    }
    return false;
}

// ---- Platform hooks

bool TCustomPivraGrid::SelectCell(int, int) {
    return true;
}

void TCustomPivraGrid::TopLeftChanged() {
    TCustomGrid::TopLeftChanged();
    // Scrolling runs in the Qt event loop: a handler's exception is shown, not passed on.
    if (OnTopLeftChanged) ShowingErrors([this] { OnTopLeftChanged(this); });
    ShowingErrors([this] { Q_EMIT topLeftChanged(); });
}

void TCustomPivraGrid::ColWidthsChanged() {
    TCustomGrid::ColWidthsChanged();
    if (ComponentState().Contains(csDesigning) && !FSizing) d->SetDesignSizes(true);
}

void TCustomPivraGrid::RowHeightsChanged() {
    TCustomGrid::RowHeightsChanged();
    if (ComponentState().Contains(csDesigning) && !FSizing) d->SetDesignSizes(false);
}

// At design time a size dragged in the designer becomes the default of every data column (every
// row): the last size that differs from the default is taken.
void TCustomPivraGrid::TPrivate::SetDesignSizes(bool Columns) {
    const TGridAxis& axis = Columns ? q.ColAxis() : q.RowAxis();
    const int first = Columns ? q.FOutlinerCols + q.FOpenRowDims : 0;
    const int current = Columns ? q.FDefaultColWidth : q.FDefaultRowHeight;
    int size = current;
    for (int i = axis.Count() - 1; i >= first; --i)
        if (axis.Size(i) > 0 && axis.Size(i) != current) {
            size = axis.Size(i);
            break;
        }
    {
        TFlagScope sizing(q.FSizing);
        std::vector<int> all;
        for (int i = Columns ? first + 1 : 0; i < axis.Count(); ++i)
            all.push_back(i);
        if (Columns)
            q.SetColWidthsOf(all, size);
        else
            q.SetRowHeightsOf(all, size);
    }
    if (Columns)
        q.SetDefaultColWidth(size);
    else
        q.SetDefaultRowHeight(size);
}

void TCustomPivraGrid::Loaded() {
    TCustomGrid::Loaded();
    d->WatchForm(); // the form read may have placed the grid in another owner
    SyncDimensions();
}

// A pivot button put on the grid while the grid has a source takes the grid's source. The
// button is looked at once its construction has ended (ChildAdded comes from its base class).
// A pivot button put on the grid, or into the grid's form (its owner), while the grid has a
// source takes the grid's source. The button is looked at once its construction has ended
// (ChildAdded comes from its base class).
void TCustomPivraGrid::TPrivate::AdoptLater(QObject* Child, QObject* Owner) {
    QPointer<QObject> child = Child;
    QPointer<QObject> owner = Owner;
    QMetaObject::invokeMethod(
        &q,
        [this, child, owner] {
            if (!child || !owner || child->parent() != owner || !q.PivraSource()) return;
            if (auto* button = dynamic_cast<TPivotButtonClient*>(child.data()))
                button->SetPivraSource(q.PivraSource());
        },
        Qt::QueuedConnection);
}

// The form is the grid's top-level owner; it is watched for the components inserted into it.
void TCustomPivraGrid::TPrivate::WatchForm() {
    QObject* form = q.parent();
    while (form && form->parent())
        form = form->parent();
    if (form == WatchedForm) return;
    if (WatchedForm) WatchedForm->removeEventFilter(&q);
    WatchedForm = form;
    if (form) form->installEventFilter(&q);
}

bool TCustomPivraGrid::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == d->WatchedForm && Event->type() == QEvent::ChildAdded)
        d->AdoptLater(static_cast<QChildEvent*>(Event)->child(), Watched);
    return TCustomGrid::eventFilter(Watched, Event);
}

bool TCustomPivraGrid::event(QEvent* Event) {
    if (Event->type() == QEvent::ChildAdded)
        d->AdoptLater(static_cast<QChildEvent*>(Event)->child(), this);
    else if (Event->type() == QEvent::ParentChange)
        d->WatchForm();
    return TCustomGrid::event(Event);
}

bool TCustomPivraGrid::ReadEventProperty(const QString& Name, const QString& MethodName,
                                         QObject* Root) {
    if (Name != QLatin1String("OnTopLeftChanged"))
        return TCustomGrid::ReadEventProperty(Name, MethodName, Root);
    const QMetaMethod method = RequireFormMethod(Root, MethodName);
    QPointer<QObject> root(Root);
    OnTopLeftChanged = [root, method](QObject* Sender) {
        if (root) method.invoke(root.data(), Qt::DirectConnection, Q_ARG(QObject*, Sender));
    };
    FTopLeftMethod = MethodName;
    return true;
}

QList<TEventBinding> TCustomPivraGrid::EventBindings() const {
    QList<TEventBinding> bindings = TCustomGrid::EventBindings();
    if (!FTopLeftMethod.isEmpty())
        bindings.push_back({QStringLiteral("OnTopLeftChanged"), FTopLeftMethod});
    return bindings;
}

void RegisterPivraGridClasses() {
    RegisterControlClass<TPivraGrid>();
}

} // namespace pivra
