#pragma once
// The one clock of the program: every read of the current date and time and
// every wait goes through it, so tests can set and advance time instead of
// waiting. The program uses SystemClock; tests install a FakeClock.

#include <QDateTime>

namespace mv {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const;
    // Milliseconds since an arbitrary start, like the platform's tick count.
    virtual qint64 TickCount() const;
    // Waits about `ms` milliseconds while pending window events are handled.
    virtual void Wait(int ms);
    QDate Today() const { return Now().date(); }
};

// A clock that only moves when told. Wait() advances it and handles pending
// events once, so code that waits still lets timers and queued events run.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    QDateTime Now() const override { return now_; }
    qint64 TickCount() const override { return ticks_; }
    void Wait(int ms) override;
    void Set(const QDateTime& t) { now_ = t; }
    void Advance(qint64 ms);
private:
    QDateTime now_;
    qint64 ticks_ = 1000;
};

}  // namespace mv
