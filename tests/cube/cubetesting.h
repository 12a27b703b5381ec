#pragma once
// Shared by the cube storage tests: coordinates written as lists, a cache filled the way a build
// fills it (dimensions with their builders, summaries, rows, the sorted copy, the index build),
// fakes of the event queue and the screen cursor, and a consistency check of the cell index
// that the tests run after every build.

#include "arrays/arraytesting.h"
#include "cube/cellindexbuild.h"
#include "cube/datacache.h"
#include "cube/progressdialog.h"
#include "platform/exceptions.h"
#include "platform/formatsettings.h"
#include "platform/uiservices.h"

#include "support/fixedsettingstest.h"
#include "support/qstringprinter.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace pivra {

inline const QString kTooMuchData = QStringLiteral("資料量太大,請先設定過濾條件. ");
inline const QString kCannotBuildSummary = QStringLiteral("無法建置統計資料.");
inline const QString kUserCanceled = QStringLiteral("你放棄了資料統計.");

inline QString ListIndexError(int Index) {
    return QStringLiteral("List index out of bounds (%1)").arg(Index);
}

// A coordinate written as a list: TCoord{1, -1}.
class TCoord {
public:
    TCoord(std::initializer_list<int> Entries) {
        for (const int entry : Entries)
            FArray.SetItems(FArray.Count(), int16_t(entry));
    }
    explicit TCoord(const std::vector<int16_t>& Entries) {
        for (const int16_t entry : Entries)
            FArray.SetItems(FArray.Count(), entry);
    }
    operator const TSmallIntArray&() const { return FArray; }
    const TSmallIntArray& Array() const { return FArray; }

private:
    TSmallIntArray FArray;
};

inline std::string CoordText(const std::vector<int16_t>& Entries) {
    std::ostringstream out;
    out << "(";
    for (size_t i = 0; i < Entries.size(); ++i)
        out << (i ? "," : "") << Entries[i];
    out << ")";
    return out.str();
}

// The entries of the cell index, in address order.
inline std::vector<int32_t> RowEntries(const TDataCache& Cache) {
    std::vector<int32_t> rows;
    for (int32_t cell = 0; cell < Cache.CellIndex()->Count(); ++cell)
        rows.push_back(Cache.CellIndex()->Row(cell));
    return rows;
}

// A cache filled the way a build fills it. Fields are numbered in the order dimensions and
// summaries are added; a field summary's map index is its field index.
class TCacheBuilder {
public:
    TCacheBuilder() { Cache.Open(); }

    TDimension& AddDimension(const QString& FieldName, TFieldType DataType) {
        auto dim = std::make_unique<TDimension>(1, DataType);
        dim->FieldIndex = FNextField;
        dim->FieldName = FieldName;
        dim->Definition.SetDataType(DataType);
        auto builder = std::make_unique<TBuilderDim>(1, DataType);
        builder->FieldIndex = FNextField++;
        builder->FieldName = FieldName;
        TDimension& added = *dim;
        const int32_t position = Cache.AddDimension(std::move(dim));
        Builders.insert(Builders.begin() + position, std::move(builder));
        return added;
    }

    TSummary& AddSummary(const QString& Name, TFieldType DataType, TDimFlags Kind = dimSum) {
        return Take(std::make_unique<TSummary>(1, DataType), Name, Kind);
    }

    TSummary& AddRawCount(const QString& Name) {
        return Take(TSummary::CreateRawCount(1), Name, dimCount);
    }

    // An average of the summaries made from map items SumIndex and CountIndex.
    TSummary& AddAverage(const QString& Name, int32_t SumIndex, int32_t CountIndex) {
        auto summary = std::make_unique<TSummary>(1, ftFloat);
        summary->Kind = dimAverage;
        summary->Name = Name;
        summary->MapIndex = FNextField++;
        summary->Aggregate.SetAverage(SumIndex, CountIndex);
        summary->Definition.SetDataType(ftFloat);
        summary->Lookup = &TDataCache::LookupAverage;
        TSummary& added = *summary;
        Cache.AddSummary(std::move(summary));
        return added;
    }

    // One data row: a value per dimension and per field summary, in the order they were added.
    void AddRow(const std::vector<Variant>& DimValues, const std::vector<Variant>& SumValues) {
        for (size_t d = 0; d < Builders.size(); ++d)
            Builders[d]->SetValue(FRows, DimValues.at(d));
        size_t s = 0;
        for (int32_t i = 0; i < Cache.SummaryCount(); ++i) {
            TSummary& summary = *Cache.Summaries(i);
            if (!summary.IsDerived()) summary.SetValue(FRows, SumValues.at(s++));
        }
        ++FRows;
    }

    // The copy of each builder into its dimension as sorted distinct values, then the index.
    void Build(const TCapacityErrorEvent& OnLowCapacity = {}) {
        CopyBuilders();
        BuildCellIndex(Cache, Builders, OnLowCapacity);
    }
    void CopyBuilders() {
        for (size_t d = 0; d < Builders.size(); ++d)
            Cache.Dimensions(int32_t(d))->CopyFrom(*Builders[d], true, true);
    }

