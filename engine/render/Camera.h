// A camera: draws the scene from its object's pose into the screen or a render
// texture.
//
// The camera looks along its object's forward axis (+Z), up is its up axis.
// Every frame the renderer draws each enabled camera in order of depth (lower
// first; equal depths in creation order), then the cameras asked to render once.
// A disabled camera draws only through renderOnce(). The main camera is the
// first enabled camera on an active object tagged "MainCamera".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Texture.h"

namespace sb::render {

enum class ClearMode {
  Skybox,  // the Skybox component's material, else the settings' skybox, else the colour
  Color,   // background colour
  Depth,   // depth only: draws over what the target holds
  Nothing,
};
template <>
struct EnumNames<ClearMode> {
  static constexpr const char* names[] = {"Skybox", "Color", "Depth", "Nothing"};
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 at(float d) const { return origin + direction * d; }
};

class Camera : public Component {
  SB_COMPONENT(Camera)
 public:
  float fieldOfView = 60;      // vertical, degrees (perspective), 1..179
  float nearClip = 0.3f;       // metres, > 0
  float farClip = 1000;        // metres, > nearClip
  bool orthographic = false;   // true: parallel projection
  float orthographicSize = 5;  // half the view height in metres (orthographic)
  ClearMode clearMode = ClearMode::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  float depth = 0;                     // drawing order among cameras, lower first
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects on layer n are drawn
  RenderTexture targetTexture;         // none: the screen

  // Width over height: the target's unless set.
  float aspect() const;
  void setAspect(float a);
  void resetAspect();
  // World to view space (view looks down +Z). Follows the object's pose unless set.
  Mat4 worldToCameraMatrix() const;
  void setWorldToCameraMatrix(const Mat4& m);
  void resetWorldToCameraMatrix();
  // View to clip space. Follows the fields above unless set.
  Mat4 projectionMatrix() const;
  void setProjectionMatrix(const Mat4& m);
  void resetProjectionMatrix();

  // Draws this camera once, enabled or not: at once when asked during rendering
  // (a draw hook), else after the enabled cameras of this frame's render.
  void renderOnce();

  // The size of what it draws into, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  // A world point to pixels of the target (origin bottom left, z = distance
  // along the view axis).
  Vec3 worldToScreenPoint(Vec3 p) const;
  // The ray from the camera through a pixel (origin bottom left).
  Ray screenPointToRay(Vec2 pixel) const;

  // The main camera (none when there is none).
  static Ref<Camera> main();
  // The camera drawing now (none outside rendering). Nested renders (a mirror
  // camera rendered from a draw hook) stack.
  static Ref<Camera> current();
  // Every camera on an active object, enabled or not, in creation order.
  static std::vector<Ref<Camera>> all();

  void onDestroy() override;

 private:
  friend class FrameRenderer;
  Mat4 viewFromPose() const;
  bool hasAspect_ = false;
  float aspect_ = 1;
  bool hasView_ = false;
  Mat4 view_;
  bool hasProj_ = false;
  Mat4 proj_;
  bool renderQueued_ = false;
};

}  // namespace sb::render
