#include "organiser/Reminders.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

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
constexpr int kScanSlice = 20000;  // events read at a time when scheduling
// A reminder shown this long after its time says it is late; a wall clock
// that moved this much further than the monotonic one jumped.
constexpr qint64 kLateSeconds = 60;
constexpr qint64 kJumpMs = 30000;

struct RemindersState {
    std::vector<ReminderSlot> slots{1};  // slot n at index n; 0 unused
    std::set<std::pair<qint64, int>> waiting;  // (due order, n) of every waiting slot
    int current = 0;
    bool shown = false;
    QPointer<TForm> window;
    std::unique_ptr<QTimer> watch;
    QDate scheduledDay;   // the day the last scheduling was for
    QString shownMinutes;  // what the minutes box showed
    QDateTime watchedWall;
    qint64 watchedTicks = 0;
    ~RemindersState() { delete window.data(); }
};

RemindersState& S() { return Module<RemindersState>(); }

QDateTime AtMinute(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); }

// Slots come in the order they fell due; a start-up kind is due when scheduled.
qint64 DueOrder(const ReminderSlot& slot) { return slot.Due.toMSecsSinceEpoch(); }

// The engine's timer runs while a slot waits.
void RunEngine() {
    const bool run = !S().waiting.empty();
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

// The moments of a day's minutes, each made once: a local time costs a look
// at the time zone, and a busy day has hundreds of thousands of reminders.
class DayMinutes {
public:
    explicit DayMinutes(const QDate& day) : day_(day) {}
    QDateTime At(const QTime& t) { return Cached(at_, t, [&] { return QDateTime(day_, t); }); }
    QDateTime HourLater(const QTime& t) { return Cached(later_, t, [&] { return At(t).addSecs(3600); }); }

private:
    using Moments = std::array<QDateTime, 24 * 60>;
    template <class Make>
    static QDateTime Cached(Moments& moments, const QTime& t, Make make) {
        QDateTime& m = moments[static_cast<size_t>(t.hour() * 60 + t.minute())];
        if (!m.isValid()) m = make();
        return m;
    }
    QDate day_;
    Moments at_, later_;
};

// The slot of a record that reminds today, or nothing.
std::optional<ReminderSlot> FindDue(const Recordset& rs, DayMinutes& minutes, const QDate& today, const QDateTime& now,
                                    int startUp) {
    const int code = FieldAsLong(&rs, QStringLiteral("FLD4"));
    if (code <= 0 || code >= kReminderTypeCount || FieldAsLong(&rs, QStringLiteral("FLD6")) == 1) return {};
    if (!RemindsOn(code, FieldAsDate(&rs, QStringLiteral("FLD2")), today)) return {};
    ReminderSlot f;
    if (TimeKind(code)) {
        const QTime time = rs.Field(QStringLiteral("FLD7")).toTime();
        if (!time.isValid()) return {};  // a time reminder without a time
        const QTime minuteNow(now.time().hour(), now.time().minute());
        if (code == Hourly) {
            // The next time the clock shows the event's minute, this hour or the next.
            const QTime thisHour(minuteNow.hour(), time.minute());
            f.Due = minuteNow.minute() > time.minute() ? minutes.HourLater(thisHour) : minutes.At(thisHour);
        } else {
            f.Due = minutes.At(QTime(time.hour(), time.minute()));
            // A time already past today is only found at start-up: it was missed.
            if (QTime(time.hour(), time.minute()) < minuteNow && startUp != 1) return {};
        }
    } else {
        if (startUp != 1) return {};
        f.Due = now;
        f.AtStartUp = true;
    }
    f.EventKeys = {FieldAsLong(&rs, QStringLiteral("FLD1"))};
    f.TypeCode = code;
    f.ScheduledDue = f.Due;
    f.EventText = rs.Field(QStringLiteral("FLD3")).toString();
    f.SoundFile = rs.Field(QStringLiteral("FLD5")).toString();
    f.PictureFile = rs.Field(QStringLiteral("FLD8")).toString();
    return f;
}

// Three or more start-up reminders come as one window listing them all.
void CombineStartUpReminders(std::vector<ReminderSlot>& found) {
    std::vector<ReminderSlot> kept;
    ReminderSlot combined;
    int count = 0;
    for (const ReminderSlot& s : found)
        if (!TimeKind(s.TypeCode)) ++count;
    if (count < 3) return;
    for (ReminderSlot& s : found) {
        if (TimeKind(s.TypeCode)) {
            kept.push_back(std::move(s));
            continue;
        }
        if (!combined.Combined) {
            combined = s;
            combined.Combined = true;
            combined.TypeCode = 0;
            combined.EventKeys.clear();
            combined.EventText.clear();
            combined.PictureFile.clear();  // the first one's sound, no picture
        }
        combined.EventKeys += s.EventKeys;
        combined.EventText += QString::number(combined.EventKeys.size()) + u'.' + s.EventText + QStringLiteral("\r\n");
    }
    kept.push_back(std::move(combined));
    found = std::move(kept);
}

bool SameReminder(const ReminderSlot& a, const ReminderSlot& b) {
    return a.TypeCode == b.TypeCode && a.ScheduledDue == b.ScheduledDue && a.EventText == b.EventText &&
           a.SoundFile == b.SoundFile && a.PictureFile == b.PictureFile;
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

}  // namespace

void ScheduleReminders(const QDate& day, int startUp) {
    const QDateTime now = TheClock().Now();
    StartWatch();
    std::unique_ptr<Database> db = OpenEventDatabase();
    if (!db) return;  // nothing can be read: what is scheduled stays
    RemindersState& s = S();

    // The events dated today or reminding by a repeating kind, a slice at a
    // time in record order: a file of a million events is never held whole.
    std::vector<ReminderSlot> found;
    DayMinutes minutes(day);
    std::unordered_map<qint32, int> remindingToday;  // event -> type code, for the events that still remind today
    const bool earlier = std::any_of(s.slots.begin(), s.slots.end(), [](const ReminderSlot& slot) { return slot.Live(); });
    for (qint64 after = -1;;) {
        std::unique_ptr<Recordset> rs = db->OpenQuery(
            QStringLiteral("SELECT * FROM TBL1 WHERE FLD1 > ? AND (FLD2 = ? OR FLD4 >= 2) ORDER BY FLD1 LIMIT ") +
                QString::number(kScanSlice),
            {after, StoredDayText(day)}, dbOpenSnapshot);
        if (!rs) return;
        if (rs->Eof()) break;
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint32 key = FieldAsLong(rs.get(), QStringLiteral("FLD1"));
            after = key;
            const int code = FieldAsLong(rs.get(), QStringLiteral("FLD4"));
            if (earlier && code > 0 && FieldAsLong(rs.get(), QStringLiteral("FLD6")) != 1 &&
                RemindsOn(code, FieldAsDate(rs.get(), QStringLiteral("FLD2")), day))
                remindingToday.emplace(key, code);
            if (auto f = FindDue(*rs, minutes, day, now, startUp)) found.push_back(std::move(*f));
        }
    }
    db.reset();
    s.scheduledDay = day;
    CombineStartUpReminders(found);

    // Earlier slots: one found again as it was stays as it is (a snoozed one
    // keeps its new time); one found changed is replaced; one whose event no
    // longer reminds today stops; the others (missed, snoozed, start-up ones
    // not shown yet) stay. A window on screen is never taken away.
    std::unordered_map<qint32, size_t> foundAt;  // event -> its slot in found
    for (size_t i = 0; i < found.size(); ++i)
        if (!found[i].Combined) foundAt.emplace(found[i].EventKeys.value(0), i);
    std::vector<bool> foundAgain(found.size());
    for (int n = 1; n < static_cast<int>(s.slots.size()); ++n) {
        ReminderSlot& old = s.slots[static_cast<size_t>(n)];
        // A slot of an earlier day was missed (asleep, say) and still comes;
        // only an hourly one runs on into the new day.
        if (!old.Live() || old.Combined || (old.ScheduledDue.date() < day && old.TypeCode != Hourly)) continue;
        const qint32 key = old.EventKeys.value(0);
        if (const auto again = foundAt.find(key); again != foundAt.end()) {
            if (SameReminder(old, found[again->second])) foundAgain[again->second] = true;
            else if (old.SlotState == State::Waiting) Leave(n, State::Finished);
            continue;
        }
        const auto it = remindingToday.find(key);
        if (old.SlotState == State::Waiting && (it == remindingToday.end() || it->second != old.TypeCode))
            Leave(n, State::Finished);
    }

    s.slots.reserve(s.slots.size() + found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        if (foundAgain[i]) continue;
        const int n = static_cast<int>(s.slots.size());
        s.slots.push_back(std::move(found[i]));
        s.waiting.emplace(DueOrder(s.slots.back()), n);
        s.slots.back().SlotState = State::Waiting;
    }
    RunEngine();
}

