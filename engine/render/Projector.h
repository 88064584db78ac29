// Projects its material onto the surfaces in its frustum (caustics, blob
// shadows).
//
// The projector looks along its object's forward axis. Every opaque renderer a
// camera draws whose bounds meet the frustum and whose layer is not in
// ignoreLayers is drawn once more with the projector's material, which samples
// its texture "_ShadowTex" at sb_Projector * world position (x, y in 0..1 across
// the frustum, z the depth 0..1 from near to far). The material's blend says how
// it combines (the default projector shader adds light).
#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFields.h"

namespace sb::render {

class Projector : public Component {
  SB_COMPONENT(Projector)
 public:
  Material material;           // shared: every projector with it shows the same frame
  float fieldOfView = 30;      // vertical, degrees (perspective)
  float aspectRatio = 1;       // width over height
  float nearClipPlane = 0.1f;  // metres
  float farClipPlane = 100;    // metres
  bool orthographic = false;
  float orthographicSize = 10;  // half height in metres (orthographic)
  uint32_t ignoreLayers = 0;    // bit n set: layer n receives nothing

  // World to the projector's clip space.
  Mat4 viewProjection() const;
  // World to texture space (x, y, z in 0..1 inside the frustum): sb_Projector.
  Mat4 textureMatrix() const;
  // The frustum meets the box.
  bool touches(const Bounds& worldBox) const;
};

}  // namespace sb::render
