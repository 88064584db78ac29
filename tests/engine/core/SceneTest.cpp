// Scenes: the build list, builders by name, and loads at the end of the frame.
#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

// Each test starts in "menu" with its light alive and an empty trace. Three scenes are in the
// build list; "test bench" is registered only, so that loading outside the list can be tested.
class Scenes : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    scenes::setBuildList({"menu", "garage", "city"});
    // The loop variable is a std::string so that the builder can append to it, and it is captured
    // by value because the builder runs long after the loop has ended.
    for (std::string name : {"menu", "garage", "city", "test bench"})
      scenes::registerScene(name, [name] {
        trace().push_back("build." + name);
        probe(name + " light");
      });
    // The frame after the load lets the menu light's start-up hooks run, and clearing afterwards
    // keeps them and "build.menu" out of what the tests compare. Clearing before the frame would
    // leave those hooks in the trace.
    scenes::loadNow("menu");
    frames(1);
    trace().clear();
  }
};

TEST_F(Scenes, LoadByNameHappensAtTheEndOfTheFrame) {
  Object light = Object::find("menu light");
  ASSERT_TRUE(light.alive());
  EXPECT_TRUE(scenes::load("city"));
  EXPECT_TRUE(scenes::loadPending());
  EXPECT_EQ(scenes::activeName(), "menu") << "only asked for";
  EXPECT_TRUE(light.alive());
  frames(1);
  // The old scene is torn down completely before the new builder runs. The city light's onCreate
  // is not in the list because it has not run by the end of the loading frame.
  EXPECT_EQ(
      traceWithout({"onPhysicsStep", "onFrame", "onLateFrame", "onGui"}),
      (std::vector<std::string>{"menu light.onDisable", "menu light.onDestroy", "build.city"}));
  EXPECT_FALSE(light.alive());
  EXPECT_EQ(scenes::activeName(), "city");
  EXPECT_EQ(scenes::activeIndex(), 2);
  EXPECT_FALSE(scenes::loadPending());
  EXPECT_TRUE(Object::find("city light").alive());
  EXPECT_EQ(Object::roots().size(), 1u);
}

TEST_F(Scenes, LoadByBuildIndex) {
  EXPECT_TRUE(scenes::load(1));
  frames(1);
  EXPECT_EQ(scenes::activeName(), "garage");
  EXPECT_EQ(scenes::activeIndex(), 1);
  EXPECT_EQ(scenes::buildList().size(), 3u);
}

// Registration is enough to load by name. Only the build list gives an index, so the active index
// is -1 here.
TEST_F(Scenes, RegisteredSceneOutsideTheBuildListHasNoIndex) {
  EXPECT_TRUE(scenes::isRegistered("test bench"));
  EXPECT_TRUE(scenes::load("test bench"));
  frames(1);
  EXPECT_EQ(scenes::activeName(), "test bench");
  EXPECT_EQ(scenes::activeIndex(), -1);
}

TEST_F(Scenes, KeptObjectsSurviveWithTheirChildrenAndAreNotCreatedAgain) {
  Object ads = Object::create("AdManager");
  ads.add<Probe>("ads");
  Object child = Object::create("Banner", ads);
  child.keepAcrossLoads();  // marks the whole tree through its root
  EXPECT_TRUE(ads.keptAcrossLoads());
  frames(1);
  // The fixture has already loaded a scene, so the test compares the difference in the count and
  // not a fixed number.
  uint64_t loads = scenes::loadCount();
  scenes::load("garage");
  frames(1);
  scenes::load("city");
  frames(1);
  EXPECT_EQ(scenes::loadCount(), loads + 2);
  EXPECT_TRUE(ads.alive());
  EXPECT_TRUE(child.alive());
  // One more frame is needed for the city light's onCreate to reach the trace.
  frames(1);
  // ads.onCreate appears once despite two loads, and ads.onDestroy not at all. The menu light
  // shows only its end because its creation was cleared from the trace in SetUp.
  EXPECT_EQ(
      traceOnly({"onCreate", "onDestroy"}),
      (std::vector<std::string>{"ads.onCreate", "menu light.onDestroy", "garage light.onCreate",
                                "garage light.onDestroy", "city light.onCreate"}));
  // The two roots are AdManager, with Banner below it, and the city light.
  EXPECT_EQ(Object::roots().size(), 2u);
}

struct BadLoad {
  const char* name;
  // A callable lets one table cover loads by name, by index and at once through loadNow.
  std::function<bool()> load;
  const char* line;
};

class BadLoads : public Scenes, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(BadLoads, WriteOneLineAndTheSceneGoesOn) {
  Object light = Object::find("menu light");
  LogCapture log;
  EXPECT_FALSE(GetParam().load());
  EXPECT_FALSE(scenes::loadPending());
  // Two frames give a load that was queued by mistake the time to happen and show up in the checks
  // below.
  frames(2);
  EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().line});
  EXPECT_EQ(scenes::activeName(), "menu");
  EXPECT_TRUE(light.alive());
  EXPECT_EQ(traceOnly({"onDestroy"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLoads,
    ::testing::Values(BadLoad{"UnknownName", [] { return scenes::load("cty"); },
                              "scene \"cty\" is not in the build list"},
                      BadLoad{"IndexPastTheEnd", [] { return scenes::load(3); },
                              "scene build index 3 is not in the build list"},
                      BadLoad{"NegativeIndex", [] { return scenes::load(-1); },
                              "scene build index -1 is not in the build list"},
                      BadLoad{"UnknownNameNow", [] { return scenes::loadNow("nowhere"); },
                              "scene \"nowhere\" is not in the build list"}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused request writes its error but leaves the pending load of "garage" as it was.
TEST_F(Scenes, BadLoadDoesNotCancelAnEarlierGoodOne) {
  scenes::load("garage");
  scenes::load("nowhere");
  frames(1);
  EXPECT_EQ(scenes::activeName(), "garage");
}

TEST_F(Scenes, ErrorWhileBuildingIsLoggedAndTheLoadCompletes) {
  // The builder makes one object and then throws by asking an empty reference for its name. What
  // was built before the error stays, and the scene still becomes the active one.
  scenes::registerScene("broken", [] {
    probe("half");
    (void)Object{}.name();
  });
  LogCapture log;
  scenes::load("broken");
  frames(1);
  EXPECT_EQ(scenes::activeName(), "broken");
  EXPECT_TRUE(Object::find("half").alive());
  EXPECT_EQ(log.count("error: building scene \"broken\": object reference is empty"), 1u);
}

}  // namespace
}  // namespace sb::core::test
