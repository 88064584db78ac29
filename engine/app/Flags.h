// The game's command-line flags.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sb::app {

struct Flags {
  bool help = false;
  bool headless = false;  // --headless: no window, software rendering
  int width = 1280;       // --size WxH
  int height = 720;
  std::string scene;                       // --scene NAME: start in this scene
  std::string scenario;                    // --scenario FILE: run a script, then exit
  std::string dataDir;                     // --data-dir DIR: where the saved progress lives
  std::optional<unsigned long long> seed;  // --seed N
  std::string logFile;                     // --log FILE
  bool mute = false;                       // --mute
  std::string screenshot;  // --screenshot FILE: PNG after --frames frames (default 120)
  long long frames = -1;   // --frames N: quit after N frames
  float dt = 1.0f / 60;    // --dt SECONDS: the fixed frame time of headless runs
  std::string ads;         // --ads fill=F,latency=S
  bool demo = false;       // --demo: the attract run
  bool vsync = true;       // --no-vsync
  bool noRender = false;   // --no-render: simulate without drawing (implies --headless)
  std::string record;      // --record FILE: write what the player does as a scenario
  bool msaa = true;        // --no-msaa
  // --target-fps N: the frame rate the render scale holds (0 off); by default 30
  // in a window and off headless, where runs must draw the same every time.
  float targetFps = -1;
};

struct FlagInfo {
  const char* name;
  const char* arg;
  const char* help;
};
const std::vector<FlagInfo>& flagTable();

// Parses the arguments after the program name. On a bad flag returns nullopt and
// sets error to one line naming it.
std::optional<Flags> parseFlags(const std::vector<std::string>& args, std::string& error);
std::string helpText();
// A value from the command line as a message shows it: quoted, with every control
// character (a line break among them) escaped, so the message stays one line.
std::string shownValue(const std::string& v);

}  // namespace sb::app
