// The log: single lines to standard error, to a file, and to captures.
#include <fstream>
#include <sstream>
#include <thread>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

// Gives each test its own log file and puts the log back afterwards, since the file setting is
// global and would carry over into the next test.
class Log : public CoreTest {
 protected:
  void TearDown() override {
    // Clear the log file before removing it, so that the log is no longer writing to the path
    // being deleted.
    setLogFile({});
    std::filesystem::remove(path_);
    CoreTest::TearDown();
  }
  std::filesystem::path file() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep tests that run at the same time from sharing a file.
    // A leftover is removed, because the log appends and old lines would break the comparisons.
    path_ = std::filesystem::temp_directory_path() /
            ("seabed-log-" + std::to_string(::getpid()) + "-" + info->name() + ".log");
    std::filesystem::remove(path_);
    return path_;
  }
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path path_;
};

TEST_F(Log, GoesToStandardErrorUnlessSilenced) {
  setLogToStderr(true);
  ::testing::internal::CaptureStderr();
  logLine("engine up");
  // Switched off while the capture is still running, so "quiet line" would show up in the captured
  // text if silencing failed.
  setLogToStderr(false);
  logLine("quiet line");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "engine up\n");
}

TEST_F(Log, FileGetsEveryLineFromWhenItIsSetUntilItIsCleared) {
  auto p = file();
  { std::ofstream(p) << "earlier run\n"; }
  logLine("before");
  setLogFile(p);
  logLine("first");
  logLine("second");
  setLogFile({});
  logLine("after");
  EXPECT_EQ(read(p), "earlier run\nfirst\nsecond\n") << "appends, and stops when cleared";
}

TEST_F(Log, FileThatCannotBeOpenedIsSaidInTheLog) {
  LogCapture log;
  // The capture must already exist here, as the failure is reported as a log line during this
  // call. Logging then goes on without the file.
  setLogFile("/nonexistent-seabed-dir/run.log");
  logLine("still logged");
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"cannot open the log file /nonexistent-seabed-dir/run.log",
                                      "still logged"}));
}

TEST_F(Log, LineBreaksInsideALineDoNotStartNewLines) {
  auto p = file();
  setLogFile(p);
  LogCapture log;
  // The \n and the \r each turn into one space, so one call stays one line in the file and one
  // entry in the capture.
  logLine("scene \"a\nerror: forged\r\" is not in the build list");
  setLogFile({});
  EXPECT_EQ(read(p), "scene \"a error: forged \" is not in the build list\n");
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Log, CapturesNestAndClear) {
  LogCapture outer;
  logLine("one");
  {
    LogCapture inner;
    logLine("two");
    logLine("two again");
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{"two", "two again"}));
    EXPECT_TRUE(inner.has("two"));
    // has wants the whole line, while contains and count accept a part: "tw" is only contained,
    // and count("two") gives 2 because "two again" matches as well.
    EXPECT_FALSE(inner.has("tw"));
    EXPECT_TRUE(inner.contains("tw"));
    EXPECT_EQ(inner.count("two"), 2u);
    // Clearing the inner capture must leave the outer one alone, which still holds both lines at
    // the end.
    inner.clear();
    EXPECT_TRUE(inner.lines().empty());
  }
  logLine("three");
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "two", "two again", "three"}));
}

TEST_F(Log, LinesFromManyThreadsStayWhole) {
  LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) logLine("thread " + std::to_string(t) + " line");
    });
  for (auto& th : threads) th.join();
  // 4 threads with 200 lines each make 800. Lines that were lost or run together would change this
  // total or the count for a thread.
  EXPECT_EQ(log.lines().size(), 800u);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(log.count("thread " + std::to_string(t) + " line"), 200u);
}

}  // namespace
}  // namespace sb::core::test
