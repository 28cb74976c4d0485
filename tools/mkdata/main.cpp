// mkdata CONTENT_DIR DAT_DIR: writes the sample installation from the content sources.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/mkdata/mkdata.h"

// Returns 2 for a wrong argument count, 1 when the content folder is missing or a step throws, and
// 0 on success. The writers share one try block, so the first exception skips those after it.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkdata CONTENT_DIR DAT_DIR\n";
    return 2;
  }
  const std::filesystem::path content = argv[1];
  const std::filesystem::path dat = argv[2];
  try {
    if (!std::filesystem::is_directory(content)) {
      std::cerr << "mkdata: " << content.string() << ": not a folder\n";
      return 1;
    }
    // Creates missing parent folders too and accepts an existing one, so a second run can write
    // into the same folder.
    std::filesystem::create_directories(dat);
    mkdata::WriteTables(content, dat);
    mkdata::WriteMaps(content, dat);
    mkdata::WriteGeneratedMaps(content, dat);
    mkdata::WritePictures(content, dat);
    mkdata::WriteMeshesAndTextures(content, dat);
    mkdata::WriteSounds(content, dat);
    mkdata::WriteMusic(content, dat);
    mkdata::WriteSaveFolderAndConfig(dat);
  } catch (const std::exception& e) {
    std::cerr << "mkdata: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
