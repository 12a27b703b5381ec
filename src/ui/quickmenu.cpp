#include "ui/quickmenu.h"

#include "platform/classregistry.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QtGlobal>

namespace pivra {

// ---- TMenuItem

TMenuItem::TMenuItem(QObject* Owner) : QAction(Owner) {
    connect(this, &QAction::triggered, this, [this] { Click(); });
}

// A separator has no text: a style such as Fusion draws a separator's text beside its line.
void TMenuItem::SetCaption(const QString& Value) {
    const bool line = Value == QStringLiteral("-");
    setText(line ? QString() : Value);
    setSeparator(line);
}

void TMenuItem::SetChecked(bool Value) {
    FChecked = Value;
    UpdateCheckable();
}

void TMenuItem::SetRadioItem(bool Value) {
    if (FRadioItem == Value) return;
    FRadioItem = Value;
    UpdateGroup();
    UpdateCheckable();
}

void TMenuItem::SetGroupIndex(int Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateGroup();
    UpdateCheckable();
}

// Qt keeps a check state only for checkable actions; an item is checkable while it shows a mark
// or may show one (a radio item).
void TMenuItem::UpdateCheckable() {
    setCheckable(FChecked || FRadioItem);
    setChecked(FChecked);
}

void TMenuItem::UpdateGroup() {
    // Without a TPopupMenu as parent, or without the radio setting, the group is null, which takes
    // the item out of the group it was in.
    auto* menu = qobject_cast<TPopupMenu*>(parent());
    QActionGroup* group = FRadioItem && menu ? menu->RadioGroup(FGroupIndex) : nullptr;
    setActionGroup(group);
}

void TMenuItem::Click() {
    // Choosing an item does not change its mark: Qt toggled it before telling us, so the marks
    // of the item and of its radio group are put back first.
    const QList<QAction*> group = actionGroup() ? actionGroup()->actions() : QList<QAction*>{this};
    // Example: A is marked and B is chosen, so Qt has marked B and cleared A. The loop marks A
    // again, which clears B through the group, and the line after it sets B to its own FChecked.
    for (QAction* action : group)
        if (auto* item = qobject_cast<TMenuItem*>(action); item && item != this)
            item->setChecked(item->FChecked);
    setChecked(FChecked);
    if (OnClick) OnClick(this);
}

// ---- TPopupMenu

TPopupMenu::TPopupMenu(QWidget* Owner) : QMenu(Owner) {}

TPopupMenu::~TPopupMenu() {
    Destroying();
}

TMenuItem* TPopupMenu::Items(int Index) const {
    if (Index < 0 || Index >= Count()) {
        qWarning("TPopupMenu::Items: index %d out of range (%d items)", Index, Count());
        return nullptr;
    }
    return FItems[size_t(Index)];
}

void TPopupMenu::Add(TMenuItem* Item) {
    if (!Item) {
        qWarning("TPopupMenu::Add: no item");
        return;
    }
    // The parent must be set before UpdateGroup, which finds the menu through parent(). An item
    // made a radio item before it was added gets its group only now.
    Item->setParent(this);
    FItems.push_back(Item);
    addAction(Item);
    Item->UpdateGroup();
    Item->UpdateCheckable();
}

QActionGroup* TPopupMenu::RadioGroup(int Index) {
    for (const auto& [index, group] : FRadioGroups)
        if (index == Index) return group;
    auto* group = new QActionGroup(this);
    // The optional policy also allows a group without any marked item.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    FRadioGroups.emplace_back(Index, group);
    return group;
}

void TPopupMenu::Clear() {
    for (TMenuItem* item : FItems) {
        removeAction(item);
        item->setActionGroup(nullptr);
        item->deleteLater();
    }
    FItems.clear();
    for (const auto& entry : FRadioGroups)
        entry.second->deleteLater();
    FRadioGroups.clear();
    // What was added beside the items (submenus and their actions, plain actions) goes as well.
    for (QAction* action : actions()) {
        removeAction(action);
        if (action->parent() == this) action->deleteLater();
    }
    for (QMenu* menu : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        menu->deleteLater();
}

void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = QPoint(X, Y);
    // The handler can still fill or change the menu here, and PopupPoint already gives the new
    // point.
    if (OnPopup) OnPopup(this);
    popup(FPopupPoint);
}

// ---- TQuickMenu

TQuickMenu::TQuickMenu(QWidget* Owner) : TPopupMenu(Owner) {}

TQuickMenuItem* TQuickMenu::AddItem(const QString& Caption, int CheckKind, int Command) {
    if (CheckKind < ckChecked || CheckKind > ckPlain) {
        qWarning("TQuickMenu::AddItem: %d is no check kind", CheckKind);
        return nullptr;
    }
    auto* item = new TQuickMenuItem(this);
    item->SetCaption(Caption);
    item->SetCommand(Command);
    item->setEnabled(true);
    Add(item);
    // Done after Add, so that the radio item finds its group in the menu. ckChecked sets only the
    // mark, ckCheckedRadio both and ckPlain neither.
    item->SetRadioItem(CheckKind == ckCheckedRadio);
    item->SetChecked(CheckKind != ckPlain);
    item->OnClick = [this](QObject* Sender) { ItemClick(Sender); };
    return item;
}

void TQuickMenu::PopupAt(QWidget* Control, int X, int Y) {
    if (!Control) {
        qWarning("TQuickMenu::PopupAt: no control");
        return;
    }
    // A scroll area's client coordinates are those of its viewport, where its contents are.
    QWidget* client = Control;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(Control)) client = area->viewport();
    const QPoint screen = client->mapToGlobal(QPoint(X, Y));
    Popup(screen.x(), screen.y());
}

