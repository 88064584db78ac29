/*
 * Exposes a light's four settings as named reflected fields and builds a fresh list of active
 * lights on request.
 */
#include "engine/render/Light.h"

namespace sb::render {

SB_REFLECT(Light) {
  r.field("type", &Light::type);
  r.field("color", &Light::color);
  r.field("intensity", &Light::intensity);
  r.field("range", &Light::range);
}

std::vector<Ref<Light>> Light::active() {
  std::vector<Ref<Light>> out;
  for (auto& l : findAll<Light>())
    if (l->isActiveAndEnabled()) out.push_back(l);
  return out;
}

}  // namespace sb::render
