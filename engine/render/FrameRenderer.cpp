// Drawing one frame: cameras in order, each with its draw hooks, passes and image
// effects. Runs with or without a GL device; without one only the hooks and
// effects run, so the game behaves the same.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderCore.h"

namespace sb::render {
namespace {

std::vector<std::shared_ptr<Camera>> gStack;  // cameras drawing now, innermost last
bool gRendering = false;
constexpr size_t kMaxNesting = 4;

struct Plane {
  Vec3 n;
  float d;
};

// The six planes of the clip volume of m (points inside have dot(n, p) + d >= 0).
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
  auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> out;
  for (int i = 0; i < 6; ++i) {
    float len = p[i].xyz().length();
    if (len < kEpsilon) len = 1;
    out[static_cast<size_t>(i)] = {p[i].xyz() / len, p[i].w / len};
  }
  return out;
}

bool boxInside(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    float r = std::abs(p.n.x) * b.extents.x + std::abs(p.n.y) * b.extents.y +
              std::abs(p.n.z) * b.extents.z;
    if (dot(p.n, b.center) + p.d < -r) return false;
  }
  return true;
}

}  // namespace

struct DrawItem {
  std::shared_ptr<Renderer> renderer;
  MeshRenderer* mesh = nullptr;  // else a particle system
  Material material;
  int subMesh = 0;
  int queue = 0;
  float depth = 0;  // view-space distance of the bounds centre
  Bounds bounds;    // the renderer's world bounds as this camera found it
};

namespace {

void lightsFor(const Bounds& b, DrawContext& ctx, const std::vector<Ref<Light>>& lights) {
  ctx.hasDirLight = false;
  ctx.pointCount = 0;
  float best = -1;
  std::vector<std::pair<float, Light*>> points;
  for (auto& ref : lights) {
    auto l = ref.lock();
    if (!l) continue;
    Color c = l->color * l->intensity;
    if (l->type == LightType::Directional) {
      float power = std::max({c.r, c.g, c.b});
      if (power > best) {
        best = power;
        ctx.hasDirLight = true;
        ctx.dirLightDir = -l->transform().forward();
        ctx.dirLightColor = c;
      }
    } else {
      float d = distance(l->transform().position(), b.center);
      if (d <= l->range + b.extents.length()) points.emplace_back(d, l.get());
    }
  }
  std::stable_sort(points.begin(), points.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [d, l] : points) {
    if (ctx.pointCount == kMaxPointLights) break;
    auto i = static_cast<size_t>(ctx.pointCount++);
    ctx.pointPos[i] = l->transform().position();
    ctx.pointColor[i] = l->color * l->intensity;
    ctx.pointRange[i] = l->range;
  }
}

Mat4 modelOf(const Renderer& r) {
  return r.transform().localToWorld();
}

void drawParticles(GlDevice& g, ParticleSystem& ps, Material mat, const DrawContext& base) {
  if (ps.particles().empty()) return;
  // Billboards: corners along the camera's right and up axes.
  Mat4 camToWorld = base.view.inverse();
  Vec3 right = camToWorld.transformDirection({1, 0, 0}).normalized();
  Vec3 up = camToWorld.transformDirection({0, 1, 0}).normalized();
  Vec3 fwd = camToWorld.transformDirection({0, 0, 1}).normalized();
  std::vector<const ParticleSystem::Particle*> order;
  for (auto& p : ps.particles()) order.push_back(&p);
  std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
    return dot(a->position, fwd) > dot(b->position, fwd);  // far first
  });
  std::vector<Vertex> v;
  v.reserve(order.size() * 6);
  for (auto* p : order) {
    Vec3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
    Vertex bl{p->position - r - u, -fwd, {0, 0}, p->color};
    Vertex tl{p->position - r + u, -fwd, {0, 1}, p->color};
    Vertex tr{p->position + r + u, -fwd, {1, 1}, p->color};
    Vertex br{p->position + r - u, -fwd, {1, 0}, p->color};
    v.insert(v.end(), {bl, tl, tr, bl, tr, br});
  }
  DrawContext ctx = base;
  ctx.model = Mat4::identity();
  MaterialData* md = materialData(mat);
  bool twoSided = md->twoSided;
  md->twoSided = true;  // billboards face the camera whatever the winding
  g.drawVertices(v, mat, 0, ctx, true);
  md->twoSided = twoSided;
}

