#include "source/pivratablemodel.h"

#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/qvariantconversion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <algorithm>

namespace pivra {

// A reference to an object of static storage: bound before any dynamic initialisation runs.
const QString& TPivraTableModel::kTotalLabel = pivra::kTotalLabel;
const QString TPivraTableModel::kLevelSeparator = QStringLiteral(" / ");

// The model's attachment to the source. A notification that arrives while the model handles one
// (a view reacting to the reset pivots the source again) is not dropped: it asks for one more
// reset once the current handling is over, so the model never keeps a stale shape.
class TPivraTableModel::TLink : public TPivraDataLink {
public:
    explicit TLink(TPivraTableModel* Model) : FModel(Model) {}
    // Set to null by the model's destructor, so that the detaching notification of ~TPivraDataLink
    // does not reach a model being destroyed.
    TPivraTableModel* FModel;

    void Notify(TPivraNotifyKind Kind) override {
        if (!FModel) return;
        if (Busy) {
            FResetPending = true;
            return;
        }
        Busy = true;
        FModel->SourceNotified(Kind);
        while (FResetPending) {
            FResetPending = false;
            FModel->Reset();
        }
        Busy = false;
    }

private:
    bool FResetPending = false;
};

namespace {

bool IsNumber(const QVariant& Value) {
    switch (Value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

TPivraTableModel::TPivraTableModel(QObject* Parent)
    : QAbstractTableModel(Parent), FLink(std::make_unique<TLink>(this)) {}

TPivraTableModel::TPivraTableModel(TPivraSource* Source, QObject* Parent)
    : TPivraTableModel(Parent) {
    SetSource(Source);
}

TPivraTableModel::~TPivraTableModel() {
    FLink->FModel = nullptr;
}

TPivraSource* TPivraTableModel::Source() const {
    return FLink->PivraSource();
}

void TPivraTableModel::SetSource(TPivraSource* Source) {
    FLink->SetPivraSource(Source); // the link hears nkSourceChange and resets the model
}

// ---- Notifications

void TPivraTableModel::SourceNotified(TPivraNotifyKind Kind) {
    // A new summary changes the values only; the shape stays unless the source says otherwise.
    if (Kind == nkSummaryChange && SourceRows() == FRowCount && SourceCols() == FColCount) {
        if (FRowCount > 0 && FColCount > 0)
            emit dataChanged(index(0, 0), index(FRowCount - 1, FColCount - 1));
        return;
    }
    Reset();
}

// The source has already changed when it notifies, but no index of the old shape is handed out
// between the change and this reset: the counts the views know are swapped inside the bracket.
void TPivraTableModel::Reset() {
    beginResetModel();
    FRowCount = SourceRows();
    FColCount = SourceCols();
    endResetModel();
}

int TPivraTableModel::SourceRows() const {
    const TPivraSource* source = Source();
    return source && source->Active() ? source->RowCount() : 0;
}

int TPivraTableModel::SourceCols() const {
    const TPivraSource* source = Source();
    return source && source->Active() ? source->ColCount() : 0;
}

// Inside the shape the views know and inside the source's view as it is now.
bool TPivraTableModel::ValidCell(int Row, int Col) const {
    return Row >= 0 && Col >= 0 && Row < FRowCount && Col < FColCount && Row < SourceRows() &&
           Col < SourceCols();
}

// ---- Shape and cells

int TPivraTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FRowCount;
}

int TPivraTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FColCount;
}

QVariant TPivraTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || !ValidCell(Index.row(), Index.column())) return QVariant();
    TPivraSource& source = *Source();
    int32_t totalCount = 0;
    // Views call this from the event loop: a failing lookup shows an empty cell instead.
    try {
        switch (Role) {
        case Qt::DisplayRole: {
            QString text;
            source.GetValueText(Index.row(), Index.column(), text, totalCount);
            return text;
        }
        case Qt::UserRole:
            return ToQVariant(ViewCellValue(source, Index.row(), Index.column()));
        case Qt::TextAlignmentRole: {
            // By the summary's type: an empty cell's typed 0 aligns as the numbers around it.
            Variant value;
            source.GetValue(Index.row(), Index.column(), value, totalCount);
            return IsNumber(ToQVariant(value)) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                               : QVariant();
        }
        case TotalCountRole: {
            Variant value;
            source.GetValue(Index.row(), Index.column(), value, totalCount);
            return int(totalCount);
        }
        default:
            return QVariant();
        }
    } catch (const Exception&) {
        return QVariant();
    }
}

QHash<int, QByteArray> TPivraTableModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(Qt::UserRole, "value");
    names.insert(TotalCountRole, "totalCount");
    names.insert(Qt::TextAlignmentRole, "textAlignment");
    return names;
}

// ---- Headers

QVariant TPivraTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    const bool rows = Orientation == Qt::Vertical;
    if (Section < 0 || Section >= (rows ? FRowCount : FColCount) ||
        Section >= (rows ? SourceRows() : SourceCols()))
        return QVariant();
    if (Role == SortOrderRole) return SortOrderOf(Orientation, Section);
    if (Role == Qt::ToolTipRole && !rows && SortOrderOf(Orientation, Section).isValid())
        return SortOrderOf(Orientation, Section).toInt() == Qt::AscendingOrder
                   ? QCoreApplication::translate("pivra::Source", "Rows sorted by value, ascending")
                   : QCoreApplication::translate("pivra::Source",
                                                 "Rows sorted by value, descending");
    if (Role != Qt::DisplayRole && Role != Qt::UserRole && Role != TotalCountRole)
        return QVariant();
    const TDimGroup group = rows ? dgRows : dgColumns;
    THeaderPosition header;
    try {
        TViewTexts texts(*Source());
        header = ReadHeaderPosition(texts, group, Section);
    } catch (const Exception&) {
        return QVariant();
    }
    const QStringList& labels = header.Labels;
    const int levels = int(labels.size());
    const int totals = int(std::count(header.Totals.begin(), header.Totals.end(), true));
    // The levels up to and including the first that totals.
    const auto firstTotal = std::find(header.Totals.begin(), header.Totals.end(), true);
    const int shown =
        firstTotal == header.Totals.end() ? -1 : int(firstTotal - header.Totals.begin()) + 1;
    if (Role == Qt::UserRole) return labels;
    if (Role == TotalCountRole) return totals;
    if (levels == 0) return TotalLabel();
    return (shown < 0 ? labels : labels.mid(0, shown)).join(kLevelSeparator);
}

// ---- Sorting

int32_t TPivraTableModel::SortedRowDimension() const {
    TPivraSource* source = Source();
    if (!source || !source->Active() || source->OpenRowDims() == 0) return -1;
    return source->FindDimension(dgRows, source->OpenRowDims() - 1, true);
}

QVariant TPivraTableModel::SortOrderOf(Qt::Orientation Orientation, int Section) const {
    const int32_t dim = SortedRowDimension();
    if (Orientation != Qt::Horizontal || dim < 0 || Section != FColCount - 1) return QVariant();
    const TMemberSort sort = Source()->GetDimAnalysis(dim).Sort;
    if (sort == msValueAsc) return int(Qt::AscendingOrder);
    if (sort == msValueDesc) return int(Qt::DescendingOrder);
    return QVariant();
}

void TPivraTableModel::sort(int Column, Qt::SortOrder Order) {
    const int32_t dim = SortedRowDimension();
    if (dim < 0 || Column < 0 || Column >= FColCount) return;
    Source()->SetDimSort(dim, Order == Qt::AscendingOrder ? msValueAsc : msValueDesc);
}

} // namespace pivra
