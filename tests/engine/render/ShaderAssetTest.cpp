// The shader files: every one in assets/shaders is GLSL ES 3.00 and builds in
// every pass and level of detail; a broken file is reported once and draws nothing.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"

namespace sb::render::test {

namespace fs = std::filesystem;

namespace {

// A missing file yields an empty string, so a .vert without its .frag fails the version comparison
// rather than passing unnoticed.
std::string firstLine(const fs::path& p) {
  std::ifstream f(p);
  std::string line;
  std::getline(f, line);
  return line;
}

// Shader files written into a private assets folder for the length of a test.
class ScratchShaders {
 public:
  explicit ScratchShaders(const std::string& tag)
      : dir_(fs::temp_directory_path() / ("seabed-shaders-" + tag)) {
    // Clears what an interrupted run may have left, as the destructor would not have run then.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "shaders");
    // The shared includes are copied while SEABED_ASSETS still has its old value, so assetsDir()
    // names the folder that holds the originals.
    for (const char* f : {"common.glsl", "fog.glsl", "lighting.glsl"})
      fs::copy_file(assetsDir() / "shaders" / f, dir_ / "shaders" / f);
    // The value is copied into a string because the pointer from getenv may not survive setenv.
    // hadOld_ tells a variable that was unset from one set to an empty text.
    const char* old = std::getenv("SEABED_ASSETS");
    old_ = old ? old : "";
    hadOld_ = old != nullptr;
    setenv("SEABED_ASSETS", dir_.c_str(), 1);
  }
  ~ScratchShaders() {
    if (hadOld_)
      setenv("SEABED_ASSETS", old_.c_str(), 1);
    else
      unsetenv("SEABED_ASSETS");
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller looks the shader up. An existing file of that name is replaced.
  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / "shaders" / file) << text;
  }

 private:
  fs::path dir_;
  std::string old_;
  bool hadOld_ = false;
};

// The version directive has to be the very first line in GLSL ES 3.00. The text ends with a
// newline so that withPlainVert can add whole lines.
const char* kPlainVert =
    "#version 300 es\n#include \"common.glsl\"\nlayout(location = 0) in vec3 a_position;\n"
    "void main() { gl_Position = sb_MVP * vec4(a_position, 1.0); }\n";

// kPlainVert with more lines after it. Appended rather than added: GCC 12 at -O2
// takes std::string(literal) + literal for an overflow (a false -Warray-bounds).
std::string withPlainVert(const char* more) {
  std::string s = kPlainVert;
  s += more;
  return s;
}

}  // namespace

TEST_F(RenderTest, EveryShaderFileIsGlslEs300AndBuildsInEveryPassAndLod) {
  // The tiny target without depth is enough because the pixels are not looked at; the draw is
  // there to make each variant build.
  RenderTexture rt = RenderTexture::create({.width = 4, .height = 4, .depthBits = 0});
  int shaders = 0;
  for (const auto& entry : fs::directory_iterator(assetsDir() / "shaders")) {
    // The .vert file stands for the shader and the .frag is derived from it, so shared .glsl files
    // are skipped and each shader is visited once.
    if (entry.path().extension() != ".vert") continue;
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    fs::path frag = entry.path();
    frag.replace_extension(".frag");
    EXPECT_EQ(firstLine(entry.path()), "#version 300 es");
    EXPECT_EQ(firstLine(frag), "#version 300 es");
    Shader s = Shader::find(name);
    ASSERT_TRUE(s.valid());
    ++shaders;
    for (int lod : s.lods())
      for (int pass = 0; pass < s.passCount(); ++pass) {
        s.setMaximumLOD(lod);
        // Confirms that the cap selected this very level; otherwise the blit would build another
        // variant and the loop would prove nothing about this one.
        ASSERT_EQ(s.activeLOD(), lod);
        // A new capture for each pass and level ties a logged line to the variant named in the
        // failure message.
        LogCapture log;
        blit(whiteTexture(), rt, Material::create(s), pass);
        EXPECT_TRUE(log.lines().empty()) << "pass " << pass << " lod " << lod << ": "
                                         << (log.lines().empty() ? "" : log.lines()[0]);
      }
    // Lifts the cap to the largest int so that no level stays shut out after the loop.
    s.setMaximumLOD(0x7fffffff);
  }
  // Without a lower bound, an empty folder would pass, as the loop would have nothing to check.
  EXPECT_GE(shaders, 10);
}

