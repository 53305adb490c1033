#include "base/AppState.h"
#include "base/Clock.h"
#include "support/TestSupport.h"

namespace {

class ClockTest : public mvtest::AppFixture {};

TEST_F(ClockTest, FakeClockWaitAdvancesTimeAndTicks) {
    const auto start = clock().Now();
    const auto ticks = clock().TickCount();
    mv::TheClock().Wait(2000);
    EXPECT_EQ(start.msecsTo(clock().Now()), 2000);
    EXPECT_EQ(clock().TickCount() - ticks, 2000);
}

}  // namespace
