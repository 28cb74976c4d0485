/*
 * Prepares the run in one pass: picture surfaces, save folder and journal index, data tables, a
 * first GameState and the sound effects. The order matters in two places: a surface is created
 * before its picture is loaded, and the save folder is tidied before the index is read.
 */
#include "world/game_data.h"

#include <string>

#include "common/random.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "shell/talk_table.h"
#include "world/enemy_record.h"
#include "world/journal_index_load.h"
#include "world/save_folder.h"

// The tables are read one by one and an exception ends the sequence, leaving the later tables
// unread.
void ReadDataTables() {
  ReadWeaponTable();
  ReadShieldTable();
  ReadArmourTable();
  ReadAccessoryTable();
  ReadConsumableTable();
  ReadTalkTable();
  ReadSpellTable();
  ReadMemoTable();
  ReadEnemyAttackTable();
  ReadAreaRoomTable();
}

void LoadGameData() {
  Randomize(static_cast<uint32_t>(timeGetTime()));

  CreatePictureSurface(0, 320, 240);
  CreatePictureSurface(1, 320, 240);
  CreatePictureSurface(2, 320, 240);
  LoadPictureToSurface(0, "system.bmp", 0, 0, 320, 240);
  LoadPictureToSurface(2, "shadow.bmp", 0, 0, 320, 240);

  // A save a kill interrupted is settled before the index is checked against the pages.
  TidySaveFolder();
  LoadOrCreateJournalIndex();

  ReadDataTables();

  // A new game or a journal load replaces all of GameState before play.
  GameState.WeaponState.fill(0);
  for (int kind = 0; kind <= 15; ++kind) {
    GameState.ShieldState[kind] = 0;
    GameState.ArmourState[kind] = 0;
    GameState.AccessoryState[kind] = 0;
  }
  GameState.ConsumableStock.fill(0);
  GameState.MemoFound[0] = 1;
  GameState.MemoFound[14] = 1;

  for (int slot = 0; slot <= 29; ++slot) {
    // The slot number is also the file name: slot 7 takes "7.wav".
    LoadSound(std::to_string(slot) + ".wav", static_cast<uint8_t>(slot));
  }
  CurrentMusicName = "";
}
