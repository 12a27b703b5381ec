#pragma once
// The seven typed growable arrays: TSmallIntArray, TIntArray, TSingleArray, TDoubleArray,
// TCurrencyArray, TWordArray and TStringArray.

#include "arrays/numericarrays.h"
#include "arrays/stringarray.h"
