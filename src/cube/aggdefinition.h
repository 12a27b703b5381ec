#pragma once
// TAggDefinition: how a derived summary combines the values of other summaries. The only derived
// summary is the average: operand 0 is its sum item, operand 1 its count item, and Combine
// divides the first by the second.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TAggDefinition {
public:
    // Computes the derived value from the operands' values, in operand order.
    using TCombine = Variant (*)(const std::vector<Variant>& Values);

    // Map item indexes of the operands, in order. Held as full integers, so an operand beyond
    // the 256th map item keeps its index.
    const std::vector<int32_t>& Operands() const noexcept { return FOperands; }
    void SetOperands(std::vector<int32_t> Value) { FOperands = std::move(Value); }
    // The operand at Position, or -1 when there is none.
    int32_t Operand(int32_t Position) const noexcept;

    TCombine Combine() const noexcept { return FCombine; }
    void SetCombine(TCombine Value) noexcept { FCombine = Value; }

    // Makes this the average of the sum item SumIndex by the count item CountIndex.
    void SetAverage(int32_t SumIndex, int32_t CountIndex);

private:
    std::vector<int32_t> FOperands; // map item indexes
    TCombine FCombine = nullptr;    // none until the definition is set
};

// Values[0] / Values[1] by Variant division; a division by zero gives 0, any other error of the
// division propagates.
PIVRA_CORE_EXPORT Variant DivideValues(const std::vector<Variant>& Values);

} // namespace pivra