    TDataCache Cache;
    TBuilderDims Builders;

private:
    TSummary& Take(std::unique_ptr<TSummary> Summary, const QString& Name, TDimFlags Kind) {
        Summary->Kind = Kind;
        Summary->Name = Name;
        Summary->FieldIndex = FNextField;
        Summary->MapIndex = FNextField++;
        Summary->Lookup = &TDataCache::LookupCell;
        Summary->Definition.SetDataType(ftFloat);
        TSummary& added = *Summary;
        Cache.AddSummary(std::move(Summary));
        return added;
    }

    int32_t FNextField = 0;
    int32_t FRows = 0;
};

// The invariants of a built cell index:
// - one key and one entry per cell, the cell count the product of (value count + 1), and each
//   dimension's stride the product of (count + 1) over the later ones;
// - a key's entries read back to its own address;
// - detail cells hold -1 or a row; total cells hold a mark (-1 .. -4);
// - rows are numbered 0, 1, 2, ... in address order, and the row count is Count - EmptyCount -
//   TotalCount;
// - a detail cell holding row r has the coordinate of row r's builder values.
inline ::testing::AssertionResult IndexIsConsistent(const TDataCache& Cache,
                                                    const TBuilderDims& Builders) {
    const TCellKeys& keys = *Cache.CellKeys();
    const TIndexInfo& index = *Cache.CellIndex();
    int64_t cells = 1;
    for (int32_t d = Cache.DimensionCount() - 1; d >= 0; --d) {
        if (Cache.Dimensions(d)->Stride != cells)
            return ::testing::AssertionFailure()
                   << "dimension " << d << " has stride " << Cache.Dimensions(d)->Stride
                   << ", expected " << cells;
        cells *= Cache.Dimensions(d)->Count() + 1;
    }
    if (keys.Count() != cells || index.Count() != cells)
        return ::testing::AssertionFailure() << keys.Count() << " keys and " << index.Count()
                                             << " entries for " << cells << " cells";
    int32_t nextRow = 0;
    TSmallIntArray key;
    for (int32_t cell = 0; cell < cells; ++cell) {
        keys.GetKey(cell, key);
        const std::vector<int16_t> entries(key.Data(), key.Data() + key.Count());
        if (keys.AddressOf(entries) != cell)
            return ::testing::AssertionFailure()
                   << "key " << CoordText(entries) << " of cell " << cell << " reads back as "
                   << keys.AddressOf(entries);
        const int32_t entry = index.Row(cell);
        const bool total = keys.HasAllEntry(cell);
        if (total ? (entry < -4 || entry > -1) : entry < -1)
            return ::testing::AssertionFailure()
                   << "cell " << cell << " " << CoordText(entries) << " holds " << entry;
        if (total || entry < 0) continue;
        if (entry != nextRow)
            return ::testing::AssertionFailure()
                   << "cell " << cell << " holds row " << entry << ", expected " << nextRow;
        ++nextRow;
        for (int32_t d = 0; d < Cache.DimensionCount(); ++d) {
            const int32_t valueIndex =
                Cache.Dimensions(d)->IndexOf(Builders[size_t(d)]->GetValue(entry));
            if (valueIndex != entries[size_t(d)])
                return ::testing::AssertionFailure()
                       << "row " << entry << " sits at " << CoordText(entries)
                       << " but its value of dimension " << d << " is value " << valueIndex;
        }
    }
    if (nextRow != index.Count() - index.EmptyCount() - index.TotalCount())
        return ::testing::AssertionFailure()
               << nextRow << " rows, but Count - EmptyCount - TotalCount is "
               << index.Count() - index.EmptyCount() - index.TotalCount();
    return ::testing::AssertionSuccess();
}

// An event queue that runs on every poll of the progress dialog (its clock advances by the
// dialog's interval each time it is read) and presses the dialog's cancel button at a chosen run.
class TCancellingEvents : public TEventService {
public:
    void ProcessMessages() override {
        ++Runs;
        if (CancelAtRun > 0 && Runs == CancelAtRun && ProgressDialog())
            ProgressDialog()->CancelButtonClick();
    }
    std::chrono::milliseconds Now() const override {
        FTime += TProgressDialog::EventInterval;
        return FTime;
    }

    int Runs = 0;        // ProcessMessages calls: one per poll
    int CancelAtRun = 0; // 0: never

private:
    mutable std::chrono::milliseconds FTime{0};
};

// A screen cursor that records every cursor set, installed for the life of the object.
class TRecordingCursor : public TCursorService {
public:
    void SetScreenCursor(TCursor Cursor) override {
        Set.push_back(Cursor);
        TCursorService::SetScreenCursor(Cursor);
    }
    std::vector<TCursor> Set;

private:
    TUiServiceScope<TCursorService> FScope{*this};
};

} // namespace pivra
