#pragma once
// The start and the end of the program. Main runs the start-up sequence:
// the wait, the screen metrics, the colour schemes, the data folder, today,
// the templates and the settings, the choice of the current template, and
// the calendar window with that template. EndProgram unloads every window.
// Also the calendar clock, Timer2 element 1 of the timer form (TimerForm,
// forms/TForm.h). Called by main() and by the main menu's "Exit".

#include <QString>

#include "forms/TForm.h"  // TimerForm

namespace mv {

class TForm;

// The start-up sequence. `dataDir` (the --data-dir option) overrides where
// the data files live (see ResolveProgramFolder); what the data folder lacks
// is seeded from `assets` (ShippedAssetsFolder; empty seeds nothing).
void Main(const QString& dataDir, const QString& assets);
// Takes up the data files again after they were replaced (a restore): the
// templates and the settings are read anew, the calendar shows the template
// the settings name, and today's reminders are those of the database now.
void TakeUpDataFiles();
// Removes the message hook, closes the main menu, unloads every window and
// ends the event loop.
void EndProgram();

// Timer2 element 1: created when missing, enabled with 1000 ms. Once
// created it runs until the program ends.
void StartClockTimer();

}  // namespace mv
