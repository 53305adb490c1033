#pragma once
// The about box (dialog 27): the program's about picture with its version
// line and a second line, framed in black; closed by the first click or key.
// Opened by the main menu's "About".

#include <QString>

namespace mv {

class TForm;
struct FormEvent;

// Opens the about box with `versionLine` at its top (an open one is closed first).
void ShowAboutBox(const QString& versionLine);
// The router's handler for dialog 27.
void AboutBoxEvent(TForm& form, FormEvent& e);
// The line the menu passes: the program's name and version.
QString AboutVersionLine();
// The about box's form while it is shown, else nullptr.
TForm* AboutBoxIfOpen();

}  // namespace mv
