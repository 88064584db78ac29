// The command line: every flag is listed by --help and taken by the parser; a bad
// or unknown flag is one line naming it with the --help hint, and exit code 2.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Flags.h"

namespace sb::app {
namespace {

// A good value for each flag that takes one.
const std::map<std::string, std::string> kValues = {
    {"WxH", "640x360"},
    {"NAME", "Title"},
    {"FILE", "out.txt"},
    {"DIR", "/tmp/seabed"},
    {"N", "7"},
    {"SECONDS", "0.02"},
    {"fill=F,latency=S", "fill=0.5,latency=0"},
};

// Runs the whole program entry with an empty game and hands back its exit code and both output
// streams. The program name goes in front, as in a real argument list.
int runWith(std::vector<std::string> args, std::string& out, std::string& err) {
  args.insert(args.begin(), "seabed");
  // These pointers lead into the strings of args, which must not be changed or resized until run
  // has returned.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int code = run(static_cast<int>(argv.size()), argv.data(), Game{});
  // Fetching the text also ends the capture, so later test output goes to the usual streams again.
  out = ::testing::internal::GetCapturedStdout();
  err = ::testing::internal::GetCapturedStderr();
  return code;
}

TEST(Flags, HelpListsEveryFlagTheParserTakes) {
  std::string out, err;
  ASSERT_EQ(runWith({"--help"}, out, err), 0);
  EXPECT_TRUE(err.empty()) << err;
  // The flag table drives the test, so a new flag is checked against the help text and the parser
  // without an edit here.
  for (const FlagInfo& f : flagTable()) {
    std::string line = std::string("  ") + f.name + (f.arg[0] ? std::string(" ") + f.arg : "");
    EXPECT_NE(out.find(line), std::string::npos) << f.name << " missing from:\n" << out;

    std::vector<std::string> args{f.name};
    // An empty arg marks a switch that stands alone; other flags need a sample value after them.
    if (f.arg[0]) {
      // The samples are keyed by the placeholder text, so a flag with a new kind of placeholder
      // stops here until kValues has an entry for it.
      ASSERT_TRUE(kValues.count(f.arg)) << "no sample value for " << f.arg;
      args.push_back(kValues.at(f.arg));
    }
    std::string error;
    EXPECT_TRUE(parseFlags(args, error)) << f.name << ": " << error;
  }
  // Exactly one help line per flag, after the usage line.
  std::istringstream lines(out);
  std::string l;
  int flagLines = 0;
  // The loop above finds table entries missing from the help; this count also catches help lines
  // that have no entry in the table.
  while (std::getline(lines, l))
    if (l.rfind("  --", 0) == 0) ++flagLines;
  EXPECT_EQ(flagLines, static_cast<int>(flagTable().size()));
}

TEST(Flags, ValuesLandInTheirFields) {
  std::string error;
  // All flags go in one call, so this also shows that switches and flags with values can be mixed
  // without one taking the other's argument.
  auto f = parseFlags({"--headless", "--size", "640x360", "--seed", "42", "--dt", "0.02",
                       "--frames", "3", "--ads", "fill=0", "--data-dir", "d", "--mute",
                       "--no-vsync", "--scenario", "s.scn", "--log", "l.txt"},
                      error);
  ASSERT_TRUE(f) << error;
  EXPECT_TRUE(f->headless);
  EXPECT_EQ(f->width, 640);
  EXPECT_EQ(f->height, 360);
  EXPECT_EQ(f->seed, 42ull);
  EXPECT_FLOAT_EQ(f->dt, 0.02f);
  EXPECT_EQ(f->frames, 3);
  // The ads text is kept as it was typed, with its own equals sign, and is not split here.
  EXPECT_EQ(f->ads, "fill=0");
  EXPECT_EQ(f->dataDir, "d");
  EXPECT_TRUE(f->mute);
  // The flag is worded as a negative but clears a positive field.
  EXPECT_FALSE(f->vsync);
  EXPECT_EQ(f->scenario, "s.scn");
  EXPECT_EQ(f->logFile, "l.txt");
}

// The ends of each range are taken as they are, none cut short.
TEST(Flags, RangeEndsAreTakenWhole) {
  std::string error;
  // The seed is 2^64 - 1, the largest unsigned 64-bit number; one more is refused in the cases
  // below. The other two are the upper end for frames and the lower end for dt.
  auto f = parseFlags({"--seed", "18446744073709551615", "--frames", "1000000000", "--dt", "1e-4"},
                      error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->seed, 18446744073709551615ull);
  EXPECT_EQ(f->frames, 1000000000ll);
  EXPECT_FLOAT_EQ(f->dt, 1e-4f);
  // The opposite ends: the longest frame time with zero frames and a zero seed, both of which are
  // valid values.
  f = parseFlags({"--dt", "1", "--frames", "0", "--seed", "0"}, error);
  ASSERT_TRUE(f) << error;
  EXPECT_FLOAT_EQ(f->dt, 1.0f);
  EXPECT_EQ(f->frames, 0);
  EXPECT_EQ(f->seed, 0ull);
}

struct BadCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> args;
  // The whole message expected on stderr, without its line break.
  std::string line;
};

class BadFlag : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFlag, IsOneLineNamingItAndExitCode2) {
  const BadCase& c = GetParam();
  std::string out, err;
  EXPECT_EQ(runWith(c.args, out, err), 2);
  // An exact comparison, so a second line or any other output on stderr fails the case.
  EXPECT_EQ(err, c.line + "\n");
  EXPECT_TRUE(out.empty()) << out;
}

