#include <algorithm>
#include <climits>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/render/ResourceStore.h"

namespace sb::render {

namespace {

bool readFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return true;
}

// Resolves `#include "file"` lines (files in the shaders folder, at most 8 deep).
bool expandIncludes(const std::string& src, int depth, std::string& out, std::string& error) {
  // The include must be alone on its line: with a comment after it the pattern fails and the line
  // stays in the source.
  static const std::regex inc(R"(^\s*#\s*include\s+"([A-Za-z0-9_./-]+)\"\s*$)");
  std::istringstream in(src);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, inc)) {
      std::string file = m[1];
      // The shader's own file has depth 0. The limit is also what ends a file that includes
      // itself, with an error instead of endless recursion.
      if (depth >= 8 || file.find("..") != std::string::npos) {
        error = "include '" + file + "' not allowed";
        return false;
      }
      std::string body;
      if (!readFile(assetsDir() / "shaders" / file, body)) {
        error = "include '" + file + "' not found";
        return false;
      }
      // The nested text goes straight into the same out, in place of the directive. Nothing tracks
      // repeats, so a file included twice is pasted twice.
      if (!expandIncludes(body, depth + 1, out, error)) return false;
      continue;
    }
    out += line;
    out += '\n';
  }
  return true;
}

// A type not listed, such as ivec2, is no error: the uniform is still recorded as Other and
// hasProperty finds it.
UniformKind kindOf(const std::string& type) {
  if (type == "float") return UniformKind::Float;
  if (type == "vec2") return UniformKind::Vec2;
  if (type == "vec3") return UniformKind::Vec3;
  if (type == "vec4") return UniformKind::Vec4;
  if (type == "mat4") return UniformKind::Mat4;
  if (type == "sampler2D") return UniformKind::Sampler;
  if (type == "int" || type == "bool") return UniformKind::Int;
  return UniformKind::Other;
}

// Reads the sb pragmas and uniform declarations; blanks the pragma lines.
bool scan(std::string& src, ShaderData& d, std::string& error) {
  static const std::regex pragma(R"(^\s*#\s*pragma\s+sb\s+(\w+)(.*)$)");
  // Takes one declaration per line. For "uniform vec4 tint; // default 1 0 0 1" the groups are
  // vec4, tint and the text after the semicolon, from which deflt takes the four numbers.
  static const std::regex uniform(
      R"(^\s*uniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*\d+\s*\])?\s*;(.*)$)");
  static const std::regex deflt(R"(//\s*default\s+(.*)$)");
  std::istringstream in(src);
  std::string line, out;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, pragma)) {
      std::string what = m[1];
      std::istringstream args(m[2].str());
      if (what == "passes") {
        int n = 0;
        // The comma expression stores the message and then returns false.
        if (!(args >> n) || n < 1 || n > 16) return error = "bad pass count", false;
        d.passes = std::max(d.passes, n);
      } else if (what == "lod") {
        std::vector<int> lods;
        int v;
        while (args >> v) lods.push_back(v);
        if (lods.empty()) return error = "lod pragma without levels", false;
        // Sorting through reverse iterators gives descending order, which activeLOD relies on.
        std::sort(lods.rbegin(), lods.rend());
        d.lods = lods;
      } else if (what == "blend") {
        std::string b;
        args >> b;
        if (b == "opaque")
          d.blend = BlendMode::Opaque;
        else if (b == "alpha")
          d.blend = BlendMode::Alpha;
        else if (b == "additive")
          d.blend = BlendMode::Additive;
        else if (b == "multiply")
          d.blend = BlendMode::Multiply;
        else
          return error = "unknown blend '" + b + "'", false;
      } else if (what == "queue") {
        if (!(args >> d.queue)) return error = "bad queue", false;
      } else if (what == "cull") {
        std::string c;
        args >> c;
        d.twoSided = c == "off";
      } else {
        return error = "unknown pragma 'sb " + what + "'", false;
      }
      out += '\n';
      continue;
    }
    if (std::regex_match(line, m, uniform)) {
      UniformDecl u;
      u.kind = kindOf(m[1]);
      std::string rest = m[3];
      std::smatch dm;
      if (std::regex_search(rest, dm, deflt)) {
        std::istringstream vals(dm[1].str());
        float f;
        while (vals >> f) u.defaults.push_back(f);
      }
      // A uniform declared in both stages is one entry. The later declaration replaces the earlier
      // one together with its defaults, even when it has none itself.
      d.uniforms[m[2]] = u;
    }
    out += line;
    out += '\n';
  }
  src = out;
  return true;
}

}  // namespace

