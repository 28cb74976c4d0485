// \dat\pic\: every picture the game loads, painted from the recipes in content/pic/ and
// content/enemy_pictures.json.
#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/mkdata.h"

namespace mkdata {

void WritePictures(const fs::path& content, const fs::path& dat) {
  const fs::path pic = dat / "pic";
  fs::create_directories(pic);
  art::WriteSystemSheet(content, pic);
  art::WriteBattleSheet(content, pic);
  art::WriteEnemyPictures(content, pic);
  art::WriteBackgrounds(content, pic);
  art::WritePortraits(content, pic);
  art::WriteSheets(content, pic);
}

}  // namespace mkdata
