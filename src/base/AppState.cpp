#include "base/AppState.h"

#include "base/Clock.h"

namespace mv {

namespace {
std::unique_ptr<AppState>& Instance() {
    static std::unique_ptr<AppState> state;
    return state;
}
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
    Instance() = std::move(fresh);
}

}  // namespace mv