bool parseShader(const std::string& name, ShaderData& d, std::string& error) {
  static const std::regex okName(R"(^[A-Za-z0-9_][A-Za-z0-9_/-]*$)");
  if (!std::regex_match(name, okName) || name.find("..") != std::string::npos)
    return error = "not a shader name", false;
  std::filesystem::path dir = assetsDir() / "shaders";
  std::string v, f;
  if (!readFile(dir / (name + ".vert"), v)) return error = "no file " + name + ".vert", false;
  if (!readFile(dir / (name + ".frag"), f)) return error = "no file " + name + ".frag", false;
  d.name = name;
  if (!expandIncludes(v, 0, d.vertex, error) || !expandIncludes(f, 0, d.fragment, error))
    return false;
  return scan(d.vertex, d, error) && scan(d.fragment, d, error);
}

// A failed name is stored too, as the none handle, so later calls return none without reading the
// files again while that entry stays.
Shader Shader::find(const std::string& name) {
  auto& byName = store().shaderByName;
  if (auto it = byName.find(name); it != byName.end()) return it->second;
  ShaderData d;
  std::string error;
  if (!parseShader(name, d, error)) {
    logLine("render: shader '" + name + "': " + error);
    byName[name] = Shader();  // one line per name, not per call
    return {};
  }
  auto [i, g] = store().shaders.add(std::move(d));
  Shader s(i, g);
  byName[name] = s;
  return s;
}

void Shader::setGlobalMaximumLOD(int lod) {
  store().globalMaximumLOD = lod;
}
int Shader::globalMaximumLOD() {
  return store().globalMaximumLOD;
}

bool Shader::valid() const {
  return shaderData(*this) != nullptr;
}
// The reference points into the store, so copy the name if it must outlive the shader. The static
// string gives a stale handle something to refer to.
const std::string& Shader::name() const {
  static const std::string none = "none";
  ShaderData* d = shaderData(*this);
  return d ? d->name : none;
}
int Shader::maximumLOD() const {
  ShaderData* d = shaderData(*this);
  return d ? d->maximumLOD : 0;
}
void Shader::setMaximumLOD(int lod) {
  if (ShaderData* d = shaderData(*this)) d->maximumLOD = lod;
}
std::vector<int> Shader::lods() const {
  ShaderData* d = shaderData(*this);
  return d ? d->lods : std::vector<int>{};
}
// Takes the highest level within both caps: levels 600, 300, 100 with a cap of 400 give 300. With
// a cap of 50 none fits and the answer is -1, the same as for a stale handle.
int Shader::activeLOD() const {
  ShaderData* d = shaderData(*this);
  if (!d) return -1;
  int cap = std::min(d->maximumLOD, store().globalMaximumLOD);
  for (int l : d->lods)
    if (l <= cap) return l;
  return -1;
}
int Shader::passCount() const {
  ShaderData* d = shaderData(*this);
  return d ? d->passes : 0;
}
bool Shader::hasProperty(const std::string& name) const {
  ShaderData* d = shaderData(*this);
  return d && d->uniforms.count(name) > 0;
}
BlendMode Shader::defaultBlend() const {
  ShaderData* d = shaderData(*this);
  return d ? d->blend : BlendMode::Opaque;
}
int Shader::defaultQueue() const {
  ShaderData* d = shaderData(*this);
  return d ? d->queue : kQueueGeometry;
}
bool Shader::defaultTwoSided() const {
  ShaderData* d = shaderData(*this);
  return d && d->twoSided;
}

}  // namespace sb::render
