// Internal: the CPU side of every render resource, behind the public handles.
//
// Meshes, shaders, materials, textures and render textures live here as plain
// data, so game code and tests can build and read them without a GL context. The
// GL device (GlDevice.h) mirrors them lazily, keyed by index, generation and
// version, and is told when one is freed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SlotPool.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace sb::render {

// Render resources sit in the engine's index-and-generation pool: a freed slot's
// generation moves on, so old handles stop matching.
template <class T>
using Pool = SlotPool<T>;

struct MeshData {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<std::vector<int>> subMeshes{{}};
  Bounds bounds;
  uint64_t version = 1;
};

enum class UniformKind { Float, Vec2, Vec3, Vec4, Mat4, Sampler, Int, Other };

struct UniformDecl {
  UniformKind kind = UniformKind::Other;
  std::vector<float> defaults;  // from `// default a b c d`
};

struct ShaderData {
  std::string name;
  std::string vertex;  // sources with includes resolved and sb pragmas removed
  std::string fragment;
  int passes = 1;
  std::vector<int> lods{0};  // highest first
  int maximumLOD = 0x7fffffff;
  BlendMode blend = BlendMode::Opaque;
  int queue = kQueueGeometry;
  bool twoSided = false;
  std::map<std::string, UniformDecl> uniforms;
};

struct TextureProp {
  TextureHandle texture;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

struct MaterialData {
  std::string name;
  Shader shader;
  std::map<std::string, Vec4> vectors;  // colours and 4-vectors share one table
  std::map<std::string, float> floats;
  std::map<std::string, Mat4> matrices;
  std::map<std::string, TextureProp> textures;
  bool twoSided = false;
  BlendMode blend = BlendMode::Opaque;
  int queue = kQueueGeometry;
  uint64_t version = 1;
};

struct TextureData {
  std::string name;
  std::string path;  // loaded from here ("" made in code)
  Image image;
  TextureOptions options;
  RenderTexture owner;  // set for the colour image of a render texture
  uint64_t version = 1;
};

struct RenderTextureData {
  RenderTextureDesc desc;
  TextureHandle color;
  bool temporary = false;
  bool inUse = false;
  uint64_t lastUsedFrame = 0;
};

enum class ResourceKind { Mesh, Texture, RenderTexture };

// Builds handles from slots (the handles' private constructor is reached here).
class ResourceAccess {
 public:
  static Mesh mesh(uint32_t i, uint32_t g) { return Mesh(i, g); }
  static Shader shader(uint32_t i, uint32_t g) { return Shader(i, g); }
  static Material material(uint32_t i, uint32_t g) { return Material(i, g); }
  static RenderTexture renderTexture(uint32_t i, uint32_t g) { return RenderTexture(i, g); }
};

struct Store {
  Pool<MeshData> meshes;
  Pool<ShaderData> shaders;
  Pool<MaterialData> materials;
  Pool<TextureData> textures;
  Pool<RenderTextureData> renderTextures;
  std::unordered_map<std::string, Shader> shaderByName;
  std::unordered_map<std::string, TextureHandle> textureByPath;
  std::map<int, Mesh> primitives;
  TextureHandle white;
  int globalMaximumLOD = 0x7fffffff;
  uint64_t frame = 0;      // render frames so far (temporary pool ageing)
  uint64_t meshEdits = 0;  // counts every change to any mesh's data
  // The GL device frees its copy of a resource when it goes.
  std::function<void(ResourceKind, uint32_t index)> onRelease;
};

Store& store();

MeshData* meshData(Mesh m);
ShaderData* shaderData(Shader s);
MaterialData* materialData(Material m);
TextureData* textureData(TextureHandle t);
RenderTextureData* renderTextureData(RenderTexture r);

// Reads the shader's files and parses its declarations; false with a reason.
bool parseShader(const std::string& name, ShaderData& out, std::string& error);
// Builds the data of a built-in shape.
MeshData buildPrimitive(PrimitiveShape shape);
// Area-weighted vertex normals from the triangles.
std::vector<Vec3> computeNormals(const MeshData& m);
Bounds computeBounds(const std::vector<Vec3>& v);
// Frees temporary render textures unused for a few frames; called once a frame.
void ageTemporaryPool();

}  // namespace sb::render
