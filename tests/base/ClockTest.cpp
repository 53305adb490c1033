// The clock the program runs on: the system's time, a tick count that only
// moves forward, and waits that last their time while events keep running.
// (Tests run on the fake clock, which only moves when told.)
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/Clock.h"

namespace {

TEST(SystemClockTest, NowIsTheSystemsTime) {
    const mv::Clock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.Now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(clock.Today(), now.date());
}

TEST(SystemClockTest, AWaitLastsItsTimeAndLetsPendingEventsRun) {
    mv::Clock clock;
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });
    QTimer::singleShot(5, [&] { ++fired; });
    const qint64 start = clock.TickCount();
    clock.Wait(40);
    const qint64 waited = clock.TickCount() - start;
    EXPECT_GE(waited, 40) << "a wait never ends early";
    EXPECT_EQ(fired, 2) << "timers due during the wait ran";
    // Another clock counts from the same start: ticks never run backwards.
    EXPECT_GE(mv::Clock().TickCount(), start + waited);
}

}  // namespace
