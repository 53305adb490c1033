#include "organiser/Reminders.h"

#include <QLocale>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "organiser/ReminderWindow.h"
#include "storage/RemindingEvents.h"
#include "storage/SettingsRecord.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

using State = ReminderSlot::State;

enum TypeCode : int {
    YesOnTime = 1, DailyOnTime = 2, DailyOnStartUp = 3, Hourly = 4, OnDate = 5, Weekly = 6, Monthly = 7,
    Quarterly = 8, HalfYearly = 9, Yearly = 10,
};

bool TimeKind(int code) { return code == YesOnTime || code == DailyOnTime || code == Hourly; }

constexpr int kEngineTimer = 1;     // Timer1 element of the engine
constexpr int kTickInterval = 1000;  // a due or queued slot comes within a second
constexpr int kWatchInterval = 5000;
constexpr int kFirstSliceDelay = 100;  // ms: the window that starts the scheduling is painted first
// Found reminders become slots this many at a time.
constexpr size_t kSlotBatch = 256;
constexpr int kTextsPerQuery = 500;  // events read at a time for a combined slot's list
constexpr qsizetype kFirstListLines = 1000;  // of a combined slot's list, shown with the window
constexpr qsizetype kMoreListLines = 2000;   // added to it at a time after
// A reminder shown this long after its time says it is late; a wall clock
// that moved this much further than the monotonic one jumped.
constexpr qint64 kLateSeconds = 60;
constexpr qint64 kJumpMs = 30000;

// A found time reminder that has no slot yet.
struct Pending {
    qint64 due;  // milliseconds since the epoch
    qint32 key;
    qint8 type;
    // Latest first: the next to come is at the back.
    bool operator<(const Pending& o) const { return due != o.due ? due > o.due : key > o.key; }
};

// What the database answered for one scheduling, read a reminder type and a
// stretch of days at a time.
struct Scheduling {
    Scheduling(const QDate& d, int startUpFlag) : day(d), startUp(startUpFlag) {
        for (int type = 1; type < kReminderTypeCount; ++type)
            if (TimeKind(type) || startUp == 1) scans.emplace_back(type, day);  // start-up kinds only at start-up
    }
    QDate day;
    int startUp;
    std::vector<RemindingScan> scans;
    size_t at = 0;
    std::unique_ptr<Database> db;  // open while the scheduling reads
    bool failed = false;
    std::vector<RemindingEvent> timeKinds, startUpKinds;
    bool Done() const { return failed || at >= scans.size(); }
    void Step() {
        if (!db) db = OpenEventDatabase();
        RemindingScan& scan = scans[at];
        if (!db || !ReadRemindingEvents(db.get(), scan, TimeKind(scan.Type()) ? timeKinds : startUpKinds)) failed = true;
        else if (scan.Done()) ++at;
        if (Done()) db.reset();
    }
};

struct RemindersState {
    std::vector<ReminderSlot> slots{1};  // slot n at index n; 0 unused
    std::set<std::pair<qint64, int>> waiting;  // (due order, n) of every waiting slot
    std::vector<Pending> pending;  // found time reminders without a slot, latest first
    int current = 0;
    bool shown = false;
    QPointer<TForm> window;
    std::unique_ptr<QTimer> watch;
    std::unique_ptr<Scheduling> scheduling;  // the one running from the event loop
    std::unique_ptr<QTimer> schedulingTimer;
    std::unique_ptr<QTimer> listTimer;  // fills the shown combined slot's list
    QDate scheduledDay;   // the day the last scheduling was for
    QString shownMinutes;  // what the minutes box showed
    QString shownSound;    // the shown slot's sound file as stored
    QDateTime watchedWall;
    qint64 watchedTicks = 0;
    ~RemindersState() { delete window.data(); }
};

RemindersState& S() { return Module<RemindersState>(); }

QDateTime AtMinute(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); }

// Slots come in the order they fell due; a start-up kind is due when scheduled.
qint64 DueOrder(const ReminderSlot& slot) { return slot.Due.toMSecsSinceEpoch(); }

// The engine's timer runs while a reminder waits.
void RunEngine() {
    const bool run = !S().waiting.empty() || !S().pending.empty();
    if (run && !TimerForm().Timer1.Exists(kEngineTimer))
        CreateControl(TimerForm(), {.Kind = ControlKind::Timer1, .Index = kEngineTimer});
    QTimer* t = TimerForm().Timer1[kEngineTimer];
    if (!t) return;
    if (!run) t->stop();
    else if (!t->isActive()) t->start(kTickInterval);
}

