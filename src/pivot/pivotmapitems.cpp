#include "pivot/pivotmapitems.h"

#include "cube/pivracube.h"
#include "dimmap/bindata.h"
#include "dimmap/binning.h"
#include "dimmap/cubedim.h"
#include "platform/exceptions.h"
#include "source/pivrasource.h"

#include <QCoreApplication>

namespace pivra {

TPivraCube* SourceCube(const TPivraSource* Source) {
    return Source ? Source->PivraCube() : nullptr;
}

int LoadedDimensionItem(const TCubeDims& Map, int Dim) {
    return Map.LoadedItemIndex(Dim, true);
}

QString FixedValueText(const TPivraSource& Source, int Dim) {
    TPivraCube* cube = SourceCube(&Source);
    if (!cube || !cube->DimensionMap()) return QString();
    const int index = LoadedDimensionItem(*cube->DimensionMap(), Dim);
    if (index < 0) return QString();
    const TBinData* bins = cube->DimensionMap()->Items(index)->BinData();
    if (!bins || bins->BinCount() == 0 || bins->BinValueCountAt(0) == 0) return QString();
    Variant value;
    bins->GetBinValueAt(0, 0, value);
    return FormatVariant(value, QString());
}

std::vector<int> OnDemandItems(const TCubeDims& Map) {
    std::vector<int> items;
    for (int i = 0; i < Map.Count(); ++i) {
        const TCubeDim& item = *Map.Items(i);
        if (!item.Active() && item.ActiveFlag() != diInactive) items.push_back(i);
    }
    return items;
}

QString CannotLoadMessage() {
    return QCoreApplication::translate("pivra::TPivotButton", "需求之資訊無法載入. ");
}

void ApplyMapOrExplain(TPivraCube& Cube, TCubeDims& Map) {
    try {
        Cube.ApplyDimensionMap(&Map, true);
    } catch (const EDimensionMapError& Error) {
        throw Exception(CannotLoadMessage() + Error.Message());
    }
}

void AskToLoad(TCubeDims& Copy, int Index) {
    // The map's own item guard is for the cube's map; a copy's items switch through the base.
    for (int i = 0; i < Copy.Count(); ++i)
        static_cast<TDimensionItem&>(*Copy.Items(i)).SetActive(false);
    if (Index < 0 || Index >= Copy.Count()) return;
    TDimensionItem& item = *Copy.Items(Index);
    // A derived summary (DerivedFrom 0 is a derivation from the first item) is computed from
    // its sum and count; the cube loads it once both are loaded.
    if (item.DimensionType() == dimDimension || item.DerivedFrom() < 0) {
        item.SetActive(true);
        return;
    }
    int sum = -1, count = -1;
    if (Copy.FindSumAndCount(Index, sum, count)) {
        static_cast<TDimensionItem&>(*Copy.Items(sum)).SetActive(true);
        static_cast<TDimensionItem&>(*Copy.Items(count)).SetActive(true);
    }
}

} // namespace pivra
