#include "engine/render/GlDevice.h"

#include <cstring>

#include "engine/core/Log.h"

namespace sb::render {

namespace {

// These locations tie vertexLayout() to the attribute names that compile() binds before linking,
// so one vertex array works with each program built here. Change them in one place only.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
// Uploads bind here, so they never disturb the samplers of a draw being set up.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 15;

// Records the attribute pointers into the vertex array bound at the time, and each pointer
// captures the buffer then bound to GL_ARRAY_BUFFER. Both must be bound before the call, or the
// layout lands in the wrong object.
void vertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Puts the pass and LOD macros in front of the shader body, so that one source yields a different
// program per pass and LOD. GLSL wants #version ahead of other code, so the macros go after that
// line: "#version 300 es\nvoid main..." becomes the version line, the two defines, then "void
// main...". A source without the directive gets a 300 es one.
std::string withDefines(const std::string& src, int pass, int lod) {
  std::string defines =
      "#define SB_PASS " + std::to_string(pass) + "\n#define SB_LOD " + std::to_string(lod) + "\n";
  size_t start = src.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && src.compare(start, 8, "#version") == 0) {
    size_t eol = src.find('\n', start);
    // The version line is the whole source here and lacks a newline; one is added so the first
    // define starts on its own line.
    if (eol == std::string::npos) return src + "\n" + defines;
    return src.substr(0, eol + 1) + defines + src.substr(eol + 1);
  }
  return "#version 300 es\n" + defines + src;
}

// Returns 0 on failure, with the stage name and the driver's message in log; on success log is
// left as it was. The caller owns the returned shader and must delete it.
GLuint compileStage(GLenum stage, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Maps uniform names to Builtin values. compile() casts the numbers straight to the enum, so they
// must stay equal to its enumerators; a mismatch would send the wrong value without any compile
// error.
const std::pair<const char*, int> kBuiltins[] = {
    {"sb_Model", 1},
    {"sb_View", 2},
    {"sb_Proj", 3},
    {"sb_MVP", 4},
    {"sb_NormalMatrix", 5},
    {"sb_CameraPos", 6},
    {"sb_Time", 7},
    {"sb_Ambient", 8},
    {"sb_FogOn", 9},
    {"sb_FogColor", 10},
    {"sb_FogDensity", 11},
    {"sb_DirLightOn", 12},
    {"sb_DirLightDir", 13},
    {"sb_DirLightColor", 14},
    {"sb_PointLightCount", 15},
    {"sb_PointLightPos", 16},
    {"sb_PointLightColor", 17},
    {"sb_PointLightRange", 18},
    {"sb_Projector", 19},
};

// Strips suffix from s into base. A name that is nothing but the suffix is refused, so base is
// never empty on success: "_MainTex_ST" gives "_MainTex", while "_ST" alone returns false and
// leaves base untouched.
bool endsWith(const std::string& s, const char* suffix, std::string& base) {
  size_t n = std::strlen(suffix);
  if (s.size() <= n || s.compare(s.size() - n, n, suffix) != 0) return false;
  base = s.substr(0, s.size() - n);
  return true;
}

void vec4Of(const Color& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

GlDevice::GlDevice() {
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  // The layout is recorded once here. drawVertices() later replaces only the contents of the same
  // buffer, so the recorded pointers stay valid.
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  vertexLayout();
  glBindVertexArray(0);
  // Pixel rows are tightly packed in both directions, with no padding at row ends. This is
  // context-wide state that the uploads and read() rely on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// The GL names belong to this object, so the context must still be current here. Zero names, such
// as those of unused slots in kept_, are ignored by the glDelete calls for arrays, buffers and
// textures.
GlDevice::~GlDevice() {
  for (auto& [i, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [i, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [i, t] : targets_) freeTarget(t);
  for (auto& [k, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  for (auto& k : kept_) {
    glDeleteVertexArrays(1, &k.vao);
    glDeleteBuffers(1, &k.vbo);
    glDeleteBuffers(1, &k.ibo);
  }
}

std::string GlDevice::rendererName() const {
  // glGetString can return null, for instance without a current context, and a std::string must
  // not be built from null.
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

// Drops the GL copy for a slot index, whatever its generation. An index that was never used on the
// GPU has no entry and is ignored, and a later use of the index simply uploads afresh.
void GlDevice::release(ResourceKind kind, uint32_t index) {
  switch (kind) {
    case ResourceKind::Mesh:
      if (auto it = meshes_.find(index); it != meshes_.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
      }
      break;
    case ResourceKind::Texture:
      if (auto it = textures_.find(index); it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
      }
      break;
    case ResourceKind::RenderTexture:
      if (auto it = targets_.find(index); it != targets_.end()) {
        freeTarget(it->second);
        targets_.erase(it);
      }
      break;
  }
}

void GlDevice::freeTarget(GlTarget& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteTextures(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
  if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
  if (t.msColor) glDeleteRenderbuffers(1, &t.msColor);
  if (t.msDepth) glDeleteRenderbuffers(1, &t.msDepth);
  // Clearing the names lets target() rebuild into the same entry and keeps a second free from
  // deleting names that GL may have handed out again. The map entry itself stays, which is why the
  // destructor can call this while iterating.
  t = GlTarget{};
}

// Adds the multisampled buffers, with as many samples as the device offers up to
// `samples`; a device without multisampling keeps the plain target.
void GlDevice::makeMultisampled(GlTarget& g, int samples, int depthBits, const std::string& name) {
  // Expects g.width, g.height and g.fbo to be set already. Asking for 8 samples where the device
  // allows 4 gives 4; a result below 2 means the plain framebuffer is used alone. On success msFbo
  // is left bound, which target() needs for its clear.
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  int n = std::min(samples, static_cast<int>(most));
  if (n < 2) {
    logLine("render: render texture '" + name + "': no multisampling on this device");
    return;
  }
  glGenRenderbuffers(1, &g.msColor);
  glBindRenderbuffer(GL_RENDERBUFFER, g.msColor);
  // The RGBA8 format and the size match the plain colour texture, because a multisample resolve
  // needs matching formats and equal rectangles.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, g.width, g.height);
  if (depthBits > 0) {
    glGenRenderbuffers(1, &g.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n,
                                     depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                     g.width, g.height);
  }
  glGenFramebuffers(1, &g.msFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.msFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.msColor);
  if (g.msDepth)
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.msDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    logLine("render: render texture '" + name + "': multisampling refused; drawing without it");
    glDeleteFramebuffers(1, &g.msFbo);
    glDeleteRenderbuffers(1, &g.msColor);
    if (g.msDepth) glDeleteRenderbuffers(1, &g.msDepth);
    // Zeroed names are what resolve(), bindTarget() and freeTarget() test, so the target now
    // behaves as a plain one. The plain framebuffer is bound again because deleting the bound one
    // falls back to the default framebuffer.
    g.msFbo = g.msColor = g.msDepth = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    return;
  }
  g.samples = n;
}

// Averages the samples down into the plain colour texture, the one that shaders and read() see.
// Only colour is copied; the multisampled depth is never resolved. No record is kept of whether
// the samples changed, so each call on a multisampled target copies again.
void GlDevice::resolve(const GlTarget& t) {
  if (!t.msFbo) return;
  // The read and draw bindings are saved separately, since this can run from texture() while a
  // draw into another target is being set up.
  GLint read = 0, draw = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
  glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
}

// Returns the GL copy of a mesh, uploading it if needed, or null when the mesh has no data or no
// vertices. An upload ends with no vertex array bound, so callers bind theirs afterwards.
GlDevice::GlMesh* GlDevice::mesh(Mesh m) {
  MeshData* d = meshData(m);
  if (!d || d->vertices.empty()) return nullptr;
  GlMesh& g = meshes_[m.index()];
  // The version catches edits to the same mesh; the generation catches a slot index reused by a
  // different mesh, whose version could happen to be equal.
  if (g.gen == m.generation() && g.version == d->version) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.gen = m.generation();
  g.version = d->version;
  std::vector<Vec3> computed;
  const std::vector<Vec3>* normals = &d->normals;
  // Normals are used only if there is exactly one per vertex; otherwise the whole set is computed,
  // so indexing by vertex below stays in range.
  if (d->normals.size() != d->vertices.size()) {
    computed = computeNormals(*d);
    normals = &computed;
  }
  std::vector<Vertex> verts(d->vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    verts[i].position = d->vertices[i];
    verts[i].normal = (*normals)[i];
    // Missing trailing UVs become Vec2{} and missing colours white, so short or empty arrays are
    // allowed.
    verts[i].uv = i < d->uvs.size() ? d->uvs[i] : Vec2{};
    verts[i].color = i < d->colors.size() ? d->colors[i] : Color::white();
  }
  std::vector<uint32_t> indices;
  g.subMeshes.clear();
  // Submeshes share one index buffer and are remembered as (first index, count). Triangle lists of
  // 6 and 3 indices become (0, 6) and (6, 3). An empty list keeps its place with count 0, so
  // submesh numbers still match the source data.
  for (const auto& tris : d->subMeshes) {
    g.subMeshes.emplace_back(static_cast<GLsizei>(indices.size()),
                             static_cast<GLsizei>(tris.size()));
    for (int i : tris) indices.push_back(static_cast<uint32_t>(i));
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
               verts.data(), GL_STATIC_DRAW);
  vertexLayout();
  // The element buffer binding is stored in the bound vertex array, so this must come while g.vao
  // is bound. Unbinding the array afterwards keeps later element buffer binds from altering it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return &g;
}

// Returns the GL name to sample for a handle, uploading if needed, or 0 when there is no data or
// its render texture cannot be built. An upload leaves kScratchUnit active, so callers must select
// their own unit after this call.
GLuint GlDevice::texture(TextureHandle t) {
  TextureData* d = textureData(t);
  if (!d) return 0;
  // The texture is the colour image of a render texture, so no pixels are uploaded; the samples
  // are resolved first so that the shader reads what was last drawn.
  if (d->owner.valid()) {
    GlTarget* tg = target(d->owner);
    if (tg) resolve(*tg);
    return tg ? tg->color : 0;
  }
  GlTexture& g = textures_[t.index];
  if (g.gen == t.gen && g.version == d->version) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  g.gen = t.gen;
  g.version = d->version;
  glActiveTexture(kScratchUnit);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d->image.width, d->image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, d->image.rgba.data());
  GLint wrap = d->options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Magnification has no mipmapped mode, so Mipmapped uses GL_LINEAR there and trilinear filtering
  // only for minification.
  GLint mag = d->options.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = d->options.filter == TextureFilter::Mipmapped ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // Must follow the upload, because the smaller levels are computed from level 0. It also runs on
  // each re-upload, which keeps them in step with the new image.
  if (d->options.filter == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  return g.id;
}

// Returns the framebuffer objects of a render texture, building them on first use or when the slot
// holds a new generation. Size, depth and sample count are read only during a build. Null means
// there is no data or the driver refused the framebuffer.
GlDevice::GlTarget* GlDevice::target(RenderTexture rt) {
  RenderTextureData* d = renderTextureData(rt);
  if (!d) return nullptr;
  GlTarget& g = targets_[rt.index()];
  if (g.gen == rt.generation() && g.fbo) return &g;
  if (g.fbo) freeTarget(g);
  g.gen = rt.generation();
  g.width = d->desc.width;
  g.height = d->desc.height;
  glGenTextures(1, &g.color);
  glActiveTexture(kScratchUnit);
  glBindTexture(GL_TEXTURE_2D, g.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  GLint wrap = d->desc.powerOfTwo ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // No mipmaps exist for this texture, and GL's default minification filter expects them; without
  // this line the texture would be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
  if (d->desc.depthBits > 0) {
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          d->desc.depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          g.width, g.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logLine("render: render texture '" + d->desc.name + "' cannot be drawn into (status " +
            std::to_string(status) + ")");
    freeTarget(g);
    // Erasing the entry makes the next request try again, unlike failed shader programs, which are
    // remembered. g refers into the map and must not be used after this.
    targets_.erase(rt.index());
    return nullptr;
  }
  // A new image starts clear, not with whatever the memory held.
  glClearColor(0, 0, 0, 0);
  // glClear acts on the bound framebuffer, here still the plain one. The second clear, after
  // makeMultisampled(), reaches the multisampled buffers because that call leaves msFbo bound on
  // success.
  glClear(GL_COLOR_BUFFER_BIT | (g.depth ? GL_DEPTH_BUFFER_BIT : 0));
  if (d->desc.samples > 1) {
    makeMultisampled(g, d->desc.samples, d->desc.depthBits, d->desc.name);
    if (g.msFbo) glClear(GL_COLOR_BUFFER_BIT | (g.msDepth ? GL_DEPTH_BUFFER_BIT : 0));
  }
  return &g;
}

// Directs drawing to the render texture, into the multisampled framebuffer if it has one, and sets
// the viewport to its full size. Pair it with binding() and restore() to return to the previous
// target.
bool GlDevice::bindTarget(RenderTexture rt) {
  GlTarget* t = target(rt);
  if (!t) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, t->msFbo ? t->msFbo : t->fbo);
  glViewport(0, 0, t->width, t->height);
  return true;
}

GlDevice::Binding GlDevice::binding() const {
  Binding b;
  // This query reports the draw framebuffer. restore() binds it for both reading and drawing, so a
  // separate read binding is not kept.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &b.fbo);
  glGetIntegerv(GL_VIEWPORT, b.viewport.data());
  return b;
}

void GlDevice::restore(const Binding& b) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(b.fbo));
  glViewport(b.viewport[0], b.viewport[1], b.viewport[2], b.viewport[3]);
}

// Write masks also limit glClear, and applyState() turns depth writes off for blended materials,
// decals and draws without a depth test. The masks are therefore opened first, or the clear could
// have no effect; they stay open afterwards.
void GlDevice::clear(bool color, bool depth, Color c) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, c.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

// Builds one program for a pass and LOD and lists its uniforms with what setUniforms() needs. On
// failure it logs a single line, returns false and leaves out untouched. On success the new
// program is left in use.
bool GlDevice::compile(const ShaderData& s, int pass, int lod, Program& out) {
  std::string log;
  GLuint vs = compileStage(GL_VERTEX_SHADER, withDefines(s.vertex, pass, lod), log);
  // The fragment stage is skipped once the vertex stage has failed, so log keeps the first error.
  GLuint fs = vs ? compileStage(GL_FRAGMENT_SHADER, withDefines(s.fragment, pass, lod), log) : 0;
  GLuint p = 0;
  if (vs && fs) {
    p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute locations take effect only at link time, so these calls must precede
    // glLinkProgram.
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kNormal, "a_normal");
    glBindAttribLocation(p, kUv, "a_uv");
    glBindAttribLocation(p, kColor, "a_color");
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buf[2048] = {};
      glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
      log = std::string("link: ") + buf;
      glDeleteProgram(p);
      p = 0;
    }
  }
  // The shaders are no longer needed on their own. Deleting ones that are attached only marks
  // them, and GL frees them along with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!p) {
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    for (char& c : log)
      if (c == '\n') c = ' ';
    logLine("render: shader '" + s.name + "' pass " + std::to_string(pass) + " lod " +
            std::to_string(lod) + " does not build: " + log);
    return false;
  }
  out.id = p;
  // glUniform1i below writes to the program in use, so the new one has to be current.
  glUseProgram(p);
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    Uniform u;
    u.name = name;
    // Arrays are reported with their first element, so "sb_PointLightPos[0]" is cut to
    // "sb_PointLightPos" to match kBuiltins and material property names. The element count is kept
    // in size.
    if (auto br = u.name.find('['); br != std::string::npos) u.name.resize(br);
    u.location = glGetUniformLocation(p, u.name.c_str());
    u.type = type;
    u.size = size;
    for (auto& [n, b] : kBuiltins)
      if (u.name == n) u.builtin = static_cast<Builtin>(b);
    if (type == GL_SAMPLER_2D) {
      // Samplers get units 0, 1, 2 and so on in the order GL lists them. The unit is written into
      // the program once; draws then only bind textures to it.
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
    }
    // Members of uniform blocks are listed as active but have location -1; they cannot be set one
    // by one, so they are dropped.
    if (u.location >= 0) out.uniforms.push_back(u);
  }
  return true;
}

// Returns the cached program for the material's shader, active LOD and pass, building it on first
// request. Null covers a missing material or shader, a negative LOD, a pass outside 0 to passes -
// 1, and a program that failed to build.
const GlDevice::Program* GlDevice::program(Material mat, int pass) {
  MaterialData* m = materialData(mat);
  if (!m) return nullptr;
  ShaderData* s = shaderData(m->shader);
  int lod = m->shader.activeLOD();
  if (!s || lod < 0 || pass < 0 || pass >= s->passes) return nullptr;
  // The generation is part of the key, so a new shader in a reused slot does not pick up the old
  // one's programs.
  ProgramKey key{m->shader.index(), m->shader.generation(), pass, lod};
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    Program p;
    compile(*s, pass, lod, p);  // a failure is kept (id 0) so it is logged once
    it = programs_.emplace(key, std::move(p)).first;
  }
  return it->second.id ? &it->second : nullptr;
}

bool GlDevice::reads(Material mat, const std::string& name) {
  const ShaderData* s = shaderData(materialData(mat) ? materialData(mat)->shader : Shader());
  if (!s) return false;
  for (int pass = 0; pass < s->passes; ++pass)
    if (const Program* p = program(mat, pass))
      for (const Uniform& u : p->uniforms)
        if (u.name == name) return true;
  return false;
}

// Sets each state it manages on both branches, so nothing carries over from the previous draw. The
// depth mask it leaves stays in force until the next call or a depth clear().
void GlDevice::applyState(const MaterialData& m, bool depthTest, bool decal) {
  switch (m.blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that the target's coverage builds up correctly: source alpha
      // 0.25 over target alpha 0.5 gives 0.25 + 0.5 * 0.75 = 0.625. With the colour factors, the
      // source part would be squared to 0.0625.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Colour adds source times its alpha. The factors ZERO and ONE keep the target's alpha
      // unchanged, as they do for Multiply.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Multiply:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
  }
  if (m.twoSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  // Front faces wind clockwise on screen; a mirror pass flips that.
  glFrontFace(invertCulling_ ? GL_CCW : GL_CW);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a further pass over the same geometry is not rejected by the depth
    // its first pass wrote.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Only opaque, non-decal draws below kQueueTransparent write depth; a see-through surface that
  // wrote it would hide things drawn behind it later.
  bool write = depthTest && !decal && m.blend == BlendMode::Opaque && m.queue < kQueueTransparent;
  glDepthMask(write ? GL_TRUE : GL_FALSE);
  if (decal) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the decal slightly towards the viewer, so it wins against the
    // coplanar surface under it instead of flickering.
    glPolygonOffset(-1, -1);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// Sends a value for each uniform that compile() listed, to the program in use, so glUseProgram
// must come first. Built-in names are filled from ctx; others come from the material, then the
// shader's defaults, then a fallback.
void GlDevice::setUniforms(const Program& p, const MaterialData& m, const DrawContext& ctx) {
  ShaderData* sd = shaderData(m.shader);
  // Copies at most n defaults and leaves the rest of out alone, so callers fill out beforehand.
  // Three defaults for a vec4 leave w at its preset 0.
  auto defaults = [&](const std::string& name, float* out, int n) {
    if (!sd) return;
    auto it = sd->uniforms.find(name);
    if (it == sd->uniforms.end()) return;
    for (int i = 0; i < n && i < static_cast<int>(it->second.defaults.size()); ++i)
      out[i] = it->second.defaults[static_cast<size_t>(i)];
  };
  // The override replaces only "_MainTex", both for the sampler and for its _TexelSize. An invalid
  // handle means the material has no such texture.
  auto texOf = [&](const std::string& name) {
    if (name == "_MainTex" && ctx.mainTexOverride.valid()) return ctx.mainTexOverride;
    auto it = m.textures.find(name);
    return it == m.textures.end() ? TextureHandle{} : it->second.texture;
  };
  for (const Uniform& u : p.uniforms) {
    GLint loc = u.location;
    float v[4];
    // In the built-in cases, continue moves on to the next uniform; only None breaks out and
    // reaches the material lookup below.
    switch (u.builtin) {
      case Builtin::Model:
        glUniformMatrix4fv(loc, 1, GL_FALSE, ctx.model.m);
        continue;
      case Builtin::View:
        glUniformMatrix4fv(loc, 1, GL_FALSE, ctx.view.m);
        continue;
      case Builtin::Proj:
        glUniformMatrix4fv(loc, 1, GL_FALSE, ctx.proj.m);
        continue;
      case Builtin::MVP: {
        // The model matrix is applied to a vertex first, then view, then projection, so the order
        // of the factors matters.
        Mat4 mvp = ctx.proj * ctx.view * ctx.model;
        glUniformMatrix4fv(loc, 1, GL_FALSE, mvp.m);
        continue;
      }
      case Builtin::NormalMatrix: {
        // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched
        // by 2 in x scales the normal's x by 0.5. It is sent as a 4x4 matrix, so the shader must
        // declare a mat4.
        Mat4 n = ctx.model.inverse().transpose();
        glUniformMatrix4fv(loc, 1, GL_FALSE, n.m);
        continue;
      }
      case Builtin::CameraPos:
        glUniform3f(loc, ctx.cameraPos.x, ctx.cameraPos.y, ctx.cameraPos.z);
        continue;
      case Builtin::Time:
        glUniform1f(loc, ctx.time);
        continue;
      case Builtin::Ambient:
        vec4Of(ctx.ambient, v);
        glUniform4fv(loc, 1, v);
        continue;
      case Builtin::FogOn:
        glUniform1f(loc, ctx.fog ? 1.0f : 0.0f);
        continue;
      case Builtin::FogColor:
        vec4Of(ctx.fogColor, v);
        glUniform4fv(loc, 1, v);
        continue;
      case Builtin::FogDensity:
        glUniform1f(loc, ctx.fogDensity);
        continue;
      case Builtin::DirLightOn:
        glUniform1f(loc, ctx.hasDirLight ? 1.0f : 0.0f);
        continue;
      case Builtin::DirLightDir:
        glUniform3f(loc, ctx.dirLightDir.x, ctx.dirLightDir.y, ctx.dirLightDir.z);
        continue;
      case Builtin::DirLightColor:
        vec4Of(ctx.dirLightColor, v);
        glUniform4fv(loc, 1, v);
        continue;
      case Builtin::PointCount:
        glUniform1i(loc, ctx.pointCount);
        continue;
      case Builtin::PointPos:
        // The count is capped by both the shader's array size and kMaxPointLights. Passing the
        // first component's address relies on the elements being tightly packed floats.
        glUniform3fv(loc, std::min(u.size, kMaxPointLights), &ctx.pointPos[0].x);
        continue;
      case Builtin::PointColor:
        glUniform4fv(loc, std::min(u.size, kMaxPointLights), &ctx.pointColor[0].r);
        continue;
      case Builtin::PointRange:
        glUniform1fv(loc, std::min(u.size, kMaxPointLights), ctx.pointRange.data());
        continue;
      case Builtin::Projector:
        glUniformMatrix4fv(loc, 1, GL_FALSE, ctx.projector.m);
        continue;
      case Builtin::None:
        break;
    }
    std::string base;
    if (u.type == GL_SAMPLER_2D) {
      TextureHandle t = texOf(u.name);
      // texture() may switch the active unit while uploading, so the id is fetched before
      // glActiveTexture. An unset handle, or one whose texture yields 0, falls back to
      // whiteTexture().
      GLuint id = texture(t.valid() ? t : whiteTexture());
      if (!id) id = texture(whiteTexture());
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
      glBindTexture(GL_TEXTURE_2D, id);
      continue;
    }
    if (u.type == GL_FLOAT_VEC4 && endsWith(u.name, "_ST", base)) {
      auto it = m.textures.find(base);
      TextureProp tp = it == m.textures.end() ? TextureProp{} : it->second;
      // Packs the texture's scale into xy and its offset into zw; a texture the material does not
      // set uses the TextureProp defaults.
      glUniform4f(loc, tp.scale.x, tp.scale.y, tp.offset.x, tp.offset.y);
      continue;
    }
    if (u.type == GL_FLOAT_VEC4 && endsWith(u.name, "_TexelSize", base)) {
      TextureHandle t = texOf(base);
      Vec2 sz = textureSize(t.valid() ? t : whiteTexture());
      // Gives one texel's size in UV units, then the size in pixels: 256 x 128 gives (0.00390625,
      // 0.0078125, 256, 128). The max() avoids dividing by zero for an empty texture.
      glUniform4f(loc, 1.0f / std::max(sz.x, 1.0f), 1.0f / std::max(sz.y, 1.0f), sz.x, sz.y);
      continue;
    }
    switch (u.type) {
      case GL_FLOAT:
      case GL_INT:
      case GL_BOOL: {
        // Looks in the floats, then takes x of a vector of the same name, then the shader default,
        // then 0. Int and bool uniforms get the value cut towards zero, so 2.9 becomes 2.
        float f = 0;
        if (auto it = m.floats.find(u.name); it != m.floats.end())
          f = it->second;
        else if (auto iv = m.vectors.find(u.name); iv != m.vectors.end())
          f = iv->second.x;
        else
          defaults(u.name, &f, 1);
        if (u.type == GL_FLOAT)
          glUniform1f(loc, f);
        else
          glUniform1i(loc, static_cast<GLint>(f));
        break;
      }
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4: {
        // Unset components must be 0 because defaults() may fill fewer than four. The glUniform
        // call then reads only as many as the type has.
        v[0] = v[1] = v[2] = v[3] = 0;
        if (auto it = m.vectors.find(u.name); it != m.vectors.end()) {
          v[0] = it->second.x;
          v[1] = it->second.y;
          v[2] = it->second.z;
          v[3] = it->second.w;
        } else {
          defaults(u.name, v, 4);
        }
        if (u.type == GL_FLOAT_VEC2)
          glUniform2fv(loc, 1, v);
        else if (u.type == GL_FLOAT_VEC3)
          glUniform3fv(loc, 1, v);
        else
          glUniform4fv(loc, 1, v);
        break;
      }
      case GL_FLOAT_MAT4: {
        auto it = m.matrices.find(u.name);
        Mat4 mm = it == m.matrices.end() ? Mat4::identity() : it->second;
        glUniformMatrix4fv(loc, 1, GL_FALSE, mm.m);
        break;
      }
      default:
        break;
    }
  }
  // The loop leaves the last sampler's unit active; unit 0 is put back for code that binds
  // textures without choosing one.
  glActiveTexture(GL_TEXTURE0);
}

bool GlDevice::drawMesh(Mesh mesh, int subMesh, Material mat, int pass, const DrawContext& ctx,
                        bool decal) {
  MaterialData* md = materialData(mat);
  const Program* p = program(mat, pass);
  GlMesh* gm = p ? this->mesh(mesh) : nullptr;
  if (!md || !p || !gm || subMesh < 0 || subMesh >= static_cast<int>(gm->subMeshes.size()))
    return false;
  auto [first, count] = gm->subMeshes[static_cast<size_t>(subMesh)];
  if (count == 0) return false;
  glUseProgram(p->id);
  setUniforms(*p, *md, ctx);
  applyState(*md, true, decal);
  glBindVertexArray(gm->vao);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += count / 3;
  return true;
}

bool GlDevice::drawVertices(const std::vector<Vertex>& verts, Material mat, int pass,
                            const DrawContext& ctx, bool depthTest) {
  MaterialData* md = materialData(mat);
  const Program* p = program(mat, pass);
  if (!md || !p || verts.empty()) return false;
  glUseProgram(p->id);
  setUniforms(*p, *md, ctx);
  applyState(*md, depthTest, false);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
               verts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += static_cast<int64_t>(verts.size() / 3);
  return true;
}

bool GlDevice::drawKept(size_t slot, uint64_t version, const std::vector<Vertex>& verts,
                        const std::vector<uint32_t>& indices, Material mat, int pass,
                        const DrawContext& ctx) {
  MaterialData* md = materialData(mat);
  const Program* p = program(mat, pass);
  if (!md || !p || verts.empty() || indices.empty()) return false;
  if (slot >= kept_.size()) kept_.resize(slot + 1);
  KeptBuffer& k = kept_[slot];
  const bool fresh = !k.vao;
  if (fresh) {
    glGenVertexArrays(1, &k.vao);
    glGenBuffers(1, &k.vbo);
    glGenBuffers(1, &k.ibo);
  }
  glBindVertexArray(k.vao);  // the element buffer binding lives in the array
  if (fresh) {
    glBindBuffer(GL_ARRAY_BUFFER, k.vbo);
    vertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, k.ibo);
  }
  if (fresh || k.version != version || k.count != static_cast<GLsizei>(indices.size())) {
    glBindBuffer(GL_ARRAY_BUFFER, k.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                 verts.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    k.version = version;
    k.count = static_cast<GLsizei>(indices.size());
  }
  glUseProgram(p->id);
  setUniforms(*p, *md, ctx);
  applyState(*md, true, false);
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(verts.size() - 1), k.count,
                      GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += k.count / 3;
  return true;
}

// Draws two triangles spanning -1 to 1 in x and y, with UV (0, 0) at the (-1, -1) corner. There is
// no depth test, and therefore no depth write.
bool GlDevice::fullScreen(Material mat, int pass, const DrawContext& ctx) {
  const Color w = Color::white();
  const Vec3 n{0, 0, -1};
  std::vector<Vertex> q = {
      {{-1, -1, 0}, n, {0, 0}, w}, {{-1, 1, 0}, n, {0, 1}, w}, {{1, 1, 0}, n, {1, 1}, w},
      {{-1, -1, 0}, n, {0, 0}, w}, {{1, 1, 0}, n, {1, 1}, w},  {{1, -1, 0}, n, {1, 0}, w},
  };
  MaterialData* md = materialData(mat);
  if (!md) return false;
  // Full-screen passes ignore the material's face culling.
  bool twoSided = md->twoSided;
  // drawVertices() looks the material up again, so the flag is changed on the shared data and put
  // back straight after the draw.
  md->twoSided = true;
  bool ok = drawVertices(q, mat, pass, ctx, false);
  md->twoSided = twoSided;
  return ok;
}

// Copies the colour image back to memory as RGBA bytes, bottom row first as GL delivers it. If the
// target is unavailable, the image returned is a default one. The call waits for pending drawing
// to finish.
Image GlDevice::read(RenderTexture rt) {
  Image img;
  GlTarget* t = target(rt);
  if (!t) return img;
  resolve(*t);
  GLint prev = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
  // Pixels are read from the plain framebuffer, since glReadPixels cannot read a multisampled one;
  // hence the resolve above.
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  img.width = t->width;
  img.height = t->height;
  // Widening to size_t first keeps the product from overflowing int. A 64 x 32 target needs 8192
  // bytes.
  img.rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
  glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
  return img;
}

// Copies the colour image to the window's framebuffer, stretched to width x height, and leaves
// that framebuffer bound. The samples are resolved first because a multisampled source cannot be
// scaled in a blit.
void GlDevice::presentToDefault(RenderTexture rt, int width, int height) {
  GlTarget* t = target(rt);
  if (!t) return;
  resolve(*t);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, t->width, t->height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::finish() {
  // Blocks until GL has completed the commands issued so far, whereas a flush would only submit
  // them.
  glFinish();
}

}  // namespace sb::render
