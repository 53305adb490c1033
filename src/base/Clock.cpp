/*
 * Reads the system time and one process-wide elapsed timer, and waits by polling that timer while
 * handling window events. FakeClock moves its own time and ticks forward instead, so its waits
 * return at once.
 */
#include "base/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace mv {

QDateTime Clock::Now() const { return QDateTime::currentDateTime(); }

qint64 Clock::TickCount() const {
    // One start for the process: tick counts stay comparable across program states.
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    return since.elapsed();
}

void Clock::Wait(int ms) {
    const qint64 until = TickCount() + ms;
    while (TickCount() < until) {
        // Events are handled for at most 10 ms per pass and each sleep is capped at 5 ms, so a
        // wait overshoots `ms` only slightly.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = until - TickCount();
        if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    }
}

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

void FakeClock::Advance(qint64 ms) {
    now_ = now_.addMSecs(ms);
    ticks_ += ms;
}

void FakeClock::Wait(int ms) {
    Advance(ms);
    QCoreApplication::processEvents();
}

}  // namespace mv
