/*
 * Turns what the user enters into a database name and a table, keeping no copy of either:
 * DatabaseName and Choice read the widgets each time they are called. ListTables connects with
 * that name and fills the list, and a selected row there enables OK. Editing a database field
 * empties the list, so the selected table belongs to the database still entered. UpdateControls
 * derives the enabled and default states from the radio buttons and the list, so it has to run
 * after a change to either.
 */
#include "demo/opentabledialog.h"
#include "demo/demotexts.h"

#include "engine/connectionstring.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "ui/showingerrors.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pivra {

namespace {

// Dereferences the dialog's widgets, so the constructor calls it only after creating them. Adding
// them to the grid makes the box their parent in place of the dialog.
QGroupBox* DatabaseBox(TOpenTableDialog& D) {
    auto* box = new QGroupBox(DemoTexts::tr("Database"), &D);
    auto* grid = new QGridLayout(box);
    grid->addWidget(D.SqliteChoice, 0, 0);
    grid->addWidget(D.SqliteFile, 0, 1);
    grid->addWidget(D.BrowseButton, 0, 2);
    grid->addWidget(D.PostgresChoice, 1, 0);
    grid->addWidget(D.Connection, 1, 1, 1, 2);
    auto* passwordLabel = new QLabel(DemoTexts::tr("Pass&word:"), box);
    passwordLabel->setBuddy(D.Password);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(D.Password, 2, 1, 1, 2);
    grid->addWidget(D.ListButton, 3, 2);
    grid->setColumnStretch(1, 1);
    // Room for a path or a connection string of usual length.
    D.SqliteFile->setMinimumWidth(D.fontMetrics().averageCharWidth() * 44);
    return box;
}

} // namespace

