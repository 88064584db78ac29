/*
 * Checks the path a text takes when the game shares it: a platform class is looked up by name, its
 * static method hands out a plugin object, and a call on that object passes the text to the share
 * target, or to a clipboard when no target is set. Lookups and calls that go wrong must return an
 * empty handle or false and write one log line. The target, the clipboard text and the registered
 * classes outlive a single test, so the fixture calls reset() before and after each one.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/share/Share.h"

namespace sb::share {
namespace {

class ShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many tests here cause log lines on purpose; this keeps them out of the test output, and
    // TearDown turns them back on for whatever runs next.
    setLogToStderr(false);
    reset();
  }
  void TearDown() override {
    reset();
    setLogToStderr(true);
  }
  void capture() {
    // The target holds `this`, so it must not be called once the fixture is gone.
    setShareTarget([this](const std::string& text) { shared.push_back(text); });
  }
  static PlatformObject plugin() {
    return PlatformClass::find(kShareClassName).callStatic("instance");
  }
  std::vector<std::string> shared;
};

TEST_F(ShareTest, PluginPassesTheOneTextToTheTargetUnchanged) {
  capture();
  // The class name is written out here, whereas plugin() uses the constant; the last check in this
  // test shows that both lead to the same object.
  PlatformClass cls = PlatformClass::find("com.myplugin.test.ShareClass");
  ASSERT_TRUE(cls.valid());
  PlatformObject obj = cls.callStatic("instance");
  ASSERT_TRUE(obj.valid());
  EXPECT_TRUE(obj.call("ShareOnClick", {"hey lets play\nmarket://details?id=x"}));
  EXPECT_TRUE(obj.call("ShareOnClick", {"hey lets play\n"}));
  // The line break at the end of the second text must survive, so nothing on the way may trim it.
  EXPECT_EQ(shared,
            (std::vector<std::string>{"hey lets play\nmarket://details?id=x", "hey lets play\n"}));
  EXPECT_EQ(plugin(), obj);  // one plugin instance for the run
}

TEST_F(ShareTest, WithoutAWindowTheTextGoesToTheGamesClipboardWithOneLine) {
  // A precondition: with SDL video running, the text would go to the window's clipboard instead.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  LogCapture log;
  EXPECT_TRUE(plugin().call("ShareOnClick", {"hey lets play\nhttps://x.example/"}));
  EXPECT_EQ(clipboardText(), "hey lets play\nhttps://x.example/");
  ASSERT_EQ(log.lines().size(), 1u);
  // The clipboard keeps the real line break, while the log writes it as \n so that the message
  // stays on one line.
  EXPECT_EQ(
      log.lines()[0],
      "share: \"hey lets play\\nhttps://x.example/\" kept in the game's clipboard (no window)");
}

TEST_F(ShareTest, WithAWindowTheTextGoesToItsClipboard) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // SDL picks its video driver during this call, so the variable must be set first. The dummy
  // driver needs no display.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  LogCapture log;
  shareToClipboard("hey lets play\n");
  // SDL hands over memory that the caller must release with SDL_free, so the text is copied first;
  // the null check is there because a std::string cannot be built from null.
  char* text = SDL_GetClipboardText();
  std::string got = text ? text : "";
  SDL_free(text);
  // Leaves video off again, which the test without a window asserts at its start.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(got, "hey lets play\n");
  // The text goes to one place only: the game's own clipboard stays empty when the window's was
  // used.
  EXPECT_EQ(clipboardText(), "");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"share: \"hey lets play\\n\" put on the clipboard"});
}

TEST_F(ShareTest, WrongNamesAndArgumentsAreRefusedWithOneLineEach) {
  capture();
  struct Case {
    const char* what;
    std::function<bool()> call;
    const char* line;
  };
  const Case cases[] = {
      {"unknown class", [] { return PlatformClass::find("com.example.Nope").valid(); },
       "no platform class \"com.example.Nope\""},
      {"unknown static",
       [] { return PlatformClass::find(kShareClassName).callStatic("create").valid(); },
       "no static method com.myplugin.test.ShareClass.create"},
      {"static with arguments",
       [] { return PlatformClass::find(kShareClassName).callStatic("instance", {"x"}).valid(); },
       "takes 0 arguments, not 1"},
      {"static on an empty class", [] { return PlatformClass{}.callStatic("instance").valid(); },
       "empty class handle"},
      {"unknown method", [] { return plugin().call("Share", {"x"}); }, "no method"},
      {"no text", [] { return plugin().call("ShareOnClick"); }, "takes 1 argument, not 0"},
      {"two texts",
       [] {
         return plugin().call("ShareOnClick", {"a", "b"});
       },
       "takes 1 argument, not 2"},
      {"empty object", [] { return PlatformObject{}.call("ShareOnClick", {"x"}); },
       "empty plugin object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the count of exactly one line below belongs to that case
    // alone.
    LogCapture log;
    EXPECT_FALSE(c.call());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.line), std::string::npos) << log.lines()[0];
  }
  // None of the refused calls, including those with the wrong number of texts, may have reached
  // the target.
  EXPECT_TRUE(shared.empty());
}

TEST_F(ShareTest, RegisteredClassesWorkAndResetRestoresTheBuiltIns) {
  auto obj = std::make_shared<ObjectDef>();
  obj->className = "com.example.Echo";
  std::vector<std::string> got;
  // The number is the argument count a call must match, which is what lets the body read a[0] and
  // a[1] without checking the size.
  obj->methods["Say"] = {2, [&got](const Args& a) { got.push_back(a[0] + a[1]); }};
  // The exception must not leave call(): it comes back as false, with a log line naming the class,
  // the method and the message.
  obj->methods["Break"] = {0, [](const Args&) { throw std::runtime_error("broken"); }};
  registerClass("com.example.Echo",
                {{"make", {0, [obj](const Args&) { return PlatformObject(obj); }}}});
  PlatformObject echo = PlatformClass::find("com.example.Echo").callStatic("make");
  EXPECT_TRUE(echo.call("Say", {"a", "b"}));
  EXPECT_EQ(got, std::vector<std::string>{"ab"});
  LogCapture log;
  EXPECT_FALSE(echo.call("Break"));
  EXPECT_TRUE(log.contains("error in com.example.Echo.Break: broken"));

  // Drops classes registered since the start and keeps the built-in one, so a test's own
  // registrations cannot reach the next test.
  reset();
  EXPECT_FALSE(PlatformClass::find("com.example.Echo").valid());
  EXPECT_TRUE(PlatformClass::find(kShareClassName).valid());
}

}  // namespace
}  // namespace sb::share