// Each row is one test. The large frame counts fail in different ways if narrowed: 4294967296 is
// 2^32 and leaves 0 in 32 bits, 2147483648 is one more than a signed 32-bit number holds, and the
// twenty nines do not fit in 64 bits at all. Adding a row is enough to add a case, and the last
// argument takes the test's name from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFlag,
    ::testing::Values(
        BadCase{"Misspelt", {"--headles"}, "unknown flag --headles (use --help)"},
        BadCase{"StrayWord", {"--headless", "extra"}, "unknown flag extra (use --help)"},
        BadCase{"SingleDash", {"-x"}, "unknown flag -x (use --help)"},
        BadCase{"MissingValue", {"--seed"}, "flag --seed needs a value (use --help)"},
        BadCase{"NegativeSeed",
                {"--seed", "-3"},
                "flag --seed needs a whole number from 0 to 18446744073709551615, got \"-3\""},
        BadCase{"SeedPast64Bits",
                {"--seed", "18446744073709551616"},
                "flag --seed needs a whole number from 0 to 18446744073709551615, got "
                "\"18446744073709551616\""},
        BadCase{"WordForFrames",
                {"--frames", "ten"},
                "flag --frames needs a whole number from 0 to 1000000000, got \"ten\""},
        // Once cut to 32 bits, these ran no frames and the whole attract run.
        BadCase{"FramesPast32Bits",
                {"--frames", "4294967296"},
                "flag --frames needs a whole number from 0 to 1000000000, got \"4294967296\""},
        BadCase{"FramesPastIntMax",
                {"--frames", "2147483648"},
                "flag --frames needs a whole number from 0 to 1000000000, got \"2147483648\""},
        BadCase{"FramesPast64Bits",
                {"--frames", "99999999999999999999"},
                "flag --frames needs a whole number from 0 to 1000000000, got "
                "\"99999999999999999999\""},
        BadCase{"SizeWithoutHeight",
                {"--size", "640"},
                "flag --size needs WxH, e.g. 1280x720 (use --help)"},
        BadCase{
            "ZeroFrameTime", {"--dt", "0"}, "flag --dt needs seconds from 0.0001 to 1, got \"0\""},
        // Rounds to 0 as a float: the run would never end.
        BadCase{"TinyFrameTime",
                {"--dt", "1e-50"},
                "flag --dt needs seconds from 0.0001 to 1, got \"1e-50\""},
        BadCase{"LongFrameTime",
                {"--dt", "1.5"},
                "flag --dt needs seconds from 0.0001 to 1, got \"1.5\""},
        BadCase{"ScenarioIsADirectory",
                {"--scenario", "."},
                "--scenario needs a readable file, got \".\""},
        BadCase{"ScenarioMissing",
                {"--scenario", "no-such-file.scn"},
                "--scenario needs a readable file, got \"no-such-file.scn\""},
        // The first bad flag is the one named, whatever follows.
        BadCase{
            "FirstOfTwo", {"--nope", "--demo", "--also-nope"}, "unknown flag --nope (use --help)"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sb::app
