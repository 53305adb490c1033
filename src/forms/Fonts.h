#pragma once
// Font names of the calendar templates and dialogs mapped to the fonts that
// Debian ships: "ARIAL" and "MS SANS SERIF" to Liberation Sans, the digital
// clock face to DSEG14 Classic. Called once at start, before any window.

namespace mv {
void InstallFontSubstitutions();
}