// Batched renderers of one material, sub-mesh and layer, in world space: made
// once a frame, drawn by each camera in one call.
struct Batch {
  Material material;
  int subMesh = 0;
  int layer = 0;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 lo, hi;                     // the batch's world bounds
  std::vector<Renderer*> members;  // read only in a frame that found them batched
  uint64_t built = 0;              // the gathering that made it (its vertices' version)
  Bounds bounds() const { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

const std::vector<Batch>* gBatches = nullptr;  // this frame's, made by its first camera
// The 3D image at the render scale, while a frame draws below full size: the
// cameras that draw to the screen draw here instead.
RenderTexture gSceneTarget;
bool gBatchesMade = false;
bool gInFrame = false;

// The frame's unbatched renderers, as its first camera found them: the cameras
// after it look through these alone, not the batched ones too, while no
// component has come or gone since.
struct FrameList {
  bool made = false;
  uint64_t epoch = 0;
  size_t components = 0;
  std::vector<std::shared_ptr<Renderer>> others;
};
FrameList gFrameList;
uint64_t gBatchedEpoch = 0;  // componentsEpoch() when the batched renderers were found

// A batched renderer's triangles in world space, kept while neither its mesh nor
// its pose changes (skid marks never move: they are made once, then reused).
struct CachedPiece {
  Mesh mesh;
  uint64_t meshVersion = 0;
  ObjectId object;
  uint64_t poseVersion = 0;
  int subMesh = 0;
  std::vector<Vertex> vertices;   // the ones the sub-mesh uses
  std::vector<uint32_t> indices;  // into `vertices`
  Bounds bounds;
  uint64_t usedBuild = 0;  // the last gathering that used it (0: never)
};
std::unordered_map<const MeshRenderer*, CachedPiece> gPieces;
uint64_t gBuild = 0;  // counts gatherings of the batches

// What the kept batches were gathered from. While the same renderers are
// batched with the same meshes and materials, and none of their objects, meshes
// or materials has changed since, the batches stand: a thousand skid marks lying
// still cost a few comparisons each, not a copy. Objects tell of their changes
// through the render watch count; meshes through the store's edit count (only
// when that moved are the members' meshes looked at one by one).
struct KeptMember {
  const Renderer* renderer = nullptr;
  ObjectId object;
  Mesh mesh;
  uint64_t meshVersion = 0;
  size_t firstMaterial = 0;  // into KeptSources::materials
};
struct KeptMaterial {
  Material material;
  uint64_t version = 0;
  int queue = 0;
};
struct KeptSources {
  bool valid = false;
  std::vector<KeptMember> members;
  std::vector<Material> materials;     // every member's, in order
  std::vector<KeptMaterial> distinct;  // each material once, as it was
  uint64_t objectChanges = 0;          // Object::watchedChanges(Render) then
  uint64_t meshEdits = 0;              // store().meshEdits then
};
KeptSources gSources;      // the last gathering's
std::vector<Batch> gKept;  // the last gathering's batches

Vec3 lowest(Vec3 a, Vec3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 highest(Vec3 a, Vec3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// One sub-mesh in world space: the vertices its triangles use, each once, and the
// triangles as indices into them.
void worldPiece(const Mesh& m, int sub, const Mat4& model, CachedPiece& out) {
  const auto& pos = m.vertices();
  const auto& tri = m.triangles(sub);
  std::vector<Vec3> computed;
  const auto* normals = &m.normals();
  if (normals->size() != pos.size()) {  // as the renderer makes them for the mesh alone
    computed = computeNormals(*meshData(m));
    normals = &computed;
  }
  const auto& uvs = m.uvs();
  const auto& cols = m.colors();
  constexpr uint32_t kUnused = ~0u;
  std::vector<uint32_t> remap(pos.size(), kUnused);
  out.vertices.clear();
  out.indices.clear();
  out.indices.reserve(tri.size());
  for (int index : tri) {
    auto i = static_cast<size_t>(index);
    if (remap[i] == kUnused) {
      remap[i] = static_cast<uint32_t>(out.vertices.size());
      Vertex v;
      v.position = model.transformPoint(pos[i]);
      v.normal = model.transformDirection((*normals)[i]).normalized();
      v.uv = i < uvs.size() ? uvs[i] : Vec2{};
      v.color = i < cols.size() ? cols[i] : Color::white();
      out.vertices.push_back(v);
    }
    out.indices.push_back(remap[i]);
  }
}

// The renderer's piece for sub-mesh `sub`, from the cache when nothing changed.
const CachedPiece& piece(const MeshRenderer& mr, int sub) {
  CachedPiece& c = gPieces[&mr];
  Object o = mr.object();
  Transform t = o.transform();
  const bool root = !o.parent().alive();
  const bool fresh = root && c.mesh == mr.mesh && c.meshVersion == mr.mesh.version() &&
                     c.object == o.id() && c.poseVersion == t.version() && c.subMesh == sub &&
                     c.usedBuild != 0;
  if (!fresh) {
    const Mat4 model = modelOf(mr);
    c.mesh = mr.mesh;
    c.meshVersion = mr.mesh.version();
    c.object = o.id();
    c.poseVersion = t.version();
    c.subMesh = sub;
    worldPiece(mr.mesh, sub, model, c);
    c.bounds = mr.mesh.bounds().transformed(model);
  }
  c.usedBuild = gBuild;
  return c;
}

// Adds one sub-mesh of a batched renderer to the batch of its material and layer.
void addToBatch(Renderer* r, const MeshRenderer& mr, Material mat, int sub,
                std::vector<Batch>& batches) {
  const int layer = r->object().layer();
  Batch* b = nullptr;
  for (auto& x : batches)
    if (x.material == mat && x.subMesh == sub && x.layer == layer) b = &x;
  const CachedPiece& p = piece(mr, sub);
  if (!b) {
    batches.push_back({mat, sub, layer, {}, {}, p.bounds.min(), p.bounds.max(), {}, gBuild});
    b = &batches.back();
  }
  const auto first = static_cast<uint32_t>(b->vertices.size());
  b->vertices.insert(b->vertices.end(), p.vertices.begin(), p.vertices.end());
  for (uint32_t i : p.indices) b->indices.push_back(first + i);
  b->lo = lowest(b->lo, p.bounds.min());
  b->hi = highest(b->hi, p.bounds.max());
  b->members.push_back(r);
}

// The batches of these batched renderers (opaque materials only); cached pieces
// no renderer used this time are dropped.
std::vector<Batch> gatherBatches(const std::vector<Renderer*>& batched) {
  ++gBuild;
  std::vector<Batch> batches;
  for (const auto& r : batched) {
    const auto& mr = static_cast<const MeshRenderer&>(*r);  // only mesh renderers batch
    const int subs = mr.mesh.subMeshCount();
    if (subs == 0) continue;
    const auto& mats = r->sharedMaterialsView();
    for (size_t i = 0; i < mats.size(); ++i)
      if (mats[i].valid() && mats[i].renderQueue() < kQueueTransparent)
        addToBatch(r, mr, mats[i], std::min(static_cast<int>(i), subs - 1), batches);
  }
  std::erase_if(gPieces, [](const auto& kv) { return kv.second.usedBuild != gBuild; });
  return batches;
}

// The sources of these batched renderers, their objects watched from now on;
// invalid when one of them sits under a parent (its pose may move with the
// parent's, which its own object does not tell of).
KeptSources sourcesOf(const std::vector<Renderer*>& batched) {
  KeptSources k;
  k.objectChanges = Object::watchedChanges(Object::Watcher::Render);
  k.meshEdits = store().meshEdits;
  k.members.reserve(batched.size());
  for (const auto& r : batched) {
    const auto& mr = static_cast<const MeshRenderer&>(*r);  // only mesh renderers batch
    Object o = mr.object();
    if (o.parent().alive()) return {};
    o.watchChanges(Object::Watcher::Render);
    k.members.push_back({r, o.id(), mr.mesh, mr.mesh.version(), k.materials.size()});
    for (const Material& m : r->sharedMaterialsView()) {
      k.materials.push_back(m);
      const bool seen = std::any_of(k.distinct.begin(), k.distinct.end(),
                                    [&](const KeptMaterial& d) { return d.material == m; });
      if (!seen && m.valid()) k.distinct.push_back({m, m.version(), m.renderQueue()});
    }
  }
  k.valid = true;
  return k;
}

// The same renderers with the same meshes and materials as when the kept batches
// were gathered.
bool sameMembers(const std::vector<Renderer*>& batched) {
  const auto& members = gSources.members;
  if (batched.size() != members.size()) return false;
  for (size_t i = 0; i < members.size(); ++i) {
    const auto& mr = static_cast<const MeshRenderer&>(*batched[i]);
    const KeptMember& k = members[i];
    if (&mr != k.renderer || mr.object().id() != k.object || mr.mesh != k.mesh) return false;
    const auto& mats = mr.sharedMaterialsView();
    const size_t end =
        i + 1 < members.size() ? members[i + 1].firstMaterial : gSources.materials.size();
    if (mats.size() != end - k.firstMaterial ||
        !std::equal(mats.begin(), mats.end(),
                    gSources.materials.begin() + static_cast<std::ptrdiff_t>(k.firstMaterial)))
      return false;
  }
  return true;
}

// True while nothing the kept batches were made of has changed.
bool keptStillStand(const std::vector<Renderer*>& batched) {
  if (!gSources.valid || !sameMembers(batched)) return false;
  if (Object::watchedChanges(Object::Watcher::Render) != gSources.objectChanges) return false;
  for (const KeptMaterial& d : gSources.distinct)
    if (d.material.version() != d.version || d.material.renderQueue() != d.queue) return false;
  if (store().meshEdits != gSources.meshEdits) {
    for (const KeptMember& m : gSources.members)
      if (m.mesh.version() != m.meshVersion) return false;
    gSources.meshEdits = store().meshEdits;  // edits of other meshes only
  }
  return true;
}

// This frame's batches: the last ones again while nothing they were made of
// changed, else gathered afresh.
const std::vector<Batch>& makeBatches(const std::vector<Renderer*>& batched) {
  if (keptStillStand(batched)) return gKept;
  gKept = gatherBatches(batched);
  gSources = sourcesOf(batched);
  return gKept;
}

Material skyboxOf(Camera& cam) {
  if (auto sky = cam.object().get<Skybox>(); sky && sky->enabled() && sky->material.valid())
    return sky->material;
  return settings().skybox;
}

}  // namespace

bool FrameRenderer::rendering() {
  return gRendering;
}

Ref<Camera> FrameRenderer::current() {
  return gStack.empty() ? Ref<Camera>() : Ref<Camera>(gStack.back());
}

void FrameRenderer::renderFrame() {
  RenderCore* c = core();
  GlDevice* g = gpu();
  if (c) c->stats = FrameStats{};
  int callsBefore = g ? g->drawCalls() : 0;
  const int64_t trianglesBefore = g ? g->triangles() : 0;
  if (g && g->bindTarget(c->screen)) g->clear(true, true, Color::black());
  // Below full scale the cameras draw a smaller image, stretched onto the screen
  // when they are done; the UI is drawn over it at full size.
  if (g && c->scaling.scale < 1) {
    const int w = std::max(16, static_cast<int>(std::lround(c->width * c->scaling.scale)));
    const int h = std::max(16, static_cast<int>(std::lround(c->height * c->scaling.scale)));
    gSceneTarget = RenderTexture::getTemporary(w, h, 24, c->screen.samples());
    if (g->bindTarget(gSceneTarget)) g->clear(true, true, Color::black());
  }

  std::vector<Ref<Camera>> cams;
  for (auto& cam : Camera::all())
    if (cam->isActiveAndEnabled()) cams.push_back(cam);
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
  gRendering = true;
  gInFrame = true;
  gBatchesMade = false;
  gFrameList = {};
  for (auto& cam : cams)
    if (auto p = cam.lock()) renderCamera(*p);
  // Cameras asked to render once outside rendering (disabled ones included).
  for (auto& cam : Camera::all())
    if (auto p = cam.lock(); p && p->renderQueued_) {
      p->renderQueued_ = false;
      renderCamera(*p);
    }
  if (gSceneTarget.valid()) {
    blit(gSceneTarget, c->screen);
    RenderTexture::releaseTemporary(gSceneTarget);
    gSceneTarget = {};
  }
  gBatches = nullptr;
  gBatchesMade = false;
  gFrameList = {};  // lets go of this frame's renderers
  gInFrame = false;
  gRendering = false;
  if (c && g) {
    c->stats.drawCalls = g->drawCalls() - callsBefore;
    c->stats.triangles = g->triangles() - trianglesBefore;
  }
}

namespace {

// 2. Draw hooks, once per object.
void runDrawHooks(Camera& cam, const std::vector<std::shared_ptr<Renderer>>& drawn) {
  std::set<uint32_t> seen;
  for (auto& r : drawn) {
    Object o = r->object();
    if (!o.alive() || !seen.insert(o.id().index).second) continue;
    for (auto& comp : o.components()) {
      auto* hook = dynamic_cast<DrawHook*>(comp.get());
      if (!hook || !comp->isActiveAndEnabled()) continue;
      // A mirror turns culling round for its own pass only; a hook that fails half
      // way must not leave the whole game drawn inside out.
      bool inverted = invertCulling();
      runHook(*comp, "onWillDraw", [&] { hook->onWillDraw(cam); });
      if (invertCulling() != inverted) setInvertCulling(inverted);
    }
  }
}

// Image effects on the camera's object, in component order.
std::vector<std::shared_ptr<Component>> imageEffectsOf(const Camera& cam) {
  std::vector<std::shared_ptr<Component>> effects;
  if (!cam.destroyed())
    for (auto& comp : cam.object().components())
      if (dynamic_cast<ImageEffect*>(comp.get()) && comp->isActiveAndEnabled())
        effects.push_back(comp);
  return effects;
}

// Where the passes draw: the camera's target, or a temporary image the effects
// then read.
RenderTexture passTarget(const Camera& cam, RenderTexture target, bool effects, int w, int h) {
  if (!effects) return target;
  RenderTexture t = RenderTexture::getTemporary(w, h, 24, target.samples());
  // A camera that does not clear draws over what its target holds: so must its
  // temporary image, or the effects would get a stale pool image under it.
  if (cam.clearMode == ClearMode::Depth || cam.clearMode == ClearMode::Nothing) blit(target, t);
  return t;
}

DrawContext baseContext(const Mat4& view, const Mat4& proj) {
  const RenderSettings& rs = settings();
  DrawContext base;
  base.view = view;
  base.proj = proj;
  base.cameraPos = view.inverse().translation();
  base.time = time::time();
  base.ambient = rs.ambientLight;
  base.fog = rs.fog;
  base.fogColor = rs.fogColor;
  base.fogDensity = rs.fogDensity;
  return base;
}

void clearFor(GlDevice& g, Camera& cam, const DrawContext& base) {
  switch (cam.clearMode) {
    case ClearMode::Skybox: {
      g.clear(true, true, cam.backgroundColor);
      Material sky = skyboxOf(cam);
      if (sky.valid()) g.fullScreen(sky, 0, base);
      break;
    }
    case ClearMode::Color:
      g.clear(true, true, cam.backgroundColor);
      break;
    case ClearMode::Depth:
      g.clear(false, true, {});
      break;
    case ClearMode::Nothing:
      break;
  }
}

void drawItem(GlDevice& g, const DrawItem& it, const DrawContext& base,
              const std::vector<Ref<Light>>& lights) {
  DrawContext ctx = base;
  lightsFor(it.bounds, ctx, lights);
  if (it.mesh) {
    ctx.model = modelOf(*it.renderer);
    g.drawMesh(it.mesh->mesh, it.subMesh, it.material, 0, ctx);
  } else if (auto* ps = dynamic_cast<ParticleSystem*>(it.renderer.get())) {
    drawParticles(g, *ps, it.material, ctx);
  }
}

// Projectors on the opaque surfaces they reach.
void drawProjectors(GlDevice& g, const std::vector<DrawItem>& items, size_t opaqueCount,
                    const DrawContext& base) {
  for (auto& pref : findAll<Projector>()) {
    auto p = pref.lock();
    if (!p || !p->isActiveAndEnabled() || !p->material.valid()) continue;
    DrawContext ctx = base;
    ctx.projector = p->textureMatrix();
    for (size_t i = 0; i < opaqueCount; ++i) {
      const DrawItem& it = items[i];
      if (!it.mesh) continue;
      int layer = it.renderer->object().layer();
      if (p->ignoreLayers & (1u << layer)) continue;
      if (!p->touches(it.bounds)) continue;
      ctx.model = modelOf(*it.renderer);
      g.drawMesh(it.mesh->mesh, it.subMesh, p->material, 0, ctx, true);
    }
  }
}

// 4. Image effects, chained: each into a temporary image, the last one into the
// camera's real target.
void runImageEffects(const std::vector<std::shared_ptr<Component>>& effects, RenderTexture src,
                     RenderTexture target, int w, int h) {
  for (size_t i = 0; i < effects.size(); ++i) {
    bool last = i + 1 == effects.size();
    RenderTexture dst = last ? target : RenderTexture::getTemporary(w, h, 0);
    auto& comp = effects[i];
    auto* fx = dynamic_cast<ImageEffect*>(comp.get());
    runHook(*comp, "onAfterImage", [&] { fx->onAfterImage(src, dst); });
    if (src != target) RenderTexture::releaseTemporary(src);
    src = dst;
  }
}

void recordStats(const Camera& cam, int callsBefore, int64_t trianglesBefore,
                 std::chrono::steady_clock::time_point started) {
  RenderCore* c = core();
  if (!c) return;
  GlDevice* g = gpu();
  if (c->timing && g) g->finish();
  CameraStats st;
  st.name = cam.destroyed() ? "destroyed" : cam.object().name();
  st.drawCalls = g ? g->drawCalls() - callsBefore : 0;
  st.triangles = g ? g->triangles() - trianglesBefore : 0;
  st.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  c->stats.cameras.push_back(st);
}

// Shown and with something to draw with (a later camera asks again: a draw hook
// may have switched it off since).
bool drawable(const Renderer& r) {
  return r.isActiveAndEnabled() && !r.sharedMaterialsView().empty();
}

bool frameListStands() {
  return gFrameList.made && gBatchesMade && gFrameList.epoch == componentsEpoch() &&
         gFrameList.components == componentsView().size();
}

}  // namespace

// 1. What this camera will draw: renderers of its own, and the batched ones for
// the frame's batches while they are still to be made.
std::vector<std::shared_ptr<Renderer>> FrameRenderer::visibleTo(const Camera& cam,
                                                                const Mat4& viewProj,
                                                                std::vector<Renderer*>& batched) {
  auto planes = frustumPlanes(viewProj);
  std::vector<std::shared_ptr<Renderer>> drawn;
  auto consider = [&](const std::shared_ptr<Renderer>& r) {
    int layer = r->object().layer();
    if (layer < 0 || layer > 31 || !(cam.cullingMask & (1u << layer))) return;
    if (!boxInside(planes, r->worldBounds())) return;
    drawn.push_back(r);
  };
  if (frameListStands()) {
    for (const auto& r : gFrameList.others)
      if (drawable(*r)) consider(r);
    return drawn;
  }
  // Straight from the class registry, by plain pointer (drawing destroys nothing): a
  // batched renderer is passed by before any other test once the batches stand,
  // and is taken by pointer while they are still to be made.
  gFrameList = {gInFrame, componentsEpoch(), componentsView().size(), {}};
  if (!gBatchesMade) gBatchedEpoch = componentsEpoch();
  for (Renderer* r : detail::registryOf<Renderer>().live()) {
    if (r->destroyed() || (gBatchesMade && r->drawsBatched())) continue;
    if (!drawable(*r)) continue;
    if (r->drawsBatched()) {
      batched.push_back(r);
      continue;
    }
    auto shared = std::static_pointer_cast<Renderer>(r->shared_from_this());
    if (gFrameList.made) gFrameList.others.push_back(shared);
    consider(shared);
  }
  return drawn;
}

// Every material of every renderer still to draw: opaque ones first (queue, then
// front to back), then transparent ones (queue, then back to front).
std::vector<DrawItem> FrameRenderer::sortedItems(
    const std::vector<std::shared_ptr<Renderer>>& drawn, const Mat4& view, size_t& opaqueCount) {
  std::vector<DrawItem> items;
  for (auto& r : drawn) {
    if (r->destroyed() || !r->isActiveAndEnabled()) continue;  // a hook removed it
    auto* mr = dynamic_cast<MeshRenderer*>(r.get());
    int subs = mr ? mr->mesh.subMeshCount() : 1;
    if (subs == 0) continue;
    Bounds b = r->worldBounds();
    float depth = view.transformPoint(b.center).z;
    for (size_t i = 0; i < r->materials_.size(); ++i) {
      Material m = r->materials_[i];
      if (!m.valid()) continue;
      items.push_back(
          {r, mr, m, std::min(static_cast<int>(i), subs - 1), m.renderQueue(), depth, b});
    }
    r->visibleFrame_ = time::frameCount();
  }
  auto opaqueEnd = std::stable_partition(
      items.begin(), items.end(), [](const DrawItem& i) { return i.queue < kQueueTransparent; });
  std::stable_sort(items.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
  });
  std::stable_sort(opaqueEnd, items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
  });
  opaqueCount = static_cast<size_t>(opaqueEnd - items.begin());
  return items;
}

void FrameRenderer::markVisible(const std::vector<std::shared_ptr<Renderer>>& drawn) {
  for (auto& r : drawn) r->visibleFrame_ = time::frameCount();
}

// The batches in view, each in one call. The frame's first camera makes them; a
// camera drawn on its own outside a frame makes its own.
void FrameRenderer::drawBatches(GlDevice& g, const Camera& cam, const Mat4& viewProj,
                                const DrawContext& base, const std::vector<Ref<Light>>& lights,
                                const std::vector<Renderer*>& batched) {
  // The batched renderers are held by plain pointer: should a draw hook have made
  // a component go for good since they were found, draw no batch rather than read
  // a gone one.
  if (componentsEpoch() != gBatchedEpoch) return;
  if (!gBatchesMade) {
    gBatches = &makeBatches(batched);
    gBatchesMade = gInFrame;
  }
  auto planes = frustumPlanes(viewProj);
  for (size_t bi = 0; bi < gBatches->size(); ++bi) {
    const Batch& b = (*gBatches)[bi];
    if (!(cam.cullingMask & (1u << b.layer)) || !boxInside(planes, b.bounds())) continue;
    DrawContext ctx = base;
    lightsFor(b.bounds(), ctx, lights);
    ctx.model = Mat4::identity();
    g.drawKept(bi, b.built, b.vertices, b.indices, b.material, 0, ctx);
    for (auto& r : b.members) r->visibleFrame_ = time::frameCount();
  }
}

// 3. The passes, into the bound target: clear, opaque, batches, projectors,
// transparent.
void FrameRenderer::drawPasses(Camera& cam, const Mat4& view, const Mat4& proj,
                               const std::vector<std::shared_ptr<Renderer>>& drawn,
                               const std::vector<Renderer*>& batched) {
  GlDevice& g = *gpu();
  g.setInvertCulling(core()->invertCulling);
  DrawContext base = baseContext(view, proj);
  clearFor(g, cam, base);
  size_t opaqueCount = 0;
  std::vector<DrawItem> items = sortedItems(drawn, view, opaqueCount);
  auto lights = Light::active();
  for (size_t i = 0; i < opaqueCount; ++i) drawItem(g, items[i], base, lights);
  drawBatches(g, cam, proj * view, base, lights, batched);
  drawProjectors(g, items, opaqueCount, base);
  for (size_t i = opaqueCount; i < items.size(); ++i) drawItem(g, items[i], base, lights);
}

void FrameRenderer::renderCamera(Camera& camera) {
  if (gStack.size() >= kMaxNesting) {
    logLine("render: camera '" + camera.object().name() + "' not drawn: cameras nest too deep");
    return;
  }
  auto cam = std::static_pointer_cast<Camera>(camera.shared_from_this());
  GlDevice* g = gpu();
  auto started = std::chrono::steady_clock::now();
  int callsBefore = g ? g->drawCalls() : 0;
  const int64_t trianglesBefore = g ? g->triangles() : 0;

  RenderTexture target = cam->targetTexture.valid() ? cam->targetTexture
                         : gSceneTarget.valid()     ? gSceneTarget
                                                    : screenTarget();
  int w = target.valid() ? target.width() : cam->pixelWidth();
  int h = target.valid() ? target.height() : cam->pixelHeight();
  gStack.push_back(cam);
  bool wasRendering = gRendering;
  gRendering = true;

  Mat4 view = cam->worldToCameraMatrix();
  Mat4 proj = cam->projectionMatrix();
  std::vector<Renderer*> batched;
  std::vector<std::shared_ptr<Renderer>> drawn = visibleTo(*cam, proj * view, batched);
  runDrawHooks(*cam, drawn);
  std::vector<std::shared_ptr<Component>> effects = imageEffectsOf(*cam);
  RenderTexture drawTarget = passTarget(*cam, target, !effects.empty(), w, h);

  GlDevice::Binding saved;
  if (g) saved = g->binding();
  if (g && drawTarget.valid() && g->bindTarget(drawTarget))
    drawPasses(*cam, view, proj, drawn, batched);
  else
    markVisible(drawn);
  runImageEffects(effects, drawTarget, target, w, h);
  if (g) g->restore(saved);

  gRendering = wasRendering;
  gStack.pop_back();
  recordStats(*cam, callsBefore, trianglesBefore, started);
}

}  // namespace sb::render
