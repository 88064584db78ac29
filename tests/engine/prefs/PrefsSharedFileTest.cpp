// Another program on the same file: a second copy of the game adding coins at
// the same time, or something holding the file locked while the game runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace sb::prefs::testing {
namespace {

using PrefsShared = PrefsFixture;

// What another copy of the game does when it pays: add inside a write
// transaction of its own.
void otherCopyAdds(const fs::path& file, int coins) {
  RawDb(file).exec("UPDATE prefs SET ival = ival + " + std::to_string(coins) +
                   " WHERE key = 'coins'");
}

TEST_F(PrefsShared, AdditionsKeepWhatAnotherCopyAddedMeanwhile) {
  setInt("coins", 0);
  commitFrame();
  for (int i = 0; i < 10; ++i) {
    otherCopyAdds(dbFile(), 50);  // the other copy's rewarded video
    // Memory adds to what the last commit found in the file (the other copy's
    // earlier payments), not yet to the one just made.
    EXPECT_EQ(addInt("coins", 50), 100 * i + 50);
    commitFrame();
  }
  EXPECT_EQ(onDisk(dbFile(), "coins"), "1000");
  EXPECT_EQ(getInt("coins"), 1000) << "after a commit memory holds what the file holds";
  // A spend is an addition too.
  otherCopyAdds(dbFile(), 50);
  addInt("coins", -300);
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "750");
}

TEST_F(PrefsShared, AdditionsSaturateAndFollowSetsAndClears) {
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* memory;
    const char* disk;
  };
  const Step steps[] = {
      {"absent key adds to 0", [] { addInt("coins", 7); }, "7", "7"},
      {"saturates high", [] { addInt("coins", int64_t{1} << 40); }, "2147483647", "2147483647"},
      {"saturates low", [] { addInt("coins", -(int64_t{1} << 41)); }, "-2147483648", "-2147483648"},
      {"a set then an add in one frame is written whole",
       [] {
         setInt("coins", 10);
         addInt("coins", 5);
       },
       "15", "15"},
      {"an add then a set: the set wins",
       [] {
         addInt("coins", 5);
         setInt("coins", 3);
       },
       "3", "3"},
      {"a text key becomes an integer",
       [] {
         setString("coins", "many");
         commitFrame();
         addInt("coins", 2);
       },
       "2", "2"},
      {"an add after a clear starts from 0",
       [] {
         deleteAll();
         addInt("coins", 4);
       },
       "4", "4"},
  };
  for (const Step& s : steps) {
    s.run();
    commitFrame();
    EXPECT_EQ(std::to_string(getInt("coins")), s.memory) << s.what;
    EXPECT_EQ(onDisk(dbFile(), "coins"), s.disk) << s.what;
  }
}

// An addition that cannot be written yet stays an addition: when the lock goes,
// it is made on what the file holds by then.
TEST_F(PrefsShared, AnAdditionWaitingForALockIsMadeOnTheNewerValue) {
  setInt("coins", 100);
  commitFrame();
  {
    RawDb other(dbFile());
    other.exec("BEGIN IMMEDIATE; UPDATE prefs SET ival = ival + 1000 WHERE key = 'coins'");
    LogCapture log;
    addInt("coins", 50);
    commitFrame();
    EXPECT_EQ(getInt("coins"), 150);
    other.exec("COMMIT");
  }
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "1150");
  EXPECT_EQ(getInt("coins"), 1150);
}

// Copies started together on a fresh folder all make or find the table, and every
// coin each of them pays is in the file at the end.
TEST(PrefsCopies, CopiesStartedTogetherOnAFreshFolderLoseNothing) {
  constexpr int kCopies = 4, kRewards = 10;
  for (int round = 0; round < 3; ++round) {
    TempDir dir;
    close();
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> copies;
    for (int c = 0; c < kCopies; ++c) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(gate[1]);
        char byte;
        (void)::read(gate[0], &byte, 1);  // all start when the gate closes
        LogCapture log;
        const bool opened = open(dir.path());
        for (int i = 0; i < kRewards; ++i) {
          addInt("coins", 50);
          flush();
        }
        close();
        ::_exit(opened && log.lines().empty() ? 0 : 1);
      }
      copies.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "a copy could not use the fresh store (round " << round << ")";
    }
    EXPECT_EQ(onDisk(dir.path() / "prefs.db", "coins"), std::to_string(kCopies * kRewards * 50));
  }
}

// While another program holds the write lock, the end of a frame does not wait
// for it (each used to wait a quarter of a second); the changes wait instead.
TEST_F(PrefsShared, ALockedFileDoesNotHoldUpTheFrames) {
  RawDb other(dbFile());
  other.exec("BEGIN IMMEDIATE");
  LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 40; ++i) {
    addInt("coins", 1);
    commitFrame();
  }
  // 40 waiting frames took ten seconds; a bound far above one try each.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(log.count("could not save"), 1u);
  other.exec("ROLLBACK");
  commitFrame();
  EXPECT_EQ(onDisk(dbFile(), "coins"), "40");
}

// At exit the pending changes wait a while for the lock, and are written once it
// goes; when it outlasts the wait, one line says what was lost.
TEST_F(PrefsShared, CloseWaitsForALockAndSaysWhenItCannot) {
  addInt("coins", 50);
  commitFrame();
  {
    RawDb other(dbFile());
    other.exec("BEGIN IMMEDIATE");
    addInt("coins", 50);
    commitFrame();
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other.exec("ROLLBACK");
    });
    LogCapture log;
    close();
    release.join();
    EXPECT_EQ(log.count("before closing"), 0u);
    EXPECT_EQ(onDisk(dbFile(), "coins"), "100");
  }
  reopen();
  RawDb other(dbFile());
  other.exec("BEGIN IMMEDIATE");
  setInt("coins", 7);
  LogCapture log;
  close();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("could not save 1 change(s)")) << log.lines()[0];
  EXPECT_TRUE(log.contains("before closing")) << log.lines()[0];
  other.exec("ROLLBACK");
  EXPECT_EQ(onDisk(dbFile(), "coins"), "100");
  reopen();
}

}  // namespace
}  // namespace sb::prefs::testing
