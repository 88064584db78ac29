// Unlocking a car for coins: the price field is what is charged (the lock text is
// only shown), the balance is read again after the key is stored, and too few
// coins change nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/carselection.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

struct UnlockCase {
  const char* name;
  int car;
  int32_t price;
  int32_t coins;
  int32_t keyAfter;
  int32_t coinsAfter;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
};

TEST_P(Unlock, ChargesThePriceField) {
  const UnlockCase& c = GetParam();
  // The handler needs no scene objects: it only reads and writes the store. No
  // frame runs, so the screen never refreshes.
  carselection& shop = sb::Object::create("Showroom").add<carselection>();
  int32_t* prices[] = {&shop.pricecar1, &shop.pricecar2, &shop.pricecar3, &shop.pricecar4,
                       &shop.pricecar5};
  for (int32_t* p : prices) *p = 777777;
  *prices[c.car - 1] = c.price;
  sb::prefs::setInt(keys::kCoins, c.coins);
  void (carselection::*handlers[])() = {
      &carselection::unlockme_btn1_fun, &carselection::unlockme_btn2_fun,
      &carselection::unlockme_btn3_fun, &carselection::unlockme_btn4_fun,
      &carselection::unlockme_btn5_fun};
  (shop.*handlers[c.car - 1])();
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(c.car)), c.keyAfter);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), c.coinsAfter);
  for (int other = 1; other <= 5; ++other)
    if (other != c.car) {
      EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(other)), 0) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unlock,
    ::testing::Values(UnlockCase{"OneShort", 1, 1000, 999, 0, 999},
                      UnlockCase{"Exact", 1, 1000, 1000, 1, 0},
                      UnlockCase{"Car3LeavesChange", 3, 3500, 5000, 1, 1500},
                      UnlockCase{"Car5WithNoCoins", 5, 4500, 0, 0, 0},
                      UnlockCase{"FreeCarWithNoCoins", 2, 0, 0, 1, 0},
                      UnlockCase{"NegativeBalanceNeverEnough", 4, 4500, -10, 0, -10},
                      // A price below zero pays out; the sum stops at the top of the range.
                      UnlockCase{"NegativePriceClampsAtTheTop", 1, -10, 2147483647, 1, 2147483647}),
    [](const ::testing::TestParamInfo<UnlockCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace seabed
