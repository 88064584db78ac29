// The clear and failed panels' contents: the time driven (paused time does not
// count), the coins the clear paid counted up over countSeconds, a note instead
// when it paid nothing, and the hazard that failed the level (or the time-up line).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/session/HazardReport.h"
#include "game/session/LevelSummary.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

class LevelSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    sb::time::setTimeScale(1);
    sb::prefs::setInt(keys::kCoins, 100);
    clear = sb::Object::create("Clear");
    fail = sb::Object::create("Fail");
    auto& s = sb::Object::create("Summary").add<LevelSummary>();
    s.clearPanel = clear;
    s.failPanel = fail;
    s.timeText = sb::Object::create("Time", clear).add<sb::ui::Label>();
    s.rewardRow = sb::Object::create("Row", clear);
    s.rewardText = sb::Object::create("Amount", s.rewardRow).add<sb::ui::Label>();
    s.rewardNote = sb::Object::create("Note", clear).add<sb::ui::Label>();
    s.failReason = sb::Object::create("Reason", fail).add<sb::ui::Label>();
    summary = s;
    clear.setActive(false);
    fail.setActive(false);
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
  std::string reward() { return summary->rewardText->text; }

  sb::Object clear, fail;
  sb::Ref<LevelSummary> summary;
};

TEST(LevelSummaryClock, MinutesSecondsAndHundredths) {
  const struct {
    float t;
    const char* text;
  } cases[] = {{0, "0:00.00"},    {21.75f, "0:21.75"},  {65.254f, "1:05.25"},
               {600, "10:00.00"}, {59.999f, "1:00.00"}, {-3, "0:00.00"}};
  for (const auto& c : cases) EXPECT_EQ(LevelSummary::clock(c.t), c.text) << c.t;
}

TEST_F(LevelSummaryTest, TheClearShowsTheTimeDrivenAndCountsThePaidCoinsUp) {
  for (int i = 0; i < 10; ++i) sb::engine::frame(0.5f);  // 5 s driven
  sb::time::setTimeScale(0);
  sb::engine::frame(0.5f);  // paused: does not count
  sb::time::setTimeScale(1);
  // The finish brings the panel up and then pays, as the course's finish does.
  clear.setActive(true);
  sb::prefs::setInt(keys::kCoins, 500);
  sb::time::setTimeScale(0);  // the clear freezes the game; the count runs on real time
  sb::engine::frame(0.0f);
  EXPECT_EQ(summary->timeText->text, "TIME  " + LevelSummary::clock(summary->driven()));
  EXPECT_NEAR(summary->driven(), 5.0f, 0.51f);
  sb::engine::frame(0.4f);
  const int shown = std::stoi(reward().substr(1));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 400);  // still counting
  for (int i = 0; i < 4; ++i) sb::engine::frame(0.25f);
  EXPECT_EQ(reward(), "+400");
  EXPECT_TRUE(summary->rewardRow.activeSelf());
  EXPECT_FALSE(summary->rewardNote.object().activeSelf());

  // Shown again after a resume with nothing more paid: the note instead of coins.
  clear.setActive(false);
  sb::time::setTimeScale(1);
  sb::engine::frame(0.5f);
  clear.setActive(true);
  sb::engine::frame(1.5f);
  EXPECT_FALSE(summary->rewardRow.activeSelf());
  EXPECT_TRUE(summary->rewardNote.object().activeSelf());
}

TEST_F(LevelSummaryTest, TheFailedPanelSaysWhichHazardOrThatTheTimeRanOut) {
  sb::engine::frame(0.1f);  // start-up forgets any earlier scene's reason
  HazardReport::note("You drove into the sea.");
  fail.setActive(true);
  sb::engine::frame(0.1f);
  EXPECT_EQ(summary->failReason->text, "You drove into the sea.");
  fail.setActive(false);
  sb::engine::frame(0.1f);
  fail.setActive(true);  // no hazard this time
  sb::engine::frame(0.1f);
  EXPECT_EQ(summary->failReason->text, summary->timeUpReason);
}

}  // namespace
}  // namespace seabed
