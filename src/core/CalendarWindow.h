#pragma once
// The calendar window: one borderless generic form on the desktop whose 51
// objects (labels and images) take their look from a template, lay out the
// shown month, and cut the window to its opaque pixels so that everything in
// RGB(192,192,192) is see-through and click-through. Owns the object table
// and the layout counters; the arithmetic is in MonthGrid.h and
// RegionRuns.h. Clicks, the clock tick and the main menu belong to the
// calendar's event handler; the designer moves and restyles the objects.

#include <QPointer>
#include <array>

#include "core/CalendarObjects.h"

class QDate;
class QWidget;

namespace mv {

class TForm;
class MLabel;
class MImage;
class MShape;

// One entry of the object table.
struct CalendarObject {
    QPointer<QWidget> Control;        // Label1 or Image1 of the same index
    QPointer<MShape> SelectionFrame;  // the designer's dotted frame (stored objects only)
    int ZRank = 0;                    // place in the stored stacking order; higher lies further back
    bool Selected = false;            // designer selection
};

struct CalendarState {
    std::array<CalendarObject, obj::kLast + 1> Objects{};  // 1 to 51; 0 unused
    TemplateSettings Settings;
    double StepAlong = 0;   // design pixels from one week-day heading to the next
    double StepAcross = 0;  // design pixels from one week to the next
    int LastDayCell = 0;    // object of the month's last day (39 to 42)
};

// The calendar's state (the object table and the counters of the layout),
// the calendar module's object in the program state.
CalendarState& Cal();
// A fresh state (at start and in tests); the window itself is left alone.
void ResetCalendarState();

// The window (App().CalendarWindow), or nullptr before it is built.
TForm* CalendarForm();
// Label1 or Image1 element `index` of the calendar window, or nullptr.
MLabel* CalendarLabel(int index);
MImage* CalendarImage(int index);
// The control of object `index` (Label1, or Image1 for 45 to 50), or nullptr.
QWidget* CalendarControl(int index);
// Named controls of the window that are not objects.
MShape* HoverFrame();   // Shape1 1
MLabel* DayStyleKeeper();  // Label2 1: the look of day 1 as the template gave it

// Builds the window once with the default layout of all objects.
void BuildCalendarWindow();
// Points the object table at the controls and recreates the selection frames.
void FillObjectTable();
// Applies the template at CurrentTemplateIndex and shows the window.
void ApplyTemplate();
// Objects 1 and 2: the month (or "March,2025") and the year of ShownDate.
void SetMonthCaptions();
// Places, styles and shows headings, day cells and today for ShownDate's month.
void LayoutMonth();
// Draws or hides the grid lines around the day cells.
void DrawGrid();
// Draws or hides the white frame along the window's edges.
void DrawBorder();
// Font sizes of a template are points on a 1024 x 768 screen: the
// calendar's text grows and shrinks with the screen as its places do, by the
// smaller of the two scale factors, so text that fits its label there fits
// on every wider screen. The size a stored one is shown at, and back.
double CalendarFontSize(double storedPoints);
int StoredFontSize(double shownPoints);
// Normal mode: tag 1, cursors, clock caption, and the shape rebuilt.
void ShowCalendar();
// Cuts the window to its opaque pixels.
void BuildWindowRegion();
// Removes the cut: the whole rectangle is visible and clickable.
void ClearWindowRegion();
// Puts the window above all other windows while "Keep Calendar Always On Top"
// is on, else below them all (read at every showing and when the setting
// changes).
void StackCalendar();

}  // namespace mv
