#include "core/CalendarEvent.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/CalendarWindow.h"
#include "core/CoreHooks.h"
#include "core/MainMenu.h"
#include "base/MonthGrid.h"
#include "base/Clock.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;

struct CalendarEventState {
    QRect workAreaForTests;
    int hoverIndex = 0;       // the day the hover frame stands on
    bool dragPending = false;  // a drag started and its release is still to come
    QDate lastTickDay;         // the day of the clock's last tick
};

CalendarEventState& State() { return Module<CalendarEventState>(); }

bool Shown(const QWidget* w) { return w && !w->isHidden(); }

bool SundayShown() { return Shown(CalendarLabel(obj::Sunday)); }

bool IsDayObject(int index) { return index >= obj::Today && index <= obj::LastDay; }

// Hover frame: around the day under the mouse; a move onto another day
// hides it, and the next move shows it there.
void HoverOver(int index) {
    MShape* frame = HoverFrame();
    if (!frame) return;
    if (!IsDayObject(index)) {
        frame->hide();
        return;
    }
    if (frame->isHidden()) {
        MLabel* day = CalendarLabel(index);
        if (!day) return;
        frame->raise();
        frame->setGeometry(day->geometry());
        frame->show();
        State().hoverIndex = index;
    } else if (State().hoverIndex != index) {
        frame->hide();
    }
}

// A press on today (11) or a day cell (12 to 42) opens that day's events,
// or its notes when notes were shown last.
void PressOnDay(int index) {
    AppState& app = App();
    if (app.LastListMode != 2) app.LastListMode = 1;
    QDate date;
    if (index == obj::Today) {
        date = SundayShown() ? TheClock().Today() : app.ShownDate;
    } else {
        const QDate shown = app.ShownDate;
        date = QDate(shown.year(), shown.month(), index - obj::FirstDay + 1);
    }
    if (date.isValid()) OpenRecordList(app.LastListMode, date);
}

// Previous (-1) or next (+1) month, shown from its first day. The arrows
// stop at the first and the last month the program's dates hold.
void StepMonth(int step) {
    const QDate shown = App().ShownDate;
    const QDate month = QDate(shown.year(), shown.month(), 1).addMonths(step);
    if (!month.isValid() || (step < 0 && month < kFirstDay) || (step > 0 && month > kLastDay)) return;
    App().ShownDate = month;
    RefreshMonth();
}

// The end of a drag: the window is pulled back onto the screen.
void KeepWindowOnScreen(TForm& form) {
    const ScreenMetrics& m = App().Screen;
    double left = form.x() / m.ScaleX;
    double top = form.y() / m.ScaleY;
    ClampToScreen(left, top, form.width() / m.ScaleX, form.height() / m.ScaleY);
    form.move(GridX(left), GridY(top));
}

void StartDrag(TForm& form) {
    State().dragPending = true;
    DragWindow(form);
}

// The clock follows the minute on whatever second a tick lands: a busy or
// sleeping machine may skip the first seconds of a minute, or midnight itself.
// On the first tick of a new day the calendar turns to it.
void ClockTick(TForm& form, int index) {
    const QDateTime now = TheClock().Now();
    if (MLabel* clock = CalendarLabel(obj::Time)) {
        const QString text = ClockText(now.time());
        if (clock->Caption() != text) clock->SetCaption(text);
    }
    if (QTimer* timer = form.FormKind() == TForm::Kind::Timers ? form.Timer2[index] : nullptr) {
        timer->setInterval(1000);
        if (!timer->isActive()) timer->start();
    }
    const QDate today = now.date();
    const QDate last = std::exchange(State().lastTickDay, today);
    if (last.isValid() && last != today && App().ShownDate != today) {
        App().ShownDate = today;
        RefreshMonth();
    }
}

// A release after a drag, wherever it lands (the form, a label, an image).
bool IsReleaseAfterDrag(const FormEvent& e) {
    if (!State().dragPending) return false;
    switch (e.EventCode) {
    case ev::FormMouseUp:
    case ev::Label1Click:
    case ev::Label1ReleaseOutside:
    case ev::Image1MouseUp:
        return true;
    case ev::FormMouseMove:
    case ev::Label1MouseMove:
    case ev::Image1MouseMove:
        // The window system moved the window and kept the release to itself.
        return e.Button == 0;
    default:
        return false;
    }
}

bool IsPress(int code) {
    return code == ev::FormMouseDown || code == ev::Label1MouseDown || code == ev::Image1MouseDown;
}

}  // namespace

