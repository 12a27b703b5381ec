/*
 * Gives the dataset field kinds a Qt meta-object at namespace level, so that a value can be
 * converted to its identifier and back at run time, and makes the enumerators usable directly in
 * pivra.
 */
#pragma once
// The field types of datasets, streamed by their identifiers ("ftFloat").

#include "pivra/core_export.h"
#include <QObject>

namespace pivra {

namespace PivraFieldTypes {
Q_NAMESPACE_EXPORT(PIVRA_CORE_EXPORT)

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
};
// Records the enumerator names in the meta-object; renaming one changes its streamed text.
Q_ENUM_NS(TFieldType)

} // namespace PivraFieldTypes

using PivraFieldTypes::TFieldType;
using enum PivraFieldTypes::TFieldType;

} // namespace pivra
