// Cost of the preference store: reads from memory, writes, and the end-of-frame
// commit that makes them durable.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A store opened in a scratch directory for one benchmark, holding the game's keys.
class ScratchStore {
 public:
  ScratchStore() {
    sb::setLogToStderr(false);
    std::string pattern = (fs::temp_directory_path() / "seabed-prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    sb::prefs::open(dir_);
    const char* keys[] = {"coins",           "selectedCar", "levelnum",   "level_num",
                          "unlocked_levels", "lockedcar1",  "lockedcar2", "lockedcar3",
                          "lockedcar4",      "lockedcar5",  "controls",   "audio"};
    for (const char* k : keys) sb::prefs::setInt(k, 1);
    sb::prefs::setString("GetReward", "true");
    sb::prefs::flush();
  }
  ~ScratchStore() {
    sb::prefs::close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool ok() const { return !sb::prefs::filePath().empty(); }

 private:
  fs::path dir_;
};

void BM_GetInt(benchmark::State& state) {
  ScratchStore store;
  if (!store.ok()) state.SkipWithError("no store");
  const std::string key = "audio";
  for (auto _ : state) benchmark::DoNotOptimize(sb::prefs::getInt(key));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
  ScratchStore store;
  const std::string key = "never_written";
  for (auto _ : state) benchmark::DoNotOptimize(sb::prefs::getInt(key));
}
BENCHMARK(BM_GetIntAbsent);

void BM_GetString(benchmark::State& state) {
  ScratchStore store;
  const std::string key = "GetReward";
  for (auto _ : state) benchmark::DoNotOptimize(sb::prefs::getString(key));
}
BENCHMARK(BM_GetString);

// A write that changes the value, without the commit.
void BM_SetInt(benchmark::State& state) {
  ScratchStore store;
  const std::string key = "coins";
  int32_t v = 0;
  for (auto _ : state) sb::prefs::setInt(key, ++v);
}
BENCHMARK(BM_SetInt);

// A write of the value already stored: nothing becomes pending.
void BM_SetIntUnchanged(benchmark::State& state) {
  ScratchStore store;
  const std::string key = "coins";
  for (auto _ : state) sb::prefs::setInt(key, 1);
}
BENCHMARK(BM_SetIntUnchanged);

// The end-of-frame call on the many frames that changed nothing.
void BM_CommitFrameIdle(benchmark::State& state) {
  ScratchStore store;
  for (auto _ : state) sb::prefs::commitFrame();
}
BENCHMARK(BM_CommitFrameIdle);

// A frame that changed N keys, then the commit that writes them to disk.
void BM_WriteAndCommitFrame(benchmark::State& state) {
  ScratchStore store;
  if (!store.ok()) state.SkipWithError("no store");
  const int n = static_cast<int>(state.range(0));
  std::string keys[16];
  for (int i = 0; i < n; ++i) keys[i] = "key" + std::to_string(i);
  int32_t v = 0;
  for (auto _ : state) {
    ++v;
    for (int i = 0; i < n; ++i) sb::prefs::setInt(keys[i], v);
    sb::prefs::commitFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteAndCommitFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
