#include "game/scenes/SeaScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenery/AnimatedProjector.h"
#include "game/scenery/FishMovements.h"
#include "game/scenery/ScrollUVWater.h"
#include "game/scenery/SeaTextures.h"
#include "game/scenery/SurroundClouds.h"
#include "game/scenery/Underwater.h"
#include "game/scenery/UnderwaterEffect.h"
#include "game/scenery/WaterMirrorReflection.h"
#include "game/scenes/CoursePieces.h"
#include "game/scenes/Layers.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/Props.h"

namespace seabed::sea {

namespace {

using sb::Color;
using sb::Object;
using sb::Quat;
using sb::Vec3;
namespace render = sb::render;

// The number of water tints; waterMaterial clamps its set to this range.
constexpr int kSets = 3;
constexpr int kSeaLifeLayer = layers::kSeaLife;
constexpr float kFloor = courses::kSeabed;

// Materials made once per run and set, shared by everything of their kind.
render::Material& cached(const std::string& key) {
  static std::map<std::string, render::Material> made;
  // An unknown key yields an invalid material for the caller to fill in. Map entries stay where
  // they are as others are added, so a reference held by a caller remains good.
  return made[key];
}

render::Material lit(const std::string& name, Color c, Color emission = {0, 0, 0, 0}) {
  render::Material& m = cached("lit/" + name);
  if (m.valid()) return m;
  m = props::lit("Sea " + name, c);
  if (emission.r + emission.g + emission.b > 0) m.setColor("_EmissionColor", emission);
  return m;
}

render::Material waterMaterial(int set) {
  render::Material& m = cached("water/" + std::to_string(set));
  if (m.valid()) return m;
  m = render::Material::create("Water", "Sea water " + std::to_string(set));
  static const std::array<Color, kSets> tint = {Color(0.06f, 0.36f, 0.5f, 0.8f),
                                                Color(0.05f, 0.4f, 0.46f, 0.8f),
                                                Color(0.04f, 0.42f, 0.52f, 0.75f)};
  // A set beyond the last tint takes the nearest one: set 5 uses tint 2, though its material is
  // still stored under its own number.
  m.setMainColor(tint[static_cast<size_t>(std::clamp(set, 0, kSets - 1))]);
  m.setMainTexture(seatex::ripples());
  m.setFloat("_ReflectionStrength", 0.3f);
  m.setFloat("_Fresnel", 0.55f);
  m.setFloat("_Distortion", 0.05f);
  m.setFloat("_Ripples", 1.0f);
  // The surface is looked at from below as well as from above.
  m.setTwoSided(true);
  m.setBlend(render::BlendMode::Alpha);
  m.setRenderQueue(render::kQueueTransparent);
  return m;
}

render::Material bubblesMaterial() {
  render::Material& m = cached("bubbles");
  if (m.valid()) return m;
  m = render::Material::create("Bubbles", "Water bubbles");
  m.setMainTexture(seatex::bubble());
  m.setVector("_TintColor", {5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1});
  return m;
}

// One material per tiling, so a caustic cell is about 11 m across under any
// projector; the projectors sharing one show the same frame.
render::Material causticMaterial(float halfSize) {
  // A half size of 56 m gives 112 / 11 = 10.2, so 10 tiles of 11.2 m each. Below 2.75 m the
  // rounding would reach 0, hence the lower limit of 1.
  int tiles = std::max(1, static_cast<int>(std::lround(halfSize * 2 / 11)));
  render::Material& m = cached("caustics/" + std::to_string(tiles));
  if (m.valid()) return m;
  m = render::Material::create("Caustics", "Caustics " + std::to_string(tiles));
  m.setColor("_Color", Color(0.42f, 0.52f, 0.6f, 1));
  m.setTextureScale("_ShadowTex", {static_cast<float>(tiles), static_cast<float>(tiles)});
  return m;
}

// The water surface as one unscaled grid (the mirror maps its vertices to the
// reflection), sx by sz metres, its uvs repeating the ripples every 14 m.
void unscaledSurface(Object surface, render::Material water) {
  // The scale is a tenth of the size in metres and is read before it is reset to 1 below. A second
  // call on the same surface would therefore make a sheet of only 10 m.
  Vec3 s = surface.transform().localScale();
  float sx = s.x * 10, sz = s.z * 10;
  constexpr int kCells = 8;
  std::vector<Vec3> v;
  std::vector<sb::Vec2> uv;
  std::vector<int> tri;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      float fx = static_cast<float>(i) / kCells, fz = static_cast<float>(j) / kCells;
      v.push_back({(fx - 0.5f) * sx, 0, (fz - 0.5f) * sz});
      uv.push_back({fx, fz});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      int a = j * (kCells + 1) + i, b = a + kCells + 1;
      // Rows are 9 vertices long: the first cell has a = 0 and b = 9, giving 0, 9, 10 and 0, 10,
      // 1.
      tri.insert(tri.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  render::Mesh mesh = render::Mesh::create("Sea surface");
  mesh.setVertices(v);
  mesh.setUVs(uv);
  mesh.setNormals(std::vector<Vec3>(v.size(), Vec3::up()));
  mesh.setTriangles(tri);
  surface.transform().setLocalScale({1, 1, 1});
  auto rend = surface.get<render::MeshRenderer>();
  if (!rend) rend = sb::Ref<render::MeshRenderer>(surface.add<render::MeshRenderer>());
  rend->mesh = mesh;
  rend->ownMesh = true;
  rend->setSharedMaterial(water);
  // The uvs run from 0 to 1 over the whole sheet, so the repeat comes from the material: 260 m
  // gives about 18.6 ripples each way. The material belongs to the set, so surfaces of one set are
  // expected to be the same size.
  water.setTextureScale("_MainTex", {sx / 14, sz / 14});
}

Object shape(Object parent, const std::string& name, render::PrimitiveShape kind, Vec3 pos,
             Vec3 scale, Quat rot, render::Material m) {
  Object o = Object::create(name, parent);
  // The layer comes from the parent, so a parent's layer must be set before its shapes are made.
  o.setLayer(parent.layer());
  o.transform().setLocalPosition(pos);
  o.transform().setLocalRotation(rot);
  o.transform().setLocalScale(scale);
  o.add<render::MeshRenderer>(render::Mesh::primitive(kind), m);
  return o;
}

float rnd(float lo, float hi) {
  return sb::random::range(lo, hi);
}

void rocks(Object parent, Vec3 at, int n) {
  // Tone i goes with the name "rock" + i, as lit keeps the first colour it gets for a name.
  const Color tones[] = {{0.36f, 0.33f, 0.3f}, {0.3f, 0.3f, 0.33f}, {0.42f, 0.36f, 0.3f}};
  for (int i = 0; i < n; ++i) {
    Vec3 p = at + Vec3(rnd(-3, 3), 0, rnd(-3, 3));
    float r = rnd(0.8f, 2.2f);
    // The low centre buries the underside. For a sphere one unit across, r = 2 with a height
    // factor of 0.8 has its centre 0.4 m up and a half-height of 0.8 m, so 0.4 m lies in the
    // ground.
    shape(parent, "Rock", render::PrimitiveShape::Sphere, {p.x, at.y + r * 0.2f, p.z},
          {r * rnd(1.0f, 1.6f), r * rnd(0.6f, 1.0f), r * rnd(1.0f, 1.5f)},
          Quat::euler(0, rnd(0, 360), 0), lit("rock" + std::to_string(i % 3), tones[i % 3]));
  }
}

void weed(Object parent, Vec3 at, int n) {
  render::Material green = lit("weed", Color(0.12f, 0.55f, 0.22f), Color(0.02f, 0.1f, 0.03f));
  render::Material kelp = lit("kelp", Color(0.35f, 0.5f, 0.1f), Color(0.05f, 0.07f, 0.0f));
  render::Material coral = lit("coral", Color(0.95f, 0.4f, 0.35f), Color(0.15f, 0.05f, 0.04f));
  for (int i = 0; i < n; ++i) {
    Vec3 p = at + Vec3(rnd(-5, 5), 0, rnd(-5, 5));
    float h = rnd(1.2f, 3.8f);
    // Every fourth piece is a coral and the rest alternate: n = 6 gives green, kelp, green, coral,
    // green, kelp.
    bool isCoral = i % 4 == 3;
    // A cylinder two units tall scaled by h / 2 is h high. With h = 3 the centre is 1.3 m up,
    // which sinks the foot 0.2 m so that no gap shows when it leans.
    Object w = shape(parent, isCoral ? "Coral" : "Weed",
                     isCoral ? render::PrimitiveShape::Sphere : render::PrimitiveShape::Cylinder,
                     {p.x, at.y + (isCoral ? 0.3f : h * 0.5f - 0.2f), p.z},
                     isCoral ? Vec3(1.1f, 0.8f, 1.1f) : Vec3(0.18f, h * 0.5f, 0.18f),
                     Quat::euler(rnd(-12, 12), rnd(0, 360), rnd(-12, 12)),
                     isCoral ? coral : (i % 2 ? kelp : green));
    // Takes weed out of the mirror and the caustics, which both skip this layer; corals keep the
    // parent's layer.
    if (!isCoral) w.setLayer(kSeaLifeLayer);
  }
}

void bubbles(Object parent, Vec3 at) {
  Object o = Object::create("Bubbles", parent);
  o.transform().setLocalPosition({at.x, at.y + 0.3f, at.z});
  o.transform().setLocalEulerAngles({-90, 0, 0});  // forward points up
  auto& ps = o.add<render::ParticleSystem>();
  ps.setSharedMaterial(bubblesMaterial());
  ps.emissionRate = 9;
  ps.startSpeed = 1.3f;
  // At 1.3 m/s this lets a bubble travel about 8.5 m.
  ps.startLifetime = 6.5f;
  ps.startSize = 0.5f;
  ps.coneAngle = 12;
  // 9 a second living 6.5 s makes about 59 at once, just under the cap. A higher rate or longer
  // life needs a higher cap too.
  ps.maxParticles = 60;
  ps.startColor = Color(0.8f, 0.9f, 1.0f, 0.9f);
}

// A forked tail fin in the fish's upright plane, pointing back along -Z.
render::Mesh tailMesh() {
  static render::Mesh m;
  if (m.valid()) return m;
  m = render::Mesh::create("Fish tail");
  // Root, upper tip, notch, lower tip. Every x is 0, so the fin has no thickness and relies on a
  // two-sided material to be seen from both sides.
  m.setVertices({{0, 0, 0.05f}, {0, 0.3f, -0.34f}, {0, 0, -0.2f}, {0, -0.3f, -0.34f}});
  m.setUVs({{0, 0.5f}, {1, 1}, {0.7f, 0.5f}, {1, 0}});
  m.setTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

// One fish: a body and a tail, facing +Z, with a trigger that notices bumps.
void fish(Object parent, Vec3 at, float maxDist, Color skin, float size) {
  Object f = Object::create("Fish", parent);
  f.transform().setLocalPosition(at);
  f.transform().setLocalRotation(Quat::euler(0, rnd(0, 360), 0));
  f.transform().setLocalScale({size, size, size});
  // The key holds red and green in hundredths, "fish100/55" for the orange skin. Blue is left out,
  // so two skins that differ only in blue would share the first one's material.
  render::Material body = lit("fish" + std::to_string(static_cast<int>(skin.r * 100)) + "/" +
                                  std::to_string(static_cast<int>(skin.g * 100)),
                              skin, skin * 0.25f);
  render::Material& fin = cached("fin");
  if (!fin.valid()) {
    // Works on a copy, so making it two-sided leaves the stored "finLit" material alone.
    fin = lit("finLit", Color(0.95f, 0.92f, 0.8f), Color(0.2f, 0.2f, 0.15f)).copy("Sea fin");
    fin.setTwoSided(true);
  }
  // Set before the body is made, because shape copies its parent's layer.
  f.setLayer(kSeaLifeLayer);
  shape(f, "Body", render::PrimitiveShape::Sphere, {}, {0.32f, 0.5f, 1.0f}, {}, body);
  Object tail = Object::create("Tail", f);
  tail.setLayer(kSeaLifeLayer);
  tail.transform().setLocalPosition({0, 0, -0.42f});
  tail.add<render::MeshRenderer>(tailMesh(), fin);
  auto& trigger = f.add<sb::SphereCollider>();
  trigger.isTrigger = true;
  // Half the body's length of 1; both grow with the fish's scale.
  trigger.radius = 0.5f;
  auto& m = f.add<FishMovements>();
  m.maxDist = maxDist;
  m.seed = sb::random::range(1, 1 << 30);
}

void school(Object parent, Vec3 centre, int n) {
  static const Color skins[] = {{1.0f, 0.55f, 0.1f},
                                {1.0f, 0.85f, 0.15f},
                                {0.2f, 0.6f, 1.0f},
                                {0.95f, 0.3f, 0.45f},
                                {0.6f, 0.9f, 0.95f}};
  // The bound 5 is the number of skins and has to change with the list. Skin and size are drawn
  // once for the school, while place and roaming distance are drawn for each fish.
  Color skin = skins[sb::random::range(0, 5)];
  Object s = Object::create("School", parent);
  s.transform().setLocalPosition(centre);
  float size = rnd(1.0f, 1.5f);
  for (int i = 0; i < n; ++i)
    fish(s, {rnd(-2.5f, 2.5f), rnd(-1.2f, 1.2f), rnd(-2.5f, 2.5f)}, rnd(4, 8), skin, size);
}

void caustics(Object parent, Vec3 at, float halfSize) {
  Object o = Object::create("Caustics", parent);
  // The given height is ignored: the projector hangs half a metre below sea level and looks down,
  // which leaves the surface behind it, and it reaches 14 m from there.
  o.transform().setLocalPosition({at.x, courses::kSeaLevel - 0.5f, at.z});
  o.transform().setLocalEulerAngles({90, 0, 0});  // forward points down
  auto& p = o.add<render::Projector>();
  p.material = causticMaterial(halfSize);
  p.orthographic = true;
  p.orthographicSize = halfSize;
  p.nearClipPlane = 0.1f;
  p.farClipPlane = 14;
  // A bit mask, one bit per layer: fish and weed are not drawn a second time for the caustics.
  p.ignoreLayers = 1u << kSeaLifeLayer;
  auto& a = o.add<AnimatedProjector>();
  for (render::TextureHandle t : seatex::caustics()) a.frames.push_back(t);
}

// Walls of deep water round the scenery: far enough to be all fog, they stand where
// the sky would otherwise show between the sea floor and the surface.
void deepWater(Object parent, Vec3 centre, float sx, float sz) {
  render::Material& m = cached("deep");
  if (!m.valid()) {
    m = render::Material::create("Unlit", "Deep water");
    m.setMainColor(Color(0.02f, 0.1f, 0.35f));
    m.setTwoSided(true);
  }
  // Height and middle together put the top edge 0.5 m above sea level and the bottom edge 1.5 m
  // below kFloor, so no slit opens at either end.
  const float h = courses::kSeaLevel - kFloor + 2;
  const float y = (courses::kSeaLevel + kFloor) * 0.5f - 0.5f;
  // The quads turned by 90 degrees run along z, so the two sides at the x ends are sz wide.
  struct Side {
    Vec3 off;
    float yaw, width;
  } sides[] = {{{0, 0, sz * 0.5f}, 0, sx},
               {{0, 0, -sz * 0.5f}, 180, sx},
               {{sx * 0.5f, 0, 0}, 90, sz},
               {{-sx * 0.5f, 0, 0}, -90, sz}};
  for (const Side& s : sides)
    shape(parent, "DeepWater", render::PrimitiveShape::Quad,
          {centre.x + s.off.x, y, centre.z + s.off.z}, {s.width, h, 1}, Quat::euler(0, s.yaw, 0),
          m);
}

void patch(Object root, const Patch& p, int index) {
  Quat heading = Quat::euler(0, p.yaw, 0);
  Vec3 right = heading * Vec3::right(), fwd = heading * Vec3::forward();
  float side = index % 2 == 0 ? 1.0f : -1.0f;
  // Beside the road, clear of it; in the open all round the centre.
  float off = p.road ? 15.0f : 6.0f;
  Vec3 a = p.centre + right * (side * off);
  Vec3 b = p.centre - right * (side * (off + 3)) + fwd * 8.0f;
  rocks(root, a, 3);
  weed(root, a + fwd * 4.0f, 6);
  rocks(root, b, 2);
  weed(root, b, 4);
  bubbles(root, a + fwd * 1.5f);
  bubbles(root, p.centre + right * (side * (p.road ? 9.5f : 2.0f)) - fwd * 6.0f);
  // On a road patch one school swims over the road at a car's height, so a
  // passing car meets it (and the fish scatter); in the open, near the rocks.
  Vec3 near = a - right * (side * 5.0f);
  const float h = rnd(2.0f, 4.5f);
  if (p.road)
    school(root, {p.centre.x, p.roadHeight + 1.2f + (h - 2.0f) * 0.2f, p.centre.z}, 7);
  else
    school(root, {near.x, a.y + h, near.z}, 7);
  school(root, {b.x, b.y + rnd(2.5f, 6.0f), b.z}, 5);
}

// The road's stretches under the sea, one patch about every 30 m of them.
std::vector<Patch> patchesAlongRoad(Object levelRoot) {
  std::vector<Patch> out;
  float lastDist = -1e9f;
  float travelled = 0;
  Vec3 prev;
  for (int i = 0;; ++i) {
    Object w = levelRoot.findChild(ids::waypointName(i));
    if (!w.alive()) break;
    Vec3 p = w.transform().position();
    if (i > 0) travelled += sb::distance(p, prev);
    prev = p;
    if (p.y > courses::kSeaLevel - 3 || travelled - lastDist < 30) continue;
    lastDist = travelled;
    out.push_back({{p.x, kFloor, p.z}, w.transform().eulerAngles().y, true, p.y});
  }
  return out;
}

}  // namespace

Object addWater(Object surface, const AboveWater& above, int set) {
  render::Material water = waterMaterial(set);
  // Gives the surface its real size in vertices and its renderer, which addUnderwaterStuff
  // measures later.
  unscaledSurface(surface, water);
  surface.setLayer(WaterMirrorReflection::kWaterLayer);
  // The mirror under water is never shown (the water's cheaper variant draws
  // there): leaving the fish and weed out of it saves most of its cost.
  surface.add<WaterMirrorReflection>().m_ReflectLayers =
      ~((1u << kSeaLifeLayer) | (1u << layers::kGroundMarks));
  surface.add<ScrollUVWater>().AnimatRate = {0.045f, 0.03f};
  auto& u = surface.add<Underwater>();
  u.envFogColor = above.fogColor;
  u.skyFogDensity = above.fogDensity;
  u.waterBubblesMat = bubblesMaterial();
  return surface;
}

// The surface must have been through addWater: its Underwater component is used at the end without
// a test. The group is returned inactive, and that component receives it.
Object addUnderwaterStuff(Object surface, Object parent, const std::vector<Patch>& patches,
                          int set) {
  Object stuff = Object::create("UnderwaterStuff", parent);
  int i = 0;
  for (const Patch& p : patches) patch(stuff, p, i++);
  // One sheet of caustics over all the patches: every projector draws the sand it
  // lies on once more, so one wide one costs a fraction of one per patch.
  if (!patches.empty()) {
    // Grows a box round the centres in x and z; the height stays that of the first patch, as
    // caustics does not use it.
    Vec3 lo = patches.front().centre, hi = lo;
    for (const Patch& p : patches) {
      lo = {std::min(lo.x, p.centre.x), lo.y, std::min(lo.z, p.centre.z)};
      hi = {std::max(hi.x, p.centre.x), hi.y, std::max(hi.z, p.centre.z)};
    }
    Vec3 mid = (lo + hi) * 0.5f;
    // The longer side decides, as the sheet is square. The reef's centres span 48 by 52 m, so the
    // half size is 26 + 30 = 56 m; the extra 30 m covers what stands round the outer patches.
    caustics(stuff, mid, std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f + 30);
  }
  Vec3 c = surface.transform().position();
  auto rend = surface.get<render::MeshRenderer>();
  render::Bounds b = rend ? rend->worldBounds() : render::Bounds{};
  // Extents are half sizes, so a 260 m surface gets walls 258 m apart, 1 m inside its edges.
  deepWater(stuff, c, b.extents.x * 2 - 2, b.extents.z * 2 - 2);
  stuff.setActive(false);
  surface.get<Underwater>()->underwaterStuff = stuff;
  (void)set;
  return stuff;
}

void addSeaScenery(Object levelRoot, const AboveWater& above, int set) {
  Object surface = levelRoot.findChild("SeaSurface");
  // A level without a surface is logged and left as it is, and the remaining levels still get
  // theirs.
  if (!surface.alive()) {
    sb::logLine("sea: level '" + levelRoot.name() + "' has no SeaSurface");
    return;
  }
  addWater(surface, above, set);
  addUnderwaterStuff(surface, levelRoot, patchesAlongRoad(levelRoot), set);
}

namespace {
void addUnderwaterLooks(Object root) {
  for (auto& cam : root.getAllInChildren<render::Camera>(true)) {
    // addSeaLife can meet a car's camera twice, through the car and through the scene's roots;
    // this keeps it to one effect.
    if (cam->object().get<UnderwaterEffect>()) continue;
    auto& fx = cam->object().add<UnderwaterEffect>();
    fx.m_UnderwaterShader = render::Shader::find(UnderwaterEffect::kDefaultShader);
    // The effect is attached switched off.
    fx.setEnabled(false);
  }
}
}  // namespace

void addCameraLooks(Object root) {
  addUnderwaterLooks(root);
  // Unlike the effect above, this child is added without a check, so a second call on one root
  // would make a second child.
  Object::create(SurroundClouds::kGodName, root);
}

void addSeaLife(const std::vector<Object>& levels, const std::vector<Object>& cars, int set) {
  // Taken from the settings as they are now, so the scene's fog must be set before this call.
  AboveWater above{render::settings().fogColor, render::settings().fogDensity};
  for (Object level : levels) addSeaScenery(level, above, set);
  for (Object car : cars) addCameraLooks(car);
  // The follow views trail the cars as objects of their own.
  for (Object root : Object::roots()) addUnderwaterLooks(root);
  addCloudLayer(140, 1400);
}

Object addCloudLayer(float height, float size) {
  Object clouds = Object::create("Clouds");
  clouds.transform().setPosition({0, height, 0});
  clouds.add<SurroundClouds>();
  render::Material& m = cached("clouds");
  if (!m.valid()) {
    m = render::Material::create("Unlit", "Clouds");
    m.setMainTexture(seatex::clouds());
    m.setMainColor(Color(1, 1, 1, 0.9f));
    // Set only when the material is first made: 1400 / 220 is about 6.4 repeats. A later layer of
    // another size would keep this tiling.
    m.setTextureScale("_MainTex", {size / 220, size / 220});
    m.setTwoSided(true);
    m.setBlend(render::BlendMode::Alpha);
    // Ten places ahead of the water in the queue, so the clouds are drawn before the surface
    // blends over them.
    m.setRenderQueue(render::kQueueTransparent - 10);
  }
  Object layer = Object::create("CloudLayer", clouds);
  // The plane is 10 units wide, so 1400 m needs a scale of 140.
  layer.transform().setLocalScale({size / 10, 1, size / 10});
  layer.add<render::MeshRenderer>(render::Mesh::primitive(render::PrimitiveShape::Plane), m);
  return clouds;
}

}  // namespace seabed::sea
