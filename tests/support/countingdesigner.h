#pragma once
// A form designer that counts how often a designed component told it of a change.

#include "platform/designer.h"

namespace pivra {

class TCountingDesigner : public TFormDesigner {
public:
    void Modified() override { ++Count; }
    int Count = 0;
};

} // namespace pivra
