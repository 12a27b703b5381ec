/*
 * Implements the average as a quotient of two summaries, with operand order fixed as sum, then
 * count.
 */
#include "cube/aggdefinition.h"

#include "platform/exceptions.h"

namespace pivra {

int32_t TAggDefinition::Operand(int32_t Position) const noexcept {
    if (Position < 0 || Position >= int32_t(FOperands.size())) return -1;
    return FOperands[size_t(Position)];
}

void TAggDefinition::SetAverage(int32_t SumIndex, int32_t CountIndex) {
    FOperands = {SumIndex, CountIndex};
    FCombine = DivideValues;
}

Variant DivideValues(const std::vector<Variant>& Values) {
    // With fewer than two values, at() raises std::out_of_range, which this catch lets through.
    try {
        return Values.at(0) / Values.at(1);
    } catch (const EZeroDivide&) {
        return Variant(0.0); // a division gives a double, also this one
    }
}

} // namespace pivra
