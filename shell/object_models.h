#pragma once
// The 36 object models that the event objects of a dungeon trip show, shared by every
// map of the trip.
#include <array>
#include <cstdint>
#include <string>

#include "platform/rm/rm.h"

inline constexpr int kObjectKinds = 36;
extern std::array<rm::Mesh, kObjectKinds> ObjectMeshes;
extern std::array<rm::Texture, kObjectKinds> ObjectTextures;

// The files of a kind: mesh in "\dat\x\", texture in "\dat\x\texture\"; empty is none.
struct ObjectModelNames {
  const char* Mesh;
  const char* Texture;
  bool BlackClear;
};
extern const std::array<ObjectModelNames, kObjectKinds> kObjectModels;

// Loads every kind's mesh builder (kinds 14 and 15 stay empty: invisible objects) and
// texture. A missing file throws DataError naming it.
void LoadObjectModels();
// Sets every object mesh and texture to none (before a trip's models load, and at
// shutdown).
void ReleaseObjectModels();
// Event object `event` (0-31) shows model `model` (0-35) instead of what it showed;
// MapEvents(event).Kind is left unchanged. Out-of-range numbers do nothing.
void SetObjectModel(uint8_t& event, uint8_t& model);
