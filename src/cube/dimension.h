#pragma once
// TDimension: a loaded dimension of the cache, its values and how to show them. In the cache a
// dimension holds its sorted distinct values; value index v is the coordinate entry v.
// TBuilderDim: the same during a build, holding the dimension's value of every data row in row
// order; it lives only for the build.

#include "arrays/customarray.h"
#include "cube/fielddefinition.h"
#include "dimmap/dimenums.h"
#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TDimension : public TCustomArray {
public:
    // Values of the Variant type that FieldVarType gives for DataType; a type no array holds
    // raises EUnsupportedTypeError. The definition starts empty.
    TDimension(int32_t Capacity, TFieldType DataType);

    int32_t FieldIndex = 0; // position of the dimension's field in the dataset
    // Cells between consecutive values of this dimension in the cell table: the product of
    // (value count + 1) over the later dimensions. Set by the index build.
    int32_t Stride = 0;
    TDimFlags Kind = dimDimension; // the map item's DimensionType
    TFieldDefinition Definition;   // how the values are shown
    QString FieldName;             // the dataset field's name
};

class PIVRA_CORE_EXPORT TBuilderDim : public TDimension {
public:
    using TDimension::TDimension;
};

// The builder dimensions of one build, in the order of the cache's dimensions.
using TBuilderDims = std::vector<std::unique_ptr<TBuilderDim>>;

} // namespace pivra
