// Materials and shaders: named properties with the shader's defaults, LOD
// variants, the states, and textures.
#include <stb/stb_image_write.h>

#include <filesystem>

#include "RenderFixture.h"

namespace sb::render::test {

// Each setter is paired with its getter, first on properties nobody has set, so the expected
// values there come from the shader and not from the material.
TEST(Material, PropertiesReadBackAndUnsetOnesGiveTheShadersDefaults) {
  Material m = Material::create("Lit");
  ASSERT_TRUE(m.valid());
  EXPECT_EQ(m.mainColor(), Color::white());  // `// default 1 1 1 1` in Lit.frag
  EXPECT_EQ(m.color("_EmissionColor"), Color(0, 0, 0, 0));
  m.setColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(m.vector("_Color"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));  // colours and vectors share
  m.setFloat("_Glow", 2.5f);
  EXPECT_EQ(m.getFloat("_Glow"), 2.5f);
  Mat4 t = Mat4::translate({1, 2, 3});
  m.setMatrix("_ProjMatrix", t);
  EXPECT_EQ(m.matrix("_ProjMatrix").translation(), Vec3(1, 2, 3));
  EXPECT_EQ(m.textureScale("_MainTex"), Vec2(1, 1));
  m.setTextureOffset("_MainTex", {0.25f, 0});
  m.setTextureScale("_MainTex", {2, 2});
  EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(0.25f, 0));
  EXPECT_EQ(m.textureScale("_MainTex"), Vec2(2, 2));
  EXPECT_TRUE(m.hasProperty("_MainTex"));
  // What counts is whether the shader knows the name, not whether a value was set: a fresh Water
  // material already has the reflection texture that Lit lacks.
  EXPECT_FALSE(m.hasProperty("_ReflectionTex"));
  EXPECT_TRUE(Material::create("Water").hasProperty("_ReflectionTex"));
  // The version is read after all the earlier writes, so only the change of _Glow from 2.5 to 3
  // can raise it.
  uint64_t v = m.version();
  m.setFloat("_Glow", 3);
  EXPECT_GT(m.version(), v);
  m.destroy();
}

TEST(Material, CopyTakesPropertiesAndThenGoesItsOwnWay) {
  Material a = Material::create("Unlit", "Paint");
  a.setMainColor(Color::red());
  a.setTwoSided(true);
  // A copy carries the states, such as two-sidedness, as well as the properties. Afterwards
  // neither a new colour in the copy nor the end of the source reaches the other.
  Material b = a.copy();
  EXPECT_EQ(b.mainColor(), Color::red());
  EXPECT_TRUE(b.twoSided());
  b.setMainColor(Color::blue());
  EXPECT_EQ(a.mainColor(), Color::red());
  a.destroy();
  EXPECT_FALSE(a.valid());
  EXPECT_TRUE(b.valid());
}

TEST(Material, ShaderDefaultsSetBlendQueueAndSidesAndBlendMovesTheQueue) {
  Material p = Material::create("Particle");
  EXPECT_EQ(p.blend(), BlendMode::Alpha);
  EXPECT_EQ(p.renderQueue(), kQueueTransparent);
  Material u = Material::create("UI");
  EXPECT_TRUE(u.twoSided());
  Material l = Material::create("Lit");
  EXPECT_EQ(l.renderQueue(), kQueueGeometry);
  // Until a queue is chosen by hand it follows the blend mode, in both directions.
  l.setAlphaBlended(true);
  EXPECT_EQ(l.renderQueue(), kQueueTransparent);
  l.setAlphaBlended(false);
  EXPECT_EQ(l.renderQueue(), kQueueGeometry);
  l.setRenderQueue(2450);
  l.setBlend(BlendMode::Additive);
  EXPECT_EQ(l.renderQueue(), 2450);  // a chosen queue stays
}

TEST(Material, MissingShaderGivesNoneWithOneLinePerName) {
  // The lines are expected, so they stay off stderr. The setting outlives the test and has to be
  // switched back at the end; the checks are EXPECTs so that a failing one still reaches that
  // line.
  setLogToStderr(false);
  LogCapture log;
  EXPECT_FALSE(Material::create("NoSuchShader").valid());
  EXPECT_FALSE(Material::create("NoSuchShader").valid());
  EXPECT_EQ(log.count("NoSuchShader"), 1u);
  // A name that holds a path is refused for its form, with a message of its own.
  EXPECT_FALSE(Shader::find("../secrets").valid());
  EXPECT_TRUE(log.contains("not a shader name"));
  setLogToStderr(true);
}