void Wait(int n) {
    ReminderSlot& slot = S().slots[static_cast<size_t>(n)];
    slot.SlotState = State::Waiting;
    S().waiting.emplace(DueOrder(slot), n);
    RunEngine();
}

// The slot leaves the waiting ones: shown or finished.
void Leave(int n, State state) {
    ReminderSlot& slot = S().slots[static_cast<size_t>(n)];
    if (slot.SlotState == State::Waiting) S().waiting.erase({DueOrder(slot), n});
    slot.SlotState = state;
    RunEngine();
}

int AddSlot(ReminderSlot slot) {
    const int n = static_cast<int>(S().slots.size());
    S().slots.push_back(std::move(slot));
    Wait(n);
    return n;
}

// The next found reminders get their slots when few slots wait or one of
// them would come before every waiting slot: the others wait in found order.
void MakeNextSlots() {
    RemindersState& s = S();
    if (s.pending.empty() || (s.waiting.size() >= kSlotBatch && s.pending.back().due >= s.waiting.begin()->first))
        return;
    for (size_t i = 0; i < kSlotBatch && !s.pending.empty(); ++i) {
        const Pending p = s.pending.back();
        s.pending.pop_back();
        ReminderSlot slot;
        slot.EventKeys = {p.key};
        slot.TypeCode = p.type;
        slot.ScheduledDue = slot.Due = QDateTime::fromMSecsSinceEpoch(p.due);
        AddSlot(std::move(slot));
    }
}

// The moments of a day's minutes, each made once: a local time costs a look
// at the time zone, and a busy day has hundreds of thousands of reminders.
class DayMinutes {
public:
    explicit DayMinutes(const QDate& day) : day_(day) {}
    qint64 At(const QTime& t) { return Cached(at_, t, [&] { return QDateTime(day_, t).toMSecsSinceEpoch(); }); }
    qint64 HourLater(const QTime& t) { return Cached(later_, t, [&] { return At(t) + 3600 * 1000; }); }

private:
    using Moments = std::array<std::optional<qint64>, 24 * 60>;
    template <class Make>
    static qint64 Cached(Moments& moments, const QTime& t, Make make) {
        std::optional<qint64>& m = moments[static_cast<size_t>(t.hour() * 60 + t.minute())];
        if (!m) m = make();
        return *m;
    }
    QDate day_;
    Moments at_, later_;
};

// When a found time reminder comes, or nothing: a time already past today is
// only found at start-up (it was missed); an hourly one comes the next time
// the clock shows its minute, this hour or the next.
std::optional<qint64> TimeDue(const RemindingEvent& e, DayMinutes& minutes, const QTime& minuteNow, int startUp) {
    if (e.Minute < 0) return {};
    const QTime time(e.Minute / 60, e.Minute % 60);
    if (e.Type == Hourly) {
        const QTime thisHour(minuteNow.hour(), time.minute());
        return minuteNow.minute() > time.minute() ? minutes.HourLater(thisHour) : minutes.At(thisHour);
    }
    if (time < minuteNow && startUp != 1) return {};
    return minutes.At(time);
}

// Whether the event still reminds today by the given type (read by its number).
bool StillReminds(qint32 key, int type, const QDate& day) {
    std::unique_ptr<Database> db = OpenEventDatabase();
    bool reminds = false;
    if (!db || !db->ForEachRow(QStringLiteral("SELECT FLD2, FLD4, FLD6 FROM TBL1 WHERE FLD1 = ?"), {key},
                               [&](const QVariantList& row) {
                                   reminds = row.value(1).toInt() == type && row.value(2).toInt() != 1 &&
                                             RemindsOn(type, ParseStoredDay(row.value(0).toString()).value_or(QDate()), day);
                                   return false;
                               }))
        return true;  // nothing can be read: what is scheduled stays
    return reminds;
}

// The entry of an event in a list sorted by event number, or nullptr.
template <class T>
T* FindByKey(std::vector<T>& byKey, qint32 key) {
    const auto it = std::lower_bound(byKey.begin(), byKey.end(), key, [](const T& a, qint32 k) { return a.key < k; });
    return it != byKey.end() && it->key == key ? &*it : nullptr;
}

struct FoundTime {
    qint32 key;
    int type;
    qint64 due;   // 0 when not found for now (only reminding today)
    bool again = false;
};

