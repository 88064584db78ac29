// Internal: the GL ES 3.0 side of the renderer. Every GL object lives in here,
// made lazily from the resource store and freed when the resource goes or the
// device is destroyed. Needs a current context for its whole life.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ResourceStore.h"
#include "engine/render/Texture.h"

namespace sb::render {

// Values of the sb_ uniforms for one draw.
struct DrawContext {
  Mat4 model;
  Mat4 view;
  Mat4 proj;
  Vec3 cameraPos;
  float time = 0;
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogDensity = 0;
  bool hasDirLight = false;
  Vec3 dirLightDir;  // towards the light
  Color dirLightColor;
  int pointCount = 0;
  std::array<Vec3, kMaxPointLights> pointPos{};
  std::array<Color, kMaxPointLights> pointColor{};
  std::array<float, kMaxPointLights> pointRange{};
  Mat4 projector;                 // world to projector texture space
  TextureHandle mainTexOverride;  // blits: the source image as _MainTex
};

// One vertex of dynamic geometry (particles, the overlay, full-screen passes).
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color;
};

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  std::string rendererName() const;

  // Binds a render texture (making its framebuffer first) and sets the viewport to
  // all of it. False when it cannot be made.
  bool bindTarget(RenderTexture rt);
  // The framebuffer and viewport bound now (to restore after nested drawing).
  struct Binding {
    GLint fbo = 0;
    std::array<GLint, 4> viewport{};
  };
  Binding binding() const;
  void restore(const Binding& b);
  void clear(bool color, bool depth, Color c);

  // Draws sub-mesh `subMesh` of a mesh with a material pass. False when nothing
  // could be drawn (no variant, compile failure, empty mesh).
  // A decal pass (projectors) draws on surfaces already drawn: no depth writes,
  // pulled slightly towards the camera.
  bool drawMesh(Mesh mesh, int subMesh, Material mat, int pass, const DrawContext& ctx,
                bool decal = false);
  // Draws triangles from client vertices (particles, overlay, full-screen quads).
  bool drawVertices(const std::vector<Vertex>& verts, Material mat, int pass,
                    const DrawContext& ctx, bool depthTest);
  // Indexed triangles drawn again and again unchanged (the renderer's batches):
  // kept in buffers `slot` of their own and uploaded only when `version` differs
  // from the last upload to that slot.
  bool drawKept(size_t slot, uint64_t version, const std::vector<Vertex>& verts,
                const std::vector<uint32_t>& indices, Material mat, int pass,
                const DrawContext& ctx);
  // Full-screen copy into the bound target through a material pass.
  bool fullScreen(Material mat, int pass, const DrawContext& ctx);
  void setInvertCulling(bool on) { invertCulling_ = on; }

  // Reads the colour image of a render texture, rows bottom first.
  Image read(RenderTexture rt);
  // Copies a render texture to the default framebuffer (the window), scaled.
  void presentToDefault(RenderTexture rt, int width, int height);
  void finish();

  void release(ResourceKind kind, uint32_t index);
  int drawCalls() const { return drawCalls_; }
  int64_t triangles() const { return triangles_; }  // drawn so far, every call
  // Some pass of the material's program at its shader's active LOD has the
  // uniform `name` active (the compiler drops what a variant never uses).
  bool reads(Material mat, const std::string& name);

 private:
  struct GlMesh {
    uint32_t gen = 0;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<GLsizei, GLsizei>> subMeshes;  // first index, count
  };
  struct GlTexture {
    uint32_t gen = 0;
    uint64_t version = 0;
    GLuint id = 0;
  };
  struct GlTarget {
    uint32_t gen = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    // Multisampled targets draw into msFbo (colour and depth renderbuffers) and
    // are resolved into fbo's texture before anyone reads or samples it.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int samples = 1;
    int width = 0, height = 0;
  };
  enum class Builtin {
    None,
    Model,
    View,
    Proj,
    MVP,
    NormalMatrix,
    CameraPos,
    Time,
    Ambient,
    FogOn,
    FogColor,
    FogDensity,
    DirLightOn,
    DirLightDir,
    DirLightColor,
    PointCount,
    PointPos,
    PointColor,
    PointRange,
    Projector,
  };
  struct Uniform {
    std::string name;  // without "[0]"
    GLint location = -1;
    GLenum type = 0;
    GLint size = 1;
    int unit = -1;
    Builtin builtin = Builtin::None;
  };
  struct Program {
    GLuint id = 0;
    std::vector<Uniform> uniforms;
  };
  using ProgramKey = std::tuple<uint32_t, uint32_t, int, int>;

  GlMesh* mesh(Mesh m);
  GLuint texture(TextureHandle t);
  GlTarget* target(RenderTexture rt);
  const Program* program(Material mat, int pass);
  bool compile(const ShaderData& s, int pass, int lod, Program& out);
  void applyState(const MaterialData& m, bool depthTest, bool decal);
  void setUniforms(const Program& p, const MaterialData& m, const DrawContext& ctx);
  void freeTarget(GlTarget& t);
  void makeMultisampled(GlTarget& t, int samples, int depthBits, const std::string& name);
  void resolve(const GlTarget& t);

  std::unordered_map<uint32_t, GlMesh> meshes_;
  std::unordered_map<uint32_t, GlTexture> textures_;
  std::unordered_map<uint32_t, GlTarget> targets_;
  std::map<ProgramKey, Program> programs_;
  GLuint streamVao_ = 0, streamVbo_ = 0;
  struct KeptBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei count = 0;
  };
  std::vector<KeptBuffer> kept_;
  bool invertCulling_ = false;
  int drawCalls_ = 0;
  int64_t triangles_ = 0;
};

}  // namespace sb::render
