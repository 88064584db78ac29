// Sharing goes through the registered plugin class by name: its static "instance",
// then "ShareOnClick" with the title, a line feed and the link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/share/Share.h"
#include "game/frontend/SocialNetworks.h"

namespace seabed {
namespace {

class Sharing : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    sb::share::setShareTarget([this](const std::string& t) { shared.push_back(t); });
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
  std::vector<std::string> shared;
};

TEST_F(Sharing, TitleLineFeedLinkThroughThePluginInstance) {
  SocialNetworks::ShareURL("hey lets play", "market://details?id=com.example.seabed");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0], "hey lets play\nmarket://details?id=com.example.seabed");
  EXPECT_EQ(SocialNetworks::pluginClass.name(), "com.myplugin.test.ShareClass");
  EXPECT_TRUE(SocialNetworks::jObject.valid());
}

TEST_F(Sharing, AnEmptyLinkLeavesTheLineFeedLast) {
  SocialNetworks::ShareURL("hey lets play", "");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0], "hey lets play\n");
}

TEST_F(Sharing, UsesWhateverClassIsRegisteredUnderThePluginName) {
  std::vector<std::string> seen;
  auto def = std::make_shared<sb::share::ObjectDef>();
  def->className = "com.myplugin.test.ShareClass";
  def->methods["ShareOnClick"] = {1, [&](const sb::share::Args& a) { seen.push_back(a[0]); }};
  sb::share::PlatformObject plugin(def);
  // Registering under the same name makes the next ShareURL find this class; shared staying empty
  // then shows that the default route was not taken as well.
  sb::share::registerClass(
      "com.myplugin.test.ShareClass",
      {{"instance", {0, [plugin](const sb::share::Args&) { return plugin; }}}});
  SocialNetworks::ShareURL("a", "b");
  EXPECT_EQ(seen, std::vector<std::string>{"a\nb"});
  EXPECT_TRUE(shared.empty());
  EXPECT_TRUE(SocialNetworks::jObject == plugin);
}

TEST_F(Sharing, APluginWithoutShareOnClickOnlyLogs) {
  auto def = std::make_shared<sb::share::ObjectDef>();
  def->className = "com.myplugin.test.ShareClass";
  sb::share::PlatformObject plugin(def);
  sb::share::registerClass(
      "com.myplugin.test.ShareClass",
      {{"instance", {0, [plugin](const sb::share::Args&) { return plugin; }}}});
  // The capture must be in place before the call, and it works although stderr logging is off.
  sb::LogCapture log;
  SocialNetworks::ShareURL("a", "b");
  EXPECT_TRUE(shared.empty());
  EXPECT_TRUE(log.contains("share: no method"));
}

}  // namespace
}  // namespace seabed
