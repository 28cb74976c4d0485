#pragma once
// mkdata writes the sample installation from the sources in content/. Each writer takes
// the content folder and the target "dat" folder and throws std::runtime_error (with the
// source file named) on a bad source.
#include <filesystem>

namespace mkdata {
namespace fs = std::filesystem;

// \dat\pic\ (every picture) — pictures.cpp and its recipes.
void WritePictures(const fs::path& content, const fs::path& dat);
// \dat\x\ and \dat\x\texture\ (meshes and textures).
void WriteMeshesAndTextures(const fs::path& content, const fs::path& dat);
// \dat\dat\ tables and talk texts.
void WriteTables(const fs::path& content, const fs::path& dat);
// \dat\dat\map\ maps and enemy placements.
void WriteMaps(const fs::path& content, const fs::path& dat);
// The world's plain maps that have no hand-made source, from a fixed seed.
void WriteGeneratedMaps(const fs::path& content, const fs::path& dat);
// \dat\sound\ sound effects and music.
void WriteSounds(const fs::path& content, const fs::path& dat);
void WriteMusic(const fs::path& content, const fs::path& dat);
// \dat\save\ (empty, kept) and \dat\config.dat (only when missing).
void WriteSaveFolderAndConfig(const fs::path& dat);

}  // namespace mkdata
