// Where the store lives by default.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"

namespace sb::prefs {
namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied into a string before the change, since setenv or unsetenv may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    // A variable that was absent before is removed again, not left behind as an empty string.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* name;
  // nullopt unsets the variable, while "" sets it to an empty value; both cases expect the path
  // under HOME.
  std::optional<std::string> xdg;
  std::string expected;
};

class DefaultDataDir : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsTheEnvironment) {
  EnvVar home("HOME", "/home/driver");
  EnvVar xdg("XDG_DATA_HOME", GetParam().xdg);
  EXPECT_EQ(defaultDataDir(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Env, DefaultDataDir,
    ::testing::Values(DataDirCase{"XdgSet", "/data/xdg", "/data/xdg/seabed"},
                      DataDirCase{"XdgUnset", std::nullopt, "/home/driver/.local/share/seabed"},
                      DataDirCase{"XdgEmpty", "", "/home/driver/.local/share/seabed"},
                      DataDirCase{"XdgRelativeIsIgnored", "rel/dir",
                                  "/home/driver/.local/share/seabed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultDataDirNoHome, FallsBackToTheAccountsHomeDirectory) {
  const passwd* pw = ::getpwuid(::getuid());
  if (!pw || !pw->pw_dir || !*pw->pw_dir) GTEST_SKIP() << "this account has no home directory";
  // Built before the call under test, because a later getpwuid may overwrite the record pw points
  // to.
  const std::filesystem::path expected = std::filesystem::path(pw->pw_dir) / ".local/share/seabed";
  EnvVar home("HOME", std::nullopt);
  EnvVar xdg("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(defaultDataDir(), expected);
}

}  // namespace
}  // namespace sb::prefs
