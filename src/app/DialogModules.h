#pragma once
// The dialog modules of the program and how they are wired: one line per
// dialog number, naming the handler of the module that owns it (the router
// calls it for every event of a form with that Tag), and the named hooks
// through which lower layers reach the modules over them. This sits over
// every module folder; nothing below includes it.
//
// A dialog module keeps its state (its form, its lists, its flags) in one
// class in its own .cpp, reached through Module<T>() (base/ModuleSet.h), so
// ResetApp rebuilds it with the rest of the program state. To add a dialog:
// its number in base/DialogNumbers.h, its handler as one line of the table
// in DialogModules.cpp.

#include <span>

#include "forms/Router.h"

namespace mv {

struct DialogLine {
    int number;                                // base/DialogNumbers.h
    void (*handler)(TForm& form, FormEvent& e);
};

// The table, in dialog number order.
std::span<const DialogLine> DialogTable();

// Wires the program state of the moment: every line of the table registered
// with the router, every hook set. The module installer of the program and
// of the tests (SetModuleInstaller), so every ResetApp runs it again.
void InstallDialogModules();

}  // namespace mv
