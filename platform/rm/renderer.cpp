// Rendering a frame tree: gathering lights and visuals, culling whole meshes, per-vertex
// lighting, back-face culling, clipping at the front and back planes, projection, and
// blended faces after the opaque ones.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/rm/raster.h"
#include "platform/rm/scene_data.h"

namespace rm {

namespace {

// Draws a frame tree as seen from a camera frame into the device's surface. RenderScene brings
// lights and visuals into view space, drops meshes outside the view and passes the others to
// DrawMesh, nearest first. DrawMesh lights the vertices, then culls, clips and projects each
// triangle; opaque ones are rasterised at once, while see-through ones wait in a list that
// RenderScene sorts and draws after the last mesh. The working lists sit in one Scratch per thread
// that outlives the call, so they are emptied before filling, and the lights must be gathered
// before the first mesh is drawn.
struct ViewLight {
  bool Point = false;
  float Red = 0, Green = 0, Blue = 0;
  Vec3 Pos;
  float Constant = 1, Linear = 0;
};

// Mesh is a bare pointer, kept alive by the scene tree during the render. Depth is the view-space
// z of the bounding sphere's centre and serves only as the sort key.
struct Item {
  const MeshData* Mesh;
  Placement ToView;
  float Depth;
};

// A corner in view space. Its attributes are not yet divided by depth, so a straight mix along an
// edge gives the right values at a clip plane.
struct ClipVert {
  Vec3 P;
  float U, V, R, G, B;
};

// Holds corners already projected, because ViewPos is overwritten by the next mesh before this
// face is drawn. Clipping a triangle at two planes adds at most one corner each, so Count is at
// most 5.
struct BlendFace {
  std::array<RasterVert, 8> Verts;
  int32_t Count;
  RasterFace Face;
  float Depth;
};

struct Scratch {
  std::vector<ViewLight> Lights;
  std::vector<Item> Items;
  std::vector<Vec3> ViewPos;
  std::vector<Vec3> Lit;  // light falling on each vertex, before the material
  std::vector<BlendFace> Blends;
  std::vector<float> TileFar;
  std::vector<uint8_t> TileDirty;
  // Paired layouts of the textures drawn, kept while their texels live.
  struct Paired {
    // Weak, so that this cache does not keep texels alive and can tell when they are gone.
    std::weak_ptr<const TexelData> Source;
    PairedTexels Pairs;
  };
  std::unordered_map<const TexelData*, Paired> PairedTextures;
};

// The result points into the map. Unordered map entries stay put when others are added, so faces
// may hold it until ForgetDeadTextures erases the entry.
const PairedTexels* PairedFor(const std::shared_ptr<const TexelData>& texels, Scratch& s) {
  if (!texels || !WantsPairedTexels(*texels)) return nullptr;
  // A new entry starts with an empty Source, which counts as expired, so first use and a reused
  // address both build the pairs below.
  Scratch::Paired& entry = s.PairedTextures[texels.get()];
  // An address can come back for new texels only once the old ones are gone.
  if (entry.Source.expired()) {
    entry.Source = texels;
    entry.Pairs = PairTexels(*texels);
  }
  return &entry.Pairs;
}

void ForgetDeadTextures(Scratch& s) {
  for (auto it = s.PairedTextures.begin(); it != s.PairedTextures.end();) {
    it = it->second.Source.expired() ? s.PairedTextures.erase(it) : std::next(it);
  }
}

// Takes the placement of the frame's parent, unlike GatherVisuals, which takes that of the frame
// itself. A light has no position of its own: it shines from its frame's origin.
void GatherLights(const FrameData& frame, const Placement& parentWorld, const Placement& toView,
                  std::vector<ViewLight>& out) {
  const Placement world = frame.Local.Then(parentWorld);
  for (const auto& l : frame.Lights) {
    ViewLight v;
    v.Point = l->Type == LightType::Point;
    v.Red = l->Red;
    v.Green = l->Green;
    v.Blue = l->Blue;
    v.Pos = toView.Point(world.Pos);
    v.Constant = l->Constant;
    v.Linear = l->Linear;
    out.push_back(v);
  }
  for (const auto& child : frame.Children) {
    if (!child->Lights.empty() || !child->Children.empty())
      GatherLights(*child, world, toView, out);
  }
}

// FieldX and FieldY are the half width and half height of the view at distance 1. NormX and NormY
// turn an offset along x or y into the distance at right angles to a side plane.
struct Frustum {
  float Front, Back, FieldX, FieldY, NormX, NormY;
};

// True only when the sphere lies wholly beyond one plane. With FieldX 0.5, NormX is about 0.894; a
// centre at x 8, z 10 is (8 - 5) * 0.894 = 2.68 outside, so radius 2 is culled and radius 3 kept.
// A sphere near a corner of the view may be kept though nothing of it shows.
bool Outside(const Frustum& f, Vec3 c, float r) {
  if (c.z + r < f.Front || c.z - r > f.Back) return true;
  if ((std::fabs(c.x) - f.FieldX * c.z) * f.NormX > r) return true;
  if ((std::fabs(c.y) - f.FieldY * c.z) * f.NormY > r) return true;
  return false;
}

void GatherVisuals(const FrameData& frame, const Placement& world, const Placement& toView,
                   const Frustum& frustum, std::vector<Item>& out) {
  if (!frame.Visuals.empty()) {
    const Placement toViewHere = world.Then(toView);
    for (const auto& mesh : frame.Visuals) {
      const Geometry& g = *mesh->Shape;
      if (g.Triangles.empty()) continue;
      const Vec3 c = toViewHere.Point(g.Centre);
      // Placements are rigid, so the radius needs no scaling. A culled mesh says nothing about the
      // children, which are still visited.
      if (Outside(frustum, c, g.Radius)) continue;
      out.push_back({mesh.get(), toViewHere, c.z});
    }
  }
  for (const auto& child : frame.Children) {
    if (child->Visuals.empty() && child->Children.empty()) continue;
    GatherVisuals(*child, child->Local.Then(world), toView, frustum, out);
  }
}

ClipVert Mix(const ClipVert& a, const ClipVert& b, float t) {
  return {a.P + (b.P - a.P) * t, a.U + (b.U - a.U) * t, a.V + (b.V - a.V) * t,
          a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// Keeps the part of the polygon where sign * (z - plane) >= 0.
int32_t ClipAt(const ClipVert* in, int32_t n, ClipVert* out, float plane, float sign) {
  int32_t m = 0;
  for (int32_t i = 0; i < n; ++i) {
    const ClipVert& a = in[i];
    const ClipVert& b = in[(i + 1) % n];
    const float da = (a.P.z - plane) * sign, db = (b.P.z - plane) * sign;
    if (da >= 0) out[m++] = a;
    // The ends lie on different sides, so da - db is never zero. For plane 1 and sign 1, an edge
    // from z 3 to z 0 has da 2 and db -1, so t is 2/3 and the new corner lands on z 1.
    if ((da >= 0) != (db >= 0)) out[m++] = Mix(a, b, da / (da - db));
  }
  return m;
}

struct Projection {
  float CentreX, CentreY, Scale;
};

// Needs z above zero, which clipping at a positive front plane ensures. U and V are multiplied by
// 1/z because only then do they vary linearly over the screen; colours are not, and are scaled to
// 0..256. Screen y grows downwards, hence the minus.
RasterVert Project(const Projection& pr, const ClipVert& v) {
  const float w = 1.0f / v.P.z;
  return {pr.CentreX + pr.Scale * v.P.x * w,
          pr.CentreY - pr.Scale * v.P.y * w,
          w,
          v.U * w,
          v.V * w,
          v.R * 256.0f,
          v.G * 256.0f,
          v.B * 256.0f};
}

inline float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

void DrawMesh(const Item& item, const ViewportData& view, const Frustum& frustum,
              const Projection& pr, const RasterTarget& target, Scratch& s) {
  const MeshData& mesh = *item.Mesh;
  const Geometry& g = *mesh.Shape;
  const size_t n = g.Positions.size();
  s.ViewPos.resize(n);
  s.Lit.resize(n);
  // Ambient light is the same for every vertex, so it is summed once per mesh.
  float ambientR = 0, ambientG = 0, ambientB = 0;
  for (const ViewLight& l : s.Lights) {
    if (l.Point) continue;
    ambientR += l.Red;
    ambientG += l.Green;
    ambientB += l.Blue;
  }
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = item.ToView.Point(g.Positions[i]);
    const Vec3 normal = item.ToView.Direction(g.Normals[i]);
    s.ViewPos[i] = p;
    Vec3 lit{ambientR, ambientG, ambientB};
    for (const ViewLight& l : s.Lights) {
      if (!l.Point) continue;
      const Vec3 toLight = l.Pos - p;
      const float d = Length(toLight);
      // The cosine of the angle to the light, given unit normals. A vertex exactly at the light
      // counts as fully facing it, which avoids dividing by zero.
      const float facing = d > 0 ? Dot(normal, toLight) / d : 1.0f;
      if (facing <= 0) continue;
      const float fall = l.Constant + l.Linear * d;
      // With Constant 1 and Linear 0.1, a light 10 away has fall 2 and gives half its strength. A
      // fall of zero or less means no attenuation.
      const float k = fall > 0 ? facing / fall : facing;
      lit = lit + Vec3{l.Red, l.Green, l.Blue} * k;
    }
    s.Lit[i] = lit;
  }

  // Shared by all triangles of the mesh; only Alpha is set anew for each.
  RasterFace face;
  const TexelData* texels = mesh.Skin ? mesh.Skin->Texels.get() : nullptr;
  face.Texture = texels;
  face.Pairs = mesh.Skin ? PairedFor(mesh.Skin->Texels, s) : nullptr;
  face.Decal = mesh.Skin && mesh.Skin->Decal;
  face.DecalColour = mesh.Skin ? mesh.Skin->DecalColour : 0;

  ClipVert poly[3], near[8], far[8];
  for (size_t t = 0; t < g.Triangles.size(); ++t) {
    const auto& tri = g.Triangles[t];
    // An edge-on or zero-area triangle gives a product of 0 and fails the test below too.
    const Vec3 a = s.ViewPos[tri[0]], b = s.ViewPos[tri[1]], c = s.ViewPos[tri[2]];
    // The eye is at the origin: a front face turns its clockwise side towards it.
    if (!(Dot(Cross(b - a, c - a), a) < 0)) continue;
    const float zmin = std::min({a.z, b.z, c.z}), zmax = std::max({a.z, b.z, c.z});
    if (zmax < frustum.Front || zmin > frustum.Back) continue;
    const Material& m = g.Materials[g.TriangleMaterial[t]];
    for (int k = 0; k < 3; ++k) {
      const uint32_t i = tri[k];
      const Vec3 lit = s.Lit[i];
      // The material is applied here, not per vertex, as triangles of different materials may
      // share a vertex. Clamping before clipping keeps mixed colours within 0..1.
      poly[k] = {s.ViewPos[i],
                 g.U[i],
                 g.V[i],
                 Clamp01(m.EmissiveRed + m.Red * lit.x),
                 Clamp01(m.EmissiveGreen + m.Green * lit.y),
                 Clamp01(m.EmissiveBlue + m.Blue * lit.z)};
    }
    int32_t count = ClipAt(poly, 3, near, frustum.Front, 1.0f);
    if (count < 3) continue;
    count = ClipAt(near, count, far, frustum.Back, -1.0f);
    if (count < 3) continue;
    RasterVert out[8];
    for (int32_t k = 0; k < count; ++k) out[k] = Project(pr, far[k]);
    // 256 is opaque. Alpha 0.5 gives 128, and 0.999 is cut to 255 and so still takes the blended
    // path.
    face.Alpha = m.Alpha >= 1 ? 256 : int32_t(Clamp01(m.Alpha) * 256.0f);
    if (face.Alpha < 256) {
      BlendFace bf;
      std::copy(out, out + count, bf.Verts.begin());
      bf.Count = count;
      bf.Face = face;
      // Mean depth of the corners before clipping.
      bf.Depth = (a.z + b.z + c.z) / 3;
      s.Blends.push_back(bf);
      continue;
    }
    // A clipped triangle is convex, so a fan from corner 0 covers it: 5 corners give 0-1-2, 0-2-3
    // and 0-3-4.
    for (int32_t k = 1; k + 1 < count; ++k) DrawTriangle(target, face, out[0], out[k], out[k + 1]);
  }
  (void)view;
}

}  // namespace

void RenderScene(ViewportData& view, const std::shared_ptr<FrameData>& scene) {
  if (!view.Device || !view.Device->Target || !view.Camera || !scene) return;
  // Written as !(x > 0) so that NaN is refused as well.
  if (view.Width <= 0 || view.Height <= 0 || !(view.Field > 0) || !(view.Front > 0)) return;
  DeviceData& device = *view.Device;
  gfx::Surface& surface = *device.Target;
  // Refilled only when the surface size changes; otherwise depth from earlier renders stays and
  // still hides what lies behind it.
  if (device.Depth.size() != surface.Pixels.size())
    device.Depth.assign(surface.Pixels.size(), 0.0f);

  static thread_local Scratch s;
  s.Lights.clear();
  s.Items.clear();
  s.Blends.clear();

  const Placement toView = WorldPlacement(*view.Camera).Inverse();
  const FrameData& sceneRoot = RootOf(*scene);
  const FrameData& cameraRoot = RootOf(*view.Camera);
  GatherLights(sceneRoot, Placement{}, toView, s.Lights);
  // With camera and scene in one tree, a second pass would count every light twice.
  if (&cameraRoot != &sceneRoot) GatherLights(cameraRoot, Placement{}, toView, s.Lights);

  Frustum frustum;
  frustum.Front = view.Front;
  frustum.Back = view.Back;
  frustum.FieldX = view.Field;
  // Keeps pixels square: 640 by 480 with field 0.5 gives 0.375.
  frustum.FieldY = view.Field * float(view.Height) / float(view.Width);
  frustum.NormX = 1.0f / std::sqrt(1 + frustum.FieldX * frustum.FieldX);
  frustum.NormY = 1.0f / std::sqrt(1 + frustum.FieldY * frustum.FieldY);
  // Starts at the given frame, not its root: lights come from the whole tree, visuals from this
  // subtree only.
  GatherVisuals(*scene, WorldPlacement(*scene), toView, frustum, s.Items);
  // Near meshes first, so that the depth test turns away most hidden pixels early.
  std::stable_sort(s.Items.begin(), s.Items.end(),
                   [](const Item& a, const Item& b) { return a.Depth < b.Depth; });

  RasterTarget target;
  target.Pixels = surface.Pixels.data();
  target.Depth = device.Depth.data();
  target.Pitch = surface.Width;
  // Only the clip rectangle is cut to the surface. The projection below keeps the full viewport,
  // so a partly hidden view is cropped, not shifted.
  target.ClipLeft = std::max(view.X, 0);
  target.ClipTop = std::max(view.Y, 0);
  target.ClipRight = std::min(view.X + view.Width, surface.Width);
  target.ClipBottom = std::min(view.Y + view.Height, surface.Height);
  if (target.ClipLeft >= target.ClipRight || target.ClipTop >= target.ClipBottom) return;
  // Rounded up, so a partial tile at the right or bottom edge has an entry.
  target.TilesAcross = (surface.Width + (1 << kTileShift) - 1) >> kTileShift;
  const int32_t tilesDown = (surface.Height + (1 << kTileShift) - 1) >> kTileShift;
  s.TileFar.assign(size_t(target.TilesAcross) * size_t(tilesDown), 0.0f);
  s.TileDirty.assign(s.TileFar.size(), 1);  // the depth left by earlier renders is unknown
  target.TileFar = s.TileFar.data();
  target.TileDirty = s.TileDirty.data();
  const FogData& fog = sceneRoot.Fog;
  target.Fog = fog.Enabled;
  target.FogStart = fog.Start;
  target.FogEnd = fog.End;
  target.FogColour = (uint32_t(fog.Red) << 16) | (uint32_t(fog.Green) << 8) | fog.Blue;

  Projection pr;
  pr.CentreX = float(view.X) + float(view.Width) * 0.5f;
  pr.CentreY = float(view.Y) + float(view.Height) * 0.5f;
  // For width 640 and field 0.5 this is 640, so x 0.5 at depth 1 lands 320 pixels from the centre,
  // on the viewport's edge.
  pr.Scale = float(view.Width) * 0.5f / view.Field;

  for (const Item& item : s.Items) DrawMesh(item, view, frustum, pr, target, s);

  // Blended faces from far to near, over the finished opaque picture.
  std::stable_sort(s.Blends.begin(), s.Blends.end(),
                   [](const BlendFace& a, const BlendFace& b) { return a.Depth > b.Depth; });
  for (const BlendFace& bf : s.Blends) {
    for (int32_t k = 1; k + 1 < bf.Count; ++k) {
      DrawTriangle(target, bf.Face, bf.Verts[0], bf.Verts[k], bf.Verts[k + 1]);
    }
  }
  s.Blends.clear();  // they point at textures of this scene
  ForgetDeadTextures(s);
}

}  // namespace rm
