// The timer label: minutes, seconds and hundredths, each truncated toward zero and
// written with at least two digits.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/session/TimerLabel.h"
#include "game/session/gameplay.h"

namespace seabed {
namespace {

// Feeds times in seconds to timerLabel and checks both the text and the three numbers behind it,
// first over a table of ordinary and negative times, then at the extremes. The last test goes
// through gameplay's timer_label, which returns the same text and also keeps it and the numbers in
// its fields.
struct LabelCase {
  const char* name;
  float seconds;
  const char* text;
  int minutes, secs, hundredths;
};

std::ostream& operator<<(std::ostream& os, const LabelCase& c) {
  return os << c.name;
}

class TimerLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TimerLabelTest, WritesTheThreeFields) {
  const LabelCase& c = GetParam();
  TimerFields f = timerLabel(c.seconds);
  EXPECT_EQ(f.text, c.text);
  EXPECT_EQ(f.minutes, c.minutes);
  EXPECT_EQ(f.seconds, c.secs);
  EXPECT_EQ(f.hundredths, c.hundredths);
}

// 125.5 s is 2 minutes, 5 seconds and 50 hundredths. 59.999 s stays at 59:99 because nothing is
// rounded up, and below zero each non-zero field carries its own minus sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, TimerLabelTest,
    ::testing::Values(LabelCase{"TwoMinutesFiveAndAHalf", 125.5f, "02:05:50", 2, 5, 50},
                      LabelCase{"JustUnderAMinute", 59.999f, "00:59:99", 0, 59, 99},
                      LabelCase{"TenMinutes", 600, "10:00:00", 10, 0, 0},
                      LabelCase{"OneFrameOverTime", -0.016f, "00:00:-01", 0, 0, -1},
                      LabelCase{"OneMinuteFiveAndAQuarter", 65.25f, "01:05:25", 1, 5, 25},
                      LabelCase{"Zero", 0, "00:00:00", 0, 0, 0},
                      LabelCase{"ThirtyFiveHundredthsOver", -0.35f, "00:00:-35", 0, 0, -35},
                      LabelCase{"EveryFieldNegative", -65.5f, "-01:-05:-50", -1, -5, -50},
                      LabelCase{"ThreeDigitMinutes", 6000, "100:00:00", 100, 0, 0}),
    [](const ::testing::TestParamInfo<LabelCase>& i) { return std::string(i.param.name); });

// Far outside a level's times the label still comes out, with the minutes held
// to the integer range instead of overflowing.
TEST(TimerLabelRange, HugeAndUndefinedTimesGiveALabel) {
  // 1e12 s is about 1.7e10 minutes, beyond the 32-bit limit of 2147483647.
  EXPECT_EQ(timerLabel(1e12f).minutes, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(timerLabel(-1e12f).minutes, std::numeric_limits<int32_t>::min());
  // Twelve characters cover the sign, the ten digits of the lowest minute value and the colon.
  EXPECT_EQ(timerLabel(-1e12f).text.substr(0, 12), "-2147483648:");
  EXPECT_EQ(timerLabel(std::nanf("")).text, "00:00:00");
}

TEST(GameplayTimerLabel, StoresTheLabelAndItsFields) {
  sb::engine::reset();
  gameplay& g = sb::Object::create("Gameplay").add<gameplay>();
  EXPECT_EQ(g.timer_label(125.5f), "02:05:50");
  EXPECT_EQ(g.Timer_text, "02:05:50");
  EXPECT_EQ(g.displayMinutes, 2);
  EXPECT_EQ(g.displaySeconds, 5);
  EXPECT_EQ(g.displayFractionSeconds, 50);
  // A second call overwrites the stored label. -0.016 s is -1.6 hundredths, truncated to -1.
  g.timer_label(-0.016f);
  EXPECT_EQ(g.Timer_text, "00:00:-01");
  EXPECT_EQ(g.displayFractionSeconds, -1);
  sb::engine::reset();
}

}  // namespace
}  // namespace seabed
