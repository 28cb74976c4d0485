#pragma once
// The 3D objects of the game: the engine, the device on the back buffer, the viewport,
// the camera rig and its two lights, and the frame slots that a map's scene fills.
#include <string>

#include "common/array2.h"
#include "platform/rm/rm.h"

extern rm::Engine RMEngine;
extern rm::Device RMDevice;
extern rm::Viewport Viewport;
// The scene's root; the map loader replaces it on every map load (then calls
// AttachViewToScene).
extern rm::Frame SceneFrame;
extern rm::Frame CameraFrame;  // moved and turned to the player's cell and facing
extern rm::Frame ViewFrame;    // the eye, 3.5 behind CameraFrame
extern rm::Frame LightFrame;   // carries PointLight
extern rm::Light AmbientLight;
extern rm::Light PointLight;

// The map's frames (none where the map has nothing); WallFrames(X, Y, side).
struct WallFramesType {
  std::array<rm::Frame, 4 * 20 * 20> Items;
  rm::Frame& operator()(size_t x, size_t y, size_t side) { return Items[(side * 20 + y) * 20 + x]; }
};
extern Array2<rm::Frame, 20, 20> CellFrames;
extern WallFramesType WallFrames;
extern std::array<rm::Frame, 32> EventObjectFrames;
extern std::array<rm::Frame, 12> EnemyFrames;

// A new map's root gets the camera rig and the ambient light, so that the new scene is
// seen through the same eye and lit as the first one: CameraFrame is re-parented under
// SceneFrame keeping its placement, and AmbientLight is added to SceneFrame.
void AttachViewToScene();

// A new mesh builder of RMEngine loaded from the named mesh, with its own texture loaded,
// made black clear when asked and set on it. A missing file throws DataError naming it.
rm::Mesh LoadModel(const std::string& mesh, const std::string& texture, bool blackClear);
