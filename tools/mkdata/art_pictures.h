#pragma once
// What the picture, texture and mesh writers of mkdata share.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mkdata/art_canvas.h"

namespace mkdata {
namespace fs = std::filesystem;

void WriteMeshes(const fs::path& dat);
void WriteTextures(const fs::path& content, const fs::path& dat);

namespace art {

// One enemy of content/enemy_pictures.json: what the battle picture shows.
struct MonsterRecipe {
  int32_t Index = 0;
  std::string Picture;
  int32_t FrameWidth = 64, FrameHeight = 64, Frames = 5;
  // The figure's height at the top of each frame; the rows below it stay transparent.
  int32_t BodyHeight = 64;
  std::string Shape;
  Rgb Body, Accent;
};
std::vector<MonsterRecipe> LoadMonsterRecipes(const fs::path& content);
// Frame f (0 idle, 1-2 moving, 3 preparing, 4 attacking; minions go on to 8) painted into
// the w x h rectangle at (x, y) of c, transparent around the figure.
void PaintMonster(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, const MonsterRecipe& m,
                  int32_t frame);

void WriteSystemSheet(const fs::path& content, const fs::path& pic);
void WriteBattleSheet(const fs::path& content, const fs::path& pic);
void WriteEnemyPictures(const fs::path& content, const fs::path& pic);
void WriteBackgrounds(const fs::path& content, const fs::path& pic);
void WritePortraits(const fs::path& content, const fs::path& pic);
void WriteSheets(const fs::path& content, const fs::path& pic);

}  // namespace art
}  // namespace mkdata
