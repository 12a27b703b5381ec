// The source's state in its form's stream: six defined properties, always all six in this order.
// "DimensionInfo" comes last because reading it applies what the five before it gathered.
//
//   DimensionCount = 2  SummaryCount = 1  CurrentSummary = 0  SparseRows = False
//   SparseCols = False  DimensionInfo = (2 -1 2 0 -1  1 0 1 0 -1)
//
// Five integers per dimension: group code, Level, state code, Position, Member.
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"
#include "source/sourceclasses.h"

#include "platform/classregistry.h"
#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"

#include <QCoreApplication>
#include <cstdint>
#include <limits>
#include <vector>

namespace pivra {

namespace {

constexpr int32_t kIntegersPerDimension = 5;

int32_t GroupCode(TDimGroup Group) {
    switch (Group) {
    case dgRows:
        return 1;
    case dgColumns:
        return 2;
    case dgOther:
        return 3;
    default:
        return 0; // fixed and unplaced dimensions are stored unplaced
    }
}

TDimGroup GroupOfCode(int64_t Code) {
    switch (Code) {
    case 1:
        return dgRows;
    case 2:
        return dgColumns;
    case 3:
        return dgOther;
    default:
        return dgNone; // 0, and codes the format does not define
    }
}

int32_t StateCode(TDimState State) {
    switch (State) {
    case psOpen:
        return 1;
    case psClosed:
        return 2;
    case psDrilled:
        return 3;
    case psFixed:
        return 4;
    default:
        return 0;
    }
}

TDimState StateOfCode(int64_t Code) {
    switch (Code) {
    case 0:
        return psUnset;
    case 1:
        return psOpen;
    case 3:
        return psDrilled;
    case 4:
        return psFixed;
    default:
        return psClosed; // 2, and codes the format does not define
    }
}

// A stored integer that must fit the state's 32-bit fields (and, for a count, not be negative).
int32_t StoredInt(TReader& Reader, int64_t Value, const char* Name, int64_t Min = INT32_MIN) {
    if (Value < Min || Value > std::numeric_limits<int32_t>::max())
        Reader.Error(FormatMessage(
            QCoreApplication::translate("pivra::Source", "%s value %s is out of range"),
            {QString::fromLatin1(Name), QString::number(Value)}));
    return int32_t(Value);
}

} // namespace

void TPivraSource::DefineProperties(TFiler* Filer) {
    Filer->DefineProperty(
        QStringLiteral("DimensionCount"),
        [this](TReader& r) {
            d->LoadingState.DimensionCount = StoredInt(r, r.ReadInteger(), "DimensionCount", 0);
        },
        [this](TWriter& w) { w.WriteInteger(FState.DimInfo ? FState.DimInfo->Count() : 0); }, true);
    Filer->DefineProperty(
        QStringLiteral("SummaryCount"),
        [this](TReader& r) {
            d->LoadingState.SummaryCount = StoredInt(r, r.ReadInteger(), "SummaryCount");
        },
        [this](TWriter& w) { w.WriteInteger(FState.SummaryCount); }, true);
    Filer->DefineProperty(
        QStringLiteral("CurrentSummary"),
        [this](TReader& r) {
            d->LoadingState.CurrentSummary = StoredInt(r, r.ReadInteger(), "CurrentSummary");
        },
        [this](TWriter& w) { w.WriteInteger(FState.CurrentSummary); }, true);
    Filer->DefineProperty(
        QStringLiteral("SparseRows"),
        [this](TReader& r) { d->LoadingState.SparseRows = r.ReadBoolean(); },
        [this](TWriter& w) { w.WriteBoolean(FState.SparseRows); }, true);
    Filer->DefineProperty(
        QStringLiteral("SparseCols"),
        [this](TReader& r) { d->LoadingState.SparseCols = r.ReadBoolean(); },
        [this](TWriter& w) { w.WriteBoolean(FState.SparseCols); }, true);
    d->DefineAnalysisProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("DimensionInfo"), [this](TReader& r) { d->ReadDimensionInfo(r); },
        [this](TWriter& w) { d->WriteDimensionInfo(w); }, true);
}

void TPivraSource::TPrivate::WriteDimensionInfo(TWriter& Writer) const {
    Writer.WriteListBegin();
    const TDimInfoArray& infos = *q.FState.DimInfo;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        Writer.WriteInteger(GroupCode(info.Group));
        Writer.WriteInteger(info.Level);
        Writer.WriteInteger(StateCode(info.State));
        Writer.WriteInteger(info.Position);
        Writer.WriteInteger(info.Member);
    }
    Writer.WriteListEnd();
}

void TPivraSource::TPrivate::ReadDimensionInfo(TReader& Reader) {
    std::vector<int32_t> values;
    Reader.ReadListBegin();
    while (!Reader.EndOfList())
        values.push_back(StoredInt(Reader, Reader.ReadInteger(), "DimensionInfo"));
    const int32_t count = LoadingState.DimensionCount;
    // The list must describe exactly the dimensions announced before it; anything else is a
    // damaged form, and guessing would silently misplace dimensions. Checked before the list's
    // end is consumed, so that the error names the list's line.
    if (int64_t(values.size()) != int64_t(count) * kIntegersPerDimension)
        Reader.Error(FormatMessage(
            QCoreApplication::translate(
                "pivra::Source", "DimensionInfo holds %s integers, but DimensionCount %s needs %s"),
            {QString::number(values.size()), QString::number(count),
             QString::number(int64_t(count) * kIntegersPerDimension)}));
    Reader.ReadListEnd();

    LoadingState.DimInfo = std::make_unique<TDimInfoArray>(count);
    for (int32_t dim = 0; dim < count; ++dim) {
        const int32_t* five = values.data() + size_t(dim) * kIntegersPerDimension;
        TDimInfo& info = LoadingState.DimInfo->Items(dim);
        info.Group = GroupOfCode(five[0]);
        info.Level = five[1];
        info.State = StateOfCode(five[2]);
        info.Position = five[3];
        info.Member = five[4];
    }
    // One publication for the whole stored state (RestoreState's bracket). The loading state
    // starts afresh afterwards, so that a later read does not inherit this one's values.
    const auto clearLoadingState = [this] {
        TPivotState fresh;
        LoadingState.Assign(fresh);
    };
    try {
        q.RestoreState(LoadingState);
    } catch (...) {
        clearLoadingState();
        throw;
    }
    clearLoadingState();
}

void RegisterSourceClasses() {
    RegisterClass<TPivraSource>();
}

} // namespace pivra
