/*
 * Checks how the text of the ads flag, a comma-separated list of key=value pairs, becomes
 * settings. parseAdSettings gives either a value or a reason in the error string, and
 * adSettingsFromFlag turns a refusal into one log line and the defaults.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"

namespace sb::ads::testing {
namespace {

struct GoodCase {
  const char* text;
  double fill, latency, duration;
};

TEST(AdSettingsParse, AcceptsAnySubsetInAnyOrder) {
  // Expected values for omitted keys come from a default object, so the table stays right if the
  // defaults change.
  AdSettings d;
  const GoodCase cases[] = {
      {"", d.fill, d.latency, d.duration},
      {"fill=0.5,latency=2", 0.5, 2, d.duration},
      {"latency=0,fill=0", 0, 0, d.duration},
      {" fill = 1 , latency = 0.25 , duration = 3 ", 1, 0.25, 3},
      {"duration=0.5", d.fill, d.latency, 0.5},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto s = parseAdSettings(c.text, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_DOUBLE_EQ(s->fill, c.fill);
    EXPECT_DOUBLE_EQ(s->latency, c.latency);
    EXPECT_DOUBLE_EQ(s->duration, c.duration);
  }
}

TEST(AdSettingsParse, RefusesBadKeysAndValuesWithAReason) {
  // The second string is only a fragment the message must contain.
  const std::pair<const char*, const char*> cases[] = {
      {"fill=2", "fill must be between 0 and 1"},
      {"fill=-0.1", "fill must be between 0 and 1"},
      {"latency=-1", "latency must not be negative"},
      {"duration=0", "duration must be positive"},
      {"fill=abc", "is not a number"},
      {"fill=nan", "is not a number"},
      {"latency=inf", "is not a number"},
      {"speed=3", "unknown key \"speed\""},
      {"fill", "is not key=value"},
      {"fill=1,", "is not key=value"},
  };
  for (auto [text, reason] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(parseAdSettings(text, &error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(AdSettingsParse, BadFlagKeepsTheDefaultsWithOneLogLine) {
  // The log line is expected, so it is kept off stderr; the switch outlives this test and is
  // turned back on at the end.
  setLogToStderr(false);
  LogCapture log;
  // The first pair is good and the second is not. The whole text is dropped, so fill keeps its
  // default and does not become 0.
  AdSettings s = adSettingsFromFlag("fill=0,latency=soon");
  AdSettings d;
  EXPECT_DOUBLE_EQ(s.fill, d.fill);
  EXPECT_DOUBLE_EQ(s.latency, d.latency);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("ads: bad --ads \"fill=0,latency=soon\"", 0), 0u);
  setLogToStderr(true);
}

}  // namespace
}  // namespace sb::ads::testing
