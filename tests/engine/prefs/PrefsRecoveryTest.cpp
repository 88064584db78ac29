// Files the store cannot use: moved aside with one log line, never lost, never a
// crash; and the in-memory fallback when no file can be made at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace sb::prefs::testing {
namespace {

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// Writes a valid store holding many keys, then fills the root page of the key
// index with junk. The table itself still reads, so only the integrity check can
// tell the file is damaged.
void damageKeyIndex(const fs::path& dir) {
  ASSERT_TRUE(open(dir));
  for (int i = 0; i < 400; ++i) setInt("key" + std::to_string(i), i);
  close();
  const fs::path file = dir / "prefs.db";
  long page = 0, pageSize = 0;
  {
    RawDb db(file, true);
    const auto root =
        db.scalar("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'prefs'");
    ASSERT_TRUE(root.has_value()) << "the key column is expected to carry an index";
    page = std::stol(*root);
    pageSize = std::stol(db.scalar("PRAGMA page_size").value_or("0"));
  }
  std::string bytes = readBytes(file);
  ASSERT_GE(static_cast<long>(bytes.size()), page * pageSize);
  for (long i = (page - 1) * pageSize; i < page * pageSize; ++i) bytes[i] = '\xA5';
  writeBytes(file, bytes);
  RawDb check(file, true);
  ASSERT_EQ(check.scalar("SELECT count(*) FROM prefs NOT INDEXED"), "400");
}

struct BadFileCase {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  int readable = 0;  // values that still read, carried into the fresh store
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

const BadFileCase kBadFiles[] = {
    {"RandomBytes", [](const fs::path& d) { writeBytes(d / "prefs.db", randomBytes(12288, 7)); }},
    {"ShortText", [](const fs::path& d) { writeBytes(d / "prefs.db", "coins=400\n"); }},
    {"HeaderThenJunk",
     [](const fs::path& d) {
       writeBytes(d / "prefs.db", std::string("SQLite format 3\0", 16) + randomBytes(8176, 3));
     }},
    {"OtherSchema",
     [](const fs::path& d) {
       RawDb(d / "prefs.db")
           .exec(
               "CREATE TABLE scores(name TEXT, points INTEGER);"
               "INSERT INTO scores VALUES('ann', 12);");
     }},
    {"PrefsTableWrongColumns",
     [](const fs::path& d) {
       RawDb(d / "prefs.db")
           .exec(
               "CREATE TABLE prefs(key TEXT, value BLOB);"
               "INSERT INTO prefs VALUES('coins', x'01');");
     }},
    {"PrefsTableExtraColumn",
     [](const fs::path& d) {
       RawDb(d / "prefs.db")
           .exec(
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, "
               "sval TEXT, extra TEXT)");
     }},
    {"DamagedIndex", damageKeyIndex, 400},
};

class PrefsBadFile : public ::testing::TestWithParam<BadFileCase> {
 protected:
  void TearDown() override { close(); }
  TempDir dir_;
};

TEST_P(PrefsBadFile, IsMovedAsideWithOneLineAndAFreshStoreStarts) {
  const fs::path file = dir_.path() / "prefs.db";
  const fs::path aside = dir_.path() / "prefs.db.corrupt-1";
  GetParam().make(dir_.path());
  const std::string before = readBytes(file);

  LogCapture log;
  ASSERT_TRUE(open(dir_.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains(aside.string())) << log.lines()[0];

  // The old file is at the path named, exactly as it was.
  EXPECT_TRUE(readBytes(aside) == before);

  // The fresh store holds what could still be read (said in the line), works and
  // is durable.
  const int readable = GetParam().readable;
  EXPECT_EQ(entries().size(), static_cast<size_t>(readable));
  EXPECT_EQ(log.contains("with the " + std::to_string(readable) + " value(s)"), readable > 0)
      << log.lines()[0];
  if (readable > 0) {
    EXPECT_EQ(getInt("key399"), 399);
  }
  EXPECT_FALSE(hasKey("coins"));
  setInt("coins", 400);
  commitFrame();
  close();
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("coins"), 400);
  EXPECT_EQ(entries().size(), static_cast<size_t>(readable + 1));
  EXPECT_EQ(log.lines().size(), 1u) << "the fresh store opens without complaint";
  EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsRecovery = PrefsBadFile;

TEST_F(PrefsRecovery, AsideNamesSkipThoseAlreadyTaken) {
  writeBytes(dir_.path() / "prefs.db.corrupt-1", "older");
  writeBytes(dir_.path() / "prefs.db.corrupt-2-wal", "older log");
  writeBytes(dir_.path() / "prefs.db", randomBytes(4096, 11));
  LogCapture log;
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(log.count((dir_.path() / "prefs.db.corrupt-3").string()), 1u);
  EXPECT_EQ(readBytes(dir_.path() / "prefs.db.corrupt-1"), "older");
  EXPECT_TRUE(readBytes(dir_.path() / "prefs.db.corrupt-3") == randomBytes(4096, 11));
}

// A store whose first page is wrecked while its write-ahead log still holds a
// valid frame for a later page. The log belongs to the wrecked file: it must go
// with it, and nothing of it may turn up in the fresh store.
TEST_F(PrefsRecovery, TheOldLogGoesWithTheFileAndStaysOutOfTheFreshStore) {
  TempDir other;
  const fs::path donor = other.path() / "donor.db";
  std::string wal;
  {
    RawDb db(donor);
    db.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval TEXT);"
        "PRAGMA journal_mode=WAL;"
        "INSERT INTO prefs VALUES('stale', 0, 77, NULL);");
    wal = readBytes(other.path() / "donor.db-wal");  // read while the log is live
  }
  ASSERT_FALSE(wal.empty());
  std::string main = readBytes(donor);
  ASSERT_GE(main.size(), 4096u);
  for (size_t i = 0; i < 100; ++i) main[i] = '\x5A';
  writeBytes(dir_.path() / "prefs.db", main);
  writeBytes(dir_.path() / "prefs.db-wal", wal);