// Turns what the database answered into slots and found reminders, keeping
// what earlier schedulings made as the reminders it finds again allow.
void FinishScheduling(Scheduling& job) {
    RemindersState& s = S();
    if (job.failed) return;  // nothing could be read: what is scheduled stays
    const QDate day = job.day;
    const QDateTime now = TheClock().Now();
    const QTime minuteNow(now.time().hour(), now.time().minute());
    const qint64 dayStart = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();

    // Every time reminder of today by event, with its due time when found now.
    std::vector<FoundTime> time;
    time.reserve(job.timeKinds.size());
    DayMinutes minutes(day);
    for (const RemindingEvent& e : job.timeKinds)
        time.push_back({e.Key, e.Type, TimeDue(e, minutes, minuteNow, job.startUp).value_or(0)});
    job.timeKinds = {};
    // Earlier reminders are matched with today's by event.
    const bool earlier = !s.pending.empty() || std::any_of(s.slots.begin(), s.slots.end(), [](const ReminderSlot& slot) {
                             return slot.Live();
                         });
    if (earlier)
        std::sort(time.begin(), time.end(), [](const FoundTime& a, const FoundTime& b) { return a.key < b.key; });

    // The start-up kinds, in record order; three or more come as one window.
    std::sort(job.startUpKinds.begin(), job.startUpKinds.end(),
              [](const RemindingEvent& a, const RemindingEvent& b) { return a.Key < b.Key; });
    std::vector<ReminderSlot> startUpSlots;
    ReminderSlot atStart;
    atStart.ScheduledDue = atStart.Due = now;
    atStart.AtStartUp = true;
    if (job.startUpKinds.size() >= 3) {
        atStart.Combined = true;
        atStart.EventKeys.reserve(static_cast<qsizetype>(job.startUpKinds.size()));
        for (const RemindingEvent& e : job.startUpKinds) atStart.EventKeys.append(e.Key);
        startUpSlots.push_back(std::move(atStart));
    } else {
        for (const RemindingEvent& e : job.startUpKinds) {
            ReminderSlot slot = atStart;
            slot.EventKeys = {e.Key};
            slot.TypeCode = e.Type;
            startUpSlots.push_back(std::move(slot));
        }
    }
    job.startUpKinds = {};
    s.scheduledDay = day;

    // Earlier slots: one found again as it was stays as it is (a snoozed one
    // keeps its new time); one found changed is replaced; one whose event no
    // longer reminds today stops; the others (missed, snoozed, start-up ones
    // not shown yet) stay. A window on screen is never taken away.
    std::vector<bool> startUpAgain(startUpSlots.size());
    for (int n = 1; n < static_cast<int>(s.slots.size()); ++n) {
        ReminderSlot& old = s.slots[static_cast<size_t>(n)];
        // A slot of an earlier day was missed (asleep, say) and still comes;
        // only an hourly one runs on into the new day.
        if (!old.Live() || old.Combined || (old.ScheduledDue.date() < day && old.TypeCode != Hourly)) continue;
        const qint32 key = old.EventKeys.value(0);
        const auto same = [&](int type, qint64 due) {
            return type == old.TypeCode && due == old.ScheduledDue.toMSecsSinceEpoch();
        };
        std::optional<bool> foundSame;
        if (FoundTime* t = FindByKey(time, key); t && t->due != 0) {
            foundSame = same(t->type, t->due);
            if (*foundSame) t->again = true;
        }
        for (size_t i = 0; i < startUpSlots.size(); ++i) {
            if (startUpSlots[i].Combined || startUpSlots[i].EventKeys.value(0) != key) continue;
            foundSame = same(startUpSlots[i].TypeCode, startUpSlots[i].ScheduledDue.toMSecsSinceEpoch());
            if (*foundSame) startUpAgain[i] = true;
        }
        if (old.SlotState != State::Waiting || foundSame == true) continue;
        if (foundSame == false) {
            Leave(n, State::Finished);
            continue;
        }
        const FoundTime* t = FindByKey(time, key);
        const bool reminds = TimeKind(old.TypeCode) ? t && t->type == old.TypeCode : StillReminds(key, old.TypeCode, day);
        if (!reminds) Leave(n, State::Finished);
    }

    // Found reminders of earlier schedulings that have no slot yet, likewise.
    std::vector<Pending> pending;
    pending.reserve(time.size() + s.pending.size());
    for (const Pending& p : s.pending) {
        if (p.due < dayStart && p.type != Hourly) {
            pending.push_back(p);
            continue;
        }
        const FoundTime* t = FindByKey(time, p.key);
        if (t && t->due == 0 && t->type == p.type) pending.push_back(p);  // reminds today, not found again
    }
    s.pending = {};
    for (const FoundTime& t : time)
        if (t.due != 0 && !t.again) pending.push_back({t.due, t.key, static_cast<qint8>(t.type)});
    time = {};
    std::sort(pending.begin(), pending.end());
    s.pending = std::move(pending);

    for (size_t i = 0; i < startUpSlots.size(); ++i)
        if (!startUpAgain[i]) AddSlot(std::move(startUpSlots[i]));
    MakeNextSlots();
    RunEngine();
}

