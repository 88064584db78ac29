// The pieces every scene builds its set from: a lit material, a primitive placed
// in the scene, and the sky with its sun and haze.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed::props {

// A material of the lit shader in one colour; a glow with alpha above zero is
// its emission.
sb::render::Material lit(const std::string& name, sb::Color c, sb::Color glow = {0, 0, 0, 0});

// A primitive drawn in `m`, placed and scaled in its parent (or the scene).
sb::Object solid(const std::string& name, sb::render::PrimitiveShape shape,
                 const sb::render::Material& m, sb::Vec3 pos, sb::Vec3 scale,
                 sb::Object parent = {});

// The same in a lit material of its own.
sb::Object solid(const std::string& name, sb::render::PrimitiveShape shape, sb::Color c,
                 sb::Vec3 pos, sb::Vec3 scale, sb::Object parent = {},
                 sb::Color glow = {0, 0, 0, 0});

// An outdoor scene's sky (its colour at the top, on the horizon and below), its
// haze and its sun.
struct SkyLook {
  std::string name;  // the sky material's name, made once per run
  struct {
    sb::Color top, horizon, ground;
  } sky;
  struct {
    sb::Color ambient, fog;
    float density = 0.004f;
  } haze;
  struct {
    sb::Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1.1f;
    sb::Vec3 angles{48, -35, 0};
  } sun;
};

// Sets the render settings and adds the "Sun" light; returns it.
sb::Object skyAndSun(const SkyLook& look);

}  // namespace seabed::props
