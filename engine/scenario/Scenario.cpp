#include "engine/scenario/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/DeviceLines.h"
#include "engine/scenario/ScreenshotFile.h"
#include "engine/scenario/Target.h"

namespace sb::scenario {

std::optional<std::vector<std::string>> tokenize(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // "#" starts a comment, except "#N" (a build index or a target's number).
    if (i >= n ||
        (line[i] == '#' && !(i + 1 < n && std::isdigit(static_cast<unsigned char>(line[i + 1])))))
      break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '\\' && i < n) {
          i = detail::unescape(line, i, tok);
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          tok += c;
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
    }
    out.push_back(tok);
  }
  return out;
}

namespace {

// Thrown for a line that cannot be carried out.
struct LineError {
  std::string what;
};

class Runner {
 public:
  Runner(const std::string& name, const Services& svc, float dt, bool mustExpect)
      : name_(name), svc_(svc), dt_(dt), mustExpect_(mustExpect) {}

  Result run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      ++lineNo_;
      auto toks = tokenize(line);
      if (!toks) {
        fail("unterminated quote");
        continue;
      }
      if (toks->empty()) continue;
      try {
        execute(*toks);
      } catch (const LineError& e) {
        fail(e.what);
      } catch (const std::exception& e) {
        fail(std::string("error: ") + e.what());
      } catch (...) {
        fail("error: an unknown exception");
      }
      checkErrors();
      if (engine::quitRequested()) break;
    }
    for (const auto& e : expectedErrors_)
      fail("expected an error line containing \"" + e.text + "\", got none");
    // A script that checked nothing proves nothing (an empty file, one that could
    // not be read, a run cut short): it passes only if it says it means to.
    if (mustExpect_ && result_.passed == 0 && result_.failed == 0 && !nothingExpected_)
      fail("no expectation ran (a script that checks nothing says `expect nothing`)");
    std::printf("%d passed, %d failed\n", result_.passed, result_.failed);
    std::fflush(stdout);
    return result_;
  }

 private:
  void fail(const std::string& what) {
    std::printf("%s:%d: %s\n", name_.c_str(), lineNo_, what.c_str());
    // Flushed at once, so that the message is not lost in the buffer if the game crashes later.
    std::fflush(stdout);
    ++result_.failed;
  }
  // Every error line the game wrote while this line ran (a hook's exception, an
  // unknown operation or scene, a miswired button) fails the line, unless an
  // `expect error` declared it: then it must contain the declared text.
  // `expect errors` covers every error line of the line after it instead.
  void checkErrors() {
    auto lines = errors_.take();
    // The line that declares `expect errors` passes through here itself. Comparing line numbers
    // keeps the declaration from being used up before the following line has run.
    if (!expectedErrors_.empty() && expectedErrors_.front().many &&
        expectedErrors_.front().line != lineNo_) {
      // Copied because pop_front destroys the entry, and its text is needed afterwards.
      const ExpectedError e = expectedErrors_.front();
      expectedErrors_.pop_front();
      size_t matched = 0;
      for (const auto& line : lines) {
        if (line.find(e.text) != std::string::npos)
          ++matched;
        else
          fail("error line: " + line);
      }
      // One declaration counts as one pass however many lines matched. With three matching lines
      // and one other, the result is one passed and one failed.
      if (matched)
        ++result_.passed;
      else
        fail("expected error lines containing \"" + e.text + "\", got none");
      return;
    }
    for (const auto& line : lines) {
      // A single `expect error` is used up by one error line and otherwise stays queued, possibly
      // over several script lines. If one is declared and a command logs two errors, the first is
      // compared with it and the second fails.
      if (expectedErrors_.empty() || expectedErrors_.front().many) {
        fail("error line: " + line);
        continue;
      }
      const ExpectedError e = expectedErrors_.front();
      expectedErrors_.pop_front();
      if (line.find(e.text) != std::string::npos)
        ++result_.passed;
      else
        fail("expected an error line containing \"" + e.text + "\", got \"" + line + "\"");
    }
  }

  // The common end of the value expectations. While `within` is probing, the outcome is only
  // stored, so that the many attempts which do not hold yet are not counted as failures.
  void check(bool ok, const std::string& expected, const std::string& got) {
    if (probing_) {
      probe_ = {ok, expected, got};
      return;
    }
    if (ok)
      ++result_.passed;
    else
      fail("expected " + expected + ", got " + got);
  }

  // All script frames go through here, so the service hooks surround each of them. afterFrame is
  // still called for the frame in which quit is requested, and no further frame follows.
  void frames(long long n) {
    for (long long i = 0; i < n; ++i) {
      if (svc_.beforeFrame) svc_.beforeFrame(dt_);
      engine::frame(dt_);
      if (svc_.afterFrame) svc_.afterFrame();
      if (engine::quitRequested()) return;
    }
  }

  static double number(const std::string& s) {
    // Infinities and NaN are refused: they would stall `wait` or poison the frame time.
    auto v = parseNumber(s);
    if (!v || !std::isfinite(*v)) throw LineError{"not a number: \"" + s + "\""};
    return *v;
  }
  // A frame count: whole, 0 up to the engine's maximum.
  static long long frameCount(const std::string& s, const char* what) {
    double v = number(s);
    if (v != std::floor(v) || v < 0 || v > static_cast<double>(engine::kMaxFrames))
      throw LineError{std::string(what) + " needs a whole number of frames from 0 to " +
                      std::to_string(engine::kMaxFrames) + ", got \"" + s + "\""};
    return static_cast<long long>(v);
  }
  // The whole frames that cover SECONDS of unscaled time (float frame times add up
  // with rounding, so a hair under counts).
  long long framesFor(const std::string& s, const char* what) const {
    double secs = number(s);
    if (secs < 0) throw LineError{std::string(what) + " needs SECONDS >= 0"};
    double n = std::ceil((secs - 1e-5) / static_cast<double>(dt_));
    if (n > static_cast<double>(engine::kMaxFrames))
      throw LineError{std::string(what) + " " + s + " s is more than " +
                      std::to_string(engine::kMaxFrames) + " frames of " + formatFloat(dt_) + " s"};
    return n < 0 ? 0 : static_cast<long long>(n);
  }
  static int integer(const std::string& s) {
    double v = number(s);
    if (v != std::floor(v) || std::abs(v) > 2147483647.0)
      throw LineError{"not an integer: \"" + s + "\""};
    return static_cast<int>(v);
  }
  static void knownKey(const std::string& name) {
    if (!input::isKey(name))
      throw LineError{"unknown key \"" + name + "\" (names as in engine/input/Input.h)"};
  }
  static FieldRef field(const std::string& targetDotField) {
    FieldRef f = resolveField(targetDotField);
    if (!f.error.empty()) throw LineError{f.error};
    return f;
  }

  // Compares per OP; numbers within tol when both sides are numbers.
  static bool compare(const std::string& got, const std::string& op, const std::string& want,
                      double tol) {
    auto g = parseNumber(got), w = parseNumber(want);
    if (g && w) {
      double a = *g, b = *w;
      if (op == "==") return std::abs(a - b) <= tol;
      if (op == "!=") return std::abs(a - b) > tol;
      if (op == "<") return a < b - tol;
      if (op == "<=") return a <= b + tol;
      if (op == ">") return a > b + tol;
      if (op == ">=") return a >= b - tol;
    } else {
      if (op == "==") return got == want;
      if (op == "!=") return got != want;
    }
    throw LineError{"operator " + op + " needs numbers (got \"" + got + "\" and \"" + want + "\")"};
  }
  static void checkOp(const std::string& op) {
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
      throw LineError{"unknown operator \"" + op + "\""};
  }
  // Reads an optional "~TOL" at position i.
  static double tolerance(const std::vector<std::string>& t, size_t i) {
    if (t.size() <= i) return 1e-4;
    if (t[i].size() < 2 || t[i][0] != '~') throw LineError{"unexpected \"" + t[i] + "\""};
    // A negative one would turn the comparison round (== failing at equal values).
    if (number(t[i].substr(1)) < 0)
      throw LineError{"a tolerance is a number >= 0, got \"" + t[i] + "\""};
    return number(t[i].substr(1));
  }

  // One row of the command table: the command's name (one word, or two for the
  // forms of a family: "prefs set", "expect pref"), how many words follow the
  // name, its usage as docs/scenarios.md writes it (alternatives joined by " | "),
  // and the member that carries it out. A handler sees the whole line, name
  // included.
  using Line = std::vector<std::string>;
  struct Command {
    const char* name;
    size_t minArgs, maxArgs;
    const char* usage;
    void (Runner::*handler)(const Line&);
  };
  static constexpr size_t kAny = static_cast<size_t>(-1);

 public:
  // In the order docs/scenarios.md lists them: the commands, the expectations,
  // then the lines a recorded run adds.
  static const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"prefs clear", 0, 0, "prefs clear", &Runner::prefsClear},
        {"prefs set", 2, 2, "prefs set KEY INT", &Runner::prefsSet},
        {"prefs settext", 2, 2, "prefs settext KEY \"TEXT\"", &Runner::prefsSetText},
        {"load", 1, 1, "load NAME | load #INDEX", &Runner::loadCmd},
        {"frames", 1, 1, "frames N", &Runner::framesCmd},
        {"wait", 1, 1, "wait SECONDS", &Runner::waitCmd},
        {"dt", 1, 1, "dt SECONDS", &Runner::dtCmd},
        {"axis", 2, 2, "axis NAME VALUE", &Runner::axisCmd},
        {"key", 2, 2, "key KEY down|up", &Runner::keyCmd},
        {"press", 1, 1, "press KEY", &Runner::pressCmd},
        {"touch down", 2, 2, "touch down X Y", &Runner::touchCmd},
        {"touch move", 2, 2, "touch move X Y", &Runner::touchCmd},
        {"touch up", 0, 0, "touch up", &Runner::touchCmd},
        {"button", 2, 2, "button NAME down|up", &Runner::buttonCmd},
        {"pointer", 2, 2, "pointer X Y", &Runner::pointerCmd},
        {"mouse", 2, 2, "mouse left|right|middle down|up", &Runner::mouseCmd},
        {"call", 1, 2, "call TARGET.OPERATION [INT]", &Runner::callCmd},
        {"click", 1, 1, "click TARGET.FIELD", &Runner::clickCmd},
        {"set", 2, 2, "set TARGET.FIELD VALUE", &Runner::setCmd},
        {"show", 1, 1, "show TARGET.FIELD", &Runner::showCmd},
        {"show pref", 1, 1, "show pref KEY", &Runner::showPrefCmd},
        {"show preftext", 1, 1, "show preftext KEY", &Runner::showPrefTextCmd},
        {"place", 3, 6, "place TARGET.FIELD at TARGET2 [DX DY DZ]", &Runner::placeCmd},
        {"screenshot", 1, 1, "screenshot FILE.png", &Runner::screenshotCmd},
        {"state hash", 0, 0, "state hash", &Runner::stateCmd},
        {"log mark", 0, 0, "log mark", &Runner::logMarkCmd},
        {"expect pref", 3, 4, "expect pref KEY OP INT", &Runner::expectPref},
        {"expect preftext", 3, 3, "expect preftext KEY == \"TEXT\"", &Runner::expectPrefText},
        {"expect scene", 1, 1, "expect scene NAME", &Runner::expectScene},
        {"expect active", 1, 1, "expect active TARGET.FIELD", &Runner::expectActive},
        {"expect inactive", 1, 1, "expect inactive TARGET.FIELD", &Runner::expectActive},
        {"expect text", 3, 3, "expect text TARGET.FIELD == \"TEXT\"", &Runner::expectText},
        {"expect interactable", 1, 1, "expect interactable TARGET.FIELD",
         &Runner::expectInteractable},
        {"expect notinteractable", 1, 1, "expect notinteractable TARGET.FIELD",
         &Runner::expectInteractable},
        {"expect field", 3, 4, "expect field TARGET.FIELD OP VALUE", &Runner::expectField},
        {"expect timescale", 2, 3, "expect timescale OP NUMBER", &Runner::expectNumber},
        {"expect volume", 2, 3, "expect volume OP NUMBER", &Runner::expectNumber},
        {"expect count", 3, 4, "expect count NAME OP INT", &Runner::expectCount},
        {"expect log", 1, 1, "expect log \"LINE\"", &Runner::expectLog},
        {"expect logcontains", 1, 1, "expect logcontains \"TEXT\"", &Runner::expectLog},
        {"expect nolog", 1, 1, "expect nolog \"TEXT\"", &Runner::expectLog},
        {"expect statehash", 2, 2, "expect statehash == \"HEX\"", &Runner::expectStateHash},
        {"expect distance", 4, 5, "expect distance A B OP NUMBER", &Runner::expectDistance},
        {"expect error", 1, 1, "expect error \"TEXT\"", &Runner::expectError},
        {"expect nothing", 0, 0, "expect nothing", &Runner::expectNothing},
        {"expect errors", 1, 1, "expect errors \"TEXT\"", &Runner::expectError},
        {"within", 3, kAny, "within SECONDS expect ...", &Runner::withinCmd},
        {"seed", 1, 1, "seed N", &Runner::seedCmd},
        {"screen", 2, 2, "screen W H", &Runner::screenCmd},
        {"start", 1, 1, "start NAME", &Runner::startCmd},
        {"feed", 1, kAny,
         "feed mouse BUTTON down|up | feed pointer X Y | feed wheel STEPS | "
         "feed touch ID began|moved|stationary|ended|canceled X Y | feed tilt X Y Z | "
         "feed stick AXIS VALUE | feed pad BUTTON down|up",
         &Runner::feedCmd},
    };
    return table;
  }

 private:
  static size_t words(const char* name) {
    return std::string(name).find(' ') == std::string::npos ? 1 : 2;
  }
  // The row a line names: its first two words when a row has that name, else its
  // first word.
  static const Command* find(const Line& t) {
    const auto& table = commands();
    if (t.size() >= 2) {
      const std::string two = t[0] + " " + t[1];
      for (const Command& c : table)
        if (two == c.name) return &c;
    }
    for (const Command& c : table)
      if (t[0] == c.name) return &c;
    return nullptr;
  }
  // The usages of every row whose name begins with the word (a family's forms).
  static std::string familyUsage(const std::string& word) {
    std::string out;
    for (const Command& c : commands())
      if (std::string(c.name).rfind(word + " ", 0) == 0)
        out += (out.empty() ? "" : " | ") + std::string(c.usage);
    return out;
  }

  void execute(const Line& t) {
    const Command* c = find(t);
    if (!c) {
      if (t[0] == "expect") {
        if (t.size() < 2) throw LineError{"usage: expect WHAT ..."};
        throw LineError{"unknown expectation \"" + t[1] + "\""};
      }
      const std::string family = familyUsage(t[0]);
      if (!family.empty()) throw LineError{"usage: " + family};
      throw LineError{"unknown command \"" + t[0] + "\""};
    }
    const size_t args = t.size() - words(c->name);
    if (args < c->minArgs || (c->maxArgs != kAny && args > c->maxArgs)) {
      // A one-word command that heads a family ("show", "show pref KEY") names
      // all its forms.
      std::string usage = c->usage;
      if (words(c->name) == 1 && !familyUsage(c->name).empty())
        usage += " | " + familyUsage(c->name);
      throw LineError{"usage: " + usage};
    }
    (this->*c->handler)(t);
  }

  // within SECONDS expect ...: runs frames until the expectation holds, or fails
  // with the last value seen once SECONDS of unscaled time have passed.
  void withinCmd(const Line& t) {
    if (t[2] != "expect") throw LineError{"usage: within SECONDS expect ..."};
    long long most = framesFor(t[1], "within");
    Line rest(t.begin() + 2, t.end());
    for (long long ran = 0;; ++ran) {
      probing_ = true;
      try {
        execute(rest);
      } catch (...) {
        probing_ = false;
        throw;
      }
      probing_ = false;
      if (probe_.ok) {
        ++result_.passed;
        return;
      }
      if (ran >= most || engine::quitRequested()) break;
      frames(1);
    }
    fail("expected " + probe_.expected + " within " + t[1] + " s, got " + probe_.got);
  }

  void framesCmd(const Line& t) { frames(frameCount(t[1], "frames")); }
  void waitCmd(const Line& t) { frames(framesFor(t[1], "wait")); }
  void dtCmd(const Line& t) {
    double s = number(t[1]);
    if (s < engine::kMinFrameTime || s > engine::kMaxFrameTime)
      throw LineError{"dt needs SECONDS from " + formatFloat(engine::kMinFrameTime) + " to " +
                      formatFloat(engine::kMaxFrameTime) + ", got \"" + t[1] + "\""};
    dt_ = static_cast<float>(s);
  }
  void axisCmd(const Line& t) { input::feedAxis(t[1], static_cast<float>(number(t[2]))); }
  static bool downOrUp(const std::string& s) {
    if (s != "down" && s != "up") throw LineError{"expected down or up, got \"" + s + "\""};
    return s == "down";
  }
  void keyCmd(const Line& t) {
    const bool down = downOrUp(t[2]);
    knownKey(t[1]);
    input::feedKey(t[1], down);
  }
  void buttonCmd(const Line& t) { input::feedButton(t[1], downOrUp(t[2])); }
  void pressCmd(const Line& t) {
    knownKey(t[1]);
    input::feedKey(t[1], true);
    frames(1);
    input::feedKey(t[1], false);
  }
  void showCmd(const Line& t) {
    FieldRef f = field(t[1]);
    std::printf("%s = %s\n", t[1].c_str(), f.text().c_str());
    std::fflush(stdout);
  }
  void logMarkCmd(const Line&) { capture_.clear(); }
  void screenshotCmd(const Line& t) {
    if (!svc_.screenshotRefused.empty()) throw LineError{svc_.screenshotRefused};
    if (!svc_.screenshot) throw LineError{"no renderer to take a screenshot with"};
    const std::string why = shots_.take(t[1], svc_.screenshot);
    if (!why.empty()) throw LineError{"screenshot to " + detail::quoted(t[1]) + ": " + why};
  }

  // The lines a recorded run adds: its seed, its first scene, the screen size and
  // the player's devices event by event.
  void seedCmd(const Line& t) {
    // Any seed --seed takes: 0 to 2^64 - 1.
    errno = 0;
    const unsigned long long n = std::strtoull(t[1].c_str(), nullptr, 10);
    if (t[1].empty() || t[1].find_first_not_of("0123456789") != std::string::npos || errno != 0)
      throw LineError{"seed needs a whole number from 0 to 18446744073709551615"};
    random::seed(static_cast<uint64_t>(n));
  }
  void startCmd(const Line& t) {
    if (time::frameCount() != 0) throw LineError{"start comes before any frame has run"};
    if (!scenes::loadNow(t[1])) {
      errors_.take();  // the engine's line about it is this line's failure
      throw LineError{"cannot start \"" + t[1] + "\": no such scene"};
    }
  }
  void screenCmd(const Line& t) {
    // Bounded as a screen of a phone, tablet or monitor is: the run's buffers are
    // made at this size (8192 x 8192 took 2.7 GB).
    int w = integer(t[1]), h = integer(t[2]);
    if (w < 16 || h < 16 || w > kMaxScreen || h > kMaxScreen)
      throw LineError{"screen needs 16.." + std::to_string(kMaxScreen) + " pixels each way"};
    if (!svc_.resizeScreen) throw LineError{"no screen to resize"};
    svc_.resizeScreen(w, h);
  }
  void feedCmd(const Line& t) {
    try {
      detail::deviceLine(t);
    } catch (const std::invalid_argument& e) {
      throw LineError{e.what()};
    }
  }

  // state hash: prints the fingerprint of the simulated state.
  void stateCmd(const Line&) {
    if (!svc_.stateHash) throw LineError{"no state hash in this run"};
    std::printf("state hash: %s\n", svc_.stateHash().c_str());
    std::fflush(stdout);
  }

  // expect statehash == "HEX"
  void expectStateHash(const Line& t) {
    if (t[2] != "==") throw LineError{"usage: expect statehash == \"HEX\""};
    if (!svc_.stateHash) throw LineError{"no state hash in this run"};
    std::string got = svc_.stateHash();
    check(got == t[3], "statehash \"" + t[3] + "\"", "\"" + got + "\"");
  }

  void prefsClear(const Line&) { prefs::deleteAll(); }
  void prefsSet(const Line& t) { prefs::setInt(t[2], integer(t[3])); }
  void prefsSetText(const Line& t) { prefs::setString(t[2], t[3]); }

  // show pref KEY · show preftext KEY: prints the stored value as `pref KEY = 12`
  // or `preftext KEY = "text"`. Between frames what it prints is what the store
  // has committed, but for the script's own `prefs` writes since the last frame.
  void showPrefCmd(const Line& t) {
    std::printf("pref %s = %d\n", t[2].c_str(), static_cast<int>(prefs::getInt(t[2])));
    std::fflush(stdout);
  }
  void showPrefTextCmd(const Line& t) {
    std::printf("preftext %s = \"%s\"\n", t[2].c_str(), prefs::getString(t[2]).c_str());
    std::fflush(stdout);
  }

  void loadCmd(const Line& t) {
    uint64_t before = scenes::loadCount();
    bool ok = t[1].size() > 1 && t[1][0] == '#' ? scenes::load(integer(t[1].substr(1)))
                                                : scenes::load(t[1]);
    if (!ok) {
      errors_.take();  // the engine's line about it is this line's failure
      throw LineError{"cannot load \"" + t[1] + "\": not in the build list"};
    }
    for (int i = 0; i < 10000; ++i) {
      frames(1);
      if (engine::quitRequested()) return;
      if (scenes::loadCount() > before && time::frameCount() > scenes::loadFrame()) return;
    }
    throw LineError{"the scene \"" + t[1] + "\" never loaded"};
  }

  // pointer X Y: the pointer to pixel (X, Y) of the run's image, counted from its
  // bottom left corner as the input and `touch` count.
  void pointerCmd(const Line& t) {
    double x = number(t[1]), y = number(t[2]);
    Vec2 screen = input::screenSize();
    if (x < 0 || y < 0 || x >= screen.x || y >= screen.y)
      throw LineError{"pixel (" + t[1] + ", " + t[2] + ") is outside the image of " +
                      formatFloat(screen.x) + "x" + formatFloat(screen.y)};
    // The pixel's centre.
    input::feedMousePosition({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  }

  // mouse left|right|middle down|up: holds or releases a mouse button.
  void mouseCmd(const Line& t) {
    static const char* names[] = {"left", "right", "middle"};
    int b = -1;
    for (int i = 0; i < 3; ++i)
      if (t[1] == names[i]) b = i;
    if (b < 0) throw LineError{"unknown mouse button \"" + t[1] + "\" (left, right, middle)"};
    input::feedMouseButton(b, downOrUp(t[2]));
  }

  void callCmd(const Line& t) {
    std::string target, op;
    if (!splitTargetDot(t[1], target, op)) throw LineError{"expected TARGET.OPERATION"};
    TargetRef r = resolveTarget(target);
    if (!r.comp) throw LineError{r.error};
    const OpInfo* info = r.comp->classInfo().op(op);
    if (!info) throw LineError{r.comp->className() + " has no operation \"" + op + "\""};
    if (info->takesInt != (t.size() == 3))
      throw LineError{op + (info->takesInt ? " needs an integer" : " takes no argument")};
    std::optional<int> arg;
    if (t.size() == 3) arg = integer(t[2]);
    r.comp->call(op, arg);
  }

  void clickCmd(const Line& t) {
    FieldRef f = field(t[1]);
    if (!svc_.click) throw LineError{"no UI to click with"};
    Object o = f.object();
    auto c = f.component();
    if (!o.alive() && !c) throw LineError{t[1] + " holds nothing"};
    std::string why = svc_.click(o, c);
    if (!why.empty()) throw LineError{"cannot click " + t[1] + ": " + why};
  }

  void setCmd(const Line& t) {
    FieldRef f = field(t[1]);
    if (!f.set(t[2])) throw LineError{"cannot set " + t[1] + " to \"" + t[2] + "\""};
  }

  void placeCmd(const Line& t) {
    if ((t.size() != 4 && t.size() != 7) || t[2] != "at")
      throw LineError{"usage: place TARGET.FIELD at TARGET2 [DX DY DZ]"};
    FieldRef f = field(t[1]);
    Object o = f.object();
    if (!o.alive()) throw LineError{t[1] + " holds no object"};
    TargetRef to = resolveTarget(t[3]);
    if (!to.comp) throw LineError{to.error};
    Vec3 off;
    if (t.size() == 7)
      off = {static_cast<float>(number(t[4])), static_cast<float>(number(t[5])),
             static_cast<float>(number(t[6]))};
    o.transform().setPosition(to.comp->object().transform().position() + off);
  }

  // expect error|errors "TEXT": declares the next error line, or every error line
  // of the line after this one.
  void expectError(const Line& t) {
    if (probing_)
      throw LineError{"within cannot wait for an error line; declare it with expect error"};
    expectedErrors_.push_back({t[2], t[1] == "errors", lineNo_});
  }
  void expectPref(const Line& t) {
    checkOp(t[3]);
    std::string got = std::to_string(prefs::getInt(t[2]));
    integer(t[4]);
    check(compare(got, t[3], t[4], tolerance(t, 5)), "pref " + t[2] + " " + t[3] + " " + t[4], got);
  }
  void expectPrefText(const Line& t) {
    if (t[3] != "==") throw LineError{"usage: expect preftext KEY == \"TEXT\""};
    std::string got = prefs::getString(t[2]);
    check(got == t[4], "preftext " + t[2] + " == \"" + t[4] + "\"", "\"" + got + "\"");
  }
  void expectScene(const Line& t) {
    check(scenes::activeName() == t[2], "scene " + t[2], scenes::activeName());
  }
  void expectActive(const Line& t) {
    FieldRef f = field(t[2]);
    Object o = f.object();
    if (!o.alive()) throw LineError{t[2] + " holds no object"};
    bool active = o.activeInHierarchy();
    check(active == (t[1] == "active"), t[2] + " " + t[1], active ? "active" : "inactive");
  }
  void expectText(const Line& t) {
    if (t[3] != "==") throw LineError{"usage: expect text TARGET.FIELD == \"TEXT\""};
    FieldRef f = field(t[2]);
    std::optional<std::string> got;
    if (svc_.text) got = svc_.text(f.object(), f.component());
    if (!got && !f.selfObject && !f.holdsObjects()) got = f.text();
    if (!got) throw LineError{t[2] + " holds no label"};
    check(*got == t[4], "text \"" + t[4] + "\"", "\"" + *got + "\"");
  }
  void expectInteractable(const Line& t) {
    FieldRef f = field(t[2]);
    std::optional<bool> got;
    if (svc_.interactable) got = svc_.interactable(f.object(), f.component());
    if (!got) throw LineError{t[2] + " holds no button"};
    check(*got == (t[1] == "interactable"), t[2] + " " + t[1],
          *got ? "interactable" : "notinteractable");
  }
  void expectField(const Line& t) {
    checkOp(t[3]);
    FieldRef f = field(t[2]);
    std::string got = f.text();
    check(compare(got, t[3], t[4], tolerance(t, 5)), t[2] + " " + t[3] + " " + t[4], got);
  }
  // expect timescale|volume OP NUMBER
  void expectNumber(const Line& t) {
    checkOp(t[2]);
    number(t[3]);
    float v;
    if (t[1] == "timescale") {
      v = time::timeScale();
    } else {
      if (!svc_.listenerVolume) throw LineError{"no audio to read the volume of"};
      v = svc_.listenerVolume();
    }
    std::string got = formatFloat(v);
    check(compare(got, t[2], t[3], tolerance(t, 4)), t[1] + " " + t[2] + " " + t[3], got);
  }
  // expect log|logcontains|nolog "TEXT"
  void expectLog(const Line& t) {
    const std::string& what = t[1];
    bool ok = what == "log" ? capture_.has(t[2]) : capture_.contains(t[2]);
    if (what == "nolog") ok = !ok;
    std::string got = "no such line";
    if (what == "nolog") {
      for (auto& l : capture_.lines())
        if (l.find(t[2]) != std::string::npos) got = "\"" + l + "\"";
    }
    check(ok, what + " \"" + t[2] + "\"", got);
  }

  // expect count NAME OP INT: live objects named exactly NAME, active or not.
  void expectCount(const Line& t) {
    checkOp(t[3]);
    integer(t[4]);
    std::string got = std::to_string(countNamed(t[2]));
    check(compare(got, t[3], t[4], tolerance(t, 5)), "count " + t[2] + " " + t[3] + " " + t[4],
          got);
  }
  static int countNamed(const std::string& name) {
    int n = 0;
    std::vector<Object> todo = Object::roots();
    while (!todo.empty()) {
      Object o = todo.back();
      todo.pop_back();
      if (!o.alive()) continue;
      if (o.name() == name) ++n;
      for (Object c : o.children()) todo.push_back(c);
    }
    return n;
  }

  // touch down X Y | touch move X Y | touch up: one finger, in pixels from the
  // bottom left; the input sees it at the start of the next frame.
  // expect nothing: the script checks nothing on purpose (it prints, or takes
  // screenshots), so a run of it that carried out every line passes.
  void expectNothing(const Line&) {
    if (probing_) throw LineError{"within cannot wait for nothing"};
    nothingExpected_ = true;
  }

  void touchCmd(const Line& t) {
    if (t[1] == "up") {
      if (!fingerDown_) throw LineError{"touch up: no finger is down"};
      input::feedTouch(kFinger, input::TouchPhase::Ended, finger_);
      fingerDown_ = false;
      return;
    }
    Vec2 at{static_cast<float>(number(t[2])), static_cast<float>(number(t[3]))};
    // On the image, as `pointer` is.
    const Vec2 screen = input::screenSize();
    if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y)
      throw LineError{"pixel (" + t[2] + ", " + t[3] + ") is outside the image of " +
                      formatFloat(screen.x) + "x" + formatFloat(screen.y)};
    if (t[1] == "down" && fingerDown_) throw LineError{"touch down: the finger is already down"};
    if (t[1] == "move" && !fingerDown_) throw LineError{"touch move: no finger is down"};
    input::feedTouch(kFinger, t[1] == "down" ? input::TouchPhase::Began : input::TouchPhase::Moved,
                     at);
    finger_ = at;
    fingerDown_ = true;
  }

  // expect distance A B OP NUMBER [~TOL]: between the world positions of the
  // objects A and B hold (TARGET.FIELD or TARGET.object).
  void expectDistance(const Line& t) {
    checkOp(t[4]);
    number(t[5]);
    auto positionOf = [](const std::string& ref) {
      Object o = field(ref).object();
      if (!o.alive()) throw LineError{ref + " holds no object"};
      return o.transform().position();
    };
    const float d = (positionOf(t[2]) - positionOf(t[3])).length();
    std::string got = formatFloat(d);
    check(compare(got, t[4], t[5], tolerance(t, 6)),
          "distance " + t[2] + " " + t[3] + " " + t[4] + " " + t[5], got);
  }
  std::string name_;
  const Services& svc_;
  float dt_;
  int lineNo_ = 0;
  Result result_;
  // While `within` probes an expectation, check() records instead of counting.
  struct Probe {
    bool ok = false;
    std::string expected, got;
  };
  bool probing_ = false;
  Probe probe_;
  // The scripted finger of `touch`.
  static constexpr int kFinger = 0;
  bool fingerDown_ = false;
  bool mustExpect_ = false;  // a run of a script file: it fails when nothing was checked
  bool nothingExpected_ = false;
  detail::ScreenshotFiles shots_;
  static constexpr int kMaxScreen = 4096;
  Vec2 finger_;
  LogCapture capture_;
  ErrorWatch errors_;
  // Declared by expect error (the next error line) and expect errors (every error
  // line of the line after the declaration), in order.
  struct ExpectedError {
    std::string text;
    bool many = false;
    int line = 0;  // where it was declared
  };
  std::deque<ExpectedError> expectedErrors_;
};

}  // namespace

std::vector<CommandInfo> commandTable() {
  std::vector<CommandInfo> out;
  for (const auto& c : Runner::commands()) out.push_back({c.name, c.usage});
  return out;
}

Result runText(const std::string& text, const std::string& name, const Services& services,
               float dt) {
  Runner r(name, services, dt, false);
  return r.run(text);
}

Result runFile(const std::filesystem::path& file, const Services& services, float dt) {
  // Read whole, with read errors seen: a file that opens but cannot be read (a
  // device, /proc/self/mem) is no empty script.
  std::error_code ec;
  std::string text;
  bool read = false;
  if (std::filesystem::is_regular_file(file, ec)) {
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
      char buf[65536];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      read = !std::ferror(f);
      std::fclose(f);
    }
  }
  if (!read) {
    std::printf("%s:0: cannot read the scenario file\n", detail::token(file.string()).c_str());
    std::printf("0 passed, 1 failed\n");
    return {0, 1};
  }
  Runner r(file.string(), services, dt, true);
  return r.run(text);
}

}  // namespace sb::scenario
