// The frame tree, lights, and the engine's factories.
#include <algorithm>

#include "platform/rm/scene_data.h"

namespace rm {

// Climbs the weak parent links to the frame that has none. The result holds nothing alive, so the
// caller must keep the tree owned while using it.
const FrameData& RootOf(const FrameData& frame) {
  const FrameData* f = &frame;
  while (auto parent = f->Parent.lock()) f = parent.get();
  return *f;
}

// Starts with the frame's own placement and applies each ancestor's in turn, from the nearest
// outwards. Nothing is cached, so a change to an ancestor shows in the next call, at the cost of
// one step for each level.
Placement WorldPlacement(const FrameData& frame) {
  Placement world = frame.Local;
  for (auto parent = frame.Parent.lock(); parent; parent = parent->Parent.lock()) {
    world = world.Then(parent->Local);
  }
  return world;
}

namespace {

// A frame without a parent gets a default Placement here, so its Local is treated as its place in
// the world.
Placement ParentWorld(const FrameData& frame) {
  auto parent = frame.Parent.lock();
  return parent ? WorldPlacement(*parent) : Placement{};
}

// An empty reference handle means world coordinates; the setters and getters below rely on this.
Placement ReferenceWorld(const Frame& reference) {
  const auto& ref = Access::Of(reference);
  return ref ? WorldPlacement(*ref) : Placement{};
}

// Three orthonormal axes from a forward direction and an up vector, or false when they
// do not make a plane.
bool AxesFrom(Vec3 forward, Vec3 up, Placement& out) {
  // The up vector need not be at right angles to forward, as y is rebuilt from z and x. Forward
  // (0,0,1) with up (0,1,1) gives x (1,0,0) and y (0,1,0). A zero vector, or up parallel to
  // forward, returns false before out is written.
  const Vec3 z = Normalised(forward);
  if (Length(z) == 0) return false;
  const Vec3 x = Normalised(Cross(up, z));
  if (Length(x) == 0) return false;
  out.X = x;
  out.Y = Cross(z, x);
  out.Z = z;
  return true;
}

// Turns each spinning frame by SpinAngle * t and then does the same for its children. Only the
// axes change, not Pos. Children need no correction for a parent's turn, because their Local is
// relative to it.
void MoveTree(FrameData& frame, float t) {
  if (frame.SpinAngle != 0) {
    const float angle = frame.SpinAngle * t;
    Placement& p = frame.Local;
    // Re-orthonormalised at every step so that long spins do not drift.
    const Vec3 z = Normalised(Rotate(p.Z, frame.SpinAxis, angle));
    // Not normalised, as y only serves to find the direction of x; the stored Y is rebuilt from z
    // and x.
    const Vec3 y = Rotate(p.Y, frame.SpinAxis, angle);
    const Vec3 x = Normalised(Cross(y, z));
    p.X = x;
    p.Y = Cross(z, x);
    p.Z = z;
  }
  for (auto& child : frame.Children) MoveTree(*child, t);
}

// Skips empty handles and items already in the list, compared by pointer, so adding the same
// visual or light twice has the effect of adding it once.
template <class T>
void AddOnce(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveAll(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Undoes both halves of the link: the parent's entry in Children, which owns the child, and the
// child's weak pointer back. The caller's shared pointer keeps the child alive in between.
void Detach(const std::shared_ptr<FrameData>& child) {
  if (auto parent = child->Parent.lock()) RemoveAll(parent->Children, child);
  child->Parent.reset();
}

}  // namespace

// Goes from the reference's space to the world and from there into the parent's, where Local is
// kept. With a parent at (10,0,0), no turns and an empty reference, x = 15 is stored as 5. On an
// empty handle this and the other setters do nothing.
void Frame::SetPosition(const Frame& reference, float x, float y, float z) {
  if (!p_) return;
  const Vec3 world = ReferenceWorld(reference).Point({x, y, z});
  p_->Local.Pos = ParentWorld(*p_).InversePoint(world);
}

Vec3 Frame::GetPosition(const Frame& reference) const {
  if (!p_) return {};
  return ReferenceWorld(reference).InversePoint(WorldPlacement(*p_).Pos);
}

// Takes both directions through the world into the parent's space, as SetPosition does with a
// point. If they do not span a plane, the old orientation stays; the position is not touched
// either way.
void Frame::SetOrientation(const Frame& reference, float dx, float dy, float dz, float ux, float uy,
                           float uz) {
  if (!p_) return;
  const Placement ref = ReferenceWorld(reference);
  const Placement parent = ParentWorld(*p_);
  const Vec3 forward = parent.InverseDirection(ref.Direction({dx, dy, dz}));
  const Vec3 up = parent.InverseDirection(ref.Direction({ux, uy, uz}));
  Placement axes;
  if (!AxesFrom(forward, up, axes)) return;
  p_->Local.X = axes.X;
  p_->Local.Y = axes.Y;
  p_->Local.Z = axes.Z;
}

void Frame::SetRotation(const Frame& reference, float ax, float ay, float az, float angle) {
  if (!p_) return;
  const Vec3 axis = Normalised(
      ParentWorld(*p_).InverseDirection(ReferenceWorld(reference).Direction({ax, ay, az})));
  // The axis is stored in the parent's space because MoveTree turns the Local axes, which are
  // given in that space. The frame does not turn until Move is called. A zero axis stops the spin.
  p_->SpinAxis = axis;
  p_->SpinAngle = Length(axis) == 0 ? 0.0f : angle;
}

void Frame::Move(float t) {
  if (p_) MoveTree(*p_, t);
}

void Frame::AddChild(const Frame& child) {
  const auto& c = Access::Of(child);
  if (!p_ || !c) return;
  // Refuses a child that is this frame or one of its ancestors. Such a link would close a ring,
  // and RootOf and WorldPlacement would then climb it forever.
  for (const FrameData* f = p_.get(); f;) {
    if (f == c.get()) return;
    auto parent = f->Parent.lock();
    f = parent.get();
  }
  // Leaving the old parent first keeps a frame in one Children list at a time; otherwise MoveTree
  // could reach it twice and double its spin. Adding it again to the same parent moves it to the
  // end of the list. Local is kept, so its place in the world changes with the parent.
  Detach(c);
  c->Parent = p_;
  p_->Children.push_back(c);
}

Frame Frame::GetParent() const {
  Frame parent;
  if (p_) parent.p_ = p_->Parent.lock();
  return parent;
}

void Frame::AddVisual(const Mesh& mesh) {
  if (p_) AddOnce(p_->Visuals, Access::Of(mesh));
}

void Frame::DeleteVisual(const Mesh& mesh) {
  if (p_ && Access::Of(mesh)) RemoveAll(p_->Visuals, Access::Of(mesh));
}

bool Frame::ShowsVisual(const Mesh& mesh) const {
  return p_ && Access::Of(mesh) &&
         std::find(p_->Visuals.begin(), p_->Visuals.end(), Access::Of(mesh)) != p_->Visuals.end();
}

int32_t Frame::VisualCount() const { return p_ ? int32_t(p_->Visuals.size()) : 0; }

void Frame::AddLight(const Light& light) {
  if (p_) AddOnce(p_->Lights, Access::Of(light));
}

void Frame::DeleteLight(const Light& light) {
  if (p_ && Access::Of(light)) RemoveAll(p_->Lights, Access::Of(light));
}

void Frame::SetSceneFog(bool enabled) {
  if (p_) p_->Fog.Enabled = enabled;
}

void Frame::SetSceneFogColor(uint8_t r, uint8_t g, uint8_t b) {
  if (!p_) return;
  p_->Fog.Red = r;
  p_->Fog.Green = g;
  p_->Fog.Blue = b;
}

void Frame::SetSceneFogParams(float start, float end, float density) {
  if (!p_) return;
  p_->Fog.Start = start;
  p_->Fog.End = end;
  p_->Fog.Density = density;
}

void Light::SetColorRGB(float r, float g, float b) {
  if (!p_) return;
  p_->Red = r;
  p_->Green = g;
  p_->Blue = b;
}

void Light::SetConstantAttenuation(float a) {
  if (p_) p_->Constant = a;
}

void Light::SetLinearAttenuation(float a) {
  if (p_) p_->Linear = a;
}

void Device::Update() {}

void Viewport::Clear(uint32_t flags) {
  if (!p_ || !p_->Device || !p_->Device->Target) return;
  DeviceData& device = *p_->Device;
  gfx::Surface& target = *device.Target;
  const int32_t x0 = std::max(p_->X, 0), y0 = std::max(p_->Y, 0);
  const int32_t x1 = std::min(p_->X + p_->Width, target.Width);
  const int32_t y1 = std::min(p_->Y + p_->Height, target.Height);
  // The depth buffer is made on the first clear and made anew when the pixel count of the target
  // changes. It starts at 0, the farthest value, since a larger depth is nearer in the rasteriser.
  if (device.Depth.size() != target.Pixels.size()) device.Depth.assign(target.Pixels.size(), 0.0f);
  for (int32_t y = y0; y < y1; ++y) {
    if (flags & kClearTarget) std::fill(target.Row(y) + x0, target.Row(y) + x1, uint16_t(0));
    if (flags & kClearDepth) {
      float* depth = device.Depth.data() + size_t(y) * size_t(target.Width);
      std::fill(depth + x0, depth + x1, 0.0f);
    }
  }
}

void Viewport::Render(const Frame& scene) {
  if (p_ && Access::Of(scene)) RenderScene(*p_, Access::Of(scene));
}

void Viewport::SetBack(float distance) {
  if (p_) p_->Back = distance;
}
void Viewport::SetFront(float distance) {
  if (p_) p_->Front = distance;
}
void Viewport::SetField(float field) {
  if (p_) p_->Field = field;
}
float Viewport::GetBack() const { return p_ ? p_->Back : 0.0f; }
float Viewport::GetFront() const { return p_ ? p_->Front : 0.0f; }
float Viewport::GetField() const { return p_ ? p_->Field : 0.0f; }
Frame Viewport::GetCamera() const {
  Frame camera;
  // The handle shares the viewport's own camera frame, so moving it moves the view.
  if (p_) Access::Of(camera) = p_->Camera;
  return camera;
}

Engine CreateEngine() {
  Engine engine;
  Access::Of(engine) = std::make_shared<EngineData>();
  return engine;
}

Frame Engine::CreateFrame(const Frame& parent) const {
  Frame frame;
  if (!p_) return frame;
  Access::Of(frame) = std::make_shared<FrameData>();
  // AddChild is not const, so it is called on a copy of the handle, which refers to the same
  // frame. With a parent, the tree also owns the new frame; without one, the returned handle is
  // its sole owner.
  if (parent) Frame(parent).AddChild(frame);
  return frame;
}

Mesh Engine::CreateMeshBuilder() const {
  Mesh mesh;
  if (!p_) return mesh;
  auto data = std::make_shared<MeshData>();
  // Builders of one engine share its cache, so Mesh::Load can give the same geometry to several of
  // them.
  data->Cache = p_->Cache;
  Access::Of(mesh) = std::move(data);
  return mesh;
}

Light Engine::CreateLightRGB(LightType type, float r, float g, float b) const {
  Light light;
  if (!p_) return light;
  auto data = std::make_shared<LightData>();
  data->Type = type;
  data->Red = r;
  data->Green = g;
  data->Blue = b;
  Access::Of(light) = std::move(data);
  return light;
}

Device Engine::CreateDevice(gfx::Surface* target) const {
  Device device;
  if (!p_ || !target) return device;
  auto data = std::make_shared<DeviceData>();
  // The device keeps a plain pointer and does not own the surface, which must outlive it and the
  // viewports made on it.
  data->Target = target;
  Access::Of(device) = std::move(data);
  return device;
}

Viewport Engine::CreateViewport(const Device& device, const Frame& camera, int32_t x, int32_t y,
                                int32_t width, int32_t height) const {
  Viewport view;
  if (!p_ || !device) return view;
  auto data = std::make_shared<ViewportData>();
  data->Device = Access::Of(device);
  data->Camera = Access::Of(camera);
  data->X = x;
  data->Y = y;
  data->Width = width;
  data->Height = height;
  Access::Of(view) = std::move(data);
  return view;
}

}  // namespace rm
