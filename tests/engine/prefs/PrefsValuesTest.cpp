// What the store gives back: defaults, overwrites, one kind per key, awkward keys
// and values, both from memory and after a round trip through the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace sb::prefs::testing {
namespace {

using PrefsValues = PrefsFixture;

// The getters run before the hasKey checks, so this also shows that reading an absent key does not
// create it.
TEST_F(PrefsValues, AbsentKeysReadZeroAndEmpty) {
  EXPECT_EQ(getInt("coins"), 0);
  EXPECT_EQ(getString("GetReward"), "");
  EXPECT_FALSE(hasKey("coins"));
  EXPECT_FALSE(hasKey("GetReward"));
}

TEST_F(PrefsValues, SetThenGetAndOverwrite) {
  setInt("coins", 400);
  setString("GetReward", "true");
  EXPECT_EQ(getInt("coins"), 400);
  EXPECT_EQ(getString("GetReward"), "true");
  EXPECT_TRUE(hasKey("coins"));

  setInt("coins", 350);
  // getString gives "" both for this stored text and for an absent key, so hasKey has to tell the
  // two apart.
  setString("GetReward", "");
  EXPECT_EQ(getInt("coins"), 350);
  EXPECT_EQ(getString("GetReward"), "");
  EXPECT_TRUE(hasKey("GetReward")) << "an empty text is still a stored key";

  // No commitFrame comes before this, so the values have to reach the file through the close()
  // inside reopen().
  reopen();
  EXPECT_EQ(getInt("coins"), 350);
  EXPECT_TRUE(hasKey("GetReward"));
  EXPECT_EQ(getString("GetReward"), "");
}

TEST_F(PrefsValues, KeysAreExactAndIndependent) {
  setInt("levelnum", 3);
  setInt("level_num", 7);
  setInt("Coins", 5);
  EXPECT_EQ(getInt("levelnum"), 3);
  EXPECT_EQ(getInt("level_num"), 7);
  EXPECT_EQ(getInt("coins"), 0) << "keys are case-sensitive";
  EXPECT_FALSE(hasKey("coins"));
}

// A key holds one kind at a time: the latest write decides it, and reading the
// other kind gives that kind's default. This holds in memory and on disk.
TEST_F(PrefsValues, LatestWriteDecidesTheKind) {
  // The two keys change kind in opposite directions: a goes from integer to text, b from text to
  // integer.
  setInt("a", 12);
  setString("a", "twelve");
  setString("b", "nine");
  setInt("b", 9);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
    EXPECT_EQ(getString("a"), "twelve");
    EXPECT_EQ(getInt("a"), 0);
    EXPECT_EQ(getInt("b"), 9);
    EXPECT_EQ(getString("b"), "");
    // Closing and opening after the first pass makes the second one read from the file. The reopen
    // after the second pass just leaves the store open for TearDown.
    reopen();
  }
}

TEST_F(PrefsValues, IntegerExtremesRoundTrip) {
  const std::vector<int32_t> values = {
      0, 1, -1, 400, -400, 2147483647, std::numeric_limits<int32_t>::min(), -2147483647, 65536};
  for (size_t i = 0; i < values.size(); ++i) setInt("v" + std::to_string(i), values[i]);
  reopen();
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(getInt("v" + std::to_string(i)), values[i]) << "value " << values[i];
    // The separate connection reads the integer column as decimal text, so the smallest value must
    // come back as "-2147483648".
    EXPECT_EQ(onDisk(dbFile(), "v" + std::to_string(i)), std::to_string(values[i]));
  }
}

// The entries are all distinct, and those with a NUL inside need an explicit length or the literal
// would end there. Both "nul" entries share the text before their NUL, so a store that cut keys at
// it would merge them: key 12 would read 14, written by key 13, instead of its own 13. In the same
// way the lone NUL would merge with the empty key.
const std::vector<std::string>& awkwardStrings() {
  static const std::vector<std::string> s = {
      "x'); DROP TABLE prefs;--",
      "'",
      "\"",
      "' OR '1'='1",
      "key; DELETE FROM prefs",
      "?1",
      ":name",
      "%",
      "_",
      "",
      " ",
      "line\nbreak\r\n",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
      std::string("\0", 1),
      "\xC3\xA9t\xC3\xA9 \xE6\xB5\xB7 \xF0\x9F\x9A\x97",
      "\xFF\xFE not utf-8 \x80",
      std::string(100000, 'k'),
  };
  return s;
}

