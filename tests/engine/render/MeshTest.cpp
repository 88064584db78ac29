// Meshes: built-in shapes wound outwards, dynamic meshes with checked input and
// normals from their triangles, handles that go stale.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace sb::render::test {

namespace {

struct ShapeCase {
  const char* name;
  PrimitiveShape shape;
  int minTriangles;
};
// Test listings name the case, not its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class BuiltInShape : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(BuiltInShape, EveryFaceIsWoundClockwiseSeenFromOutside) {
  Mesh m = Mesh::primitive(GetParam().shape);
  ASSERT_TRUE(m.valid());
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  const auto& n = m.normals();
  ASSERT_EQ(n.size(), v.size());
  ASSERT_EQ(m.uvs().size(), v.size());
  ASSERT_GE(static_cast<int>(t.size()) / 3, GetParam().minTriangles);
  Vec3 centre = m.bounds().center;
  for (size_t i = 0; i < t.size(); i += 3) {
    Vec3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
         c = v[static_cast<size_t>(t[i + 2])];
    Vec3 face = cross(b - a, c - a);
    ASSERT_GT(face.length(), 1e-6f) << "degenerate triangle " << i / 3;
    Vec3 mid = (a + b + c) / 3;
    // Flat shapes have no inside: their faces point along their stored normals.
    Vec3 out = m.bounds().extents.y < 1e-4f || m.bounds().extents.z < 1e-4f
                   ? n[static_cast<size_t>(t[i])]
                   : mid - centre;
    EXPECT_GT(dot(face, out), 0) << GetParam().name << " triangle " << i / 3;
    EXPECT_GT(dot(face.normalized(), n[static_cast<size_t>(t[i])]), 0.2f)
        << GetParam().name << " normal of triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BuiltInShape,
                         ::testing::Values(ShapeCase{"box", PrimitiveShape::Box, 12},
                                           ShapeCase{"plane", PrimitiveShape::Plane, 200},
                                           ShapeCase{"quad", PrimitiveShape::Quad, 2},
                                           ShapeCase{"cylinder", PrimitiveShape::Cylinder, 96},
                                           ShapeCase{"sphere", PrimitiveShape::Sphere, 300},
                                           ShapeCase{"ramp", PrimitiveShape::Ramp, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, BuiltInShapesHaveTheirDocumentedSizes) {
  auto size = [](PrimitiveShape s) { return Mesh::primitive(s).bounds().extents * 2; };
  EXPECT_EQ(size(PrimitiveShape::Box), Vec3(1, 1, 1));
  EXPECT_EQ(size(PrimitiveShape::Plane), Vec3(10, 0, 10));
  EXPECT_EQ(size(PrimitiveShape::Ramp), Vec3(1, 1, 1));
  Vec3 cyl = size(PrimitiveShape::Cylinder);
  EXPECT_NEAR(cyl.x, 1, 1e-5f);
  EXPECT_NEAR(cyl.y, 2, 1e-5f);
  EXPECT_TRUE(Mesh::primitive(PrimitiveShape::Box) == Mesh::primitive(PrimitiveShape::Box));
}

TEST(Mesh, DynamicQuadGetsNormalsFromItsWinding) {
  // A strip segment as the skid marks lay it: right, left, left ahead, right ahead.
  Mesh m = Mesh::create("Mark");
  m.setVertices({{0.2f, 0, 0}, {-0.2f, 0, 0}, {-0.2f, 0, 1}, {0.2f, 0, 1}});
  m.setTriangles({0, 1, 2, 2, 3, 0});
  m.setUVs({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
  EXPECT_TRUE(m.normals().empty());  // the renderer computes them when it draws
  m.recalculateNormals();
  ASSERT_EQ(m.normals().size(), 4u);
  for (Vec3 n : m.normals()) EXPECT_EQ(n, Vec3(0, 1, 0));
  // Wound the other way it faces down.
  m.setTriangles({0, 2, 1, 2, 0, 3});
  m.recalculateNormals();
  for (Vec3 n : m.normals()) EXPECT_EQ(n, Vec3(0, -1, 0));
  EXPECT_EQ(m.bounds().center, Vec3(0, 0, 0.5f));
  m.destroy();
}

TEST(Mesh, SmoothNormalsWeighTheTrianglesByArea) {
  Mesh m = Mesh::create();
  // Two triangles share vertex 0: a big one facing +Y and a small one facing -Z.
  m.setVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0.1f, 0}, {0.1f, 0, 0}});
  m.setTriangles({0, 1, 2, 0, 3, 4});
  m.recalculateNormals();
  Vec3 n0 = m.normals()[0];
  EXPECT_GT(n0.y, 0.9f);
  EXPECT_LT(n0.z, 0);
  m.destroy();
}

TEST(Mesh, BadTrianglesAreRefusedWithOneLineAndTheOldOnesKept) {
  setLogToStderr(false);
  Mesh m = Mesh::create("Bad");
  m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.setTriangles({0, 1, 2});
  struct Case {
    std::vector<int> tris;
    const char* says;
  };
  for (const Case& c : {Case{{0, 1}, "multiple of 3"}, Case{{0, 1, 3}, "outside 3 vertices"},
                        Case{{0, -1, 2}, "index -1"}}) {
    LogCapture log;
    m.setTriangles(c.tris);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.says)) << c.says;
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
  }
  LogCapture log;
  m.setUVs({{0, 0}});
  EXPECT_TRUE(log.contains("1 uvs for 3 vertices"));
  EXPECT_TRUE(m.uvs().empty());
  // Fewer vertices: triangles that no longer fit go, with a line.
  m.setVertices({{0, 0, 0}});
  EXPECT_TRUE(m.triangles().empty());
  EXPECT_TRUE(log.contains("triangles dropped"));
  m.destroy();
  setLogToStderr(true);
}

