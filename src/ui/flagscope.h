#pragma once
#include "pivra/widgets_export.h"
// Sets a flag for the life of a scope and puts back the value it had, also when the scope is
// left by an exception.

namespace pivra {

class PIVRA_WIDGETS_EXPORT TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = FOld; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld; // the value to put back
};

} // namespace pivra
