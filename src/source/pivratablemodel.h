#pragma once
// TPivraTableModel: the pivoted view of a TPivraSource as a Qt table model, so that any Qt item
// view or QML table can show it. One model row per row position of the view, one model column per
// column position; totals and subtotals are ordinary rows and columns.
//
// Roles of data():
//   Qt::DisplayRole        the cell's text as the current summary formats it (GetValueText)
//   Qt::UserRole           the cell's raw value; an invalid QVariant where the cell is empty (no
//                          record contributes to it), where GetValue would give a typed 0
//   TotalCountRole         how many open dimensions are at a total position there (0: detail)
//   Qt::TextAlignmentRole  right and vertically centred for numbers
// QML delegates read them as display, value, totalCount and textAlignment (roleNames()).
// Roles of headerData():
//   Qt::DisplayRole        the position's label of every open level, outermost first, joined by
//                          kLevelSeparator; at a subtotal or total the labels stop at the first
//                          level that totals, which shows TotalLabel() ("East / 小計/總計");
//                          an axis without open dimensions has one position, TotalLabel()
//   Qt::UserRole           QStringList: the label of every open level (TotalLabel() where totalled)
//   TotalCountRole         the number of open levels at a total position there
//
// The model follows the source's notifications: a new layout, new dimensions, a change of the
// cube's state or of the source itself reset the model; a new current summary changes every cell.
// A source that is missing or not active shows no rows and no columns.

#include "source/pivrasource.h"
#include "source/viewtable.h"

#include "pivra/core_export.h"
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <memory>

namespace pivra {

class PIVRA_CORE_EXPORT TPivraTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TRole {
        TotalCountRole = Qt::UserRole + 1,
        // headerData of a column: the Qt::SortOrder of the rows when sort() sorted them by that
        // column's values; invalid otherwise.
        SortOrderRole = Qt::UserRole + 2,
    };
    static const QString& kTotalLabel;    // "小計/總計", the source text of TotalLabel()
    static const QString kLevelSeparator; // " / "

    explicit TPivraTableModel(QObject* Parent = nullptr);
    explicit TPivraTableModel(TPivraSource* Source, QObject* Parent = nullptr);
    ~TPivraTableModel() override;

    TPivraSource* Source() const;
    // Attaches the model to Source (nullptr detaches it) and resets the model.
    void SetSource(TPivraSource* Source);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation,
                        int Role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Sorts the rows by value through the source, no proxy needed: the innermost open row
    // dimension's members by the current summary at their subtotals, within each outer run
    // (the values of the total column, the one sort() takes; Column must be a column of the
    // view). The model resets through the source's notification.
    void sort(int Column, Qt::SortOrder Order = Qt::AscendingOrder) override;

private:
    class TLink;
    friend class TLink;

    // Reacts to one notification of the source (through the link).
    void SourceNotified(TPivraNotifyKind Kind);
    void Reset();
    // The view's counts as the source has them now (0 x 0 without an active source).
    int SourceRows() const;
    int SourceCols() const;
    bool ValidCell(int Row, int Col) const;
    // The dimension sort() orders (the innermost open row dimension), or -1.
    int32_t SortedRowDimension() const;
    QVariant SortOrderOf(Qt::Orientation Orientation, int Section) const;

    std::unique_ptr<TLink> FLink;
    // The counts the attached views know: taken inside each reset, so that rowCount() and
    // columnCount() keep answering the old shape until the model announces the new one.
    int FRowCount = 0, FColCount = 0;
};

} // namespace pivra