TEST(Mesh, DestroyedHandleIsNoneAndASlotReusedLaterDoesNotRevive) {
  Mesh a = Mesh::create("A");
  a.setVertices({{1, 2, 3}});
  Mesh copy = a;
  a.destroy();
  EXPECT_FALSE(copy.valid());
  EXPECT_TRUE(copy.vertices().empty());
  copy.setVertices({{0, 0, 0}});  // does nothing, does not crash
  Mesh b = Mesh::create("B");
  EXPECT_EQ(b.index(), a.index());  // the slot is reused...
  EXPECT_FALSE(copy.valid());       // ...but the old handle stays stale
  EXPECT_EQ(copy.name(), "none");
  b.destroy();
  EXPECT_FALSE(Mesh().valid());
}

TEST(Mesh, CopyIsIndependent) {
  Mesh a = Mesh::create("A");
  a.setVertices({{1, 2, 3}});
  Mesh c = a.copy();
  c.setVertices({{4, 5, 6}});
  EXPECT_EQ(a.vertices()[0], Vec3(1, 2, 3));
  EXPECT_EQ(c.vertices()[0], Vec3(4, 5, 6));
  a.destroy();
  c.destroy();
}

// A renderer's own mesh and material copies go with it, also when its object
// never became active (a car's gauges waiting on an inactive car).
TEST(Mesh, OwnedMeshAndMaterialCopiesGoWithTheirRendererActiveOrNot) {
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "never active");
    engine::reset();
    Material shared = Material::create("Unlit", "Shared");
    const ResourceCounts before = liveResources();
    Object car = Object::create("Car");
    Object gauge = Object::create("Gauge", car);
    auto& r = gauge.add<MeshRenderer>(Mesh::create("Needle"), shared);
    r.ownMesh = true;
    r.material().setMainColor(Color(1, 0, 0));  // its own copy
    car.setActive(active);
    Object copy = Object::instantiate(car);
    engine::frame(0.02f);
    EXPECT_EQ(liveResources().meshes, before.meshes + 2);
    EXPECT_EQ(liveResources().materials, before.materials + 2);
    Object::destroy(car);
    Object::destroy(copy);
    engine::frame(0.02f);
    EXPECT_EQ(liveResources().meshes, before.meshes);
    EXPECT_EQ(liveResources().materials, before.materials);
    EXPECT_TRUE(shared.valid()) << "the shared material is not the renderer's";
    shared.destroy();
  }
  engine::reset();
}

}  // namespace sb::render::test
