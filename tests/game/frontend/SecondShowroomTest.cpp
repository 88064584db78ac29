// The second showroom: its per-frame table (bar, price label, lock picture and
// buttons for every car and lock state), unlocking, the second coin label, the
// control modes with the second set's codes, leaving by build index and the
// sound refresh.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "SecondShowroomFixture.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

// Drives the screen in two ways: by running frames, which refresh it from the store and from
// my_car, and by calling its handlers directly, as a press would. Each test starts from the
// fixture's newly built screen with no frame run, so whatever it stores beforehand is what the
// first frame sees. Handlers write the store at once, while the scene loads they ask for need a
// further frame. Checks therefore read the store straight after a call, but the scene name only
// after a frame.
constexpr float kDt = 1 / 60.f;

// Inside seabed, plain testing:: means the fixture helpers' namespace, which is why GoogleTest
// names carry a leading ::.
class SecondShowroom : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come first, since the scenes and the showroom are then built in the engine
    // it clears.
    testing::freshEngine();
    testing::secondSetScenes();
    shop = &testing::makeSecondShowroom();
  }
  void TearDown() override { testing::engineDone(); }

  std::array<bool, 5> bars() const {
    return {shop->car1bar.activeSelf(), shop->car2bar.activeSelf(), shop->car3bar.activeSelf(),
            shop->car4bar.activeSelf(), shop->car5bar.activeSelf()};
  }
  std::array<bool, 4> unlocks() const {
    return {shop->unlock_me_btn1.activeSelf(), shop->unlock_me_btn2.activeSelf(),
            shop->unlock_me_btn3.activeSelf(), shop->unlock_me_btn4.activeSelf()};
  }

  // Points to the component on the Showroom object; the engine owns it, so it must not be used
  // after TearDown's reset.
  Car_Selection* shop = nullptr;
};

// One expected screen. The prices are those set by makeSecondShowroom, so a change there has to be
// made here too.
struct Row {
  int car, lockKey;
  const char* price;  // car_lock afterwards ("-" written before the frame: left alone)
  bool lockedImg, next, prev, play;
  int unlockShown;  // 0: none
};

// SecondShowroom already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SecondShowroomTable : public SecondShowroom, public ::testing::WithParamInterface<Row> {};

TEST_P(SecondShowroomTable, RowIsShown) {
  const Row& r = GetParam();
  // Car 0 has no lock key, so its row's lockKey is not stored.
  if (r.car > 0) sb::prefs::setInt(keys::lockedCar(r.car), r.lockKey);
  // The dash tells a label the frame left alone from one it wrote, even if it wrote empty text.
  shop->car_lock->text = "-";
  shop->my_car = r.car;
  sb::engine::frame(kDt);

  EXPECT_EQ(shop->car_lock->text, r.price);
  EXPECT_EQ(shop->locked_img.activeSelf(), r.lockedImg);
  EXPECT_EQ(shop->next_btn.activeSelf(), r.next);
  EXPECT_EQ(shop->prev_btn.activeSelf(), r.prev);
  EXPECT_EQ(shop->play_btn.activeSelf(), r.play);
  std::array<bool, 5> bar{};
  // Exactly one bar may show: for car 2 the expected array is false, false, true, false, false.
  bar[static_cast<size_t>(r.car)] = true;
  EXPECT_EQ(bars(), bar);
  std::array<bool, 4> unlock{};
  // unlockShown counts from 1 and the array from 0, so 3 marks index 2; 0 leaves all four hidden.
  if (r.unlockShown) unlock[static_cast<size_t>(r.unlockShown - 1)] = true;
  EXPECT_EQ(unlocks(), unlock);
  sb::Object cars[] = {shop->truck, shop->combat, shop->Scooter, shop->ArmyCar, shop->hummer};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cars[i].activeSelf(), i == r.car) << "car " << i;

  // A key holding 2 matches neither row: the screen stays as it was.
  if (r.car > 0) {
    sb::prefs::setInt(keys::lockedCar(r.car), 2);
    // Both objects are put in the state the table would not give: play is flipped, and car1bar,
    // which is car 0's bar, is hidden for cars 1 to 4. A refresh that still wrote would undo them.
    shop->play_btn.setActive(!r.play);
    shop->car1bar.setActive(true);
    sb::engine::frame(kDt);
    EXPECT_EQ(shop->play_btn.activeSelf(), !r.play);
    EXPECT_TRUE(shop->car1bar.activeSelf());
  }
}

