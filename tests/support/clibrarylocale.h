#pragma once
// TCLibraryLocale: the C library's locale set to a named one for the life of the object, as a
// program that follows its user's locale (every Qt application) has it; the one before comes
// back after. Installed() is false where the machine lacks the locale (a test then skips).

#include <clocale>
#include <string>

namespace pivra {

class TCLibraryLocale {
public:
    explicit TCLibraryLocale(const char* Name) : FBefore(std::setlocale(LC_ALL, nullptr)) {
        FInstalled = std::setlocale(LC_ALL, Name) != nullptr;
    }
    ~TCLibraryLocale() { std::setlocale(LC_ALL, FBefore.c_str()); }
    TCLibraryLocale(const TCLibraryLocale&) = delete;
    TCLibraryLocale& operator=(const TCLibraryLocale&) = delete;

    bool Installed() const { return FInstalled; }

private:
    std::string FBefore;
    bool FInstalled = false;
};

} // namespace pivra
