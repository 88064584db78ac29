// Registered fields and operations, reached by name.
#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

// Callers pass names that Probe registers, because the returned reference comes from dereferencing
// the lookup. A name that should be missing is checked on classInfo().field() directly, as with
// "nothing" below.
const FieldInfo& fieldOf(const Component& c, const std::string& name) {
  const FieldInfo* f = c.classInfo().field(name);
  EXPECT_NE(f, nullptr) << name;
  return *f;
}

// For a refused input, after repeats before, so each such case also proves that a failed set
// leaves the old value in place.
struct FieldCase {
  const char* field;
  const char* before;  // text as constructed
  const char* input;   // text to set
  bool takes;          // whether it is set
  const char* after;   // text afterwards
};

class Fields : public CoreTest, public ::testing::WithParamInterface<FieldCase> {};

// Every case builds its own probe named "p", which is why the label field starts out as "p".
TEST_P(Fields, ReadAndSetAsText) {
  const auto& c = GetParam();
  Probe& p = probe("p");
  const FieldInfo& f = fieldOf(p, c.field);
  EXPECT_EQ(f.text(p), c.before);
  // Index 0 goes to single fields and arrays alike. On numbers it picks the first element, so "5"
  // turns [1, 2] into [5, 2].
  EXPECT_EQ(f.set(p, 0, c.input), c.takes);
  EXPECT_EQ(f.text(p), c.after);
}

// An integer must use up the whole text: "4.5", "12abc" and the empty string are all refused.
// Vector, colour and reference fields can be read as text but refuse to be set from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fields,
    ::testing::Values(
        FieldCase{"count", "0", "42", true, "42"}, FieldCase{"count", "0", "-7", true, "-7"},
        FieldCase{"count", "0", "4.5", false, "0"}, FieldCase{"count", "0", "12abc", false, "0"},
        FieldCase{"count", "0", "", false, "0"}, FieldCase{"count", "0", "1e12", false, "0"},
        FieldCase{"speed", "1.5", "-0.25", true, "-0.25"},
        FieldCase{"speed", "1.5", "0.1", true, "0.1"},
        FieldCase{"speed", "1.5", "fast", false, "1.5"},
        FieldCase{"flag", "false", "true", true, "true"},
        FieldCase{"flag", "false", "1", true, "true"},
        FieldCase{"flag", "false", "yes", false, "false"},
        FieldCase{"label", "p", "two words", true, "two words"},
        FieldCase{"offset", "(1, 2, 3)", "(0, 0, 0)", false, "(1, 2, 3)"},
        FieldCase{"tint", "(0, 0, 0, 1)", "(1, 1, 1, 1)", false, "(0, 0, 0, 1)"},
        FieldCase{"target", "null", "Buoy", false, "null"},
        FieldCase{"buddy", "null", "p", false, "null"},
        FieldCase{"numbers", "[1, 2]", "5", true, "[5, 2]"}),
    [](const auto& info) {
      // Field names repeat between cases and gtest needs unique test names, so the case index is
      // appended: count_0, count_1 and so on.
      std::string n = std::string(info.param.field) + "_" + std::to_string(info.index);
      return n;
    });

using Ops = CoreTest;

TEST_F(Ops, ArrayElementsAndObjectFields) {
  Probe& p = probe("p");
  Probe& q = probe("q");
  p.target = q.object();
  p.buddy = q;
  // The second entry is an empty handle, so the text has to show both a name and null.
  p.points = {q.object(), Object{}};
  const FieldInfo& nums = fieldOf(p, "numbers");
  EXPECT_TRUE(nums.isArray);
  EXPECT_EQ(nums.size(p), 2);
  EXPECT_TRUE(nums.set(p, 1, "9"));
  // Past the end, writing and reading differ: set returns false, while textAt throws IndexError.
  EXPECT_FALSE(nums.set(p, 2, "9")) << "outside the array";
  EXPECT_EQ(nums.textAt(p, 1), "9");
  EXPECT_THROW(nums.textAt(p, 2), IndexError);

  EXPECT_EQ(fieldOf(p, "target").text(p), "q");
  EXPECT_TRUE(fieldOf(p, "target").holdsObjects);
  // A single field is read with index -1; elements of an array field such as points use their
  // position from 0.
  EXPECT_EQ(fieldOf(p, "target").objectAt(p, -1), q.object());
  EXPECT_EQ(fieldOf(p, "buddy").text(p), "q");
  EXPECT_EQ(fieldOf(p, "buddy").componentAt(p, -1).get(), &q);
  EXPECT_EQ(fieldOf(p, "points").text(p), "[q, null]");
  EXPECT_EQ(fieldOf(p, "points").objectAt(p, 0), q.object());
  EXPECT_FALSE(fieldOf(p, "count").holdsObjects);
  EXPECT_EQ(p.classInfo().field("nothing"), nullptr);
}

TEST_F(Ops, CalledByName) {
  Probe& p = probe("p");
  EXPECT_TRUE(p.call("ping"));
  EXPECT_TRUE(p.call("add", 3));
  EXPECT_TRUE(p.call("add", -1));
  // 3 and then -1 are added to a count that starts at 0, which leaves 2. The trace records only
  // the operation's name, not its argument.
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(trace(), (std::vector<std::string>{"p.ping", "p.add", "p.add"}));
  EXPECT_EQ(p.className(), "Probe");
}

struct BadCall {
  const char* name;
  const char* op;
  // Empty means the operation is called without an argument, which is different from passing 0.
  std::optional<int> arg;
  const char* line;
};

class BadCalls : public CoreTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCalls, WriteOneLineAndDoNothingElse) {
  const auto& c = GetParam();
  Probe& p = probe("p");
  LogCapture log;
  EXPECT_FALSE(p.call(c.op, c.arg));
  // The whole captured log is compared, so a second line would fail the test as surely as a wrong
  // one.
  EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(p.count, 0);
}

// An unknown operation is reported the same way with or without an argument; the argument only
// matters once the name is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCalls,
    ::testing::Values(BadCall{"Unknown", "pong", std::nullopt, "no operation \"pong\" on Probe"},
                      BadCall{"UnknownWithArgument", "pong", 2, "no operation \"pong\" on Probe"},
                      BadCall{"MissingArgument", "add", std::nullopt,
                              "operation Probe.add needs an integer argument"},
                      BadCall{"ArgumentNotTaken", "ping", 4,
                              "operation Probe.ping takes no argument"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb::core::test