// Across the rows only car 0 hides prev and only car 4 hides next, while play shows exactly when
// the lock picture does not.
INSTANTIATE_TEST_SUITE_P(Cars, SecondShowroomTable,
                         ::testing::Values(Row{0, 0, "-", false, true, false, true, 0},
                                           Row{1, 0, "10000", true, true, true, false, 1},
                                           Row{1, 1, "-", false, true, true, true, 0},
                                           Row{2, 0, "15000", true, true, true, false, 2},
                                           Row{2, 1, "-", false, true, true, true, 0},
                                           Row{3, 0, "20000", true, true, true, false, 3},
                                           Row{3, 1, "-", false, true, true, true, 0},
                                           Row{4, 0, "30000", true, false, true, false, 4},
                                           Row{4, 1, "-", false, false, true, true, 0}),
                         [](const ::testing::TestParamInfo<Row>& i) {
                           // GoogleTest needs unique alphanumeric names. Car 0 is picked out first
                           // because its lockKey of 0 would otherwise name it Locked.
                           return "Car" + std::to_string(i.param.car) +
                                  (i.param.car == 0       ? "Open"
                                   : i.param.lockKey == 0 ? "Locked"
                                                          : "Unlocked");
                         });

// Nothing is stored here, so the keys read as 0: no coins, and the control code that greys the
// tilt button.
TEST_F(SecondShowroom, FreshInstallOpensOnTheTruckWithTiltGreyed) {
  sb::engine::frame(kDt);
  EXPECT_TRUE(shop->truck.activeSelf());
  EXPECT_TRUE(shop->car1bar.activeSelf());
  EXPECT_FALSE(shop->prev_btn.activeSelf());
  EXPECT_TRUE(shop->play_btn.activeSelf());
  EXPECT_FALSE(shop->LoadingPanel.activeSelf());
  EXPECT_FALSE(shop->accelerometer_btn->interactable);
  EXPECT_TRUE(shop->control_btn->interactable);
  EXPECT_TRUE(shop->steering_btn->interactable);
  EXPECT_EQ(shop->coins_text->text, "0");
  EXPECT_EQ(shop->coins_text2->text, "0");
  EXPECT_EQ(sb::time::timeScale(), 1);
}

TEST_F(SecondShowroom, UnlockDeductsAndBothCoinLabelsShowTheBalanceNow) {
  sb::prefs::setInt(keys::kCoins, 15000);
  shop->my_car = 2;
  sb::engine::frame(kDt);
  EXPECT_EQ(shop->car_lock->text, "15000");
  EXPECT_TRUE(shop->unlock_me_btn2.activeSelf());

  shop->unlock_car_fun2();
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(2)), 1);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 0);
  sb::engine::frame(kDt);
  EXPECT_TRUE(shop->play_btn.activeSelf());
  EXPECT_FALSE(shop->locked_img.activeSelf());
  EXPECT_FALSE(shop->unlock_me_btn2.activeSelf());
  EXPECT_EQ(shop->coins_text->text, "0");
  EXPECT_EQ(shop->coins_text2->text, "0");
}

TEST_F(SecondShowroom, TooFewCoinsUnlockNothing) {
  // One coin under car 2's price of 15000.
  sb::prefs::setInt(keys::kCoins, 14999);
  shop->unlock_car_fun2();
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(2)), 0);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 14999);
  // Each handler charges its own car's price and sets its own key.
  sb::prefs::setInt(keys::kCoins, 30000);
  // 30000 would also pay for car 3, but at 20000 that leaves 10000, so a balance of 0 shows that
  // car 4's price was taken.
  shop->unlock_car_fun4();
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(4)), 1);
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(3)), 0);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 0);
}

