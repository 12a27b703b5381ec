/*
 * Thin free functions that pass session calls on to Session(), narrow a dataset by a checked Qt
 * cast and register three classes.
 */
#include "engine/engineinterface.h"

#include "platform/classregistry.h"

namespace pivra {

bool DefaultSessionActive() {
    return Session().Active();
}

void StartEngine() {
    Session().Start();
}

TDBDataSet* EngineDataSet(TDataSet* DataSet) {
    return qobject_cast<TDBDataSet*>(DataSet);
}

void RegisterEngineClasses() {
    RegisterClass<TDatabase>();
    RegisterClass<TTable>();
    RegisterClass<TQuery>();
}

} // namespace pivra
