/*
 * Keeps one mesh and one texture per object kind, loaded from a table of file names, and swaps
 * these meshes on the frames of event objects. LoadObjectModels has to fill the arrays before
 * SetObjectModel can show a model.
 */
#include "shell/object_models.h"

#include "shell/view3d.h"

std::array<rm::Mesh, kObjectKinds> ObjectMeshes;
std::array<rm::Texture, kObjectKinds> ObjectTextures;

// The position is the kind number, so entries must not be moved or removed. The two empty ones
// hold places 14 and 15, which keeps switch_on.x at 16.
const std::array<ObjectModelNames, kObjectKinds> kObjectModels = {{
    {"rubble.x", "wall0.bmp", false},
    {"rubble.x", "floor3.bmp", false},
    {"step.x", "wall0.bmp", false},
    {"step.x", "wall2.bmp", false},
    {"step.x", "wall4.bmp", false},
    {"step.x", "wall0.bmp", false},
    {"step.x", "wall2.bmp", false},
    {"step.x", "wall4.bmp", false},
    {"pillar.x", "wall4.bmp", false},
    {"plate.x", "ceiling1.bmp", false},
    {"sofa.x", "tabla.bmp", false},
    {"obelisk.x", "wall4_fake.bmp", false},
    {"warp.x", "emblem.bmp", true},
    {"box.x", "box0.bmp", false},
    {"", "", false},
    {"", "", false},
    {"switch_on.x", "", false},
    {"switch_off.x", "", false},
    {"table.x", "table.bmp", false},
    {"walldummy.x", "wall0.bmp", false},
    {"walldummy.x", "wall2.bmp", false},
    {"walldummy.x", "wall4_fake.bmp", false},
    {"walldummy.x", "wall3.bmp", false},
    {"walldummy.x", "wall5.bmp", true},
    {"floor.x", "floor0.bmp", false},
    {"floor.x", "floor1.bmp", false},
    {"floor.x", "floor2.bmp", false},
    {"cristal.x", "enemy01.bmp", false},
    {"switch_t_on.x", "", false},
    {"switch_t_off.x", "", false},
    {"walldummy.x", "wall7.bmp", false},
    {"floor.x", "emblem.bmp", true},
    {"mes.x", "blood.bmp", true},
    {"tabla.x", "tabla.bmp", false},
    {"book.x", "book.bmp", false},
    {"mes.x", "mes.bmp", true},
}};

void LoadObjectModels() {
  for (int kind = 0; kind < kObjectKinds; ++kind) {
    const ObjectModelNames& names = kObjectModels[size_t(kind)];
    ObjectMeshes[size_t(kind)] = LoadModel(names.Mesh, names.Texture, names.BlackClear);
    // Taken from the mesh just stored, so this must follow the load.
    ObjectTextures[size_t(kind)] = ObjectMeshes[size_t(kind)].GetTexture();
  }
}

// SetObjectModel recognises a frame's old model by the meshes held here, so a model still shown
// after this can no longer be found and removed by it.
void ReleaseObjectModels() {
  for (auto& m : ObjectMeshes) m = {};
  for (auto& t : ObjectTextures) t = {};
}

void SetObjectModel(uint8_t& event, uint8_t& model) {
  // Checked before either array is indexed; a bad model number therefore also leaves the old
  // visual in place.
  if (event >= EventObjectFrames.size() || model >= kObjectKinds) return;
  rm::Frame& frame = EventObjectFrames[event];
  // The frame may no longer show the model of its recorded kind (an earlier call changed
  // it), so whichever object model it shows goes; other visuals (the water) stay.
  for (const rm::Mesh& shown : ObjectMeshes) frame.DeleteVisual(shown);
  frame.AddVisual(ObjectMeshes[model]);
}