  ASSERT_TRUE(open(dir_.path()));
  // Whole files compared without printing them.
  EXPECT_TRUE(readBytes(dir_.path() / "prefs.db.corrupt-1") == main);
  EXPECT_TRUE(readBytes(dir_.path() / "prefs.db.corrupt-1-wal") == wal);
  EXPECT_FALSE(hasKey("stale"));
  setInt("coins", 3);
  close();
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_FALSE(hasKey("stale"));
  EXPECT_EQ(getInt("coins"), 3);
  EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-2"));
}

// A store one byte short is damaged, but every row still reads: they are carried
// into the fresh store, and the old file keeps its place aside untouched.
TEST_F(PrefsRecovery, AFileOneByteShortIsMovedAsideWithEverythingItStillHolds) {
  ASSERT_TRUE(open(dir_.path()));
  const char* const kKeys[] = {"coins", "lockedcar1", "lockedcar3", "unlocked_levels", "controls"};
  for (int i = 0; i < 5; ++i) setInt(kKeys[i], 1000 + i);
  close();
  const fs::path file = dir_.path() / "prefs.db";
  std::string bytes = readBytes(file);
  bytes.pop_back();
  writeBytes(file, bytes);

  LogCapture log;
  ASSERT_TRUE(open(dir_.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("moved it to")) << log.lines()[0];
  EXPECT_TRUE(log.contains("with the 5 value(s) it could still read")) << log.lines()[0];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(getInt(kKeys[i]), 1000 + i) << kKeys[i];
  EXPECT_TRUE(readBytes(dir_.path() / "prefs.db.corrupt-1") == bytes);
  close();
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("coins"), 1000) << "the carried values are in the fresh file";
}

// Things in the file's place that are not a store to open: a file too short to be
// one is moved aside; a link to nothing, or a pipe, stays as it is (the link's
// target may be a drive that is not there yet). Each gets one line, nothing is
// written through it, and nothing waits.
TEST_F(PrefsRecovery, NoStoreInTheFilesPlaceGetsALineAndNothingIsWrittenThroughIt) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* says;
    bool movedAside;
  };
  const Case cases[] = {
      {"one byte", [](const fs::path& f) { writeBytes(f, "x"); }, "only 1 byte(s) long", true},
      {"dangling link", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", f); },
       "which does not exist", false},
      {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "not a regular file", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    c.make(file);
    LogCapture log;
    open(dir.path());
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.contains(c.says)) << c.name << ": " << log.lines()[0];
    setInt("coins", 5);
    close();
    EXPECT_EQ(fs::exists(dir.path() / "prefs.db.corrupt-1"), c.movedAside) << c.name;
    EXPECT_FALSE(fs::exists(dir.path() / "gone")) << c.name << ": written through the link";
    if (!c.movedAside) {
      EXPECT_EQ(log.count("in memory"), 1u) << c.name;
    }
  }
}

