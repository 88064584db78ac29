// play_scene_code and GameInCanvasScript in the scene addSecondController makes:
// start-up, the panel table with its adverts, control modes, cameras and sound.
#include <cmath>
#include <ostream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/links/BuildLinks.h"
#include "game/ads/ADS.h"
#include "game/session/GameInCanvasScript.h"
#include "tests/game/session/SessionFixture.h"

namespace seabed::testing {
namespace {

// Each test stores its preferences first, because startLevel() runs the frame in which the
// controller reads them, then calls handlers directly or by name and checks panels, time scale,
// banners and stored codes. Handlers act at once, but adverts need time to load and a scene change
// waits for the next frame, so those tests step frames in between. Positions and angles are
// compared per component within 1e-4, since they pass through float transforms.
bool near(sb::Vec3 a, sb::Vec3 b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
         std::fabs(a.z - b.z) < 1e-4f;
}

TEST_F(SessionTest, StartUpBringsTheChosenCarAndLevelToLife) {
  sb::prefs::setInt(keys::kLevelNumB, 1);
  sb::prefs::setInt(keys::kLevelNum, 2);  // the first set's choice plays no part
  sb::prefs::setInt(keys::kSelectedCar, 1);
  // Frozen beforehand, so that the time scale of 1 checked below must come from start-up.
  sb::time::setTimeScale(0);
  sb::LogCapture log;
  play_scene_code& c = startLevel(3);

  // Three lines for three level roots, each led by the stored level number.
  EXPECT_EQ(log.count("getvalue"), 3u);
  EXPECT_TRUE(log.has("1getvalue"));
  EXPECT_EQ(&play_scene_code::instance.get(), &c);
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_FALSE(c.gameIn_canvas.activeSelf());
  EXPECT_FALSE(levelRoots[0].activeSelf());
  EXPECT_TRUE(levelRoots[1].activeSelf());
  EXPECT_FALSE(levelRoots[2].activeSelf());
  EXPECT_FALSE(cars[0].activeSelf());
  ASSERT_TRUE(cars[1].activeSelf());
  // The fixture puts level 1's start point at (10, 1, 5) turned 30 degrees about y, so a car left
  // at the origin would fail both checks.
  sb::Transform start = levelRoots[1].findChild("startingpoint1").transform();
  EXPECT_TRUE(near(cars[1].transform().position(), start.position()));
  EXPECT_TRUE(near(cars[1].transform().eulerAngles(), start.eulerAngles()));
  // The fixture gives level l a time of 60 + l seconds, so level 1 has 61. The field is read by
  // name, as text.
  EXPECT_EQ(c.classInfo().field("remainingtime")->text(c), "61");
}

TEST_F(SessionTest, LevelOutsideTheListActivatesNothingAndStartUpGoesOn) {
  // The roots are numbered 0 to 2, so 7 matches none of them.
  sb::prefs::setInt(keys::kLevelNumB, 7);
  sb::prefs::setInt(keys::kControls, 1);
  sb::LogCapture log;
  play_scene_code& c = startLevel(3);
  EXPECT_EQ(log.count("7getvalue"), 3u);
  for (sb::Object l : levelRoots) EXPECT_FALSE(l.activeSelf());
  // With no level chosen there is no start point to take, and the car stays where it was created.
  EXPECT_TRUE(near(cars[0].transform().position(), {0, 0, 0}));
  EXPECT_FALSE(c.control_btn->interactable);  // the steps after the walk still ran
  EXPECT_FALSE(log.contains("error"));
}

// One stored control code and the buttons it leaves pressable. The button of the mode in use is
// the one greyed.
struct ModeCase {
  int stored;
  bool accelerometer, control, steering;  // interactable after start-up
};

void PrintTo(const ModeCase& m, std::ostream* os) {
  *os << "controls " << m.stored;
}

class StartUpModeTest : public SessionTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartUpModeTest, GreysTheStoredModesButtonWithTheSecondSetsMeaning) {
  const ModeCase& m = GetParam();
  sb::prefs::setInt(keys::kControls, m.stored);
  play_scene_code& c = startLevel();
  EXPECT_EQ(c.accelerometer_btn->interactable, m.accelerometer);
  EXPECT_EQ(c.control_btn->interactable, m.control);
  EXPECT_EQ(c.steering_btn->interactable, m.steering);
  // Nothing applies the stored code to the steering flags at start-up.
  EXPECT_FALSE(sb::vehiclepkg::steerByAccelerometer());
  EXPECT_FALSE(sb::vehiclepkg::steerByWheel());
}

// Codes 0, 1 and 2 each grey one button. 3 and -1 stand for codes outside that range, which leave
// all three pressable.
INSTANTIATE_TEST_SUITE_P(Codes, StartUpModeTest,
                         ::testing::Values(ModeCase{0, false, true, true},
                                           ModeCase{1, true, false, true},
                                           ModeCase{2, true, true, false},
                                           ModeCase{3, true, true, true},
                                           ModeCase{-1, true, true, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           // A test name may not hold a minus sign, so -1 becomes "Minus1".
                           const int v = info.param.stored;
                           return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
                         });

// All three handlers run on one controller, so each case also shows that the mode before it was
// undone: Steering sets the wheel flag, and Accelerometer must clear it and make the steering
// button pressable again.
TEST_F(SessionTest, ModeHandlersStoreTheCodeSetTheFlagsAndGreyTheirButton) {
  struct Case {
    const char* op;
    int code;
    bool tilt, wheel;
    bool accelerometer, control, steering;
  };
  play_scene_code& c = startLevel();
  for (Case k : {Case{"Steering", 2, false, true, true, true, false},
                 Case{"Accelerometer", 0, true, false, false, true, true},
                 Case{"ControlButtons", 1, false, false, true, false, true}}) {
    ASSERT_TRUE(c.call(k.op)) << k.op;
    EXPECT_EQ(sb::prefs::getInt(keys::kControls), k.code) << k.op;
    EXPECT_EQ(sb::vehiclepkg::steerByAccelerometer(), k.tilt) << k.op;
    EXPECT_EQ(sb::vehiclepkg::steerByWheel(), k.wheel) << k.op;
    EXPECT_EQ(c.accelerometer_btn->interactable, k.accelerometer) << k.op;
    EXPECT_EQ(c.control_btn->interactable, k.control) << k.op;
    EXPECT_EQ(c.steering_btn->interactable, k.steering) << k.op;
  }
}

// The state expected after one handler is called on a paused level with its controls canvas
// hidden.
struct PanelCase {
  const char* op;
  bool clear, failed, paused;
  float timeScale;
  bool bannersUp;
};

void PrintTo(const PanelCase& p, std::ostream* os) {
  *os << p.op;
}

class PanelTableTest : public SessionTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTableTest, SetsEveryPanelTheTimeScaleAndTheAdverts) {
  const PanelCase& p = GetParam();
  play_scene_code& c = startLevel();
  // 30 frames of 1/60 s make 0.5 s, well past the 0.1 s the fixture sets as advert latency.
  frames(30);  // the full-screen advert has loaded
  // Hidden by hand because each handler in the table has to show it again, even those that freeze
  // the game.
  c.ControllerCanvas.setActive(false);
  c.LevelPause();  // something up first, so that every panel is really set
  frames(30);

