/*
 * Shows the records behind one cell of a view in a dialog and writes them out as CSV. The
 * constructor reads the records once into FRecords, Fill copies them into the table, and the
 * summary line is then built from FRecords and the cell's raw value. Export takes its rows from
 * the table rather than from FRecords, so the file follows the order the user has sorted into.
 * When reading raises an Exception, its message replaces the summary and export is disabled.
 */
#include "grid/recordswindow.h"

#include "cube/pivracube.h"
#include "platform/exceptions.h"
#include "source/outputtext.h"
#include "source/pivrasource.h"
#include "ui/showingerrors.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pivra {

namespace {
// Only marked for translation here; tr looks the text up at each call of Caption or ExportCaption,
// so a language chosen after start-up still takes effect.
const char* const kCaptionSource = QT_TRANSLATE_NOOP("pivra::TRecordsWindow", "Show records");
const char* const kExportCaptionSource =
    QT_TRANSLATE_NOOP("pivra::TRecordsWindow", "Export CSV...");
} // namespace

const QString TRecordsWindow::kCaption = QString::fromUtf8(kCaptionSource);
const QString TRecordsWindow::kExportCaption = QString::fromUtf8(kExportCaptionSource);

QString TRecordsWindow::Caption() {
    return tr(kCaptionSource);
}

QString TRecordsWindow::ExportCaption() {
    return tr(kExportCaptionSource);
}

namespace {

// The current summary's field (an average: its base field); empty without a summary.
QString SummaryField(const TPivraSource& Source) {
    TPivraCube* cube = Source.PivraCube();
    if (!cube || cube->SummaryCount() == 0) return {};
    const TSummary* summary = cube->DataCache().Summaries(cube->CurrentSummary());
    return summary ? summary->Name : QString();
}

} // namespace

TRecordsWindow::TRecordsWindow(TPivraSource& Source, int32_t Row, int32_t Col, QWidget* Parent)
    : QDialog(Parent) {
    setWindowTitle(Caption());
    FSummary = new QLabel(this);
    FTable = new QTableWidget(this);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FExport = new QPushButton(ExportCaption(), this);
    auto* close = new QPushButton(tr("Close"), this);
    connect(FExport, &QPushButton::clicked, this, &TRecordsWindow::AskAndExport);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FExport);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FSummary);
    layout->addWidget(FTable);
    layout->addLayout(buttons);
    resize(720, 420);

    QString problem;
    try {
        // The source is read only during construction: neither Source nor Row and Col are kept, so
        // later changes to the view do not reach an open window.
        FRecords = ReadCellRecords(Source, Row, Col, kRecordLimit, SummaryField(Source));
    } catch (const Exception& e) {
        // The assignment did not take place, so FRecords is still empty and Fill below builds an
        // empty table.
        problem = e.Message();
    }
    Fill();
    // Returning here also skips GetRawValue, which stands outside the try.
    if (!problem.isEmpty()) {
        FSummary->setText(problem);
        FExport->setEnabled(false);
        return;
    }
    // The records' sum of the summary's field beside the cell's value: the two agree.
    // The cell's value itself, also where the view shows it as a share or a running total.
    Variant raw;
    int32_t totals = 0;
    Source.GetRawValue(Row, Col, raw, totals);
    const QString cell = ValueText(raw, false);
    QString text = tr("%1 of %2 records").arg(FRecords.Rows.size()).arg(FRecords.Count);
    // The sum over every record behind the cell, also those past the first shown.
    const QString field = SummaryField(Source);
    if (FRecords.Columns.contains(field)) {
        // A null sum is shown as 0. Fifteen significant digits hide binary rounding: 0.1 + 0.2
        // reads 0.3, not 0.30000000000000004.
        const double sum = FRecords.Sum.IsNull() ? 0 : FRecords.Sum.AsDouble();
        text += tr(" · sum of %1: %2 · cell: %3").arg(field, QString::number(sum, 'g', 15), cell);
    }
    FSummary->setText(text);
}

void TRecordsWindow::Fill() {
    // With sorting on, setItem could move a row as soon as its sort column is filled, and the
    // row's remaining items would land in another record.
    FTable->setSortingEnabled(false);
    FTable->setColumnCount(int(FRecords.Columns.size()));
    FTable->setHorizontalHeaderLabels(FRecords.Columns);
    FTable->setRowCount(int(FRecords.Rows.size()));
    for (size_t r = 0; r < FRecords.Rows.size(); ++r)
        for (size_t c = 0; c < FRecords.Rows[r].size(); ++c) {
            const Variant& value = FRecords.Rows[r][c];
            auto* item = new QTableWidgetItem;
            // Numbers sort as numbers, everything else by its text.
            const uint16_t type = value.VarType();
            if (type == varInteger || type == varInt64 || type == varDouble ||
                type == varSmallint || type == varSingle || type == varCurrency)
                item->setData(Qt::DisplayRole, value.AsDouble());
            else
                item->setData(Qt::DisplayRole, ValueText(value, false));
            FTable->setItem(int(r), int(c), item);
        }
    // Sorts at once by the header's current section and order, so from here on a table row's
    // number is no index into FRecords.Rows.
    FTable->setSortingEnabled(true);
    FTable->horizontalHeader()->setSortIndicatorShown(true);
}

QString TRecordsWindow::CsvText() const {
    QStringList lines;
    QStringList header;
    for (const QString& column : FRecords.Columns)
        header << CsvField(column);
    lines << header.join(u',');
    for (int r = 0; r < FTable->rowCount(); ++r) {
        QStringList fields;
        // A cell without an item, as in a record with fewer values than columns, becomes an empty
        // field, which keeps the later fields in their columns.
        for (int c = 0; c < FTable->columnCount(); ++c)
            fields << CsvField(FTable->item(r, c) ? FTable->item(r, c)->text() : QString());
        lines << fields.join(u',');
    }
    return lines.join(u'\n') + u'\n';
}

bool TRecordsWindow::ExportTo(const QString& File, QString& Error) const {
    QFile file(File);
    // The write is tried only once the file is open; either failure leaves its reason in
    // errorString.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(CsvText().toUtf8()) < 0) {
        Error = QStringLiteral("%1: %2").arg(File, file.errorString());
        return false;
    }
    return true;
}

void TRecordsWindow::AskAndExport() {
    const QString file =
        QFileDialog::getSaveFileName(this, ExportCaption(), QString(), tr("CSV (*.csv)"));
    // An empty name means that the dialog was cancelled.
    if (file.isEmpty()) return;
    QString error;
    ShowingErrors([&] {
        // ExportTo reports failure by its result, so it is turned into an Exception for
        // ShowingErrors to meet.
        if (!ExportTo(file, error)) throw Exception(error);
    });
}

} // namespace pivra