TEST_F(PrefsRecovery, AnEmptyFileIsSimplyAFreshStore) {
  writeBytes(dir_.path() / "prefs.db", "");
  LogCapture log;
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-1"));
  setInt("coins", 1);
  commitFrame();
  EXPECT_EQ(onDisk(dir_.path() / "prefs.db", "coins"), "1");
}

TEST_F(PrefsRecovery, MalformedRowsAreSkippedWithOneLineAndLeftInTheFile) {
  ASSERT_TRUE(open(dir_.path()));
  setInt("coins", 400);
  close();
  RawDb(dir_.path() / "prefs.db")
      .exec(
          "INSERT INTO prefs VALUES('a', 7, 1, NULL);"              // unknown kind
          "INSERT INTO prefs VALUES('b', 0, 'lots', NULL);"         // integer that is text
          "INSERT INTO prefs VALUES('c', 0, 1099511627776, NULL);"  // beyond 32 bits
          "INSERT INTO prefs VALUES('d', 1, NULL, NULL);"           // text without a text
          "INSERT INTO prefs VALUES(x'00ff', 0, 1, NULL);");        // key that is no text
  LogCapture log;
  ASSERT_TRUE(open(dir_.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("ignored 5 malformed row")) << log.lines()[0];
  EXPECT_EQ(getInt("coins"), 400);
  EXPECT_FALSE(hasKey("a"));
  EXPECT_EQ(getInt("c"), 0);
  setInt("coins", 350);
  close();
  EXPECT_EQ(RawDb(dir_.path() / "prefs.db", true).scalar("SELECT count(*) FROM prefs"), "6");
}

// A sound store with trouble around it is not damaged: it stays where it is, the
// run plays on what it holds (in memory), one line says why, and once the trouble
// has gone it opens as ever.
TEST_F(PrefsRecovery, ADirectoryForTheLogKeepsTheFileAndItsContentsArePlayed) {
  ASSERT_TRUE(open(dir_.path()));
  setInt("coins", 400);
  close();
  const fs::path file = dir_.path() / "prefs.db";
  const std::string before = readBytes(file);
  fs::create_directory(dir_.path() / "prefs.db-wal");

  LogCapture log;
  EXPECT_TRUE(open(dir_.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("cannot open")) << log.lines()[0];
  EXPECT_TRUE(log.contains("playing on its contents")) << log.lines()[0];
  EXPECT_EQ(getInt("coins"), 400);
  setInt("coins", 1);
  commitFrame();
  close();
  EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-1"));
  EXPECT_TRUE(readBytes(file) == before);

  fs::remove(dir_.path() / "prefs.db-wal");
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("coins"), 400);
}

// A directory where the file should be is no store and no damage either.
TEST_F(PrefsRecovery, ADirectoryInTheFilesPlaceIsLeftAloneAndTheRunIsInMemory) {
  fs::create_directory(dir_.path() / "prefs.db");
  writeBytes(dir_.path() / "prefs.db" / "inside", "kept");
  LogCapture log;
  EXPECT_FALSE(open(dir_.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("in memory")) << log.lines()[0];
  EXPECT_EQ(readBytes(dir_.path() / "prefs.db" / "inside"), "kept");
  EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-1"));
  setInt("coins", 2);
  EXPECT_EQ(getInt("coins"), 2);
}

void lockedStore(RawDb& other) {
  other.exec(
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, "
      "sval TEXT);"
      "INSERT INTO prefs VALUES('coins', 0, 400, NULL);"
      "BEGIN EXCLUSIVE;");
}

// Locked by another program at start-up and let go a moment later: the open
// waits for it and the store is the file, writable, without a word.
TEST_F(PrefsRecovery, AFileLockedForAMomentIsWaitedFor) {
  RawDb other(dir_.path() / "prefs.db");
  lockedStore(other);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("COMMIT");
  });
  LogCapture log;
  EXPECT_TRUE(open(dir_.path()));
  release.join();
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  EXPECT_EQ(getInt("coins"), 400);
  setInt("coins", 450);
  commitFrame();
  EXPECT_EQ(onDisk(dir_.path() / "prefs.db", "coins"), "450");
}

