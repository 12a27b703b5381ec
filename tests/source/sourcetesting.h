#pragma once
// Shared by the pivot source tests: a link and event recorder that writes one log of what the
// source published, in order; a source over the six-order sales cube; a cube of any number of
// dimensions with given member counts; the state written as text; and a consistency check of
// the normalised state that the tests run after every operation.

#include "cube/cubetesting.h"
#include "support/qstringprinter.h"
#include "support/salescube.h"

#include "cube/pivracube.h"
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pivra {

// The tests' view of the source's machinery (source/pivrasource_p.h): the state the stream
// reader gathers and the analyst's settings as the last publication resolved them.
class TPivraSourceTestPeer {
public:
    explicit TPivraSourceTestPeer(const TPivraSource& Source) : FSource(Source) {}
    const TPivotState& LoadingState() const { return FSource.d->LoadingState; }
    bool AnalysisResolved() const { return FSource.d->AnalysisView != nullptr; }

private:
    const TPivraSource& FSource;
};

inline TPivraSourceTestPeer Peer(const TPivraSource& Source) {
    return TPivraSourceTestPeer(Source);
}

inline QString KindName(TPivraNotifyKind Kind) {
    switch (Kind) {
    case nkStateChange:
        return QStringLiteral("nkStateChange");
    case nkSummaryChange:
        return QStringLiteral("nkSummaryChange");
    case nkLayoutChange:
        return QStringLiteral("nkLayoutChange");
    case nkNewDimensions:
        return QStringLiteral("nkNewDimensions");
    case nkSourceChange:
        return QStringLiteral("nkSourceChange");
    }
    return QStringLiteral("?");
}

// A link that writes "<Name>:<kind>" into Log for every notification.
class TRecordingLink : public TPivraDataLink {
public:
    TRecordingLink(QStringList& Log, QString Name) : FLog(Log), FName(std::move(Name)) {}
    ~TRecordingLink() override { SetPivraSource(nullptr); }
    void Notify(TPivraNotifyKind Kind) override { FLog << FName + ":" + KindName(Kind); }

private:
    QStringList& FLog;
    QString FName;
};

// Writes every event of Source into Log by its name.
inline void RecordEvents(TPivraSource& Source, QStringList& Log) {
    Source.OnBeforePivot = [&Log](QObject*) { Log << "OnBeforePivot"; };
    Source.OnAfterPivot = [&Log](QObject*) { Log << "OnAfterPivot"; };
    Source.OnStateChange = [&Log](QObject*) { Log << "OnStateChange"; };
    Source.OnNewDimensions = [&Log](QObject*) { Log << "OnNewDimensions"; };
    Source.OnLayoutChange = [&Log](QObject*) { Log << "OnLayoutChange"; };
    Source.OnSummaryChange = [&Log](QObject*) { Log << "OnSummaryChange"; };
}

inline const char* GroupName(TDimGroup Group) {
    static const char* names[] = {"rows", "cols", "other", "fixed", "none"};
    return Group <= dgNone ? names[Group] : "?";
}
inline const char* StateName(TDimState State) {
    static const char* names[] = {"closed", "open", "drilled", "fixed", "unset"};
    return State <= psUnset ? names[State] : "?";
}

// One dimension of a state as "group state Position/Level member", e.g. "rows open 0/0 -1".
inline std::string DimText(const TDimInfo& Info) {
    return std::string(GroupName(Info.Group)) + " " + StateName(Info.State) + " " +
           std::to_string(Info.Position) + "/" + std::to_string(Info.Level) + " " +
           std::to_string(Info.Member);
}

inline std::vector<std::string> StateText(const TPivraSource& Source) {
    std::vector<std::string> dims;
    for (int32_t dim = 0; dim < Source.State().DimInfo->Count(); ++dim)
        dims.push_back(DimText(Source.State().DimInfo->Items(dim)));
    return dims;
}

// The normalised state's invariants: distinct positions per group, levels 0, 1 ... in position
// order for the open dimensions of the rows and columns, -1 for every other dimension, counts
// that match the records.
inline ::testing::AssertionResult StateIsConsistent(const TPivraSource& Source) {
    const TDimInfoArray& infos = *Source.State().DimInfo;
    for (const TDimGroup group : {dgRows, dgColumns, dgOther, dgFixed, dgNone}) {
        std::map<int32_t, int32_t> byPosition; // position -> dim
        for (int32_t dim = 0; dim < infos.Count(); ++dim) {
            const TDimInfo& info = infos.Items(dim);
            if (info.Group != group) continue;
            if (!byPosition.emplace(info.Position, dim).second)
                return ::testing::AssertionFailure() << "two dimensions at position "
                                                     << info.Position << " of " << GroupName(group);
        }
        int32_t level = 0;
        for (const auto& [position, dim] : byPosition) {
            const TDimInfo& info = infos.Items(dim);
            const bool levelled = (group == dgRows || group == dgColumns) && info.State == psOpen;
            const int32_t expected = levelled ? level++ : -1;
            if (info.Level != expected)
                return ::testing::AssertionFailure() << "dimension " << dim << " has level "
                                                     << info.Level << ", expected " << expected;
        }
        if (group == dgRows && Source.OpenRowDims() != level)
            return ::testing::AssertionFailure() << "OpenRowDims " << Source.OpenRowDims();
        if (group == dgColumns && Source.OpenColDims() != level)
            return ::testing::AssertionFailure() << "OpenColDims " << Source.OpenColDims();
    }
    if (Source.RowDims() != infos.CountInGroup(dgRows, false) ||
        Source.ColDims() != infos.CountInGroup(dgColumns, false))
        return ::testing::AssertionFailure() << "RowDims/ColDims do not match the records";
    return ::testing::AssertionSuccess();
}

// A cube over a memory dataset with dimensions D0, D1 ... (integer members 0 .. n-1 each) and
// one sum "Amount"; Fill adds one record per combination (value 1 + index), or only those a
// filter keeps.
class TGridCube {
public:
    explicit TGridCube(std::vector<int> MemberCounts) : FCounts(std::move(MemberCounts)) {
        Data.setObjectName("Grid");
        TCubeDims map;
        for (size_t d = 0; d < FCounts.size(); ++d) {
            const QString name = QStringLiteral("D%1").arg(d);
            Data.AddField(name, ftInteger);
            AddItem(map, name, dimDimension);
        }
        Data.AddField("Amount", ftFloat);
        AddItem(map, "Amount", dimSum);
        Cube.setObjectName("GridCube");
        Cube.SetShowProgressDialog(false);
        Cube.SetMaxDimensions(16);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Data);
    }
    template <typename Keep>
    void Fill(Keep Filter) {
        std::vector<int> at(FCounts.size(), 0);
        for (int record = 0;; ++record) {
            if (Filter(at)) {
                std::vector<Variant> values;
                for (const int v : at)
                    values.emplace_back(v);
                values.emplace_back(double(record + 1));
                Data.AppendRecord(values);
            }
            size_t d = FCounts.size();
            while (d-- > 0 && ++at[d] == FCounts[d])
                at[d] = 0;
            if (d == size_t(-1)) break;
        }
    }
    void Open() {
        if (Data.StoredRecordCount() == 0) Fill([](const std::vector<int>&) { return true; });
        Data.Open();
    }

    TMemoryDataSet Data;
    TPivraCube Cube;

private:
    std::vector<int> FCounts;
};

