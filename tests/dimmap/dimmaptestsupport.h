#pragma once
// Shared by the dimension map tests: fixed format settings (never the machine's locale) and short
// ways to write dates.

#include "platform/datetime.h"
#include "platform/formatsettings.h"
#include "platform/variant.h"
#include "support/fixedsettingstest.h"

#include <gtest/gtest.h>

namespace pivra {

inline Variant DateValue(int Year, int Month, int Day) {
    return Variant::FromDate(EncodeDate(Year, Month, Day));
}

// "2001-03-15" style text of a date Variant (or the value's debug text when not a date), for
// readable failure messages.
inline std::string DateText(const Variant& Value) {
    if (Value.VarType() != varDate) return Value.DebugText().toStdString();
    int y = 0, m = 0, d = 0;
    DecodeDate(Value.AsDate(), y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

} // namespace pivra