void RescheduleTodaysReminders() { ScheduleReminders(TheClock().Today(), 0); }

void ReminderTick() {
    RemindersState& s = S();
    // One reminder at a time, and never over a question: the others queue.
    if (s.waiting.empty() || s.shown || App().ModalDialogOpen) return;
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
    const QString table = QStringLiteral("TBL1");
    const QString picture = ResolveMediaPath(table, QStringLiteral("FLD8"), slot.PictureFile);
    const QString sound = ResolveMediaPath(table, QStringLiteral("FLD5"), slot.SoundFile);
    const QString type = slot.Combined ? QString::fromLatin1(kAllRemindersOfToday) : ReminderTypeText(slot.TypeCode);
    BuildReminderWindow(*s.window, {.EventText = slot.EventText, .TypeText = type,
                                    .PicturePath = picture, .Combined = slot.Combined,
                                    .LateDue = late ? slot.Due : QDateTime(),
                                    .Minutes = App().Settings.RemindAfterMinutes});
    if (const MTextBox* box = s.window->Text1[reminderwindow::MinutesBox]) s.shownMinutes = box->text();
    PlaySound(sound);
    // The desktop's notification too: seen even when the window is covered.
    TheNotifier().Notify(late ? QStringLiteral("Reminder, Late: Due ") + QLocale().toString(slot.Due, QStringLiteral("h:mm AP"))
                              : QStringLiteral("Reminder"),
                         slot.EventText.trimmed(), FileExists(picture) ? picture : QStringLiteral("murvane"));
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
    const QString sound = ResolveMediaPath(QStringLiteral("TBL1"), QStringLiteral("FLD5"), slot.SoundFile);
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
    int count = 0;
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
