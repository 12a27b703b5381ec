// TPivotButton: the quick menu of a row or column dimension and the list menus of the summary,
// on-demand, fixed and drilled buttons.
//
// A command may make the cube rebuild (loading on demand, choosing a fixed value), after which the
// panel replaces every button, this one too. So each command reads what it needs first, lets go
// of the menu (which is still inside its own handling of the choice, hence deleteLater), runs
// the operation last and touches nothing of the button after it.

#include "pivot/pivotbutton.h"
#include "pivot/pivotbutton_p.h"

#include "cube/pivracube.h"
#include "dimmap/binning.h"
#include "dimmap/cubedim.h"
#include "pivot/pivotmapitems.h"
#include "source/pivrasource.h"
#include "ui/analysismenu.h"
#include "ui/quickmenu.h"
#include "ui/showingerrors.h"

#include <functional>

namespace pivra {

namespace {

// The values a fixed dimension offers, in menu order: for each member, the values of its bin.
std::vector<Variant> FixedValues(const TPivraSource& Source, int Dim, const TCubeDim& Item) {
    std::vector<Variant> values;
    const int32_t count = Source.GetMemberCount(Dim);
    for (int32_t m = 0; m < count; ++m) {
        Variant value, range;
        Source.GetMemberValue(Dim, m, value);
        GetBinRange(Item, value, range);
        if (!range.IsArray()) {
            values.push_back(range);
            continue;
        }
        for (int i = range.ArrayLowBound(); i <= range.ArrayHighBound(); ++i)
            values.push_back(range[i]);
    }
    return values;
}

// The map item behind the loaded dimension Dim of Source's cube, or nullptr.
TCubeDim* DimensionItem(const TPivraSource* Source, int Dim) {
    TPivraCube* cube = SourceCube(Source);
    if (!cube || !cube->DimensionMap()) return nullptr;
    const int index = LoadedDimensionItem(*cube->DimensionMap(), Dim);
    return index >= 0 ? cube->DimensionMap()->Items(index) : nullptr;
}

} // namespace

TQuickMenu* TPivotButton::Menu() const {
    return d->Menu;
}

TQuickMenu* TPivotButton::TPrivate::ClearedMenu() {
    if (!Menu) Menu = new TQuickMenu(&q);
    Menu->Clear();
    return Menu;
}

// Lets go of the menu that runs the current command: it is freed once its handling is done, and
// no longer hangs on the button, which the command may free.
static void ReleaseMenu(TQuickMenu*& Menu) {
    TQuickMenu* menu = Menu;
    Menu = nullptr;
    if (!menu) return;
    menu->OnCommand = nullptr;
    menu->setParent(nullptr);
    menu->deleteLater();
}

// ---- Quick menu

void TPivotButton::ShowQuickMenu() {
    if (FKind != pbDimension || !FPivraSource) return;
    if (FGroup != dgRows && FGroup != dgColumns) return;
    TQuickMenu* menu = d->ClearedMenu();
    menu->AddItem(FGroup == dgRows ? TPivotButton::tr("移到'列'群組")
                                   : TPivotButton::tr("移到'行'群組"),
                  TQuickMenu::ckPlain, 0);
    if (FState != psFixed)
        menu->AddItem(TPivotButton::tr("拆細"),
                      FState == psDrilled ? TQuickMenu::ckChecked : TQuickMenu::ckPlain, 1);
    AddAnalysisItems(*menu, *FPivraSource, FDim);
    for (int command : {QuickMoveCommand, QuickDrillCommand})
        if (TQuickMenuItem* item = menu->FindCommand(command))
            ShowMenuKey(*item, QuickCommandKey(command));
    menu->OnCommand = [this](QObject* Sender) {
        d->QuickCommand(static_cast<TQuickMenu*>(Sender)->SelectedCommand());
    };
    menu->PopupAt(this, 0, height());
}

QKeySequence TPivotButton::QuickCommandKey(int Command) {
    if (Command == QuickMoveCommand) return QKeySequence(Qt::Key_M);
    if (Command == QuickDrillCommand) return QKeySequence(Qt::Key_D);
    return QKeySequence();
}

void TPivotButton::TPrivate::QuickCommand(int Command) {
    ReleaseMenu(Menu);
    TPivraSource* source = q.FPivraSource;
    if (q.FKind != pbDimension || !source) return;
    const TDimGroup group = q.FGroup;
    const int32_t position = q.FPosition;
    const TDimState state = q.FState;
    ShowingErrors([&] {
        if (Command == 0) {
            const TDimGroup other = group == dgRows ? dgColumns : dgRows;
            source->MoveDimension(group, other, false, 0, position);
        } else if (Command == 1) {
            if (state == psDrilled)
                source->ToggleDimension(group, position, false);
            else
                source->DrillDimensionAt(group, position, false, -1);
        }
    });
}

// ---- List menus

void TPivotButton::ShowListMenu() {
    TPivraSource* source = FPivraSource;
    if (!source) return;
    TQuickMenu* menu = d->ClearedMenu();
    ShowingErrors([&] {
        if (FKind == pbSummary) {
            for (int32_t i = 0; i < source->SummaryCount(); ++i) {
                QString name;
                source->GetSummaryName(i, name);
                menu->AddItem(name, TQuickMenu::ckPlain, i);
            }
        } else if (FKind == pbInactive) {
            TPivraCube* cube = SourceCube(source);
            if (cube && cube->DimensionMap())
                for (int index : OnDemandItems(*cube->DimensionMap()))
                    menu->AddItem(cube->DimensionMap()->Items(index)->Fieldname(),
                                  TQuickMenu::ckPlain, index);
        } else if (FKind == pbDimension && FState == psFixed) {
            if (const TCubeDim* item = DimensionItem(source, FDim)) {
                int command = 2;
                for (const Variant& value : FixedValues(*source, FDim, *item))
                    menu->AddItem(FormatVariant(value, QString()), TQuickMenu::ckPlain, command++);
            }
        } else if (FKind == pbDimension && FState == psDrilled) {
            menu->AddItem(TPivotButton::tr("打開統計軸"), TQuickMenu::ckPlain, 0);
            menu->AddItem(TPivotButton::tr("所有值"), TQuickMenu::ckPlain, 1);
            menu->AddItem(QStringLiteral("-"), TQuickMenu::ckPlain, -1);
            for (int32_t m = 0; m < source->GetMemberCount(FDim); ++m) {
                QString name;
                source->GetMemberName(FDim, m, name);
                menu->AddItem(name, TQuickMenu::ckPlain, 2 + m);
            }
        }
    });
    // The members (summaries, values) by number; a drilled dimension's first two items by
    // letter: O opens the dimension, A drills to all its values.
    const bool drilled = FKind == pbDimension && FState == psDrilled;
    NumberMenuItems(*menu, drilled ? 2 : 0);
    if (drilled) {
        if (TQuickMenuItem* open = menu->FindCommand(0))
            ShowMenuKey(*open, QKeySequence(Qt::Key_O));
        if (TQuickMenuItem* all = menu->FindCommand(1)) ShowMenuKey(*all, QKeySequence(Qt::Key_A));
    }
    menu->OnCommand = [this](QObject* Sender) {
        d->ListCommand(static_cast<TQuickMenu*>(Sender)->SelectedCommand());
    };
    menu->PopupAt(this, 0, height());
}

void TPivotButton::TPrivate::ListCommand(int Command) {
    ReleaseMenu(Menu);
    TPivraSource* source = q.FPivraSource;
    if (!source) return;
    // Everything the command needs, copied before it runs: the button may not outlive it.
    const TPivotButtonKind kind = q.FKind;
    const TDimGroup group = q.FGroup;
    const int32_t position = q.FPosition;
    const TDimState state = q.FState;
    const int dim = q.FDim;
    std::function<void()> action;
    if (kind == pbSummary) {
        action = [=] { source->SetCurrentSummary(Command); };
    } else if (kind == pbInactive) {
        action = [=] {
            TPivraCube* cube = SourceCube(source);
            if (!cube || !cube->DimensionMap()) return;
            TCubeDims copy;
            copy.Assign(cube->DimensionMap());
            AskToLoad(copy, Command);
            ApplyMapOrExplain(*cube, copy);
        };
    } else if (kind == pbDimension && Command == 0) {
        action = [=] { source->ToggleDimension(group, position, false); };
    } else if (kind == pbDimension && Command == 1) {
        action = [=] { source->DrillDimensionAt(group, position, false, -1); };
    } else if (kind == pbDimension && Command >= 2 && state == psFixed) {
        action = [=] {
            TPivraCube* cube = SourceCube(source);
            const TCubeDim* item = DimensionItem(source, dim);
            if (!cube || !item) return;
            const std::vector<Variant> values = FixedValues(*source, dim, *item);
            const size_t k = size_t(Command - 2);
            if (k >= values.size()) return;
            const int index = LoadedDimensionItem(*cube->DimensionMap(), dim);
            TCubeDims copy;
            copy.Assign(cube->DimensionMap());
            copy.Items(index)->SetStartValue(FormatVariant(values[k], QString()));
            ApplyMapOrExplain(*cube, copy);
        };
    } else if (kind == pbDimension && Command >= 2) {
        action = [=] { source->DrillDimensionAt(group, position, false, Command - 2); };
    }
    if (!action) return;
    ShowingErrors(action);
}

} // namespace pivra
