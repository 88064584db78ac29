// The video ad network: one game id, one advert fetched at a time.
#include "engine/ads/VideoAds.h"

#include "engine/ads/Runtime.h"
#include "engine/core/Log.h"

namespace sb::ads::video {
namespace {

using detail::Runtime;

void logVideo(const std::string& line) {
  logLine("video ads: " + line);
}

// Fetches the next advert (m held). An unfilled fetch is retried after another
// latency; only the first miss in a row is logged.
void startFetch(Runtime& r) {
  // Lets initialize(), show() and the retry below call this freely: at most one fetch runs, and
  // none while an advert waits.
  if (r.video.fetching || r.video.ready) return;
  r.video.fetching = true;
  // Draws from the same sequence as the other ad loads, so the order of calls decides which ones
  // fill.
  bool filled = r.drawFill();
  r.schedule(r.settings.latency, [filled] {
    Runtime& rt = Runtime::get();
    std::lock_guard lock(rt.m);
    if (!rt.video.initialized || !rt.video.fetching) return;
    // Must be cleared before the retry below, which would otherwise return at its first check.
    rt.video.fetching = false;
    if (filled) {
      rt.video.ready = true;
      rt.video.noFillLogged = false;
      logVideo("advert ready");
      return;
    }
    // For miss, miss, fill, miss, the first and the last miss are logged, because a fill clears
    // the flag.
    if (!rt.video.noFillLogged) logVideo("no fill, fetching again");
    rt.video.noFillLogged = true;
    // The retry waits for a later release, so even a latency of 0 cannot keep the worker spinning.
    startFetch(rt);
  });
}

}  // namespace

const char* resultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "?";
}

void initialize(const std::string& gameId, bool testMode) {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  std::string line = "initialize game=" + gameId + " test=" + (testMode ? "on" : "off");
  // Tested before the empty id, so a second call is reported as such whatever its id. A refused
  // call changes nothing, and a later one can still succeed.
  if (r.video.initialized) return logVideo(line + ": already initialised, ignored");
  if (gameId.empty()) return logVideo(line + ": refused, the game id is empty");
  r.video.initialized = true;
  r.video.gameId = gameId;
  r.video.testMode = testMode;
  logVideo(line);
  startFetch(r);
}

bool isInitialized() {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  logVideo(std::string("is-initialised -> ") + (r.video.initialized ? "true" : "false"));
  return r.video.initialized;
}

bool isReady() {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  bool ready = r.video.initialized && r.video.ready;
  logVideo(std::string("is-ready -> ") + (ready ? "true" : "false"));
  return ready;
}

void show() {
  // Null makes an empty callback, which show() below tests for.
  show(nullptr);
}

void show(std::function<void(ShowResult)> onResult) {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  const char* how = onResult ? "show with result" : "show";
  if (!r.video.initialized || !r.video.ready) {
    logVideo(std::string(how) + ": " + (r.video.initialized ? "not ready" : "not initialised") +
             ", nothing shown");
    if (onResult)
      r.schedule(0, [onResult] {
        detail::callGuarded("video result callback", [&] { onResult(ShowResult::Failed); });
      });
    return;
  }
  // Cleared before startFetch() below, which does nothing while an advert is ready. The advert
  // counts as used even if it has to queue behind another one.
  r.video.ready = false;
  logVideo(how);
  detail::Presentation p;
  // The source keeps its default, as a video reports through onResult and raises no events.
  p.kind = FullScreenKind::Video;
  p.adUnitId = r.video.gameId;
  p.onResult = std::move(onResult);
  r.present(std::move(p));
  startFetch(r);
}

}  // namespace sb::ads::video
