/*
 * Builds a dimension as an array whose element type follows its field type.
 */
#include "cube/dimension.h"

#include "dimmap/dimensionitem.h"

namespace pivra {

TDimension::TDimension(int32_t Capacity, TFieldType DataType)
    : TCustomArray(Capacity, FieldVarType(DataType)) {}

} // namespace pivra
