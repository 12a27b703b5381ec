/*
 * Passes the owner on to TQuery and puts TPivraQuery in the class registry.
 */
#include "query/pivraquery.h"

#include "platform/classregistry.h"

namespace pivra {

TPivraQuery::TPivraQuery(QObject* Owner) : TQuery(Owner) {}

TPivraQuery::~TPivraQuery() = default;

void RegisterQueryClasses() {
    RegisterClass<TPivraQuery>();
}

} // namespace pivra