void StartWatch() {
    RemindersState& s = S();
    if (!s.watch) {
        s.watch = std::make_unique<QTimer>();
        QObject::connect(s.watch.get(), &QTimer::timeout, [] { WatchReminderClock(); });
    }
    s.watchedWall = TheClock().Now();
    s.watchedTicks = TheClock().TickCount();
    if (!s.watch->isActive()) s.watch->start(kWatchInterval);
}

void PlaySound(const QString& path) {
    if (!path.trimmed().isEmpty()) TheSound().Play(path);
}

// The scheduling running from the event loop, finished now.
void FinishPendingScheduling() {
    RemindersState& s = S();
    if (!s.scheduling) return;
    std::unique_ptr<Scheduling> job = std::move(s.scheduling);
    if (s.schedulingTimer) s.schedulingTimer->stop();
    while (!job->Done()) job->Step();
    FinishScheduling(*job);
}

// One more reminder type of the running scheduling.
void StepScheduling() {
    RemindersState& s = S();
    if (!s.scheduling) return;
    if (!s.scheduling->Done()) s.scheduling->Step();
    if (s.scheduling->Done()) FinishPendingScheduling();
    else s.schedulingTimer->start(0);
}

// Description, sound and picture of an event as stored.
struct EventMedia {
    QString text, sound, picture;
};

EventMedia ReadEventMedia(qint32 key) {
    EventMedia media;
    if (std::unique_ptr<Database> db = OpenEventDatabase())
        db->ForEachRow(QStringLiteral("SELECT FLD3, FLD5, FLD8 FROM TBL1 WHERE FLD1 = ?"), {key},
                       [&](const QVariantList& row) {
                           media = {row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
                           return false;
                       });
    return media;
}

// The numbered list of the events `keys[from..]` (ascending numbers), up to
// `count` of them, numbered on from `number`; an event gone since is left out.
QString NumberedList(const QList<qint32>& keys, qsizetype from, qsizetype count, int& number) {
    QString list;
    std::unique_ptr<Database> db = OpenEventDatabase();
    if (!db) return list;
    const qsizetype end = std::min(keys.size(), from + count);
    for (qsizetype i = from; i < end; i += kTextsPerQuery) {
        QVariantList chunk;
        for (qsizetype k = i; k < std::min(end, i + kTextsPerQuery); ++k) chunk << keys[k];
        QStringList marks(chunk.size(), QStringLiteral("?"));
        db->ForEachRow(QStringLiteral("SELECT FLD3 FROM TBL1 WHERE FLD1 IN (") + marks.join(u',') +
                           QStringLiteral(") ORDER BY FLD1"),
                       chunk, [&](const QVariantList& row) {
                           list += QString::number(number++) + u'.' + row.value(0).toString() + QStringLiteral("\r\n");
                           return true;
                       });
    }
    return list;
}

// Appends the rest of a combined slot's list to its shown window, a slice
// at a time, while that slot stays on screen.
void FillListLater(int n, qsizetype from, int number) {
    RemindersState& s = S();
    if (!s.listTimer) {
        s.listTimer = std::make_unique<QTimer>();
        s.listTimer->setSingleShot(true);
    }
    s.listTimer->disconnect();
    QObject::connect(s.listTimer.get(), &QTimer::timeout, [n, from, number]() mutable {
        RemindersState& st = S();
        MTextArea* list = st.window ? st.window->Text2[reminderwindow::CombinedList] : nullptr;
        if (!st.shown || st.current != n || !list) return;
        const QList<qint32>& keys = st.slots[static_cast<size_t>(n)].EventKeys;
        QString more = NumberedList(keys, from, kMoreListLines, number);
        more.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor end(list->document());
        end.movePosition(QTextCursor::End);
        end.insertText(more);
        from += kMoreListLines;
        if (from < keys.size()) FillListLater(n, from, number);
    });
    s.listTimer->start(0);
}

}  // namespace

