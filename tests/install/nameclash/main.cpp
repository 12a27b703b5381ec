// The consumer's own names, declared before and used after every header of the suite.
#include <string>

class Exception {
public:
    std::string What = "the consumer's own";
};
struct Variant {
    int Value = 0;
};
double Now() {
    return 1.0;
}
class TField {}; // a name the suite has too, in its namespace

#include "allheaders.h"

int main() {
    Exception e;
    Variant v{Now() > 0 ? 1 : 0};
    TField f;
    (void)f;
    pivra::Variant theirs(int32_t(2));
    return e.What.empty() || v.Value != 1 || theirs.AsInteger() != 2;
}
