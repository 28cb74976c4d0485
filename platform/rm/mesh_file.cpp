// Mesh builders and .x files. Assimp converts to a right-handed system by default; the
// three conversion flags undo that, so the file's own coordinates, winding and texture v
// axis arrive as written.
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <cstring>
#include <string_view>
#include <system_error>

#include "common/data_error.h"
#include "common/paths.h"
#include "platform/rm/file_key.h"
#include "platform/rm/scene_data.h"
#include "platform/rm/x_text_check.h"

namespace rm {

namespace {

// Far beyond any mesh of the game; a larger file is not read at all.
constexpr size_t kMaxMeshBytes = 8 * 1024 * 1024;

// Triangulation cuts polygons of more than three corners into triangles; points and lines still
// come through and are dropped in AddNode.
constexpr unsigned kImportFlags = aiProcess_MakeLeftHanded | aiProcess_FlipUVs |
                                  aiProcess_FlipWindingOrder | aiProcess_Triangulate;

// Each property is optional in the file; one that is absent leaves the default of Material in
// place.
Material MaterialOf(const aiMaterial& m) {
  Material out;
  // A mesh without a material list is white, as the original platform shows it.
  aiString name;
  if (m.Get(AI_MATKEY_NAME, name) != AI_SUCCESS) return out;
  aiColor4D diffuse(1, 1, 1, 1);
  if (m.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
    out.Red = diffuse.r;
    out.Green = diffuse.g;
    out.Blue = diffuse.b;
    out.Alpha = diffuse.a;
  }
  float opacity = 1;
  // Opacity can only lower the alpha: a diffuse alpha of 0.5 stays 0.5 with opacity 1 and becomes
  // 0.25 with opacity 0.25.
  if (m.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && opacity < out.Alpha) out.Alpha = opacity;
  aiColor3D emissive(0, 0, 0);
  if (m.Get(AI_MATKEY_COLOR_EMISSIVE, emissive) == AI_SUCCESS) {
    out.EmissiveRed = emissive.r;
    out.EmissiveGreen = emissive.g;
    out.EmissiveBlue = emissive.b;
  }
  float power = 0;
  if (m.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) out.Power = power;
  return out;
}

// Flattens the node tree into one geometry, carrying the product of the parent transforms down the
// recursion. Positions, Normals, U and V grow by one entry per vertex, so one index serves all
// four. Materials must be filled beforehand, since material indices are checked against it.
void AddNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& outer, Geometry& g) {
  const aiMatrix4x4 transform = outer * node.mTransformation;
  // The 3 x 3 part leaves out the translation, which must not affect directions; scaling can still
  // change a normal's length, hence the normalising below.
  aiMatrix3x3 turn(transform);
  for (unsigned i = 0; i < node.mNumMeshes; ++i) {
    if (node.mMeshes[i] >= scene.mNumMeshes) continue;
    const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
    // Face indices count from 0 within each mesh: after 24 vertices are stored, index 2 of the
    // next mesh becomes 26.
    const uint32_t base = uint32_t(g.Positions.size());
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      const aiVector3D p = transform * mesh.mVertices[v];
      g.Positions.push_back({p.x, p.y, p.z});
      if (mesh.mNormals) {
        const aiVector3D n = turn * mesh.mNormals[v];
        g.Normals.push_back(Normalised({n.x, n.y, n.z}));
      } else {
        // A placeholder that keeps the arrays in step; the face loop overwrites it for vertices
        // used by a triangle.
        g.Normals.push_back({});
      }
      if (mesh.mTextureCoords[0]) {
        g.U.push_back(mesh.mTextureCoords[0][v].x);
        g.V.push_back(mesh.mTextureCoords[0][v].y);
      } else {
        g.U.push_back(0);
        g.V.push_back(0);
      }
    }
    const uint16_t material =
        uint16_t(mesh.mMaterialIndex < g.Materials.size() ? mesh.mMaterialIndex : 0);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;  // points and lines are not drawn
      std::array<uint32_t, 3> t{};
      bool valid = true;
      for (int k = 0; k < 3; ++k) {
        // Tested against this mesh's own count, because with base added a bad index could land on
        // another mesh's vertex.
        valid = valid && face.mIndices[k] < mesh.mNumVertices;
        t[k] = base + face.mIndices[k];
      }
      if (!valid) continue;
      g.Triangles.push_back(t);
      g.TriangleMaterial.push_back(material);
      if (!mesh.mNormals) {
        // Files without normals are lit per face: the front is the clockwise side.
        const Vec3 a = g.Positions[t[0]], b = g.Positions[t[1]], c = g.Positions[t[2]];
        const Vec3 n = Normalised(Cross(b - a, c - a));
        for (uint32_t k : t) g.Normals[k] = n;
      }
    }
  }
  for (unsigned c = 0; c < node.mNumChildren; ++c) {
    if (node.mChildren[c]) AddNode(scene, *node.mChildren[c], transform, g);
  }
}

