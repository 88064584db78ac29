// A light for the forward lighting of lit materials.
//
// Each drawn object is lit by the brightest enabled directional light and by up
// to four point lights whose range reaches its bounds (nearest first), plus the
// settings' ambient light. A directional light shines along its object's forward
// axis; a point light fades to nothing at its range.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/RenderFields.h"

namespace sb::render {

enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
  static constexpr const char* names[] = {"Directional", "Point"};
};

inline constexpr int kMaxPointLights = 4;

class Light : public Component {
  SB_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;  // multiplies the colour; 0..8 is usual
  float range = 10;     // metres (point lights)

  // Every enabled light on an active object, in creation order.
  static std::vector<Ref<Light>> active();
};

}  // namespace sb::render
