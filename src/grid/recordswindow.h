#pragma once
// The records behind one cell of a source's view in a window: the dataset's fields as sortable
// columns, the first 10,000 records, how many there are in all, the sum of the current summary's
// field over all of them (not only those shown) beside the cell's value, and Export CSV.

#include "source/drillthrough.h"

#include "pivra/widgets_export.h"
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pivra {

class TPivraSource;

class PIVRA_WIDGETS_EXPORT TRecordsWindow : public QDialog {
    Q_OBJECT
public:
    // The records of view row Row, column Col of Source. What reading them raises is shown in
    // the window's caption line instead of records.
    TRecordsWindow(TPivraSource& Source, int32_t Row, int32_t Col, QWidget* Parent = nullptr);

    static constexpr int64_t kRecordLimit = 10000;
    // The window's caption (also the label menu's item) and its export button's, in the
    // language in force; kCaption and kExportCaption are their source texts.
    static QString Caption();
    static QString ExportCaption();
    static const QString kCaption;       // "Show records"
    static const QString kExportCaption; // "Export CSV..."

    const TCellRecords& Records() const { return FRecords; }
    QTableWidget* Table() const { return FTable; }
    QLabel* Summary() const { return FSummary; }
    QPushButton* ExportButton() const { return FExport; }
    // The records as CSV: a header line, then one line per record, in the table's order.
    QString CsvText() const;
    // Writes CsvText to File; false with Error when it cannot be written.
    bool ExportTo(const QString& File, QString& Error) const;

private:
    void Fill();
    void AskAndExport();

    TCellRecords FRecords;
    QTableWidget* FTable = nullptr;
    QLabel* FSummary = nullptr;
    QPushButton* FExport = nullptr;
};

} // namespace pivra