// The sphere is centred on the bounding box and reaches the farthest vertex: (0, 0, 0) and (4, 0,
// 0) give centre (2, 0, 0) and radius 2. Without vertices, Centre and Radius stay as they were.
void Bound(Geometry& g) {
  if (g.Positions.empty()) return;
  Vec3 lo = g.Positions[0], hi = lo;
  for (const Vec3& p : g.Positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  g.Centre = (lo + hi) * 0.5f;
  float r2 = 0;
  for (const Vec3& p : g.Positions) r2 = std::max(r2, Dot(p - g.Centre, p - g.Centre));
  g.Radius = std::sqrt(r2);
}

std::shared_ptr<const Geometry> ParseMeshFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(path, kMaxMeshBytes);
  } catch (const DataError& e) {
    // Only the read is wrapped, as errors from ReadMeshBytes already carry this prefix.
    throw DataError(std::string("cannot read the mesh ") + e.what());
  }
  return ReadMeshBytes(bytes, path.string());
}

}  // namespace

std::shared_ptr<const Geometry> ReadMeshBytes(const std::vector<uint8_t>& bytes,
                                              const std::string& name) {
  auto fail = [&](const std::string& why) {
    return DataError("cannot read the mesh " + name + ": " + why);
  };
  if (bytes.size() > kMaxMeshBytes) throw fail("the file is larger than any mesh of the game");
  // The importer trusts what it reads; only what passes the check reaches it, and it reads
  // these very bytes.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto problem = XTextProblem(text)) throw fail(*problem);
  // The importer owns the scene and frees it on return, so everything kept is copied into the
  // Geometry.
  Assimp::Importer importer;
  // Bytes in memory have no file extension, so the "x" hint tells Assimp which format to expect.
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), kImportFlags, "x");
  if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
    throw fail(importer.GetErrorString());
  auto g = std::make_shared<Geometry>();
  for (unsigned i = 0; i < scene->mNumMaterials; ++i)
    g->Materials.push_back(MaterialOf(*scene->mMaterials[i]));
  // Guarantees that material 0 exists, which AddNode falls back to for an index out of range.
  if (g->Materials.empty()) g->Materials.push_back({});
  AddNode(*scene, *scene->mRootNode, aiMatrix4x4(), *g);
  Bound(*g);
  return g;
}

void Mesh::Load(const std::filesystem::path& path) {
  if (!p_) return;
  const std::string key = FileKey(path, "mesh");
  // The lookup inserts an empty entry for a new key, so a failed parse has to erase it again.
  // Shape is assigned only after success, so a failed load keeps the previous mesh.
  auto& cached = p_->Cache->Meshes[key];
  if (!cached) {
    try {
      cached = ParseMeshFile(path);
    } catch (...) {
      p_->Cache->Meshes.erase(key);
      throw;
    }
  }
  p_->Shape = cached;
}

void Mesh::SetTexture(const Texture& texture) {
  if (p_) p_->Skin = Access::Of(texture);
}

Texture Mesh::GetTexture() const {
  Texture t;
  if (p_) Access::Of(t) = p_->Skin;
  return t;
}

// Counts triangles after the import, so a square face in the file counts as two.
int32_t Mesh::FaceCount() const { return p_ ? int32_t(p_->Shape->Triangles.size()) : 0; }

}  // namespace rm