TEST(Shader, MaximumLodPicksTheHighestVariantThatFits) {
  Shader water = Shader::find("Water");
  ASSERT_TRUE(water.valid());
  EXPECT_EQ(water.lods(), (std::vector<int>{100, 50}));
  struct Case {
    int maxLod, global, want;
  };
  // The lower of the two limits counts, and the highest variant not above it wins. For {100, 60}
  // the limit is 60: 100 is too high, so 50 is active. For {49, 1000} even 50 is too high, which
  // gives -1.
  for (Case c : {Case{1000, 1000, 100}, Case{100, 1000, 100}, Case{99, 1000, 50},
                 Case{50, 1000, 50}, Case{49, 1000, -1}, Case{100, 60, 50}}) {
    water.setMaximumLOD(c.maxLod);
    Shader::setGlobalMaximumLOD(c.global);
    EXPECT_EQ(water.activeLOD(), c.want) << c.maxLod << " / " << c.global;
    EXPECT_EQ(Shader::find("Water").maximumLOD(), c.maxLod);  // one shader, shared
  }
  // Both limits are shared state that would otherwise carry over into later tests that draw water.
  Shader::setGlobalMaximumLOD(0x7fffffff);
  water.setMaximumLOD(0x7fffffff);
  EXPECT_EQ(Shader::find("Lit").lods(), std::vector<int>{0});
}

TEST_F(RenderTest, ShaderLodChoosesTheVariantThatDraws) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material w = Material::create("Water");
  w.setMainTexture(createTexture(2, 2, Color::blue()));
  w.setTexture("_ReflectionTex", createTexture(2, 2, Color::red()));
  w.setFloat("_ReflectionStrength", 0.5f);
  makeShape("Water", PrimitiveShape::Box, {0, 0, 5}, w);
  // The limit belongs to the shader, so changing it here affects the material already on the box.
  Shader s = w.shader();
  s.setMaximumLOD(100);
  frame();
  // At strength 0.5, half of blue (0, 0, 1) and half of red (1, 0, 0) give (0.5, 0, 0.5).
  EXPECT_TRUE(near(centre(), {0.5f, 0, 0.5f}));  // reflection mixed in
  s.setMaximumLOD(50);
  frame();
  EXPECT_TRUE(near(centre(), Color::blue()));  // the cheaper variant leaves it out
  s.setMaximumLOD(10);
  frame();
  EXPECT_TRUE(near(centre(), Color::black()));  // no variant fits: nothing drawn
  s.setMaximumLOD(0x7fffffff);
}

TEST_F(RenderTest, TextureOffsetAndScaleMoveTheImageOnTheSurface) {
  // Left half red, right half green.
  Image img;
  img.width = 2;
  img.height = 1;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  // Nearest filtering keeps a hard edge between the two texels; blending them would spoil the pure
  // colours tested below.
  TextureHandle t = createTexture(img, {.filter = TextureFilter::Nearest});
  auto& cam = makeCamera("Cam", {0, 0, 0}, Color::black());
  cam.fieldOfView = 10;  // the quad fills the view
  Material m = unlit(Color::white());
  m.setMainTexture(t);
  makeShape("Quad", PrimitiveShape::Quad, {0, 0, 3}, m);
  frame();
  EXPECT_TRUE(near(readPixel(20, 60), Color::red()));
  EXPECT_TRUE(near(readPixel(140, 60), Color::green()));
  // Half a texture further on, the left pixel reads the green half, while the right one runs past
  // the edge and wraps round to red.
  m.setTextureOffset("_MainTex", {0.5f, 0});
  frame();
  EXPECT_TRUE(near(readPixel(20, 60), Color::green()));
  EXPECT_TRUE(near(readPixel(140, 60), Color::red()));
  // The offset goes back to zero first, because with 0.5 left in place the halved range would
  // cover the green half instead.
  m.setTextureOffset("_MainTex", {0, 0});
  m.setTextureScale("_MainTex", {0.5f, 1});  // only the red half, stretched
  frame();
  EXPECT_TRUE(near(readPixel(140, 60), Color::red()));
}