// Locked for longer: busy, not broken. It stays where it is and the run goes on
// in memory with what the file holds.
TEST_F(PrefsRecovery, AFileLockedForLongIsNotMovedAsideAndItsContentsArePlayed) {
  const fs::path file = dir_.path() / "prefs.db";
  RawDb other(file);
  lockedStore(other);
  LogCapture log;
  EXPECT_TRUE(open(dir_.path()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("in memory")) << log.lines()[0];
  EXPECT_TRUE(log.contains("locked")) << log.lines()[0];
  EXPECT_EQ(getInt("coins"), 400);
  EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-1"));
  other.exec("COMMIT");
  ASSERT_TRUE(open(dir_.path()));
  EXPECT_EQ(getInt("coins"), 400);
}

TEST_F(PrefsRecovery, NoDirectoryMeansAnInMemoryStoreWithOneLine) {
  writeBytes(dir_.path() / "file", "not a directory");
  LogCapture log;
  EXPECT_FALSE(open(dir_.path() / "file" / "seabed"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("in memory")) << log.lines()[0];
  EXPECT_TRUE(filePath().empty());
  setInt("coins", 50);
  commitFrame();
  flush();
  EXPECT_EQ(getInt("coins"), 50);
  EXPECT_EQ(log.lines().size(), 1u);
}

// File permissions do not bind root. Run as root (as CI often is), these checks go
// to a child process that has given up root for the "nobody" account, so they are
// made on every machine.
constexpr uid_t kNobody = 65534;

// Whether a child process can give up root for kNobody (a container may not allow it).
bool canBecomeNobody() {
  pid_t pid = ::fork();
  if (pid == 0) std::_Exit(::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

void asUnprivilegedUser(const fs::path& dir, const std::function<void()>& body) {
  if (geteuid() != 0) return body();
  if (!canBecomeNobody()) GTEST_SKIP() << "root here cannot become an unprivileged user";
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (::chown(e.path().c_str(), kNobody, kNobody) != 0) GTEST_SKIP() << "cannot chown here";
  if (::chown(dir.c_str(), kNobody, kNobody) != 0) GTEST_SKIP() << "cannot chown here";
  EXPECT_EXIT(
      {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(3);
        body();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PrefsRecovery, ACorruptFileThatCannotBeMovedLeavesAnInMemoryStore) {
  writeBytes(dir_.path() / "prefs.db", randomBytes(4096, 9));
  asUnprivilegedUser(dir_.path(), [&] {
    ::chmod(dir_.path().c_str(), 0500);
    LogCapture log;
    EXPECT_FALSE(open(dir_.path()));
    ::chmod(dir_.path().c_str(), 0700);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("in memory")) << log.lines()[0];
    EXPECT_TRUE(readBytes(dir_.path() / "prefs.db") == randomBytes(4096, 9));
    setInt("coins", 5);
    EXPECT_EQ(getInt("coins"), 5);
  });
}

TEST_F(PrefsRecovery, AReadOnlyFileIsReadAndLeftUnchanged) {
  ASSERT_TRUE(open(dir_.path()));
  setInt("coins", 400);
  close();
  const fs::path file = dir_.path() / "prefs.db";
  const std::string before = readBytes(file);
  asUnprivilegedUser(dir_.path(), [&] {
    ::chmod(file.c_str(), 0400);
    LogCapture log;
    EXPECT_TRUE(open(dir_.path()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("read-only")) << log.lines()[0];
    EXPECT_EQ(getInt("coins"), 400);
    setInt("coins", 1);
    commitFrame();
    close();
    EXPECT_TRUE(readBytes(file) == before);
    EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-1"));
  });
}

// A data directory the player may not write to: the store in it is read and
// played on, and nothing there changes.
TEST_F(PrefsRecovery, AStoreInAReadOnlyDirectoryIsPlayedOnItsContents) {
  ASSERT_TRUE(open(dir_.path()));
  setInt("coins", 400);
  close();
  const fs::path file = dir_.path() / "prefs.db";
  const std::string before = readBytes(file);
  asUnprivilegedUser(dir_.path(), [&] {
    ::chmod(dir_.path().c_str(), 0500);
    LogCapture log;
    EXPECT_TRUE(open(dir_.path()));
    ASSERT_EQ(log.lines().size(), 1u) << log.lines()[0];
    EXPECT_EQ(getInt("coins"), 400);
    setInt("coins", 1);
    commitFrame();
    close();
    ::chmod(dir_.path().c_str(), 0700);
    EXPECT_TRUE(readBytes(file) == before);
  });
}

// The latest commits are still only in the write-ahead log, and the store cannot
// be opened for writing (its folder is read-only, so the log's index cannot be
// made): the run plays on the file with its log applied, not on an older state.
TEST_F(PrefsRecovery, AStoreThatCannotBeWrittenIsReadWithItsLogApplied) {
  ASSERT_TRUE(open(dir_.path()));
  setInt("coins", 100);
  close();
  const fs::path file = dir_.path() / "prefs.db";
  std::string main, wal;
  {
    RawDb db(file);
    db.exec(
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "UPDATE prefs SET ival = 5555 WHERE key = 'coins'");
    main = readBytes(file);  // copied while the commit is only in the log
    wal = readBytes(dir_.path() / "prefs.db-wal");
  }
  writeBytes(file, main);
  writeBytes(dir_.path() / "prefs.db-wal", wal);
  fs::remove(dir_.path() / "prefs.db-shm");
  asUnprivilegedUser(dir_.path(), [&] {
    ::chmod(dir_.path().c_str(), 0500);
    LogCapture log;
    EXPECT_TRUE(open(dir_.path()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(getInt("coins"), 5555) << log.lines()[0];
    close();
    ::chmod(dir_.path().c_str(), 0700);
    EXPECT_TRUE(readBytes(file) == main);
  });
}

// An unreadable log beside a sound store is no reason to move the store.
TEST_F(PrefsRecovery, AnUnreadableLogBesideTheStoreKeepsTheStore) {
  ASSERT_TRUE(open(dir_.path()));
  setInt("coins", 400);
  close();
  writeBytes(dir_.path() / "prefs.db-wal", "");
  asUnprivilegedUser(dir_.path(), [&] {
    ::chmod((dir_.path() / "prefs.db-wal").c_str(), 0);
    LogCapture log;
    EXPECT_TRUE(open(dir_.path()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("playing on its contents")) << log.lines()[0];
    EXPECT_EQ(getInt("coins"), 400);
    close();
    EXPECT_FALSE(fs::exists(dir_.path() / "prefs.db.corrupt-1"));
  });
}

}  // namespace
}  // namespace sb::prefs::testing
