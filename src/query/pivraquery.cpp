/*
 * Defines the out-of-line members of TPivraQuery and registers the class.
 */
#include "query/pivraquery.h"

#include "platform/classregistry.h"

TPivraQuery::TPivraQuery(QObject* Owner) : TQuery(Owner) {}

TPivraQuery::~TPivraQuery() = default;

void RegisterQueryClasses() {
    RegisterClass<TPivraQuery>();
}
