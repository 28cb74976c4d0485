// \dat\save\ and \dat\config.dat: both belong to the player once they exist.
#include <stdexcept>

#include "common/config_record.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"

namespace mkdata {

void WriteSaveFolderAndConfig(const fs::path& dat) {
  // The game never creates the save folder itself, so the installation must hold it.
  fs::create_directories(dat / "save");
  const fs::path config = dat / "config.dat";
  if (fs::exists(config)) return;
  ConfigRecordType r;
  r.ScreenMode = 0;
  r.ShowMouse = 0;
  r.BackDepth = 25;
  r.FogOff = 0;
  r.ShowArrows = 0;
  r.MusicVolume = 100;
  r.EffectVolume = 50;
  r.SkipStartDialog = 0;
  WriteFileBytes(config, ConfigToBytes(r));
}

}  // namespace mkdata