TOpenTableDialog::TOpenTableDialog(const TTableChoice& Remembered, QWidget* Parent)
    : QDialog(Parent), FRememberedTable(Remembered.Table) {
    setWindowTitle(DemoTexts::tr("Open Table"));
    SqliteChoice = new QRadioButton(DemoTexts::tr("&SQLite file:"), this);
    SqliteFile = new QLineEdit(this);
    SqliteFile->setPlaceholderText(QStringLiteral("data/orders.DB"));
    BrowseButton = new QPushButton(DemoTexts::tr("&Browse..."), this);
    PostgresChoice = new QRadioButton(DemoTexts::tr("&PostgreSQL:"), this);
    Connection = new QLineEdit(this);
    Connection->setPlaceholderText(DemoTexts::tr("host=localhost dbname=sales user=me"));
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    ListButton = new QPushButton(DemoTexts::tr("&List Tables"), this);
    // The group makes the two radio buttons exclusive: checking PostgresChoice unchecks
    // SqliteChoice, so the one toggled connection on SqliteChoice reports a switch in both
    // directions.
    auto* group = new QButtonGroup(this);
    group->addButton(SqliteChoice);
    group->addButton(PostgresChoice);

    DatabaseLabel = new QLabel(DemoTexts::tr("&Tables:"), this);
    TableList = new QListWidget(this);
    DatabaseLabel->setBuddy(TableList);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DatabaseBox(*this));
    layout->addWidget(DatabaseLabel);
    layout->addWidget(TableList, 1);
    layout->addWidget(Buttons);

    // Only a name without password was remembered; the user gives the password again.
    if (IsConnectionString(Remembered.DatabaseName)) {
        PostgresChoice->setChecked(true);
        Connection->setText(DatabaseNameWithoutPassword(Remembered.DatabaseName));
    } else {
        SqliteChoice->setChecked(true);
        SqliteFile->setText(Remembered.DatabaseName);
    }

    // Connected after the fields received their remembered values, so filling them runs none of
    // these handlers; the UpdateControls call at the end sets the first state instead.
    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(ListButton, &QPushButton::clicked, this, [this] { ListTables(); });
    connect(Connection, &QLineEdit::editingFinished, this,
            [this] { TakePasswordFromConnection(); });
    // A list shown belongs to the database it was read from: a change of database empties it.
    const auto databaseChanged = [this] {
        TableList->clear();
        DatabaseLabel->setText(DemoTexts::tr("&Tables:"));
        UpdateControls();
    };
    connect(SqliteChoice, &QRadioButton::toggled, this, databaseChanged);
    // textEdited reports the user's typing but not setText, so code that sets a field to another
    // database must empty or refill the list itself.
    connect(SqliteFile, &QLineEdit::textEdited, this, databaseChanged);
    connect(Connection, &QLineEdit::textEdited, this, databaseChanged);
    connect(Password, &QLineEdit::textEdited, this, databaseChanged);
    connect(TableList, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    connect(TableList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateControls();
}

QString TOpenTableDialog::DatabaseName() const {
    if (SqliteChoice->isChecked()) return SqliteFile->text().trimmed();
    // A password still in the connection text is dropped in favour of the password field's; a'b in
    // that field is appended quoted, as password='a\'b'.
    return ConnectionWithPassword(Connection->text(), Password->text());
}

TTableChoice TOpenTableDialog::Choice() const {
    const QListWidgetItem* item = TableList->currentItem();
    return {DatabaseName(), item ? item->text() : QString()};
}

bool TOpenTableDialog::ListTables() {
    // Must come before DatabaseName, which drops a password still in the connection text: in the
    // other order the connection would be tried with whatever the password field held before.
    TakePasswordFromConnection();
    const QString database = DatabaseName();
    TableList->clear();
    DatabaseLabel->setText(DemoTexts::tr("&Tables:"));
    QStringList tables;
    // DatabaseTables masks the password in its messages already.
    if (!ShowingErrors([&] { tables = DatabaseTables(database); })) {
        UpdateControls();
        return false;
    }
    TableList->addItems(tables);
    // indexOf gives -1 for a remembered table that this database lacks, and row 0 is taken
    // instead; that row exists, since DatabaseTables raises rather than return an empty list.
    const int remembered = int(tables.indexOf(FRememberedTable));
    TableList->setCurrentRow(remembered >= 0 ? remembered : 0);
    DatabaseLabel->setText(MaskPassword(
        DemoTexts::tr("&Tables of %1:").arg(DatabaseNameWithoutPassword(database)), database));
    UpdateControls();
    return true;
}

void TOpenTableDialog::TakePasswordFromConnection() {
    const QString text = Connection->text();
    const QString password = ConnectionPassword(text);
    // A connection string without a password must not wipe one already typed into the password
    // field.
    if (password.isEmpty()) return;
    Password->setText(password);
    Connection->setText(DatabaseNameWithoutPassword(text));
}

void TOpenTableDialog::BrowseClick() {
    const QString start = SqliteFile->text().isEmpty() ? QString() : SqliteFile->text();
    const QString file = QFileDialog::getOpenFileName(
        this, DemoTexts::tr("SQLite file"), start,
        DemoTexts::tr("SQLite databases (*.DB *.db *.sqlite *.sqlite3);;All files (*)"));
    if (file.isEmpty()) return;
    SqliteChoice->setChecked(true);
    // setText does not run the handler that empties the list; ListTables empties it and fills in
    // the new file's tables.
    SqliteFile->setText(file);
    ListTables();
}

void TOpenTableDialog::UpdateControls() {
    const bool sqlite = SqliteChoice->isChecked();
    SqliteFile->setEnabled(sqlite);
    BrowseButton->setEnabled(sqlite);
    Connection->setEnabled(!sqlite);
    Password->setEnabled(!sqlite);
    // Enter lists the tables first, and takes the table once one is selected.
    const bool listed = TableList->currentItem() != nullptr;
    QPushButton* ok = Buttons->button(QDialogButtonBox::Ok);
    // OK waits for a current row, so a choice accepted with it has a table name.
    ok->setEnabled(listed);
    ok->setDefault(listed);
    ListButton->setDefault(!listed);
}

} // namespace pivra
