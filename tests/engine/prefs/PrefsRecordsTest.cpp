// Record tables beside the keys: made on first write, written in the frame's one
// transaction with the keys, read back after a reopen, emptied by deleteAll, and
// a foreign table of the same name never costs the keys their write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace sb::prefs::testing {
namespace {

using PrefsRecords = PrefsFixture;

std::string bytesWithNul() {
  return std::string("run\0data\xff", 9);
}

TEST_F(PrefsRecords, ARecordKeepsItsVersionValueAndBytesAcrossAReopen) {
  EXPECT_FALSE(getRecord("ghosts", "city:0").has_value()) << "a fresh store holds none";
  setRecord("ghosts", "city:0", {1, 21800, bytesWithNul()});
  setRecord("ghosts", "searun:4", {2, -5, ""});
  commitFrame();
  reopen();
  auto a = getRecord("ghosts", "city:0");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->version, 1);
  EXPECT_EQ(a->value, 21800);
  EXPECT_EQ(a->data, bytesWithNul()) << "bytes, zeros included, come back exactly";
  auto b = getRecord("ghosts", "searun:4");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(*b, (Record{2, -5, ""}));
  EXPECT_EQ(recordKeys("ghosts"), (std::vector<std::string>{"city:0", "searun:4"}));
}

TEST_F(PrefsRecords, RecordsAreNotKeysAndAStoreWithoutThemOpensAsBefore) {
  setInt("coins", 5);
  commitFrame();
  RawDb db(dbFile(), true);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ghosts'"), "0")
      << "the table is made on first write only";
  setRecord("ghosts", "city:0", {1, 1, "x"});
  commitFrame();
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ghosts'"), "1");
  ASSERT_EQ(entries().size(), 1u) << "the state hash and tools that list keys see no record";
  EXPECT_EQ(entries()[0].key, "coins");
}

TEST_F(PrefsRecords, AClearsKeysAndItsRecordGoInOneTransaction) {
  // A child writes the clear's payment and its record in one frame and dies at
  // once; the frame's write is all there or not at all, never half.
  close();
  EXPECT_EXIT(
      {
        if (!open(dir_.path())) _exit(2);
        setInt("coins", 400);
        setInt("unlocked_levels", 1);
        setRecord("ghosts", "city:0", {1, 21800, std::string(60000, 'g')});
        commitFrame();
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("coins"), 400);
  auto r = getRecord("ghosts", "city:0");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->data.size(), 60000u);
}

TEST_F(PrefsRecords, AFailedCommitKeepsKeysAndRecordsPendingTogether) {
  setRecord("ghosts", "city:0", {1, 100, "old"});
  commitFrame();
  // Another connection holds the write lock: this frame's commit cannot go in.
  RawDb other(dbFile());
  other.exec("BEGIN IMMEDIATE");
  setInt("coins", 400);
  setRecord("ghosts", "city:0", {1, 90, "new"});
  {
    LogCapture log;
    commitFrame();
  }
  other.exec("ROLLBACK");
  EXPECT_EQ(onDisk(dbFile(), "coins"), std::nullopt);
  EXPECT_EQ(other.scalar("SELECT data FROM ghosts WHERE key = 'city:0'"), "old")
      << "neither the coins nor the record went in";
  commitFrame();  // the next frame tries again with both
  EXPECT_EQ(onDisk(dbFile(), "coins"), "400");
  EXPECT_EQ(other.scalar("SELECT data FROM ghosts WHERE key = 'city:0'"), "new");
}

TEST_F(PrefsRecords, DeleteAllEmptiesTheRecordTablesToo) {
  setRecord("ghosts", "city:0", {1, 1, "x"});
  commitFrame();
  reopen();
  deleteAll();  // before the table was read in this run
  EXPECT_FALSE(getRecord("ghosts", "city:0").has_value());
  reopen();
  EXPECT_FALSE(getRecord("ghosts", "city:0").has_value()) << "gone from the file as well";
}

TEST_F(PrefsRecords, AForeignTableOfThatNameLeavesTheKeysWrittenAndItselfUntouched) {
  {
    RawDb db(dbFile());
    db.exec("CREATE TABLE ghosts(name TEXT, something REAL)");
    db.exec("INSERT INTO ghosts VALUES('theirs', 1.5)");
  }
  reopen();
  LogCapture log;
  EXPECT_FALSE(getRecord("ghosts", "city:0").has_value());
  setInt("coins", 400);
  setRecord("ghosts", "city:0", {1, 1, "x"});
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "400") << "the payment is not held back by the record";
  RawDb db(dbFile(), true);
  EXPECT_EQ(db.scalar("SELECT name FROM ghosts"), "theirs");
  EXPECT_TRUE(log.contains("not ours"));
}

TEST_F(PrefsRecords, TableNamesOutsideTheRuleAreRefusedWithALine) {
  const char* bad[] = {"", "prefs", "Ghosts", "1ghosts", "gh\"osts", "a b", "x; DROP TABLE prefs"};
  for (const char* name : bad) {
    LogCapture log;
    setRecord(name, "k", {1, 1, "x"});
    EXPECT_FALSE(getRecord(name, "k").has_value()) << name;
    EXPECT_TRUE(log.contains("is not a record table's name")) << name;
  }
  commitFrame();
  RawDb db(dbFile(), true);
  EXPECT_EQ(
      db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name != 'prefs'"),
      "0");
  EXPECT_TRUE(validTableName("ghosts"));
  EXPECT_TRUE(validTableName("best_times_2"));
}

TEST(PrefsRecordsInMemory, AStoreInMemoryKeepsRecordsForTheRun) {
  openInMemory();
  setRecord("ghosts", "city:0", {1, 7, "x"});
  commitFrame();
  EXPECT_EQ(getRecord("ghosts", "city:0")->value, 7);
  deleteAll();
  EXPECT_FALSE(getRecord("ghosts", "city:0").has_value());
}

}  // namespace
}  // namespace sb::prefs::testing
