/*
 * Checks how a link is screened, handed to an opener and finally launched as a program's argument.
 * The LinksTest cases call openUrl() with a recording callback in place of the opener, so they see
 * the result, the log and what would have been launched. The LinksSpawn cases go below that and
 * start real child processes, which is why they need a temporary directory and waitpid(). The
 * opener is global state, so the fixture installs it before each test and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/links/Spawn.h"

namespace sb::links {
namespace {

namespace fs = std::filesystem;

class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogToStderr(false);
    engine::setHeadless(true);
    // The callback reads openerSucceeds when it is called, so a test can change the outcome after
    // SetUp().
    setOpener([this](const std::string& link) {
      opened.push_back(link);
      return openerSucceeds;
    });
  }
  void TearDown() override {
    // The callback holds a pointer to this fixture, which is destroyed after the test, so it must
    // not stay installed.
    setOpener(nullptr);
    setLogToStderr(true);
  }

  // Links in the order the opener received them; an empty list means nothing got past the
  // screening.
  std::vector<std::string> opened;
  bool openerSucceeds = true;
};

// Links with characters a shell would act on reach the opener exactly as given.
const char* const kAllowed[] = {
    "https://x.example/a;rm -rf ~",
    "http://x.example/$(touch pwned)`id`|cat>/tmp/x",
    "https://x.example/?q='quoted' \"double\" & more",
    "market://details?id=com.example.seabed",
    "HTTPS://EXAMPLE.COM/UPPER",
    "https://x.example/ünïcode",
};

TEST_F(LinksTest, AllowedLinksReachTheOpenerUnchangedAsOneArgument) {
  for (const char* link : kAllowed) {
    SCOPED_TRACE(link);
    // The whole list is compared below, so links from earlier rounds must go.
    opened.clear();
    LogCapture log;
    EXPECT_EQ(openUrl(link), OpenResult::Opened);
    EXPECT_EQ(opened, std::vector<std::string>{link});
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(LinksTest, OtherSchemesAndControlCharactersAreRefusedWithOneLine) {
  // Each link is paired with text its log line must contain. The scheme is reported in lower case
  // even for FILE. The last link needs its length spelled out, 18 + 1 + 3 = 22, because building
  // it from the literal alone would stop at the zero byte.
  const std::pair<std::string, const char*> cases[] = {
      {"file:///etc/passwd", "scheme \"file\""},
      {"FILE:///etc/passwd", "scheme \"file\""},
      {"javascript:alert(1)", "scheme \"javascript\""},
      {"ftp://x.example/", "scheme \"ftp\""},
      {"intent://x#Intent;end", "scheme \"intent\""},
      {"//x.example/no-scheme", "no scheme"},
      {"-h", "no scheme"},
      {"x.example", "no scheme"},
      {"https://x.example/\nsecond line", "control characters"},
      {std::string("https://x.example/\0nul", 22), "control characters"},
  };
  for (const auto& [link, reason] : cases) {
    SCOPED_TRACE(link);
    LogCapture log;
    EXPECT_EQ(openUrl(link), OpenResult::Refused);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(reason), std::string::npos) << log.lines()[0];
    // The link's own line break must not reach the log, where it would split one entry in two.
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
  }
  EXPECT_TRUE(opened.empty());
}

// An empty link has its own result, so callers can tell a link that was not set from a refused
// one.
TEST_F(LinksTest, EmptyLinkOpensNothingWithOneLine) {
  LogCapture log;
  EXPECT_EQ(openUrl(""), OpenResult::Empty);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"links: empty link, nothing opened"});
}

TEST_F(LinksTest, OpenerThatCannotStartIsReportedAsFailed) {
  openerSucceeds = false;
  LogCapture log;
  EXPECT_EQ(openUrl("https://x.example/"), OpenResult::Failed);
  EXPECT_TRUE(log.contains("could not open"));
}

// Without an opener, the headless setting from SetUp() stops the launch. The result is still
// Opened, so callers take the same path as in a windowed run.
TEST_F(LinksTest, HeadlessRunWithoutAnOpenerLaunchesNothing) {
  setOpener(nullptr);
  LogCapture log;
  EXPECT_EQ(openUrl("https://x.example/"), OpenResult::Opened);
  EXPECT_TRUE(log.has("links: open \"https://x.example/\" (headless run: not launched)"));
}

TEST_F(LinksTest, ConfiguredLinksAreAllOpenable) {
  for (std::string_view link :
       {build::ownStorePageLink, build::developerPageLinkA, build::developerPageLinkB,
        build::rateLinkB, build::otherGameLink1, build::otherGameLink2, build::otherGameLink3,
        build::otherGameLink4, build::otherGameLink5, build::otherGameLink6}) {
    SCOPED_TRACE(std::string(link));
    EXPECT_TRUE(isAllowed(link));
  }
}

// The real launch path: a stand-in opener program writes down the arguments it got.
TEST(LinksSpawn, ProgramGetsTheLinkAsItsOneArgument) {
  // mkdtemp() writes the final name over the X characters, so it needs a modifiable buffer.
  std::string dirPattern = (fs::temp_directory_path() / "seabed-links-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(dirPattern.data()));
  fs::path dir = dirPattern;
  fs::path script = dir / "opener";
  {
    // The inner block closes the file before it is run; Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream out(script);
    // The script writes its argument count on one line and then the first argument with no line
    // break added, so the output for a link is "1", a newline and the link. The first write
    // truncates the file, so nothing carries over between links.
    out << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$0.out\"\nprintf '%s' \"$1\" >> \"$0.out\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  fs::path before = fs::current_path();
  fs::current_path(dir);  // a shell acting on the link would leave files here
  for (const char* link : kAllowed) {
    SCOPED_TRACE(link);
    std::string error;
    pid_t pid = detail::spawnWithArgument(script.string(), link, &error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    // Waiting for the child ensures the output file is complete before it is read, and leaves no
    // zombie process.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(script.string() + ".out");
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "1\n" + std::string(link));
  }
  // One of the links contains a touch command for this name, so the file would exist if a shell
  // had expanded the link.
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // The working directory belongs to the whole process, so it is put back for later tests, and
  // before the directory it points to is deleted.
  fs::current_path(before);
  fs::remove_all(dir);
}

// A failed start must reach the caller as -1 with a message, not as a valid process id whose child
// then fails.
TEST(LinksSpawn, MissingProgramIsReportedNotRun) {
  std::string error;
  EXPECT_EQ(detail::spawnWithArgument("seabed-no-such-opener", "https://x.example/", &error), -1);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sb::links