TEST_F(PrefsValues, HostileKeysRoundTripAndLeaveTheTableAlone) {
  setInt("coins", 4000);
  const auto& keys = awkwardStrings();
  // Values start at 1 because 0 is what an absent key reads, so a lost key cannot pass for a
  // stored one.
  for (size_t i = 0; i < keys.size(); ++i) setInt(keys[i], static_cast<int32_t>(i) + 1);
  commitFrame();
  reopen();
  EXPECT_EQ(getInt("coins"), 4000);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(getInt(keys[i]), static_cast<int32_t>(i) + 1) << "key #" << i;
  RawDb db(dbFile(), true);
  // One row per awkward key plus coins, 18 + 1 = 19; merged or dropped keys would lower the count.
  EXPECT_EQ(db.scalar("SELECT count(*) FROM prefs"), std::to_string(keys.size() + 1));
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), "1");
}

TEST_F(PrefsValues, HostileTextValuesRoundTrip) {
  const auto& values = awkwardStrings();
  for (size_t i = 0; i < values.size(); ++i) setString("t" + std::to_string(i), values[i]);
  reopen();
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(getString("t" + std::to_string(i)), values[i]) << "value #" << i;
}

TEST_F(PrefsValues, DeleteAllRemovesEveryKeyAtOnce) {
  setInt("coins", 4000);
  setString("GetReward", "true");
  // Commits the first two keys, so the wipe meets both committed rows and a pending write.
  commitFrame();
  setInt("unlocked_levels", 2);  // not yet committed when the wipe comes
  deleteAll();
  EXPECT_FALSE(hasKey("coins"));
  EXPECT_FALSE(hasKey("unlocked_levels"));
  EXPECT_EQ(getString("GetReward"), "");
  // Durable without a commit: the file is already empty.
  EXPECT_EQ(RawDb(dbFile(), true).scalar("SELECT count(*) FROM prefs"), "0");

  setInt("coins", 50);  // the store keeps working after the wipe
  reopen();
  EXPECT_EQ(getInt("coins"), 50);
  // Still absent after a reopen: the write pending at the wipe must not reach the file later.
  EXPECT_FALSE(hasKey("GetReward"));
  EXPECT_FALSE(hasKey("unlocked_levels"));
}

// A plain TEST without the fixture, because it switches stores itself; it must therefore also
// close the store before dir removes the folder.
TEST(PrefsInMemory, WorksWithoutAFileAndLeavesTheDiskStoreAlone) {
  TempDir dir;
  ASSERT_TRUE(open(dir.path()));
  setInt("coins", 400);  // pending when the store is switched: written by the switch

  openInMemory();
  EXPECT_TRUE(filePath().empty());
  EXPECT_FALSE(hasKey("coins")) << "the in-memory store starts empty";
  setInt("coins", 9);
  setString("GetReward", "true");
  // With no file behind the store, both calls must leave the values readable.
  commitFrame();
  flush();
  EXPECT_EQ(getInt("coins"), 9);
  EXPECT_EQ(getString("GetReward"), "true");

  ASSERT_TRUE(open(dir.path()));
  EXPECT_EQ(filePath(), dir.path() / "prefs.db");
  // 400 from the file, not the 9 set in memory under the same key.
  EXPECT_EQ(getInt("coins"), 400);
  EXPECT_FALSE(hasKey("GetReward"));
  close();
  EXPECT_TRUE(filePath().empty());
  EXPECT_FALSE(hasKey("coins")) << "a closed store holds nothing";
}

}  // namespace
}  // namespace sb::prefs::testing
