// The settings program: one dialog over "\dat\config.dat" in the program's folder.
#include <iostream>

#include "common/data_error.h"
#include "settings/settings_window.h"

int main(int argc, char** argv) {
  try {
    return RunSettingsWindow(argc, argv);
  } catch (const DataError& e) {
    std::cerr << "config: " << e.what() << "\n";
    ShowSettingsErrorBox(e.what());
    return 1;
  }
}