void ScheduleReminders(const QDate& day, int startUp) {
    FinishPendingScheduling();
    StartWatch();
    Scheduling job(day, startUp);
    while (!job.Done()) job.Step();
    FinishScheduling(job);
}

void ScheduleRemindersSoon(const QDate& day, int startUp) {
    RemindersState& s = S();
    FinishPendingScheduling();
    StartWatch();
    s.scheduling = std::make_unique<Scheduling>(day, startUp);
    if (!s.schedulingTimer) {
        s.schedulingTimer = std::make_unique<QTimer>();
        s.schedulingTimer->setSingleShot(true);
        QObject::connect(s.schedulingTimer.get(), &QTimer::timeout, [] { StepScheduling(); });
    }
    s.schedulingTimer->start(kFirstSliceDelay);
}

bool ReminderSchedulingPending() { return S().scheduling != nullptr; }

void RescheduleTodaysReminders() { ScheduleReminders(TheClock().Today(), 0); }

void ReminderTick() {
    RemindersState& s = S();
    // One reminder at a time, and never over a question: the others queue.
    if (s.shown || App().ModalDialogOpen) return;
    MakeNextSlots();
    if (s.waiting.empty()) return;
    const int n = s.waiting.begin()->second;
    ReminderSlot& slot = s.slots[static_cast<size_t>(n)];
    if (!slot.AtStartUp && TheClock().Now() < slot.Due) return;
    Leave(n, State::Shown);
    slot.AtStartUp = false;
    s.current = n;
    ShowReminderWindow();
}

void ShowReminderWindow() {
    RemindersState& s = S();
    if (s.current <= 0 || s.current >= static_cast<int>(s.slots.size())) return;
    ReminderSlot& slot = s.slots[static_cast<size_t>(s.current)];
    if (slot.SlotState == State::Waiting) Leave(s.current, State::Shown);
    slot.SlotState = State::Shown;
    s.shown = true;
    if (QWidget* calendar = App().CalendarWindow) calendar->hide();
    EnableAllForms();
    if (!s.window) s.window = new TForm();
    const bool late = slot.Due.secsTo(TheClock().Now()) > kLateSeconds;
    // A combined slot has the first one's sound and no picture; its list is
    // shown at once as far as a person reads it, the rest follows in slices.
    EventMedia media = ReadEventMedia(slot.EventKeys.value(0));
    int number = 1;
    if (slot.Combined) {
        media.text = NumberedList(slot.EventKeys, 0, kFirstListLines, number);
        media.picture.clear();
    }
    s.shownSound = media.sound;
    const QString table = QStringLiteral("TBL1");
    const QString picture = ResolveMediaPath(table, QStringLiteral("FLD8"), media.picture);
    const QString sound = ResolveMediaPath(table, QStringLiteral("FLD5"), media.sound);
    const QString type = slot.Combined ? QString::fromLatin1(kAllRemindersOfToday) : ReminderTypeText(slot.TypeCode);
    BuildReminderWindow(*s.window, {.EventText = media.text, .TypeText = type,
                                    .PicturePath = picture, .Combined = slot.Combined,
                                    .LateDue = late ? slot.Due : QDateTime(),
                                    .Minutes = App().Settings.RemindAfterMinutes});
    if (const MTextBox* box = s.window->Text1[reminderwindow::MinutesBox]) s.shownMinutes = box->text();
    if (slot.Combined && slot.EventKeys.size() > kFirstListLines) FillListLater(s.current, kFirstListLines, number);
    PlaySound(sound);
    // The desktop's notification too: seen even when the window is covered.
    TheNotifier().Notify(late ? QStringLiteral("Reminder, Late: Due ") + QLocale().toString(slot.Due, QStringLiteral("h:mm AP"))
                              : QStringLiteral("Reminder"),
                         media.text.trimmed(), FileExists(picture) ? picture : QStringLiteral("murvane"));
}

