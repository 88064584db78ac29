// The first showroom's per-frame refresh against its table: for every car and
// lock state, the name, the lock text and which of the browse, play and unlock
// buttons show. A lock key holding anything but 0 or 1 leaves the screen alone.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ShowroomFixture.h"
#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/frontend/carselection.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

struct Row {
  int car;
  int lockKey;  // value stored under the car's key (car 0 has none)
  const char* name;
  const char* lockText;
  bool next, prev, play;
  int unlockShown;  // the unlock button shown, 0: none
};

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  const Row& r = info.param;
  std::string state = r.car == 0 ? "Open" : r.lockKey == 0 ? "Locked" : "Unlocked";
  return "Car" + std::to_string(r.car) + state;
}

class ShowroomTable : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    testing::freshEngine();
    shop = &testing::makeShowroom();
  }
  void TearDown() override { testing::engineDone(); }

  std::array<bool, 5> unlockButtons() const {
    return {shop->unlockme_btn1.activeSelf(), shop->unlockme_btn2.activeSelf(),
            shop->unlockme_btn3.activeSelf(), shop->unlockme_btn4.activeSelf(),
            shop->unlockme_btn5.activeSelf()};
  }

  carselection* shop = nullptr;
};

TEST_P(ShowroomTable, RowIsShown) {
  const Row& r = GetParam();
  if (r.car > 0) sb::prefs::setInt(keys::lockedCar(r.car), r.lockKey);
  shop->mycar = r.car;
  sb::engine::frame(1 / 60.f);

  EXPECT_EQ(shop->carname_Text->text, r.name);
  EXPECT_EQ(shop->carlock_Text->text, r.lockText);
  EXPECT_EQ(shop->next_btn.activeSelf(), r.next);
  EXPECT_EQ(shop->prev_btn.activeSelf(), r.prev);
  EXPECT_EQ(shop->play_btn.activeSelf(), r.play);
  std::array<bool, 5> expected{};
  if (r.unlockShown > 0) expected[static_cast<size_t>(r.unlockShown - 1)] = true;
  EXPECT_EQ(unlockButtons(), expected);
  sb::Object cars[] = {shop->gadi, shop->sedan, shop->redon, shop->gadi4, shop->gadi5, shop->gadi6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cars[i].activeSelf(), i == r.car) << "car object " << i;

  // A key holding 2 matches neither row: everything stays as this frame left it.
  if (r.car > 0) {
    shop->carname_Text->text = "kept";
    sb::prefs::setInt(keys::lockedCar(r.car), 2);
    shop->play_btn.setActive(!r.play);
    sb::engine::frame(1 / 60.f);
    EXPECT_EQ(shop->carname_Text->text, "kept");
    EXPECT_EQ(shop->play_btn.activeSelf(), !r.play);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cars, ShowroomTable,
    ::testing::Values(Row{0, 0, "DOZER", "", true, false, true, 0},
                      Row{1, 0, "JEEP", "1000", true, true, false, 1},
                      Row{1, 1, "JEEP", "", true, true, true, 0},
                      Row{2, 0, "Stunt Jeep", "2000", true, true, false, 2},
                      Row{2, 1, "Stunt Jeep", "", true, true, true, 0},
                      Row{3, 0, "Hound", "3500", true, true, false, 3},
                      Row{3, 1, "Hound", "", true, true, true, 0},
                      Row{4, 0, "Mountain Climber", "4500", false, true, false, 4},
                      Row{4, 1, "Mountain Climber", "", true, true, true, 0},
                      Row{5, 0, "Mountain Climber", "4500", false, true, false, 5},
                      Row{5, 1, "Mountain Climber", "", false, true, true, 0}),
    rowName);

}  // namespace
}  // namespace seabed
