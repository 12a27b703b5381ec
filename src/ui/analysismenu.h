#pragma once
// The analyst's commands on one dimension of a source, as the pivot buttons' quick menu and the
// grid's caption and label menus offer them: "Sort" (member order, by label, by value), "Top
// N..." (the top or bottom N of each run), "Filter..." (a checklist of the members with a search
// box, All, None and the count kept) and "Show values as" (the value, shares of totals, running
// totals).
//
// A chosen command runs after the menu's own handling of the choice (queued on the source): its
// publication may free the control that owns the menu (the panel replaces its buttons), which
// must not happen inside the menu's handler. What the command raises is shown, not thrown.

#include "source/pivotanalysis.h"

#include "pivra/widgets_export.h"
#include <QCoreApplication>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace pivra {

class TPivraSource;

// The captions of the items, as source texts; the menus show them in the language in force
// (InLanguage).
struct PIVRA_WIDGETS_EXPORT TAnalysisCaptions {
    Q_DECLARE_TR_FUNCTIONS(pivra::TAnalysisCaptions)
public:
    static QString InLanguage(const QString& Caption);
    static const QString Sort;         // "Sort"
    static const QString TopN;         // "Top N..."
    static const QString Filter;       // "Filter..."
    static const QString ShowValuesAs; // "Show values as"
};

// What the commands ask the user; tests replace them.
struct PIVRA_WIDGETS_EXPORT TAnalysisPrompts {
    // N (0: every member) and whether it counts from the least values; nullopt when cancelled.
    std::function<std::optional<std::pair<int32_t, bool>>(QWidget* Parent, const QString& Dimension,
                                                          int32_t Count, bool Bottom)>
        AskTopCount;
    // The member texts to keep; nullopt when cancelled.
    std::function<std::optional<QStringList>(QWidget* Parent, TPivraSource& Source, int32_t Dim)>
        AskFilter;
};
// The prompts in use (by default the dialogs below).
PIVRA_WIDGETS_EXPORT TAnalysisPrompts& AnalysisPrompts();

// Appends a separator and the four items for dimension Dim of Source to Menu.
PIVRA_WIDGETS_EXPORT void AddAnalysisItems(QMenu& Menu, TPivraSource& Source, int32_t Dim);

// The checklist of a filter: every member of a dimension, checked when the view keeps it.
class PIVRA_WIDGETS_EXPORT TMemberFilterDialog : public QDialog {
    Q_OBJECT
public:
    TMemberFilterDialog(TPivraSource& Source, int32_t Dim, QWidget* Parent = nullptr);

    // The texts of the checked members, in member order.
    QStringList Kept() const;
    // Shows only the members whose text contains Text (any case).
    void SetSearch(const QString& Text);
    // Checks (All) or unchecks (None) every member the search shows.
    void CheckShown(bool Checked);

    QLineEdit* SearchBox() const { return FSearch; }
    QListWidget* List() const { return FList; }
    QLabel* CountLabel() const { return FCount; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* AllButton() const { return FAll; }
    QPushButton* NoneButton() const { return FNone; }

private:
    // The count of kept members; OK only while one is kept.
    void UpdateCount();

    QLineEdit* FSearch = nullptr;
    QListWidget* FList = nullptr;
    QLabel* FCount = nullptr;
    QPushButton *FOk = nullptr, *FAll = nullptr, *FNone = nullptr;
};

} // namespace pivra
