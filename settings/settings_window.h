#pragma once
// The settings dialog's window (GTK 3), bound to the form in settings_model.h.
#include <string>

// Opens the display, loads the settings into the form, shows the window and runs it
// until a button or the close box ends the program. Returns the exit code; a broken
// settings file throws DataError.
int RunSettingsWindow(int argc, char** argv);

// A message box for an error that ends the program (standard error only when no
// display could be opened).
void ShowSettingsErrorBox(const std::string& text);