void CloseReminderWindow(int dismiss) {
    RemindersState& s = S();
    if (!s.shown || s.current <= 0 || s.current >= static_cast<int>(s.slots.size())) return;
    const int n = s.current;
    ReminderSlot& slot = s.slots[static_cast<size_t>(n)];
    if (QWidget* calendar = App().CalendarWindow) {
        calendar->show();
        if (App().Settings.AlwaysOnTop == 1) calendar->raise();
        else calendar->lower();
    }
    const QString sound = ResolveMediaPath(QStringLiteral("TBL1"), QStringLiteral("FLD5"), s.shownSound);
    if (!sound.trimmed().isEmpty() && !sound.toUpper().contains(QStringLiteral("REMIND.WAV")))
        PlaySound(ProgramFile(QString::fromLatin1(kSoundFolder) + QStringLiteral("/Remind.wav")));

    const QDateTime minuteNow = AtMinute(TheClock().Now());
    if (dismiss == 1) {
        if (slot.TypeCode == Hourly) {
            slot.Due = minuteNow.addSecs(3600);  // again an hour later, at this minute
            Wait(n);
        } else {
            Leave(n, State::Finished);
        }
    } else {
        SettingsValues& settings = App().Settings;
        const MTextBox* box = s.window ? s.window->Text1[reminderwindow::MinutesBox] : nullptr;
        const QString typed = box ? box->text() : s.shownMinutes;
        // A box left as it was shown keeps the setting (the box holds two digits).
        if (typed != s.shownMinutes) {
            settings.RemindAfterMinutes = std::max(1, RemindAfterMinutesFromText(typed));
            SaveSettings();
        }
        slot.Due = minuteNow.addSecs(qint64(std::max(1, settings.RemindAfterMinutes)) * 60);
        Wait(n);
    }
    if (s.window) s.window->hide();
    s.shown = false;
}

void ReminderEvent(TForm& form, FormEvent& e) {
    switch (e.EventCode) {
    case ev::Timer:
        ReminderTick();
        break;
    case ev::Text1KeyDown:
        if (e.KeyCode == key::Return || e.KeyCode == key::Escape) CloseReminderWindow(1);
        break;
    case ev::MVButPicture1MouseDown:
        PaintReminderButton(form, e.Index, true);
        break;
    case ev::MVButPicture1MouseUp:
        PaintReminderButton(form, e.Index, false);
        break;
    case ev::MVButPicture1Click:
        if (e.Index == reminderwindow::Close) CloseReminderWindow(1);
        else if (e.Index == reminderwindow::RemindAfter) CloseReminderWindow(0);
        break;
    default:
        break;
    }
}

int ActiveReminderCount() {
    int count = static_cast<int>(S().pending.size());
    for (const ReminderSlot& slot : S().slots)
        if (slot.Live()) count += static_cast<int>(slot.EventKeys.size());
    return count;
}

int CurrentReminder() { return S().current; }
bool ReminderShown() { return S().shown; }

const ReminderSlot* Reminder(int n) {
    const auto& slots = S().slots;
    return n > 0 && n < static_cast<int>(slots.size()) ? &slots[static_cast<size_t>(n)] : nullptr;
}

QString ReminderText(int n) {
    const ReminderSlot* slot = Reminder(n);
    if (!slot) return {};
    int number = 1;
    return slot->Combined ? NumberedList(slot->EventKeys, 0, slot->EventKeys.size(), number)
                          : ReadEventMedia(slot->EventKeys.value(0)).text;
}

int WaitingReminderCount() { return static_cast<int>(S().waiting.size() + S().pending.size()); }

int ReminderSlotCount() { return static_cast<int>(S().slots.size()) - 1; }

TForm* ReminderWindowForm() {
    TForm* form = S().window;
    return form && S().shown && form->isVisible() ? form : nullptr;
}

void WatchReminderClock() {
    RemindersState& s = S();
    const QDateTime wall = TheClock().Now();
    const qint64 ticks = TheClock().TickCount();
    const qint64 drift = s.watchedWall.msecsTo(wall) - (ticks - s.watchedTicks);
    s.watchedWall = wall;
    s.watchedTicks = ticks;
    if (s.scheduledDay.isValid() && wall.date() != s.scheduledDay) {
        // A new day while running (or waking on one): its reminders, the
        // start-up kinds and the ones missed while asleep included.
        ScheduleReminders(wall.date(), 1);
    }
    if (std::abs(drift) > kJumpMs || wall.date() != s.scheduledDay) {
        // The machine slept or the clock was set: what fell due comes now.
        ReminderTick();
    }
}

}  // namespace mv
