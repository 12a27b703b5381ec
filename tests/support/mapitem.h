#pragma once
// The tests' map items: the item TCubeDims::AddFieldItem makes for a field of the test's dataset,
// as a designed map holds it (a form file's, the cube editor's), with the settings the tests vary.
// A summary keeps its field's name (the expected tables name it so, not by its display name);
// aligning the map drops an item whose field is gone, as it drops a designed one, so that maps
// with derived averages and the editor's changes of fields behave as designed maps do; the field
// type is given where a test builds a cache from field facts, without a dataset to take it from.

#include "dimmap/cubedim.h"
#include "platform/fieldtype.h"

#include <QString>

namespace pivra {

// A dimension or summary of Kind over Fieldname, named as the field, loaded as Flag says.
inline TCubeDim& AddItem(TCubeDims& Map, const QString& Fieldname, TDimFlags Kind,
                         TActiveFlags Flag = diActive) {
    TCubeDim& item = Map.AddFieldItem(Fieldname, Kind);
    item.SetName(Fieldname);
    item.SetNamesField(false);
    item.SetActiveFlag(Flag);
    return item;
}

// The same with the field's type.
inline TCubeDim& AddItem(TCubeDims& Map, const QString& Fieldname, TFieldType Type, TDimFlags Kind,
                         TActiveFlags Flag = diActive) {
    TCubeDim& item = AddItem(Map, Fieldname, Kind, Flag);
    item.SetFieldType(Type);
    return item;
}

// The same over the base field BaseName (a count or average of another field); an empty one
// is the item's own field.
inline TCubeDim& AddItem(TCubeDims& Map, const QString& Fieldname, TFieldType Type, TDimFlags Kind,
                         const QString& BaseName, TActiveFlags Flag = diActive) {
    TCubeDim& item = AddItem(Map, Fieldname, Type, Kind, Flag);
    if (!BaseName.isEmpty()) item.SetBaseName(BaseName);
    return item;
}

} // namespace pivra
