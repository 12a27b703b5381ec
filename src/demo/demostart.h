#pragma once
// The demo's start, apart from main(): where its data lives, the sample table written when it is
// missing, the classes its form names, the main form read from its form file, and the screenshot
// of the running form.

#include <QString>
#include <memory>

class QWidget;

namespace pivra {

class TForm1;

// The folder of the demo's tables: the setting PIVRA_DATA, else ./data.
QString DemoDataFolder();

// Makes sure Folder holds the table "orders.DB": when it is missing, the sample orders are written
// to a temporary file in Folder that is then renamed into place, so that no half-written table is
// ever found there and an existing one (or one another run wrote meanwhile) is never replaced.
// Returns the table's path. Raises Exception naming the folder or file when it cannot be written.
QString EnsureOrdersTable(const QString& Folder);

// Keeps the user's date settings when a date they write reads back as the same date; otherwise
// (a locale whose short dates spell the month, such as C's "1 Jan 2003") switches the short date
// to year/month/day digits, since the form's bin start is kept as a short date text.
void EnsureReadableShortDates();

// Registers every class the demo's form may name.
void RegisterDemoClasses();

// The form file bundled with the program.
QString BundledMainFormText();
// The text of the form file Path; raises Exception naming the file when it cannot be read.
QString ReadFormFile(const QString& Path);

// A new main form read from Text (the form file FileName), its handlers bound but not run.
// Raises the read error (naming the line) when the text is wrong, and an Exception naming the
// component and FileName when the form lacks a component the demo's code needs; nothing is left
// then.
std::unique_ptr<TForm1> CreateMainForm(const QString& Text,
                                       const QString& FileName = QStringLiteral("mainform.form"));

// Waits (running the event queue, at most TimeoutMs) until the form's grid and chart have painted
// once since the call, then writes the form's own rendering to File as PNG. Raises Exception
// saying what did not happen or could not be written.
void SaveFormScreenshot(TForm1& Form, const QString& File, int TimeoutMs = 20000);

} // namespace pivra
