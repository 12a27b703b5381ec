#pragma once
// The setters of the chart kit's settings tell their chart only of a real change.

namespace pivra {

// Sets Field to Value and reports whether it changed.
template <typename T>
bool SetIfChanged(T& Field, const T& Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
}

} // namespace pivra
