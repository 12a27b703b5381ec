// The analyst's menu items, the prompts they open, and the member checklist of a filter.
#include "ui/analysismenu.h"

#include "ui/quickmenu.h"

#include "source/pivrasource.h"
#include "ui/showingerrors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace pivra {

// These hold the source text, not a translation: QT_TRANSLATE_NOOP only marks it for the
// translation tools, and static initialisation comes too early for an installed translator.
// InLanguage looks the translation up when a caption is shown.
const QString TAnalysisCaptions::Sort =
    QString::fromUtf8(QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Sort"));
const QString TAnalysisCaptions::TopN =
    QString::fromUtf8(QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Top N..."));
const QString TAnalysisCaptions::Filter =
    QString::fromUtf8(QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Filter..."));
const QString TAnalysisCaptions::ShowValuesAs =
    QString::fromUtf8(QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Show values as"));

// Uses the caption itself as the lookup key, so it has to match the marked source text exactly; a
// text without a translation comes back unchanged.
QString TAnalysisCaptions::InLanguage(const QString& Caption) {
    return tr(Caption.toUtf8().constData());
}

namespace {

// The order here is the order in the menu and also sets the number keys, 1 to 5; moving an entry
// changes its key.
const std::pair<TMemberSort, const char*> kSorts[] = {
    {msMemberOrder, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Member order")},
    {msLabelAsc, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Label ascending")},
    {msLabelDesc, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Label descending")},
    {msValueAsc, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Value ascending")},
    {msValueDesc, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Value descending")},
};

const std::pair<TShowValuesAs, const char*> kShows[] = {
    {svValue, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Value")},
    {svGrandTotal, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "% of grand total")},
    {svRowTotal, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "% of row total")},
    {svColumnTotal, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "% of column total")},
    {svParentTotal, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "% of parent total")},
    {svRunningRows, QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Running total down the rows")},
    {svRunningColumns,
     QT_TRANSLATE_NOOP("pivra::TAnalysisCaptions", "Running total along the columns")},
};

// Runs Work on Source once the menu's handling is over, unless the source is gone by then.
void Later(TPivraSource& Source, std::function<void(TPivraSource&)> Work) {
    // The source is both the timer's context and tracked by the QPointer, so Work never runs on a
    // deleted one. The zero delay lets the menu's event handling return to the event loop first.
    QPointer<TPivraSource> source(&Source);
    QTimer::singleShot(0, &Source, [source, Work = std::move(Work)] {
        if (source) ShowingErrors([&] { Work(*source); });
    });
}

QString DimensionName(const TPivraSource& Source, int32_t Dim) {
    QString name;
    Source.GetDimensionName(Dim, name);
    return name;
}

// Gives the count and whether the least values are wanted, or nullopt when the user cancels. A
// count of 0 means no limit.
std::optional<std::pair<int32_t, bool>>
AskTopCountByDialog(QWidget* Parent, const QString& Dimension, int32_t Count, bool Bottom) {
    QDialog dialog(Parent);
    // chopped(3) drops the "..." of the menu caption, so "Top N..." gives "Top N - " and the
    // dimension's name. It cuts the translated text, so translations have to end in three dots
    // too.
    dialog.setWindowTitle(TAnalysisCaptions::InLanguage(TAnalysisCaptions::TopN).chopped(3) +
                          " - " + Dimension);
    auto* count = new QSpinBox(&dialog);
    count->setRange(0, 32767);
    // Without a limit set so far the box proposes 10 rather than "All".
    count->setValue(Count > 0 ? Count : 10);
    // The special text replaces the minimum, so 0 reads as "All".
    count->setSpecialValueText(TAnalysisCaptions::tr("All"));
    auto* bottom = new QCheckBox(TAnalysisCaptions::tr("Bottom (least values)"), &dialog);
    bottom->setChecked(Bottom);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(TAnalysisCaptions::tr("Members shown in each run:"), &dialog));
    layout->addWidget(count);
    layout->addWidget(bottom);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::make_pair(int32_t(count->value()), bottom->isChecked());
}

std::optional<QStringList> AskFilterByDialog(QWidget* Parent, TPivraSource& Source, int32_t Dim) {
    TMemberFilterDialog dialog(Source, Dim, Parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Kept();
}

} // namespace

// Returns a changeable reference to one shared set of prompts. The menu items look it up only when
// they run, so a prompt replaced here also takes effect for menus already built.
TAnalysisPrompts& AnalysisPrompts() {
    static TAnalysisPrompts prompts{AskTopCountByDialog, AskFilterByDialog};
    return prompts;
}

// An inactive source or a dimension out of range leaves the menu as it was, without even the
// separator. The check marks reflect the settings at the moment of this call.
void AddAnalysisItems(QMenu& Menu, TPivraSource& Source, int32_t Dim) {
    if (!Source.Active() || Dim < 0 || Dim >= Source.DimensionCount()) return;
    const TDimAnalysis setting = Source.GetDimAnalysis(Dim);
    Menu.addSeparator();
    // Each command shows its key: the items of the two submenus by number, T and F.
    int number = 0;
    // The counter is shared by reference, so each call takes the next digit: 0 gives Key_1, 4
    // gives Key_5. The digits end at Key_9, so a submenu can number nine items at most.
    auto numbered = [&number](QAction& Item) {
        ShowMenuKey(Item, QKeySequence(Qt::Key(Qt::Key_1 + number++)));
    };
    QMenu* sort = Menu.addMenu(TAnalysisCaptions::InLanguage(TAnalysisCaptions::Sort));
    for (const auto& [order, caption] : kSorts) {
        QAction* item = sort->addAction(TAnalysisCaptions::tr(caption));
        numbered(*item);
        item->setCheckable(true);
        item->setChecked(setting.Sort == order);
        // Source is the connection's context, so the item does nothing once the source is gone.
        // The order is copied into the lambda because the loop variable does not outlive this
        // call.
        QObject::connect(item, &QAction::triggered, &Source, [&Source, Dim, order = order] {
            Later(Source, [Dim, order](TPivraSource& S) { S.SetDimSort(Dim, order); });
        });
    }
    QWidget* parent = Menu.parentWidget();
    QAction* top = Menu.addAction(TAnalysisCaptions::InLanguage(TAnalysisCaptions::TopN));
    ShowMenuKey(*top, QKeySequence(Qt::Key_T));
    top->setCheckable(true);
    top->setChecked(setting.TopCount > 0);
    QObject::connect(top, &QAction::triggered, &Source, [&Source, Dim, parent, setting] {
        // The prompt opens only after the menu is done; if the owner is deleted in between, the
        // pointer reads null and the dialog opens without a parent.
        QPointer<QWidget> owner(parent);
        Later(Source, [Dim, owner, setting](TPivraSource& S) {
            const auto answer = AnalysisPrompts().AskTopCount(owner, DimensionName(S, Dim),
                                                              setting.TopCount, setting.Bottom);
            // A cancelled prompt gives no answer, and the setting stays as it is.
            if (answer) S.SetDimTop(Dim, answer->first, answer->second);
        });
    });
    QAction* filter = Menu.addAction(TAnalysisCaptions::InLanguage(TAnalysisCaptions::Filter));
    ShowMenuKey(*filter, QKeySequence(Qt::Key_F));
    filter->setCheckable(true);
    // Tests whether a filter is set at all, not how many members it keeps.
    filter->setChecked(setting.Kept.has_value());
    QObject::connect(filter, &QAction::triggered, &Source, [&Source, Dim, parent] {
        QPointer<QWidget> owner(parent);
        Later(Source, [Dim, owner](TPivraSource& S) {
            const auto kept = AnalysisPrompts().AskFilter(owner, S, Dim);
            if (kept) S.SetDimFilter(Dim, *kept);
        });
    });
    QMenu* show = Menu.addMenu(TAnalysisCaptions::InLanguage(TAnalysisCaptions::ShowValuesAs));
    // Starts again at 1 for the second submenu.
    number = 0;
    for (const auto& [mode, caption] : kShows) {
        QAction* item = show->addAction(TAnalysisCaptions::tr(caption));
        numbered(*item);
        item->setCheckable(true);
        // This mode belongs to the source as a whole, so the same item is checked whichever
        // dimension the menu was opened for.
        item->setChecked(Source.ShowValuesAs() == mode);
        QObject::connect(item, &QAction::triggered, &Source, [&Source, mode = mode] {
            Later(Source, [mode](TPivraSource& S) { S.SetShowValuesAs(mode); });
        });
    }
}

// ---- The filter's checklist

TMemberFilterDialog::TMemberFilterDialog(TPivraSource& Source, int32_t Dim, QWidget* Parent)
    : QDialog(Parent) {
    setWindowTitle(TAnalysisCaptions::InLanguage(TAnalysisCaptions::Filter).chopped(3) + " - " +
                   DimensionName(Source, Dim));
    FSearch = new QLineEdit(this);
    FSearch->setPlaceholderText(TAnalysisCaptions::tr("Search"));
    FSearch->setClearButtonEnabled(true);
    FList = new QListWidget(this);
    for (int32_t m = 0; m < Source.GetMemberCount(Dim); ++m) {
        QString text;
        Source.GetMemberName(Dim, m, text);
        // Passing FList as parent appends the item and hands it over to the list.
        auto* item = new QListWidgetItem(text, FList);
        // Replaces the default flags: an item can be ticked but not selected or dragged.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Source.IsMemberKept(Dim, m) ? Qt::Checked : Qt::Unchecked);
    }
    FAll = new QPushButton(TAnalysisCaptions::tr("All"), this);
    FNone = new QPushButton(TAnalysisCaptions::tr("None"), this);
    FCount = new QLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FSearch, &QLineEdit::textChanged, this, &TMemberFilterDialog::SetSearch);
    connect(FAll, &QPushButton::clicked, this, [this] { CheckShown(true); });
    connect(FNone, &QPushButton::clicked, this, [this] { CheckShown(false); });
    // Connected after the list is filled, because UpdateCount walks the whole list and uses FCount
    // and FOk. The call at the end of the constructor sets the first state.
    connect(FList, &QListWidget::itemChanged, this, [this] { UpdateCount(); });

    auto* choices = new QHBoxLayout;
    choices->addWidget(FAll);
    choices->addWidget(FNone);
    choices->addStretch();
    choices->addWidget(FCount);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FSearch);
    layout->addWidget(FList);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    UpdateCount();
}

// Goes by check state alone, so checked members hidden by the search count as kept. The texts come
// in list order.
QStringList TMemberFilterDialog::Kept() const {
    QStringList kept;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->checkState() == Qt::Checked) kept << FList->item(i)->text();
    return kept;
}

void TMemberFilterDialog::SetSearch(const QString& Text) {
    // Setting the box's text calls this method again with both texts equal, so the recursion ends
    // after one step.
    if (FSearch->text() != Text) FSearch->setText(Text); // comes back here through textChanged
    // Hiding leaves the check marks alone. Searching "an" shows "Japan" and hides "Peru"; an empty
    // text is contained in every name and shows them all.
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setHidden(!FList->item(i)->text().contains(Text, Qt::CaseInsensitive));
}

// Works only on the items the search leaves visible: searching "north", pressing None and clearing
// the search unticks just the matching members.
void TMemberFilterDialog::CheckShown(bool Checked) {
    for (int i = 0; i < FList->count(); ++i)
        if (!FList->item(i)->isHidden())
            FList->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    UpdateCount();
}

void TMemberFilterDialog::UpdateCount() {
    const qsizetype kept = Kept().size();
    FCount->setText(TAnalysisCaptions::tr("%1 of %2 kept").arg(kept).arg(FList->count()));
    // With nothing checked OK is disabled, so the buttons cannot confirm an empty filter.
    FOk->setEnabled(kept > 0);
}

} // namespace pivra