TEST_F(SecondShowroom, BrowsingStoresTheCarAndStopsAtBothEnds) {
  shop->prev();
  EXPECT_EQ(shop->my_car, 0);
  // Four presses reach car 4 and the other two have no effect.
  for (int i = 0; i < 6; ++i) shop->next();
  EXPECT_EQ(shop->my_car, 4);
  EXPECT_EQ(sb::prefs::getInt(keys::kSelectedCar), 4);
  shop->prev();
  EXPECT_EQ(sb::prefs::getInt(keys::kSelectedCar), 3);
}

TEST_F(SecondShowroom, ControlButtonsUsesTheSecondSetsCodeAndReentryGreysIt) {
  // Both flags are raised first, so that finding them false proves the handler cleared them.
  sb::vehiclepkg::setSteerByAccelerometer(true);
  sb::vehiclepkg::setSteerByWheel(true);
  shop->ControlButtons();
  EXPECT_EQ(sb::prefs::getInt(keys::kControls), 1);
  EXPECT_FALSE(sb::vehiclepkg::steerByAccelerometer());
  EXPECT_FALSE(sb::vehiclepkg::steerByWheel());
  EXPECT_FALSE(shop->control_btn->interactable);
  EXPECT_TRUE(shop->accelerometer_btn->interactable);

  shop->Steering();
  EXPECT_EQ(sb::prefs::getInt(keys::kControls), 2);
  EXPECT_TRUE(sb::vehiclepkg::steerByWheel());
  EXPECT_FALSE(shop->steering_btn->interactable);

  // Re-entering with 1 stored greys the buttons' button, and leaves the flags alone.
  shop->ControlButtons();
  // ControlButtons clears this flag, so raising it contradicts the stored mode; a start-up that
  // applied the mode would lower it again.
  sb::vehiclepkg::setSteerByWheel(true);
  // The engine is not reset, so the new screen reads the store the old one wrote, with buttons of
  // its own.
  Car_Selection& again = testing::makeSecondShowroom();
  sb::engine::frame(kDt);
  EXPECT_FALSE(again.control_btn->interactable);
  EXPECT_TRUE(again.steering_btn->interactable);
  EXPECT_TRUE(sb::vehiclepkg::steerByWheel());
}

TEST_F(SecondShowroom, MapSelectionOnCarFourLoadsTheLevelsAtOnce) {
  sb::engine::frame(kDt);
  shop->my_car = 4;
  shop->map_selection();
  EXPECT_TRUE(shop->LoadingPanel.activeSelf());
  EXPECT_EQ(sb::prefs::getInt(keys::kSelectedCar), 4);
  sb::engine::frame(kDt);  // the load is carried out at the end of this frame
  // Levels is build index 2 in the list secondSetScenes sets, counting from Title at 0.
  EXPECT_EQ(sb::scenes::activeName(), "Levels");
}

TEST_F(SecondShowroom, BackLoadsBuildIndexZero) {
  sb::engine::frame(kDt);
  shop->back_btn();
  sb::engine::frame(kDt);
  EXPECT_EQ(sb::scenes::activeName(), "Title");
}

TEST_F(SecondShowroom, MutedSoundHoldsTheListenerSilentEveryFrame) {
  sb::prefs::setInt(keys::kAudio, 1);
  for (int i = 0; i < 3; ++i) {
    // Raising the volume before each frame makes every pass need a new write; silencing once at
    // start-up would fail on the second pass.
    sb::audio::setListenerVolume(1);
    sb::engine::frame(kDt);
    EXPECT_EQ(sb::audio::listenerVolume(), 0);
  }
  sb::prefs::setInt(keys::kAudio, 0);
  sb::engine::frame(kDt);
  EXPECT_EQ(sb::audio::listenerVolume(), 1);
}

TEST_F(SecondShowroom, LoadingFreezesOnceOnly) {
  sb::engine::frame(kDt);
  shop->loading();
  EXPECT_EQ(sb::time::timeScale(), 0);
  // Time is set running again so that a second freeze would show; add_watched still at 1 shows
  // that the repeat was not counted either.
  sb::time::setTimeScale(1);
  shop->loading();
  EXPECT_EQ(sb::time::timeScale(), 1);
  EXPECT_EQ(shop->add_watched, 1);
}

}  // namespace
}  // namespace seabed
