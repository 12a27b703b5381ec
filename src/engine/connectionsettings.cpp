/*
 * Holds two process-wide values: the default connection settings, copied in and out under a lock,
 * and the current wait handler, a plain pointer without one.
 */
#include "engine/connectionsettings.h"

#include <mutex>

namespace pivra {

namespace {

std::mutex SettingsLock; // guards DefaultSettings
TConnectionSettings DefaultSettings;
const TServerWaitHandler* CurrentWaitHandler = nullptr; // used on the thread of the forms only

} // namespace

TConnectionSettings DefaultConnectionSettings() {
    const std::lock_guard guard(SettingsLock);
    return DefaultSettings;
}

void SetDefaultConnectionSettings(const TConnectionSettings& Settings) {
    const std::lock_guard guard(SettingsLock);
    DefaultSettings = Settings;
}

const TServerWaitHandler* ServerWaitHandler() {
    return CurrentWaitHandler;
}

// Stores the pointer, not a copy, so Handler must outlive its installation; passing the returned
// one back in restores the earlier state.
const TServerWaitHandler* SetServerWaitHandler(const TServerWaitHandler* Handler) {
    const TServerWaitHandler* previous = CurrentWaitHandler;
    CurrentWaitHandler = Handler;
    return previous;
}

} // namespace pivra
