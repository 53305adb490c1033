#include "base/AppState.h"

#include "base/Clock.h"

namespace mv {

namespace {
// The one program state of the process; ResetApp replaces it.
std::unique_ptr<AppState>& Instance() {
    static std::unique_ptr<AppState> state;
    return state;
}
// Process-wide wiring, not state: every fresh program state gets the same.
void (*installer)() = nullptr;
}  // namespace

AppState& App() {
    auto& s = Instance();
    if (!s) ResetApp();
    return *s;
}

Clock& TheClock() { return *App().clock; }

void ResetApp(std::unique_ptr<Clock> clock) {
    auto fresh = std::make_unique<AppState>();
    fresh->clock = clock ? std::move(clock) : std::make_unique<Clock>();
    // The old state (and its modules) goes once the fresh one is in place, so
    // what its modules do on the way out reaches the fresh one.
    Instance() = std::move(fresh);
    if (installer) installer();
}

void SetModuleInstaller(void (*install)()) {
    installer = install;
    if (installer && Instance()) installer();
}

}  // namespace mv
