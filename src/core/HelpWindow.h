#pragma once
// The help command of the main menu: the help file shipped with the program
// (MurvaneHELP.html in the program folder) shown read-only in the program's
// own help window. Owns that window; the main menu calls ShowHelpFile.

#include <QString>

class QTextBrowser;
class QWidget;

namespace mv {

// Name of the help file in the program folder (found in any letter case).
inline constexpr char kHelpFileName[] = "MurvaneHELP.html";

// Shows the help file; a missing file gives the notice "Help File Not Found."
void ShowHelpFile();

// The open help window and its text view, or nullptr (tests, closing).
QWidget* HelpWindowIfOpen();
QTextBrowser* HelpText();
void CloseHelpWindow();

}  // namespace mv
