// .x meshes: the check in front of the importer, then the importer itself.
#include "platform/rm/scene_data.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] { rm::ReadMeshBytes(fuzz::Bytes(data, size), "mesh.x"); });
  return 0;
}
