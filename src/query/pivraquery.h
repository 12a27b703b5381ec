#pragma once
// TPivraQuery: the suite's query component, a TQuery (the records of an SQL statement of the
// database engine) with no state or behaviour of its own. It exists so that forms can name the
// suite's own query class beside its cube, source and controls.

#include "engine/query.h"
#include "pivra/core_export.h"

namespace pivra {

class PIVRA_CORE_EXPORT TPivraQuery : public TQuery {
    Q_OBJECT
public:
    explicit TPivraQuery(QObject* Owner = nullptr);
    ~TPivraQuery() override;
};

// Registers TPivraQuery with the class registry, so that forms can declare it.
PIVRA_CORE_EXPORT void RegisterQueryClasses();

} // namespace pivra
