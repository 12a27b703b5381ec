#pragma once
// The Open Table dialog: a SQLite file (typed or chosen) or a PostgreSQL connection string with
// its password in a field of its own, then a table from the database's list. The dialog only
// gathers the choice (Choice()); the caller opens it (OpenTableInForm).
//
// A password typed into the connection string moves into the password field once the string is
// left, so that the string field never shows it; the password field shows no characters.

#include "demo/opentable.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pivra {

class TOpenTableDialog : public QDialog {
    Q_OBJECT
public:
    // Starts from Remembered (a database name without password, and a table).
    explicit TOpenTableDialog(const TTableChoice& Remembered, QWidget* Parent = nullptr);

    // The database as entered: the SQLite file, or the connection string with the password of
    // the password field.
    QString DatabaseName() const;
    // The database and the table selected in the list (the table empty while none is).
    TTableChoice Choice() const;

    // Fills the table list from the database entered; a database that does not open, or holds
    // no table, leaves the list empty and its message goes to the message service. True when
    // tables were listed.
    bool ListTables();
    // Moves a password out of the connection string field into the password field.
    void TakePasswordFromConnection();

    QRadioButton* SqliteChoice = nullptr;
    QLineEdit* SqliteFile = nullptr;
    QPushButton* BrowseButton = nullptr;
    QRadioButton* PostgresChoice = nullptr;
    QLineEdit* Connection = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* ListButton = nullptr;
    QListWidget* TableList = nullptr;
    QLabel* DatabaseLabel = nullptr; // which database the list shows, without password
    QDialogButtonBox* Buttons = nullptr;

private:
    void BrowseClick();
    void UpdateControls();

    QString FRememberedTable; // selected when the list first shows it
};

} // namespace pivra