void CalendarEvent(TForm& form, FormEvent& e) {
    // Any press on the calendar closes an open main menu.
    if (MenuShown() && e.EventCode > 100) CloseMainMenu();

    if (IsReleaseAfterDrag(e)) {
        State().dragPending = false;
        if (App().Settings.CalendarLocked == 0) KeepWindowOnScreen(form);
        return;
    }

    const int code = e.EventCode;
    const int i = e.Index;
    const bool left = e.Button == kLeft;
    switch (code) {
    case ev::FormMouseUp:
        if (left && App().Settings.CalendarLocked == 0) KeepWindowOnScreen(form);
        return;
    case ev::Label1MouseMove:
    case ev::Image1MouseMove:
        if (SundayShown()) HoverOver(i);
        return;
    case ev::Timer:
        ClockTick(form, i);
        return;
    case ev::MVButPicture1MouseDown:
    case ev::MVButPicture1MouseUp:
        // The calendar carries no picture buttons of its own; drawn all the same.
        if (MPicture* button = form.MVButPicture1[i]) {
            const ColourScheme& scheme = App().Scheme();
            DrawPictureButton(button, scheme.BackColor,
                              code == ev::MVButPicture1MouseDown ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                              scheme.ButtonStyle, 0, i, form, 1, 0, 0);
        }
        return;
    case ev::Label1MouseDown:
        if (left && IsDayObject(i)) {
            PressOnDay(i);
            return;
        }
        break;
    case ev::Image1MouseDown:
        if (i == 1) {
            RefreshMonth();
            return;
        }
        if (left && (i == obj::PrevMonth || i == obj::NextMonth)) {
            StepMonth(i == obj::PrevMonth ? -1 : 1);
            return;
        }
        if (left && i == obj::Background3) {
            OpenRecordList(3, TheClock().Today());
            return;
        }
        if (left && i == obj::Background4) {
            OpenRecordList(6, TheClock().Today());
            return;
        }
        break;
    default:
        break;
    }
    if (!IsPress(code)) return;
    if (left && App().Settings.CalendarLocked == 0) StartDrag(form);
    else if (e.Button == kRight && App().CurrentDialog == dlg::Calendar) ShowMainMenu();
}

void RefreshMonth() {
    LayoutMonth();
    SetMonthCaptions();
    // The new shape replaces the old at once: removing the old first would
    // show the whole rectangle for a moment and cost the server a second reshape.
    BuildWindowRegion();
}

void ShowMonthOf(const QDate& date) {
    if (!date.isValid()) return;
    App().ShownDate = date;
    RefreshMonth();
}

QRect WorkArea() {
    if (!State().workAreaForTests.isEmpty()) return State().workAreaForTests;
    QScreen* screen = nullptr;
    if (QWidget* calendar = App().CalendarWindow) screen = calendar->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) return screen->availableGeometry();
    const ScreenMetrics& m = App().Screen;
    return QRect(0, 0, static_cast<int>(m.ScreenWidthPx), static_cast<int>(m.ScreenHeightPx));
}

void SetWorkAreaForTests(const QRect& area) { State().workAreaForTests = area; }

QList<QRect> WorkAreas() {
    if (!State().workAreaForTests.isEmpty()) return {State().workAreaForTests};
    if (const QSize pinned = ScreenSizeForTests(); !pinned.isEmpty()) return {QRect(QPoint(0, 0), pinned)};
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    if (areas.isEmpty()) areas.append(WorkArea());
    return areas;
}

QRect KeepOnWorkAreas(const QRect& window, const QList<QRect>& areas) {
    if (areas.isEmpty()) return window;
    auto covered = [&](const QRect& area) {
        const QRect common = area.intersected(window);
        return static_cast<qint64>(common.width()) * common.height();
    };
    auto distance = [&](const QRect& area) {
        const qint64 dx = std::max<qint64>({0, qint64(area.left()) - window.right(), qint64(window.left()) - area.right()});
        const qint64 dy = std::max<qint64>({0, qint64(area.top()) - window.bottom(), qint64(window.top()) - area.bottom()});
        return dx * dx + dy * dy;
    };
    QRect target = areas.first();
    for (const QRect& area : areas) {
        const qint64 a = covered(area), best = covered(target);
        if (a > best || (a == best && best == 0 && distance(area) < distance(target))) target = area;
    }
    const int width = std::clamp(window.width(), 1, std::max(1, target.width()));
    const int height = std::clamp(window.height(), 1, std::max(1, target.height()));
    const int left = std::clamp(window.left(), target.left(), target.left() + target.width() - width);
    const int top = std::clamp(window.top(), target.top(), target.top() + target.height() - height);
    return QRect(left, top, width, height);
}

void ClampToScreen(double& left, double& top, double width, double height) {
    const ScreenMetrics& m = App().Screen;
    if ((left + width) * m.ScaleX > m.ScreenWidthPx) left = m.ScreenWidthPx / m.ScaleX - width;
    if (left <= 0) left = 0;
    const QRect area = WorkArea();
    const double bottom = area.y() + area.height();
    if ((top + height) * m.ScaleY > bottom) top = bottom / m.ScaleY - height;
    if (top <= 0) top = 0;
}

void OpenRecordList(int listMode, const QDate& date) { RunHook(TheCoreHooks().OpenRecordList, listMode, date); }

}  // namespace mv
