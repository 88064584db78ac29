// When writes reach the file: at the end of the frame, on flush, on close, and
// from several threads at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace sb::prefs::testing {
namespace {

using PrefsDurability = PrefsFixture;

TEST_F(PrefsDurability, CommitFrameWritesTheFrameChangesToTheFile) {
  EXPECT_EQ(filePath(), dbFile());
  setInt("coins", 400);
  setInt("unlocked_levels", 1);
  setString("GetReward", "true");
  commitFrame();
  // A second connection sees the rows while the store is still open.
  EXPECT_EQ(onDisk(dbFile(), "coins"), "400");
  EXPECT_EQ(onDisk(dbFile(), "unlocked_levels"), "1");
  EXPECT_EQ(onDisk(dbFile(), "GetReward"), "true");

  setInt("coins", 350);
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "350");
  EXPECT_EQ(onDisk(dbFile(), "unlocked_levels"), "1") << "untouched keys stay as they were";
}

TEST_F(PrefsDurability, CommittedWritesSurviveAProcessThatDiesWithoutClosing) {
  close();
  // The child commits one frame and exits at once: no close, no destructors.
  EXPECT_EXIT(
      {
        if (!open(dir_.path())) _exit(2);
        setInt("coins", 4000);
        setString("GetReward", "true");
        commitFrame();
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("coins"), 4000);
  EXPECT_EQ(getString("GetReward"), "true");
}

TEST_F(PrefsDurability, CloseWritesWhatIsPending) {
  setInt("selectedCar", 4);
  close();
  EXPECT_EQ(onDisk(dbFile(), "selectedCar"), "4");
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("selectedCar"), 4);
}

TEST_F(PrefsDurability, FlushFromAnotherThreadWritesEverything) {
  setInt("coins", 50);
  setString("GetReward", "true");
  std::thread sdk([] { flush(); });
  sdk.join();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "50");
  EXPECT_EQ(onDisk(dbFile(), "GetReward"), "true");
}

TEST_F(PrefsDurability, WritesFromAnotherThreadAreSeenAndCommittedByTheMainThread) {
  std::thread sdk([] {
    setInt("coins", getInt("coins") + 50);
    setString("GetReward", "true");
  });
  sdk.join();
  EXPECT_EQ(getInt("coins"), 50);
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "50");
  EXPECT_EQ(onDisk(dbFile(), "GetReward"), "true");
}

// Writers, commits and flushes all at once. Every key is written three times with
// rising values while commits run, so a change made during a commit must still
// reach the file: the last value of every key has to be there after close.
TEST_F(PrefsDurability, ConcurrentWritersAndCommitsLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 150;
  std::atomic<int> writersLeft{kThreads};
  std::atomic<int> unseen{0};
  auto key = [](int t, int k) { return "t" + std::to_string(t) + ".k" + std::to_string(k); };

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 1; round <= 3; ++round) {
        for (int k = 0; k < kKeys; ++k) {
          const int32_t value = t * 100000 + k * 10 + round;
          setInt(key(t, k), value);
          if (getInt(key(t, k)) != value) ++unseen;
          if (t % 2 == 0) setString(key(t, k) + ".s", std::to_string(value));
        }
      }
      --writersLeft;
    });
  }
  threads.emplace_back([&] {
    while (writersLeft > 0) commitFrame();
  });
  threads.emplace_back([&] {
    while (writersLeft > 0) flush();
  });
  for (auto& th : threads) th.join();
  EXPECT_EQ(unseen, 0) << "a write must be visible at once to the writer";

  close();
  RawDb disk(dbFile(), true);
  EXPECT_EQ(disk.scalar("SELECT count(*) FROM prefs"),
            std::to_string(kThreads * kKeys + (kThreads / 2) * kKeys));
  ASSERT_TRUE(open(dir_.path()));
  int wrong = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const int32_t last = t * 100000 + k * 10 + 3;
      if (getInt(key(t, k)) != last) ++wrong;
      if (t % 2 == 0 && getString(key(t, k) + ".s") != std::to_string(last)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PrefsDurability, DeleteAllRacingWritersLeavesTheFileMatchingMemory) {
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int32_t i = 0; !stop; ++i) setInt("k" + std::to_string(i % 64), i);
  });
  for (int i = 0; i < 50; ++i) {
    deleteAll();
    commitFrame();
  }
  stop = true;
  writer.join();
  commitFrame();

  RawDb disk(dbFile(), true);
  const auto keys = disk.column("SELECT key FROM prefs");
  int present = 0;
  for (int i = 0; i < 64; ++i) {
    const std::string k = "k" + std::to_string(i);
    if (!hasKey(k)) continue;
    ++present;
    EXPECT_EQ(onDisk(dbFile(), k), std::to_string(getInt(k))) << k;
  }
  EXPECT_EQ(keys.size(), static_cast<size_t>(present)) << "no key on disk that memory lacks";
}

// Another program holding the write lock: the changes stay in memory and pending,
// one line says so, and the first commit after the lock is gone writes them all.
TEST_F(PrefsDurability, ALockedFileKeepsChangesPendingUntilItCanBeWritten) {
  setInt("coins", 1);
  commitFrame();
  RawDb other(dbFile());
  other.exec("BEGIN IMMEDIATE");

  LogCapture log;
  setInt("coins", 2);
  commitFrame();
  setString("GetReward", "true");
  flush();
  EXPECT_EQ(getInt("coins"), 2);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("could not save")) << log.lines()[0];

  other.exec("ROLLBACK");
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "2");
  EXPECT_EQ(onDisk(dbFile(), "GetReward"), "true");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("works again")) << log.lines()[1];
}

// An unlock writes the lock key and takes the price; another thread flushes all
// the while (a reward paid on the ad network's thread). The file never holds the
// one without the other: coins + price x unlocked cars stays what it was.
TEST_F(PrefsDurability, WritesMadeTogetherReachTheFileTogether) {
  constexpr int kPrice = 100, kTotal = 1000;
  setInt("coins", kTotal);
  setInt("lockedcar1", 0);
  flush();
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, looks{0};
  std::thread other([&] {
    RawDb look(dbFile(), true);
    while (!done.load()) {
      flush();
      const int coins =
          std::stoi(look.scalar("SELECT ival FROM prefs WHERE key = 'coins'").value());
      const int open =
          std::stoi(look.scalar("SELECT ival FROM prefs WHERE key = 'lockedcar1'").value());
      if (coins + kPrice * open != kTotal) torn.fetch_add(1);
      looks.fetch_add(1);
    }
  });
  for (int i = 0; i < 20000 && torn.load() == 0; ++i) {
    const Together together;
    const bool open = i % 2 == 0;
    setInt("lockedcar1", open ? 1 : 0);
    std::this_thread::yield();
    addInt("coins", open ? -kPrice : kPrice);
  }
  done.store(true);
  other.join();
  EXPECT_GT(looks.load(), 0);
  EXPECT_EQ(torn.load(), 0) << "the file held a lock key without its price";
}

TEST_F(PrefsDurability, ReopeningTheSameDirectoryKeepsEverything) {
  for (int i = 0; i < 6; ++i) setInt("lockedcar" + std::to_string(i), i % 2);
  setInt("controls", 2);
  ASSERT_TRUE(open(dir_.path()));  // reopening closes the previous store first
  EXPECT_EQ(getInt("controls"), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(getInt("lockedcar" + std::to_string(i)), i % 2);
}

}  // namespace
}  // namespace sb::prefs::testing
