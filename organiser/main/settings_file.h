#pragma once
// Reading and writing the settings line in "dorrat.txt" for the main window.
#include "organiser/main/frm_start.h"

namespace dorrin::organiser {

QString settingsPath();
// Reads the first line of the file into the window's state; a missing or
// unreadable file keeps the defaults.
void Frm_load(FrmStart &form);
// The page the stored line starts on (0 without a readable line), read
// ahead of the load for what the page needs built before its first paint.
int storedStartPage();
// Records the current page's window and splitter sizes and replaces the file.
// Returns false when the file could not be written (the old one stays).
bool Frm_Save(FrmStart &form);

} // namespace dorrin::organiser
