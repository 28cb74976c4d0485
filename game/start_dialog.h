#pragma once
// The start-up dialog Form2, the game's entry: reads the settings, asks once whether to
// start in full-screen mode, and hands over to the game driver.
#include "platform/host/start_dialog.h"

// Everything the dialog's handlers reach beyond the settings file; tests replace them.
struct StartDialogServicesType {
  void (*StartGame)();                // RunGame, which never returns
  void (*Beep)();                     // StartDialogBeep
  StartDialogAnswer (*ShowDialog)();  // RunStartDialog
  void (*EndProgram)();               // ends at once: nothing has been set up yet
};
extern StartDialogServicesType StartDialogServices;

// Reads ConfigRecord, then starts the game at once or shows the dialog and runs the
// handler of the button that was pressed.
void Form2_Form_Load();
// OK: stores the check box into SkipStartDialog, rewrites the settings file, starts.
void Form2_Command1_Click(bool check1Ticked);
// Cancel and the close box: ends the program without writing.
void Form2_Command2_Click();
