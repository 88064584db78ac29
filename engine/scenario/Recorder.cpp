// Recording a run as a scenario (--record).
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/DeviceLines.h"
#include "engine/scenario/Scenario.h"

namespace sb::scenario {

using detail::exactFloat;

struct Recorder::State {
  std::ofstream out;
  std::filesystem::path file;
  std::function<std::string()> hash;
  std::vector<std::string> pending;  // device events fed since the last frame
  int batch = 0;                     // frames run since the last line written
  float dt = -1;
  int width = 0, height = 0;
  uint64_t loads = 0;
  std::string hashBefore;  // the state's hash before the frame now running

  // Has to run before another line is written, since "frames N" stands for frames that came
  // earlier than that line.
  void flush() {
    if (batch > 0) out << "frames " << batch << "\n";
    batch = 0;
  }
  void screen() {
    Vec2 s = input::screenSize();
    int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    if (w == width && h == height) return;
    width = w;
    height = h;
    pending.push_back("screen " + std::to_string(w) + " " + std::to_string(h));
  }
};

Recorder::Recorder() = default;

// Closing may still call the hash function here, so whatever that function uses must outlive the
// recorder.
Recorder::~Recorder() {
  close();
}

bool Recorder::recording() const {
  return s_ && s_->out.is_open();
}

bool Recorder::open(const std::filesystem::path& file, uint64_t seed,
                    std::function<std::string()> hash) {
  close();
  auto s = std::make_unique<State>();
  s->out.open(file, std::ios::out | std::ios::trunc);
  if (!s->out) {
    logLine("record: cannot write " + file.string() + "; this run is not recorded");
    return false;
  }
  s->file = file;
  s->hash = std::move(hash);
  // Every key and text goes in as one token (quoted and escaped where it must be):
  // nothing the store holds can end its line and start a command of its own.
  s->out << "# A recorded run: replay it with seabed --headless --scenario "
         << detail::token(file.string())
         << "\n# (or --no-render); it ends in the state the run ended in.\n";
  s->out << "seed " << seed << "\nprefs clear\n";
  for (const prefs::Entry& e : prefs::entries()) {
    if (e.isText)
      s->out << "prefs settext " << detail::token(e.key) << " " << detail::quoted(e.text) << "\n";
    else
      s->out << "prefs set " << detail::token(e.key) << " " << e.value << "\n";
  }
  s->screen();
  for (auto& l : s->pending) s->out << l << "\n";
  s->pending.clear();
  State* raw = s.get();
  input::setFeedListener(
      [raw](const input::FeedEvent& e) { raw->pending.push_back(detail::lineFor(e)); });
  s_ = std::move(s);
  logLine("record: writing this run to " + file.string());
  return true;
}

void Recorder::started(const std::string& scene) {
  if (!recording()) return;
  if (!scene.empty()) s_->out << "start " << scene << "\n";
  // Takes the current count as the baseline, so loads up to here produce no `expect scene` line.
  s_->loads = scenes::loadCount();
}

void Recorder::beforeFrame(float dt) {
  if (!recording()) return;
  State& s = *s_;
  s.hashBefore = s.hash ? s.hash() : "";
  if (dt != s.dt) {
    // Frames run at the old frame time must be written before the new dt.
    s.flush();
    s.out << "dt " << exactFloat(dt) << "\n";
    s.dt = dt;
  }
}

void Recorder::afterFrame() {
  if (!recording()) return;
  State& s = *s_;
  s.screen();
  bool last = engine::quitRequested();
  // Events fed since the last frame are written ahead of this frame, which is counted only
  // afterwards. After three quiet frames, an event in the fourth gives "frames 3", then the
  // event's line, then a batch that starts again at 1.
  if (!s.pending.empty() || last) {
    s.flush();
    // A replay stops after the line during which quit is requested, so a check placed after the
    // last frame would not be reached. This one compares the state just before that frame.
    if (last && s.hash) s.out << "expect statehash == \"" << s.hashBefore << "\"\n";
    for (auto& l : s.pending) s.out << l << "\n";
    s.pending.clear();
  }
  ++s.batch;
  if (scenes::loadCount() != s.loads) {
    s.loads = scenes::loadCount();
    s.flush();
    s.out << "expect scene " << scenes::activeName() << "\n";
  }
}

void Recorder::close() {
  if (!recording()) return;
  input::setFeedListener({});
  State& s = *s_;
  s.flush();
  if (s.hash) s.out << "expect statehash == \"" << s.hash() << "\"\n";
  s.out.close();
  if (!s.out)
    logLine("record: " + s.file.string() + " could not be written in full");
  else
    logLine("record: " + s.file.string() + " written");
  s_.reset();
}

}  // namespace sb::scenario
