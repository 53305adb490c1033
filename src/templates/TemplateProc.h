#pragma once
// The template store: the templates of Tmplt.mvf kept in memory as located
// lines (App().TemplateLines), loaded sorted by name, saved from the
// calendar's current look as a new template or over the current one, and
// deleted; and the small template list window from which the user picks the
// template to use (button bar, dialog 17; its list, dialog 18). Applying a
// template to the window is ApplyTemplate (core/CalendarWindow.h).

#include <QPointF>
#include <QString>
#include <QStringList>

class QPoint;

namespace mv {

class MenuClass;
class TForm;
struct FormEvent;

// Resets TemplateLines, reads Tmplt.mvf (located lines, at least 200
// characters) and sorts by the first 15 characters of the name.
void LoadTemplates();

// The calendar's current look as the 234 fields of a template named `name`
// (written in proper case). Ranks of 0 are raised to 1 first.
QStringList CaptureTemplateFields(const QString& name);

enum SaveMode { SaveAlter = 0, SaveAdd = 1 };
// Writes the calendar's current look as a template: mode 1 adds a new one
// ("Save As New"), 0 alters the current one ("Save"), asking first and then
// for the name unless `quiet` is 1 for a named template being altered.
void SaveTemplate(int mode, int quiet);

// Deletes the template of `row` after the user confirms: 1 when done.
int DeleteTemplate(int row);

// The template list window, placed by the mouse pointer.
void ShowTemplateList();
// Events of the list (dialog 18) and of the button bar (dialog 17).
void TemplateListEvent(TForm& form, FormEvent& e);
void TemplateBarEvent(TForm& form, FormEvent& e);
// Re-enables all windows and unloads the list and the bar.
void CloseTemplateList();

// The list's engine and the button bar, for inspection.
MenuClass& TemplateListMenu();
TForm* TemplateListBar();
// Left and top (design pixels) of a list opened with the pointer at
// `pointer` (screen pixels): beside the pointer, kept on the screen, never
// above 20.
QPointF TemplateListPlace(const QPoint& pointer);

}  // namespace mv
