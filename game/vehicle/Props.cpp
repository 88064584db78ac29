#include "game/vehicle/Props.h"

#include <map>

namespace seabed::props {

namespace render = sb::render;

render::Material lit(const std::string& name, sb::Color c, sb::Color glow) {
  render::Material m = render::Material::create("Lit", name);
  m.setMainColor(c);
  if (glow.a > 0) m.setColor("_EmissionColor", glow);
  return m;
}

sb::Object solid(const std::string& name, render::PrimitiveShape shape, const render::Material& m,
                 sb::Vec3 pos, sb::Vec3 scale, sb::Object parent) {
  sb::Object o = sb::Object::create(name, parent);
  o.add<render::MeshRenderer>(render::Mesh::primitive(shape), m);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  return o;
}

sb::Object solid(const std::string& name, render::PrimitiveShape shape, sb::Color c, sb::Vec3 pos,
                 sb::Vec3 scale, sb::Object parent, sb::Color glow) {
  return solid(name, shape, lit(name, c, glow), pos, scale, parent);
}

sb::Object skyAndSun(const SkyLook& look) {
  // One sky material a look for the whole run: scenes come and go, the sky stays.
  static std::map<std::string, render::Material> skies;
  render::Material& sky = skies[look.name];
  if (!sky.valid()) {
    sky = render::Material::create("Skybox", look.name);
    sky.setColor("_SkyColor", look.sky.top);
    sky.setColor("_HorizonColor", look.sky.horizon);
    sky.setColor("_GroundColor", look.sky.ground);
  }
  auto& rs = render::settings();
  rs.skybox = sky;
  rs.ambientLight = look.haze.ambient;
  rs.fog = true;
  rs.fogColor = look.haze.fog;
  rs.fogDensity = look.haze.density;

  sb::Object sun = sb::Object::create("Sun");
  auto& light = sun.add<render::Light>();
  light.color = look.sun.color;
  light.intensity = look.sun.intensity;
  sun.transform().setEulerAngles(look.sun.angles);
  return sun;
}

}  // namespace seabed::props