// Bins the sales cube's Product as a single-value set on "Pear" (before the cube is opened), so
// that the source fixes it to that value.
inline void FixProductToPear(TSalesCube& Sales) {
    TCubeDims map;
    map.Assign(Sales.Cube.DimensionMap());
    TCubeDim& product = *map.Items(2);
    product.SetFieldType(ftString);
    product.SetBinType(binSet);
    product.SetStartValue("Pear");
    Sales.Cube.SetDimensionMap(&map);
}

// A source over the sales cube, its events and one link recorded in Log.
class SalesSourceTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        Sales.Open();
        Source.SetPivraCube(&Sales.Cube);
        RecordEvents(Source, Log);
        Link.SetPivraSource(&Source);
        Log.clear();
    }
    void TearDown() override {
        Link.SetPivraSource(nullptr);
        TFixedSettingsTest::TearDown();
    }

    TSalesCube Sales;
    TPivraSource Source;
    QStringList Log;
    TRecordingLink Link{Log, "link"};
};

// The log of one pivot publication of Kind.
inline QStringList PublicationLog(TPivraNotifyKind Kind) {
    const QString kind = KindName(Kind);
    return {"OnBeforePivot", "link:" + kind, "On" + kind.mid(2), "OnAfterPivot"};
}

} // namespace pivra
