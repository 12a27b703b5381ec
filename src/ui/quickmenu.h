#pragma once
// Popup menus over QMenu.
//
// TPopupMenu is the popup menu component: a QMenu holding TMenuItem actions, shown at a point of
// the screen by Popup. TQuickMenu adds what the grid and the pivot buttons build their short
// menus with: items carrying an integer command, one command handler for the whole menu, and the
// command of the item last chosen.
//
// Showing a menu never blocks. Popup and PopupAt show the menu (QMenu::popup) and return at
// once; the command runs later, when the user chooses an item, from the menu's own event
// handling. Code and tests choose an item the same way the user does: a click on the visible
// menu (QTest::mouseClick at actionGeometry), a key press, or QAction::trigger() on the item
// (FindCommand finds it). PopupPoint tells where the menu was last asked to appear.
//
// A command handler runs inside the menu's own handling of the choice: it may Clear the menu or
// show it again, but frees it only with deleteLater(), never with delete.

#include "platform/component.h"

#include "pivra/widgets_export.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

namespace pivra {

class TPopupMenu;

// One item of a popup menu. A caption of "-" makes the item a separator line.
class PIVRA_WIDGETS_EXPORT TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* Owner = nullptr);

    QString Caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
    void SetCaption(const QString& Value);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value);
    // A radio item shows a round check mark and belongs, with the other radio items of the same
    // GroupIndex in its menu, to a group of which one is checked at a time.
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Value) { setEnabled(Value); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool Value) { setVisible(Value); }
    bool IsLine() const { return isSeparator(); }

    // Fired when the item is chosen, with the item as the sender.
    std::function<void(QObject* Sender)> OnClick;

protected:
    // The item was chosen; fires OnClick.
    virtual void Click();

private:
    friend class TPopupMenu; // puts an added radio item into its group

    void UpdateCheckable();
    void UpdateGroup();

    bool FRadioItem = false;
    bool FChecked = false; // kept apart from QAction's state, which exists only when checkable
    int FGroupIndex = 0;
};

class PIVRA_WIDGETS_EXPORT TPopupMenu : public QMenu, public TComponent {
    Q_OBJECT
    Q_CLASSINFO("default:AutoPopup", "True")
    Q_PROPERTY(bool AutoPopup READ AutoPopup WRITE SetAutoPopup)

public:
    explicit TPopupMenu(QWidget* Owner = nullptr);
    ~TPopupMenu() override;

    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const;
    // Appends Item (the menu takes it over).
    void Add(TMenuItem* Item);
    // Removes and frees every item. Safe inside an item's own handler: the items leave the menu
    // at once and are freed once the event that chose them is done.
    virtual void Clear();

    // Whether a control shows the menu by itself on a right click (TControl::PopupMenu).
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }

    // Shows the menu with its top left corner at the screen point (X, Y) and returns at once.
    // Fires OnPopup first.
    virtual void Popup(int X, int Y);
    // The screen point of the last Popup.
    QPoint PopupPoint() const { return FPopupPoint; }

    std::function<void(QObject* Sender)> OnPopup;

    // The exclusive group of radio items with GroupIndex Index in this menu (made on first use).
    QActionGroup* RadioGroup(int Index);

private:
    std::vector<TMenuItem*> FItems; // in menu order; owned (QObject children)
    std::vector<std::pair<int, QActionGroup*>> FRadioGroups; // by group index; owned
    bool FAutoPopup = true;
    QPoint FPopupPoint;
};

// An item of a TQuickMenu: the command it stands for.
class PIVRA_WIDGETS_EXPORT TQuickMenuItem : public TMenuItem {
    Q_OBJECT
public:
    explicit TQuickMenuItem(QObject* Owner = nullptr) : TMenuItem(Owner) {}

    int Command() const { return FCommand; }
    void SetCommand(int Value) { FCommand = Value; }

private:
    int FCommand = -1;
};

class PIVRA_WIDGETS_EXPORT TQuickMenu : public TPopupMenu {
    Q_OBJECT
public:
    // How AddItem marks an item.
    enum TCheckKind {
        ckChecked = 0,      // a check mark
        ckCheckedRadio = 1, // a round check mark (a radio item)
        ckPlain = 2,        // no mark
    };

    explicit TQuickMenu(QWidget* Owner = nullptr);

    // Appends an enabled item with Caption and Command, marked by CheckKind (TCheckKind; another
    // value warns and adds nothing). Caption "-" makes a separator, which runs no command.
    TQuickMenuItem* AddItem(const QString& Caption, int CheckKind, int Command);

    // Shows the menu at the client point (X, Y) of Control (for a scroll area: of its viewport)
    // and returns at once.
    void PopupAt(QWidget* Control, int X, int Y);

    // The command of the item chosen last (-1 before any).
    int SelectedCommand() const { return FSelectedCommand; }
    // The first item with Command, or nullptr.
    TQuickMenuItem* FindCommand(int Command) const;

    // Called when an item with a command >= 0 is chosen, after SelectedCommand was set; the
    // sender is the menu.
    std::function<void(QObject* Sender)> OnCommand;

private:
    void ItemClick(QObject* Sender);

    int FSelectedCommand = -1;
};

// Shows Key beside Item in its menu; the key chooses the item while the menu is open (the
// control that opened the menu runs the same key itself while it is closed). An empty key shows
// nothing.
PIVRA_WIDGETS_EXPORT void ShowMenuKey(QAction& Item, const QKeySequence& Key);
// Shows 1 .. 9 beside the first nine items of Menu whose commands are at least FirstCommand (a
// list of members, say), in menu order.
PIVRA_WIDGETS_EXPORT void NumberMenuItems(TQuickMenu& Menu, int FirstCommand);

// Registers TPopupMenu and TQuickMenu with the class registry, so that form files can create
// them (owned by the widget of the block around them).
PIVRA_WIDGETS_EXPORT void RegisterMenuClasses();

} // namespace pivra