  ASSERT_TRUE(c.call(p.op));
  EXPECT_TRUE(c.ControllerCanvas.activeSelf());
  EXPECT_EQ(c.LevelClearPanel.activeSelf(), p.clear);
  EXPECT_EQ(c.LevelFailedPanel.activeSelf(), p.failed);
  EXPECT_EQ(c.PausePanel.activeSelf(), p.paused);
  EXPECT_EQ(sb::time::timeScale(), p.timeScale);
  frames(30);
  // Banners are counted rather than just looked for: the pause has already put both up, and a
  // second request must not leave two in the same place.
  int bigBottomLeft = 0, wideTopLeft = 0;
  for (const auto& v : sb::ads::visibleBanners()) {
    if (v.size.width == 300 && v.position == sb::ads::AdPosition::BottomLeft) ++bigBottomLeft;
    if (v.size.width == 320 && v.size.height == 100 && v.position == sb::ads::AdPosition::TopLeft)
      ++wideTopLeft;
  }
  EXPECT_EQ(bigBottomLeft, p.bannersUp ? 1 : 0);
  EXPECT_EQ(wideTopLeft, p.bannersUp ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ops, PanelTableTest,
                         ::testing::Values(PanelCase{"LevelClear", true, false, false, 0, true},
                                           PanelCase{"LevelFailed", false, true, false, 0, true},
                                           PanelCase{"LevelPause", false, false, true, 0, true},
                                           PanelCase{"Resume", false, false, false, 1, false}),
                         [](const auto& info) { return std::string(info.param.op); });

TEST_F(SessionTest, FailShowsTheLoadedFullScreenAdvert) {
  play_scene_code& c = startLevel();
  frames(30);
  // Nothing may be showing yet, or the check after the failure would prove nothing.
  ASSERT_FALSE(sb::ads::fullScreenAdShowing());
  c.LevelFailed();
  EXPECT_TRUE(sb::ads::fullScreenAdShowing());
}

TEST_F(SessionTest, MainMenuLoadsIndexOneHidesTheControlsAndKeepsTheFreeze) {
  sb::scenes::registerScene("Menu", [] {});
  // Build indexes follow this list from 0, so index 1 is "Menu".
  sb::scenes::setBuildList({"Title", "Menu", "Levels", "Sea"});
  play_scene_code& c = startLevel();
  c.LevelPause();
  c.MainMenu();
  EXPECT_FALSE(c.ControllerCanvas.activeSelf());
  // MainMenu leaves the pause's time scale of 0 alone, and the check after the frame shows that
  // the scene load does not reset it either.
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  frames(1);
  EXPECT_EQ(sb::scenes::activeName(), "Menu");
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
}

TEST_F(SessionTest, CameraSwitchLeavesOneActive) {
  play_scene_code& c = startLevel();
  c.camera2();
  // The second call shows that choosing the active camera again keeps it on instead of toggling
  // it.
  c.camera2();
  EXPECT_FALSE(c.cam1.activeSelf());
  EXPECT_TRUE(c.cam2.activeSelf());
  EXPECT_FALSE(c.cam3.activeSelf());
  c.camera3();
  EXPECT_FALSE(c.cam2.activeSelf());
  EXPECT_TRUE(c.cam3.activeSelf());
  c.camera1();
  EXPECT_TRUE(c.cam1.activeSelf());
  EXPECT_FALSE(c.cam3.activeSelf());
}

TEST_F(SessionTest, SoundSettingIsAppliedEveryFrame) {
  startLevel();
  struct Case {
    int audio;
    float before, after;
  };
  // A stored 1 mutes, 0 gives full volume, and another value such as 7 leaves the volume as it
  // was. The starting volume is the opposite of the expected one, so a frame that did nothing
  // would fail the first two cases.
  for (Case k : {Case{1, 1, 0}, Case{0, 0, 1}, Case{7, 0.5f, 0.5f}}) {
    sb::prefs::setInt(keys::kAudio, k.audio);
    sb::audio::setListenerVolume(k.before);
    frames(1);
    EXPECT_EQ(sb::audio::listenerVolume(), k.after) << "audio " << k.audio;
    sb::time::setTimeScale(0);  // frozen frames refresh it too
    sb::audio::setListenerVolume(k.before);
    frames(1);
    EXPECT_EQ(sb::audio::listenerVolume(), k.after) << "audio " << k.audio << " frozen";
    // Running again, so that the next case's first frame is not a frozen one.
    sb::time::setTimeScale(1);
  }
}

// Pausing through this script hides its pyx_canvas, while the controller's own LevelPause keeps
// ControllerCanvas shown.
TEST_F(SessionTest, GameInCanvasScriptKeepsItsOwnLayouts) {
  play_scene_code& c = startLevel();
  GameInCanvasScript& g = scene.canvasScript.get();
  c.LevelClear();
  g.Pause();
  EXPECT_FALSE(g.pyx_canvas.activeSelf());
  EXPECT_FALSE(g.LevelClear.activeSelf());
  EXPECT_FALSE(g.LevelFailed.activeSelf());
  EXPECT_TRUE(g.LevelPaused.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  g.Resume();
  EXPECT_TRUE(g.pyx_canvas.activeSelf());
  EXPECT_FALSE(g.LevelPaused.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
}

// Restart and the level-selection button from a frozen level: the scene load is
// asked for, the two banners come down; only Restart sets the game running again.
struct LeaveCase {
  const char* op;
  const char* scene;  // the scene at the build index it loads
  float timeScale;    // after the call, from a paused level
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.op << " loads " << c.scene;
}

class LeaveTest : public SessionTest, public ::testing::WithParamInterface<LeaveCase> {};

// The load is only pending when the handler returns, so the time scale and banners are checked
// before the frame that changes the scene. In the build list, index 2 is "Levels" and index 3 is
// "Sea".
TEST_P(LeaveTest, LoadsItsSceneAndTakesTheBannersDown) {
  const LeaveCase& k = GetParam();
  for (const char* name : {"Levels", "Sea"}) sb::scenes::registerScene(name, [] {});
  sb::scenes::setBuildList({"Title", "Menu", "Levels", "Sea"});
  play_scene_code& c = startLevel();
  c.LevelPause();
  frames(30);
  // Both banners must be up first, or finding none after the call would say nothing about the
  // handler.
  ASSERT_EQ(sb::ads::visibleBanners().size(), 2u);

  ASSERT_TRUE(c.call(k.op));
  EXPECT_TRUE(sb::scenes::loadPending());
  EXPECT_EQ(sb::time::timeScale(), k.timeScale);
  EXPECT_TRUE(sb::ads::visibleBanners().empty());
  frames(1);
  EXPECT_EQ(sb::scenes::activeName(), k.scene);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveTest,
                         ::testing::Values(LeaveCase{"Restart", "Sea", 1},
                                           LeaveCase{"level_selection", "Levels", 0}),
                         [](const auto& info) { return std::string(info.param.op); });

TEST_F(SessionTest, LinkButtonsOpenTheirLinksAndQuitYesQuits) {
  play_scene_code& c = startLevel();
  sb::LogCapture log;
  c.rateus();
  c.More();
  EXPECT_TRUE(log.contains("links: open \"" + std::string(sb::links::build::rateLinkB) + "\""));
  EXPECT_TRUE(
      log.contains("links: open \"" + std::string(sb::links::build::developerPageLinkB) + "\""));
  // Checked before QuitYes, so the request can only come from that button and not from the link
  // buttons.
  EXPECT_FALSE(sb::engine::quitRequested());
  c.QuitYes();
  EXPECT_TRUE(sb::engine::quitRequested());
}

TEST_F(SessionTest, ControlPanelButtonsShowAndHideIt) {
  play_scene_code& c = startLevel();
  ASSERT_FALSE(c.controlpanel1.activeSelf());
  c.controlpanel();
  EXPECT_TRUE(c.controlpanel1.activeSelf());
  c.crooss();
  EXPECT_FALSE(c.controlpanel1.activeSelf());
}

// The banner belongs to a separate ADS object made before the level. startLevel() runs a single
// frame, so the banner has to be gone by the end of the controller's first one.
TEST_F(SessionTest, StartUpTakesTheBottomBannerDownFirstThingInTheScene) {
  sb::Object ads = sb::Object::create("EarlierAds");
  auto& service = ads.add<ADS>();
  frames(1);
  service.RequestBannerchotaySEbaraBottom();
  frames(30);
  ASSERT_EQ(sb::ads::visibleBanners().size(), 1u);
  startLevel();
  EXPECT_TRUE(sb::ads::visibleBanners().empty());
}

}  // namespace
}  // namespace seabed::testing