TEST_F(RenderTest, ShaderPragmasAndIncludesAreRead) {
  ScratchShaders files("pragmas");
  files.write("Tint.vert", withPlainVert("#pragma sb passes 2\n#pragma sb lod 300 200 100\n"
                                         "#pragma sb blend additive\n#pragma sb queue 2500\n"
                                         "#pragma sb cull off\n"));
  // The default is given in the comment behind the uniform, and in an included file, so it is
  // found only if includes are expanded before properties are read.
  files.write("tint.glsl", "uniform vec4 _Color; // default 0.25 0.5 0.75 1\n");
  files.write("Tint.frag",
              "#version 300 es\n#include \"common.glsl\"\n#include \"tint.glsl\"\n"
              "out vec4 fragColor;\nvoid main() { fragColor = SB_PASS == 0 ? _Color : "
              "vec4(float(SB_LOD) / 1000.0); }\n");
  Shader s = Shader::find("Tint");
  ASSERT_TRUE(s.valid());
  EXPECT_EQ(s.passCount(), 2);
  EXPECT_EQ(s.lods(), (std::vector<int>{300, 200, 100}));
  EXPECT_TRUE(s.hasProperty("_Color"));
  Material m = Material::create(s);
  EXPECT_EQ(m.blend(), BlendMode::Additive);
  EXPECT_EQ(m.renderQueue(), 2500);
  EXPECT_TRUE(m.twoSided());
  EXPECT_EQ(m.mainColor(), Color(0.25f, 0.5f, 0.75f, 1));  // the included default

  // Additive blending would add the colour to what the target already holds. Opaque makes pass 0
  // write _Color unchanged, so the pixel can be compared directly.
  m.setBlend(BlendMode::Opaque);
  RenderTexture rt = RenderTexture::create({.width = 2, .height = 2, .depthBits = 0});
  blit(whiteTexture(), rt, m, 0);
  EXPECT_TRUE(near(readImage(rt).pixel(0, 0), {0.25f, 0.5f, 0.75f}));
  // Pass 1 shows which variant was built: the highest LOD under the cap.
  s.setMaximumLOD(250);
  // Of the levels 300, 200 and 100, the cap of 250 leaves 200 as the highest. SB_LOD / 1000 then
  // gives 0.2 in each channel.
  blit(whiteTexture(), rt, m, 1);
  EXPECT_TRUE(near(readImage(rt).pixel(1, 1), {0.2f, 0.2f, 0.2f}));
}

TEST_F(RenderTest, BrokenShaderFilesAreReportedOnceAndDrawNothing) {
  ScratchShaders files("broken");
  // The name is also the stem of the files written, an empty frag means that no .frag is written,
  // and says is the text expected in the log line.
  struct Case {
    const char* name;
    std::string vert;
    std::string frag;
    const char* says;
  };
  const std::string okFrag =
      "#version 300 es\n#include \"common.glsl\"\nout vec4 fragColor;\n"
      "void main() { fragColor = vec4(1.0); }\n";
  const Case cases[] = {
      {"NoFrag", kPlainVert, "", "no file NoFrag.frag"},
      {"BadInclude", withPlainVert("#include \"missing.glsl\"\n"), okFrag,
       "include 'missing.glsl' not found"},
      {"Escape", withPlainVert("#include \"../secret.glsl\"\n"), okFrag,
       "include '../secret.glsl' not allowed"},
      {"BadPragma", withPlainVert("#pragma sb wobble 3\n"), okFrag, "unknown pragma 'sb wobble'"},
      {"BadPasses", withPlainVert("#pragma sb passes 0\n"), okFrag, "bad pass count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.write(std::string(c.name) + ".vert", c.vert);
    if (!c.frag.empty()) files.write(std::string(c.name) + ".frag", c.frag);
    LogCapture log;
    EXPECT_FALSE(Shader::find(c.name).valid());
    // The second lookup must fail too but log nothing more: the assert below wants one line for
    // both calls.
    EXPECT_FALSE(Shader::find(c.name).valid());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.says)) << log.lines()[0];
  }

  // Reads fine but does not compile: one line when first drawn, nothing drawn.
  files.write("Typo.vert", kPlainVert);
  files.write("Typo.frag",
              "#version 300 es\n#include \"common.glsl\"\nout vec4 fragColor;\n"
              "void main() { fragColor = vec4(1.0) * undefinedThing; }\n");
  Material typo = Material::create("Typo");
  ASSERT_TRUE(typo.valid());
  makeCamera("Cam", {0, 0, 0}, Color::blue());
  makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, typo);
  LogCapture log;
  // Two frames are drawn so that the count of one shows the failed build is not reported again on
  // the next draw.
  frame();
  frame();
  EXPECT_EQ(log.count("shader 'Typo' pass 0 lod 0 does not build"), 1u);
  // A box at depth 5 straight ahead would cover the centre, so the background colour there shows
  // that it was not drawn.
  EXPECT_TRUE(near(centre(), Color::blue()));
}

}  // namespace sb::render::test
