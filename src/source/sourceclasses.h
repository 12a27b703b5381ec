#pragma once
// The component classes of the pivot source that a form file may name (TPivraSource). The
// program, or a test that reads forms, calls this before reading.

namespace pivra {

void RegisterSourceClasses();

} // namespace pivra
