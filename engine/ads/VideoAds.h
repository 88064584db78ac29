// The video ad network: full-screen video adverts for one game id.
//
// It shares the ad SDK's worker thread, time, settings and placeholder drawing
// (see AdSdk.h): once initialised it fetches an advert, which is ready `latency`
// seconds later if it fills (chance `fill`; an unfilled fetch is retried after
// another `latency`). Showing uses the ready advert up and starts fetching the
// next. The video runs `duration` seconds and closes by itself; the player may skip
// it (Escape, or the close box). Result callbacks run on the worker thread.
//
// Every call writes one log line that starts with "video ads: ".
#pragma once

#include <functional>
#include <string>

#include "engine/ads/AdSdk.h"

namespace sb::ads::video {

enum class ShowResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished".
const char* resultName(ShowResult r);

// Initialises the network once per run (until resetSdk). An empty game id is
// refused with one log line; a second call writes one log line and changes nothing.
void initialize(const std::string& gameId, bool testMode);
bool isInitialized();
// Initialised and an advert has been fetched.
bool isReady();
// Shows the ready advert; not ready: one log line, nothing shown.
void show();
// As show(), then reports how it ended: Finished when watched to the end, Skipped
// when the player closed it early, Failed when nothing could be shown (reported at
// the next frame). onResult runs once, on the worker thread.
void show(std::function<void(ShowResult)> onResult);

}  // namespace sb::ads::video
