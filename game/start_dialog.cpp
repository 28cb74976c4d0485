#include "game/start_dialog.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "common/config_record.h"
#include "game/game_driver.h"

StartDialogServicesType StartDialogServices{
    [] { RunGame(); },
    StartDialogBeep,
    RunStartDialog,
    [] { std::exit(0); },
};

void Form2_Form_Load() {
  // A missing or short file reads as zero fields, so the dialog is shown.
  ConfigRecord = ReadConfigFile();
  if (ConfigRecord.SkipStartDialog == -1) {
    StartDialogServices.StartGame();
    return;
  }
  StartDialogServices.Beep();
  const StartDialogAnswer answer = StartDialogServices.ShowDialog();
  if (answer.Ok)
    Form2_Command1_Click(answer.Check1);
  else
    Form2_Command2_Click();
}

void Form2_Command1_Click(bool check1Ticked) {
  ConfigRecord.SkipStartDialog = check1Ticked ? -1 : 0;
  // Not saving the choice only means the dialog comes again next time; the game starts.
  std::string reason;
  if (!WriteConfigFile(ConfigRecord, &reason))
    std::cerr << "tolvane: the settings could not be saved: " << reason << "\n";
  StartDialogServices.StartGame();
}

void Form2_Command2_Click() { StartDialogServices.EndProgram(); }
