/*
 * Builds a dimension's value array, its element type translated from the field type.
 */
#include "cube/dimension.h"

#include "dimmap/dimensionitem.h"

TDimension::TDimension(int32_t Capacity, TFieldType DataType)
    : TCustomArray(Capacity, FieldVarType(DataType)) {}
