// The editor's memory page and its OK: the counts a map would load, the fetch of every value
// count, and handing the edited map and limits to the cube.

#include "editor/cubeeditor.h"

#include "cube/cubebuildmessages.h"
#include "cube/pivracube.h"
#include "editor/cellestimate.h"
#include "editor/cubeeditormessages.h"
#include "editor/cubesnapshot.h"
#include "platform/designer.h"
#include "platform/exceptions.h"
#include "platform/numberformat.h"
#include "platform/uiservices.h"
#include "ui/showingerrors.h"

#include <QLabel>
#include <QLineEdit>

namespace pivra {

namespace {

// The limits a fetch builds under: room for every item, so that each one loads.
constexpr int32_t kFetchMaxDimensions = 16;
constexpr int32_t kFetchMaxSummaries = 32;
constexpr int32_t kFetchMaxCells = 200'000'000;

QString CellsText(int64_t Cells) {
    return Cells < 0 ? CubeEditorMessages::NotAvailable() : QString::number(Cells);
}

// The three limits as typed. All are read before any is used, so that a text that is no integer
// refuses the whole step.
struct TLimits {
    int32_t Dimensions, Summaries, Cells;
};

TLimits ReadLimits(const QLineEdit& Dims, const QLineEdit& Sums, const QLineEdit& Cells) {
    const int32_t dimensions = StrToInt(Dims.text());
    const int32_t summaries = StrToInt(Sums.text());
    const int32_t cells = StrToInt(Cells.text());
    return {dimensions, summaries, cells};
}

void WriteLimits(TPivraCube& Cube, const TLimits& Limits) {
    Cube.SetMaxDimensions(Limits.Dimensions);
    Cube.SetMaxSummaries(Limits.Summaries);
    Cube.SetMaxCells(Limits.Cells);
}

} // namespace

// The cube may be destroyed by someone else while the dialog is open.
void TQsxCubeEditor::RequireCube() const {
    if (!FCube) throw ECubeDesignError(CubeEditorMessages::NoCube());
}

void TQsxCubeEditor::ShowCounts() {
    if (!FEditMap) return;
    const TMapCounts counts = CountMap(*FEditMap);
    NActiveDims->setText(QString::number(counts.ActDims));
    NActiveSums->setText(QString::number(counts.ActSums));
    nDemandDims->setText(QString::number(counts.NeedDims + counts.ActDims));
    NDemandSums->setText(QString::number(counts.NeedSums + counts.ActSums));
    nCurrDims->setText(QString::number(counts.CurDims));
    nCurrSums->setText(QString::number(counts.CurSums));
    nDemandCells->setText(CellsText(counts.DemandCells()));
    nCurrCells->setText(CellsText(counts.CurrentCells()));
}

void TQsxCubeEditor::GetCellCountsClick() {
    ShowingErrors([this] {
        FetchCellCounts();
        FillFieldList();
        ShowCounts();
    });
}

// Builds the cube with every item as needed and room for all of them, so that the build tells
// each dimension's value count; the edited map takes the counts. The cube's design level and
// limits are then those of the dialog, whatever happened.
void TQsxCubeEditor::FetchCellCounts() {
    RequireCube();
    const TCubeDataLevel level = FCube->DesignDataLevel();
    const TLimits limits = ReadLimits(*MaxDims, *MaxSums, *MaxCells);
    struct TRestore {
        TPivraCube& Cube;
        TCubeDataLevel Level;
        TLimits Limits;
        ~TRestore() {
            Cube.SetDesignDataLevel(Level);
            WriteLimits(Cube, Limits);
        }
    } restore{*FCube, level, limits};

    TCubeDims everything;
    everything.Assign(FEditMap.get());
    WriteLimits(*FCube, {kFetchMaxDimensions, kFetchMaxSummaries, kFetchMaxCells});
    for (int i = 0; i < everything.Count(); ++i)
        everything.Items(i)->SetActiveFlag(diAsNeeded);
    FCube->SetDesignDataLevel(dlValues);
    TDataSet* dataSet = FCube->DataSet();
    if (!dataSet) return;
    FCountsFetched = true;
    if (dataSet->Active()) {
        FCube->ApplyDimensionMap(&everything, true);
    } else {
        FCube->SetDimensionMap(&everything);
        dataSet->Open();
    }
    const TCubeDims& built = *FCube->DimensionMap();
    for (int i = 0; i < FEditMap->Count() && i < built.Count(); ++i)
        FEditMap->Items(i)->SetValueCount(built.Items(i)->ValueCount());
}

void TQsxCubeEditor::ApplyChanges() {
    RequireCube();
    StoreItem();
    const TLimits limits = ReadLimits(*MaxDims, *MaxSums, *MaxCells);
    if (limits.Dimensions < FEditMap->ActiveDimensionCount())
        throw ECubeDesignError(FormatMessage(CubeBuildMessages::TooManyDimensions(),
                                             {QString::number(limits.Dimensions)}));
    if (limits.Summaries < FEditMap->ActiveSummaryCount())
        throw ECubeDesignError(FormatMessage(CubeBuildMessages::TooManySummaries(),
                                             {QString::number(limits.Summaries)}));
    const TCubeSnapshot before(*FCube);
    WriteLimits(*FCube, limits);
    try {
        ApplyMapToCube();
    } catch (const std::exception& refusal) {
        // The cube refused: it keeps its limits and its map, and the caller shows the refusal.
        // When the old map cannot be built again either, the cube is left closed: the one message
        // says so after the refusal, and names the second failure unless it says the same.
        before.RestoreLimits(*FCube);
        const QString failure = before.RestoreMap(*FCube);
        if (failure.isEmpty()) throw;
        const QString refused = QString::fromUtf8(refusal.what());
        throw ECubeDesignError(refused + QStringLiteral("\n\n") + CubeEditorMessages::CubeClosed() +
                               (failure == refused ? QStringLiteral(".") : ": " + failure));
    }
    KeepCurrentSummary(before.CurrentSummary());
    NotifyDesigner(FCube);
}

void TQsxCubeEditor::ApplyMapToCube() {
    if (FCube->MaxCells() > 0) {
        const TCellEstimate estimate = EstimateCells(*FEditMap);
        if (FCube->MaxCells() < estimate.Cells && estimate.SomeUnknown &&
            UiService<TMessageService>().ConfirmYesNo(CubeEditorMessages::FetchCountsQuestion()))
            FetchCellCounts();
    }
    // Through the setter, so that each item is loaded exactly when it must be; the cube then
    // chooses the others within its limits.
    for (int i = 0; i < FEditMap->Count(); ++i) {
        TCubeDim& item = *FEditMap->Items(i);
        item.SetActiveFlag(item.ActiveFlag());
    }
    FCube->ApplyDimensionMap(FEditMap.get(), FCountsFetched);
}

// The current summary survives the new map while it names a loaded summary; otherwise the first
// summary becomes current. A rebuild starts at the first summary, so a kept one is set again.
void TQsxCubeEditor::KeepCurrentSummary(int32_t Previous) {
    const int32_t loaded = FCube->SummaryCount();
    if (!FCube->Active() || loaded == 0) return;
    const int32_t kept = Previous >= 0 && Previous < loaded ? Previous : 0;
    if (FCube->CurrentSummary() != kept) FCube->SetCurrentSummary(kept);
}

} // namespace pivra