TEST_F(RenderTest, TwoSidedAndInvertedCullingDecideWhichFacesShow) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material m = unlit(Color::red());
  auto& quad = makeShape("Quad", PrimitiveShape::Quad, {0, 0, 3}, m);
  frame();
  EXPECT_TRUE(near(centre(), Color::red()));  // its front faces the camera
  quad.transform().setEulerAngles({0, 180, 0});
  frame();
  EXPECT_TRUE(near(centre(), Color::black()));  // back face culled
  setInvertCulling(true);
  frame();
  EXPECT_TRUE(near(centre(), Color::red()));  // a mirror pass sees the back
  // Inverted culling is global and lasts across frames. Left on, it would show the back face by
  // itself and the two-sided check would prove nothing.
  setInvertCulling(false);
  m.setTwoSided(true);
  frame();
  EXPECT_TRUE(near(centre(), Color::red()));
}

TEST_F(RenderTest, AlphaBlendedSurfacesMixWithWhatIsBehindThem) {
  // Blue is the telltale for the drawing order: glass drawn before the wall would mix with this
  // background instead of with green.
  makeCamera("Cam", {0, 0, 0}, Color::blue());
  Material glass = unlit({1, 0, 0, 0.25f});
  glass.setAlphaBlended(true);
  makeShape("Glass", PrimitiveShape::Quad, {0, 0, 3}, glass);
  makeShape("Wall", PrimitiveShape::Box, {0, 0, 8}, unlit(Color::green()));
  frame();
  // Drawn after the wall whatever the creation order: a quarter red over green.
  EXPECT_TRUE(near(centre(), {0.25f, 0.75f, 0}));
}

TEST_F(RenderTest, RendererOwnMaterialIsACopyFreedWithIt) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material shared = unlit(Color::red());
  auto& a = makeShape("A", PrimitiveShape::Box, {-1, 0, 5}, shared);
  auto& b = makeShape("B", PrimitiveShape::Box, {1, 0, 5}, shared);
  // The first call makes the copy and gives it to this renderer alone; B goes on using the shared
  // material.
  Material own = a.material();
  EXPECT_FALSE(own == shared);
  EXPECT_TRUE(a.material() == own);  // made once
  own.setMainColor(Color::green());
  EXPECT_EQ(shared.mainColor(), Color::red());
  EXPECT_TRUE(b.sharedMaterial() == shared);
  // The copy ends with the renderer that owns it, whereas the shared material belongs to no
  // renderer and outlives A.
  a.object().destroy(a.object());
  frame();
  EXPECT_FALSE(own.valid());
  EXPECT_TRUE(shared.valid());
}

TEST_F(RenderTest, PngTexturesLoadOnceAndAMissingFileGivesNone) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "seabed-render-test";
  fs::create_directories(dir);
  fs::path file = dir / "two.png";
  // Top row red, bottom row green (PNG rows run top down).
  const unsigned char px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  // The last argument is the row stride: 2 pixels of 4 bytes make 8. Without the file nothing
  // below makes sense, hence the ASSERT.
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, px, 8));
  TextureHandle t = loadTexture(file.string());
  ASSERT_TRUE(t.valid());
  EXPECT_EQ(textureSize(t), Vec2(2, 2));
  EXPECT_EQ(texturePixels(t).pixel(0, 0), Color::green());  // row 0 is the bottom
  EXPECT_EQ(texturePixels(t).pixel(1, 1), Color::red());
  // Loading the same path again returns the same handle rather than a second texture.
  EXPECT_TRUE(loadTexture(file.string()) == t);
  LogCapture log;
  EXPECT_FALSE(loadTexture((dir / "missing.png").string()).valid());
  EXPECT_EQ(log.count("cannot load texture"), 1u);
  // The image claims 2x2 pixels, which need 16 bytes, but holds none. The mismatch is caught and
  // logged, and no texture is made.
  Image bad;
  bad.width = 2;
  bad.height = 2;
  EXPECT_FALSE(createTexture(bad).valid());
  EXPECT_TRUE(log.contains("0 bytes for 2x2"));
}

}  // namespace sb::render::test