TQuickMenuItem* TQuickMenu::FindCommand(int Command) const {
    for (int i = 0; i < Count(); ++i)
        if (auto* item = qobject_cast<TQuickMenuItem*>(Items(i));
            item && item->Command() == Command)
            return item;
    return nullptr;
}

void TQuickMenu::ItemClick(QObject* Sender) {
    auto* item = qobject_cast<TQuickMenuItem*>(Sender);
    if (!item) return;
    // An item without a command stores -1 here but does not reach OnCommand.
    FSelectedCommand = item->Command();
    if (FSelectedCommand >= 0 && OnCommand) OnCommand(this);
}

namespace {

template <typename T>
void RegisterMenuClass() {
    RegisterComponentClass(&T::staticMetaObject, [](QObject* Owner) -> QObject* {
        auto* parent = Owner && Owner->isWidgetType() ? static_cast<QWidget*>(Owner) : nullptr;
        T* menu = new T(parent);
        // A QMenu takes only a widget as parent. Any other owner frees the menu through its
        // destroyed signal; with the menu as context, the connection ends if the menu goes first.
        if (Owner && !parent)
            QObject::connect(Owner, &QObject::destroyed, menu, [menu] { delete menu; });
        return menu;
    });
}

} // namespace

void RegisterMenuClasses() {
    RegisterMenuClass<TPopupMenu>();
    RegisterMenuClass<TQuickMenu>();
}

namespace {

// Chooses the item of an open menu whose key was pressed. Qt's shortcuts do not reach the items of
// a menu that pops up on its own (they follow where the menu's own entry stands, and a popup has
// none), so the menus that show keys are watched for them.
class TMenuKeyFilter : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* menu = qobject_cast<QMenu*>(Watched);
        if (!menu || Event->type() != QEvent::KeyPress) return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(Event)->keyCombination());
        for (QAction* action : menu->actions()) {
            if (action->menu() || !action->isEnabled() || !action->isVisible() ||
                action->shortcut() != pressed)
                continue;
            // The menus close first, as after a click; then the command runs.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            menu->hide();
            action->trigger();
            return true;
        }
        return false;
    }
};

TMenuKeyFilter& MenuKeyFilter() {
    static auto* filter = new TMenuKeyFilter; // lives as long as the menus it watches
    return *filter;
}

} // namespace

void ShowMenuKey(QAction& Item, const QKeySequence& Key) {
    if (Key.isEmpty()) return;
    Item.setShortcut(Key);
    // Not a shortcut of the window: with its menu closed the control that owns the menu runs
    // the key itself, where it has a meaning there.
    Item.setShortcutContext(Qt::WidgetShortcut);
    Item.setShortcutVisibleInContextMenu(true);
    for (QObject* holder : Item.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) menu->installEventFilter(&MenuKeyFilter());
}

void NumberMenuItems(TQuickMenu& Menu, int FirstCommand) {
    int number = 0;
    for (int i = 0; i < Menu.Count() && number < 9; ++i) {
        auto* item = qobject_cast<TQuickMenuItem*>(Menu.Items(i));
        if (!item || item->IsLine() || item->Command() < FirstCommand) continue;
        ShowMenuKey(*item, QKeySequence(Qt::Key(Qt::Key_1 + number++)));
    }
}

} // namespace pivra
