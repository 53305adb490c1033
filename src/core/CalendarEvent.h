#pragma once
// The calendar window in normal mode (dialog 1): the hover frame over the
// days, a press on a day or on today, month navigation, the background
// pictures that open the visiting cards and the expense book, dragging the
// window (unless locked) and keeping it on the screen, the right button that
// opens the main menu, and the clock tick with the turn to a new day.
// The window itself, its layout and its shape are CalendarWindow.h.

#include <QDate>
#include <QList>
#include <QRect>

namespace mv {

class TForm;
struct FormEvent;

// The router's handler for dialog 1; also called with timer ticks (code 36).
void CalendarEvent(TForm& form, FormEvent& e);

// Lays out the month of ShownDate again and rebuilds the window's shape.
void RefreshMonth();
// Shows the month of `date` (ShownDate becomes `date`).
void ShowMonthOf(const QDate& date);

// Keeps a window on the screen: left, top, width and height in design
// pixels; left and top are changed so that the window's right edge is not
// beyond the screen and its bottom not below the work area (the part of the
// screen the task bar leaves), but neither is made negative.
void ClampToScreen(double& left, double& top, double width, double height);
// The work area in screen pixels: that of the screen the calendar is on.
QRect WorkArea();
// The work areas of all screens (the pinned screen or work area in tests).
QList<QRect> WorkAreas();
// Where a window placed at `window` (screen pixels) can be reached: shrunk to
// fit and moved as little as needed to lie whole on the work area it covers
// most, or on the nearest one when it covers none (a place saved on a wider
// or multi-monitor desktop). Unchanged when there are no work areas.
QRect KeepOnWorkAreas(const QRect& window, const QList<QRect>& areas);
// Tests pin the work area; an empty rectangle returns to the real screen.
void SetWorkAreaForTests(const QRect& area);

// Opening the record list of a kind (1 events, 2 notes, 3 visiting cards,
// 6 expense records) for a date, through the hook OpenRecordList
// (core/CoreHooks.h); until the record list view sets it, a press on a day
// opens nothing.
void OpenRecordList(int listMode, const QDate& date);

}  // namespace mv
