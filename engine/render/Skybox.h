// A camera's own sky: with clear mode Skybox the camera on this object draws this
// material instead of the settings' skybox.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFields.h"

namespace sb::render {

class Skybox : public Component {
  SB_COMPONENT(Skybox)
 public:
  Material material;  // drawn over the whole view behind everything (shader "Skybox")
};

}  // namespace sb::render
