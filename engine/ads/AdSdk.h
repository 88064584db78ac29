// The ad network SDK: banners, interstitials and the one process-wide rewarded
// video, with their placeholders drawn over the game.
//
// It behaves as a real network SDK does, only without the network:
// - A load finishes asynchronously, on the SDK's own worker thread, `latency`
//   seconds after it was asked for; it fills with the chance `fill`, and a load
//   that does not fill fails with a message.
// - Events are raised on that worker thread, never on the main thread. A handler
//   that touches game state (the preference store, components) must bring the
//   work onto the main thread itself, with sb::postToMainThread.
// - A shown banner that has loaded is drawn as a placeholder of its size at its
//   anchor, labelled with its size, position, network and ad unit (bannerLabel).
//   A shown interstitial or rewarded video covers the screen until the player
//   closes it (Escape, or a click or tap on its close box); headless runs close it
//   by themselves after `duration` seconds.
//
// Time is the engine's unscaled time, which the ads subsystem (makeAdsSubsystem)
// publishes at the start of every frame: work asked for during a frame reaches the
// worker at the start of the next frame at the earliest. In headless runs the
// subsystem then waits until the worker has raised every event that is due, so a
// run with the same inputs repeats exactly (and the events still arrive on the
// worker thread). Without the subsystem no time passes and nothing ever loads.
//
// Every call writes one log line that starts with "ads: ", as do the events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Draw2D.h"

namespace sb::ads {

// ---- Settings (the --ads flag) ----

// What a watched rewarded video pays: its type and amount.
struct Reward {
  std::string type;
  double amount = 0;
};

struct AdSettings {
  double fill = 1.0;                 // chance that a load fills, 0..1 (0: every load fails)
  double latency = 0.5;              // seconds from a load to its result, >= 0 (typical 0.5)
  double duration = 5.0;             // seconds a full-screen placeholder runs, > 0: the rewarded
                                     // and video countdowns, and the headless interstitial's
                                     // self-close
  std::string rewardType = "coins";  // what a watched rewarded video pays
  double rewardAmount = 10;
  // Adverts behave as in a headless run even in a window (events settle every
  // frame, a full-screen advert closes itself after `duration`): a recorded run
  // then meets them at the frames its headless replay does.
  bool asHeadless = false;
};

// What a watched rewarded video of `adUnitId` pays and says it paid, as the
// network's configuration of the unit gives it (an amount of 0: no reward). Units
// not set pay the settings' rewardType and rewardAmount. Any thread.
void setUnitReward(const std::string& adUnitId, Reward reward);
Reward unitReward(const std::string& adUnitId);

// Parses "fill=F,latency=S,duration=S" (any subset, any order; blanks allowed;
// empty text gives the defaults). Returns nullopt on a bad or unknown key or an
// out-of-range value and puts one line naming it in *error.
std::optional<AdSettings> parseAdSettings(std::string_view text, std::string* error = nullptr);
// The settings of an --ads flag value: on a bad value, one log line and the defaults.
AdSettings adSettingsFromFlag(std::string_view text);

// Replaces the settings; loads already under way keep their outcome and time.
void configure(const AdSettings& settings);
AdSettings settings();

// The subsystem that publishes the time to the SDK, handles the player's closing of
// full-screen placeholders and draws every placeholder in the GUI pass (order 900:
// above the UI, below the renderer's present). Applies settings.
std::shared_ptr<Subsystem> makeAdsSubsystem(AdSettings settings = {});

// Blocks until the worker has raised every event that is due at the last published
// time. The subsystem does this by itself in headless runs. From the worker thread
// (inside a handler) it returns at once.
void waitIdle();

// Stops the worker and forgets every banner, interstitial, handler and the state of
// the rewarded video and the video network; the settings go back to the defaults.
// Old handles become invalid. For tests; never call it from a handler.
void resetSdk();

// ---- Requests, sizes, positions ----

// What a load asks for. The game always sends an empty request.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> targeting;
  std::map<std::string, std::string> extras;
  bool empty() const {
    return keywords.empty() && testDevices.empty() && targeting.empty() && extras.empty();
  }
};

// Width and height in density-independent pixels (drawn 1:1 in screen pixels).
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize banner() { return {320, 50}; }  // the standard banner
  bool operator==(const AdSize&) const = default;
};

// Where a banner is anchored on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
const char* positionName(AdPosition p);  // "top", "bottom", "top-left", ...

// Identifies one registered handler; 0 is none.
using HandlerId = uint64_t;

// ---- Banners ----

struct BannerView;

// A banner owned by the SDK, reached through this small handle. The empty handle and
// the handle of a destroyed banner are invalid: calls through them write one log
// line and do nothing. A banner stays on screen until hidden or destroyed, whether
// or not anyone still holds its handle.
class Banner {
 public:
  Banner() = default;
  // A new banner, hidden and not loaded. A size that is not positive writes one log
  // line and gives the empty handle.
  static Banner create(const std::string& adUnitId, AdSize size, AdPosition position);

  // Starts loading; ignored while a load is under way. No result is reported to
  // the caller; a failed load is only logged.
  void load(const AdRequest& request) const;
  // Shown banners are drawn once loaded; hidden ones are not drawn.
  void show() const;
  void hide() const;
  void destroy() const;

  bool valid() const;
  bool isLoaded() const;
  uint64_t id() const { return id_; }
  bool operator==(const Banner&) const = default;

 private:
  friend std::vector<BannerView> visibleBanners();
  explicit Banner(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

// ---- Interstitials ----

// A full-screen advert owned by the SDK, reached through this handle (invalid
// handles as for banners). Loaded once a load has filled; showing uses the loaded
// advert up, so it reads not loaded again until the next load fills.
class Interstitial {
 public:
  Interstitial() = default;
  static Interstitial create(const std::string& adUnitId);

  // Starts loading; ignored while a load is under way or an advert is loaded.
  void load(const AdRequest& request) const;
  bool isLoaded() const;
  // Covers the screen with the advert when one is loaded (after any full-screen
  // advert already showing); otherwise writes one log line and does nothing.
  void show() const;
  void destroy() const;

  // Handlers run on the SDK's worker thread, in the order they were added.
  HandlerId onLoaded(std::function<void()> fn) const;
  HandlerId onFailedToLoad(std::function<void(const std::string& message)> fn) const;
  HandlerId onOpened(std::function<void()> fn) const;
  HandlerId onClosed(std::function<void()> fn) const;
  // The player clicked the advert itself, which would take them out of the game.
  HandlerId onLeftApplication(std::function<void()> fn) const;
  // Once this returns, the handler is not running and will not run again.
  void removeHandler(HandlerId id) const;

  bool valid() const;
  uint64_t id() const { return id_; }
  bool operator==(const Interstitial&) const = default;

 private:
  explicit Interstitial(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

// ---- The rewarded video ----

// A handle to the SDK's one rewarded-video object, the same for the life of the
// process. A default-constructed handle is empty (not yet fetched): calls through
// it write one log line and do nothing.
class RewardedVideo {
 public:
  RewardedVideo() = default;
  static RewardedVideo instance();

  // Starts loading for this ad unit; ignored while a load is under way or a video
  // is loaded. The loaded or failed-to-load event follows.
  void load(const AdRequest& request, const std::string& adUnitId) const;
  bool isLoaded() const;
  // Shows the loaded video: opened and started, a countdown of `duration` seconds,
  // then the reward; closed when the player closes it (headless: at once after the
  // reward). Closing during the countdown forfeits the reward. Not loaded: one log
  // line, nothing shown.
  void show() const;

  // Handlers run on the SDK's worker thread, in the order they were added.
  HandlerId onLoaded(std::function<void()> fn) const;
  HandlerId onFailedToLoad(std::function<void(const std::string& message)> fn) const;
  HandlerId onOpened(std::function<void()> fn) const;
  HandlerId onStarted(std::function<void()> fn) const;
  HandlerId onRewarded(std::function<void(const Reward&)> fn) const;
  HandlerId onClosed(std::function<void()> fn) const;
  HandlerId onLeftApplication(std::function<void()> fn) const;
  void removeHandler(HandlerId id) const;

  bool valid() const { return set_; }
  bool operator==(const RewardedVideo&) const = default;

 private:
  bool set_ = false;
};

// ---- What is on screen (tests and tools; main thread) ----

struct BannerView {
  Banner banner;
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  render::Rect rect;  // pixels, origin bottom left
};
// Banners that are shown and loaded, in the order they were created.
std::vector<BannerView> visibleBanners();

enum class FullScreenKind { Interstitial, Rewarded, Video };
struct FullScreenView {
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string adUnitId;       // the video network's game id for video adverts
  float remaining = 0;        // seconds of countdown left (0 when none or over)
  bool rewardEarned = false;  // rewarded video: the countdown has ended
  render::Rect closeRect;     // the close box the player clicks
};
// The full-screen advert on screen, if any (others may wait behind it).
std::optional<FullScreenView> fullScreenAd();
bool fullScreenAdShowing();

// What the placeholders print, so a screenshot tells adverts apart: a banner's
// size, position, network and ad unit ("Test ad 320x50 top · ad network" over
// the ad unit); a full-screen advert's network and ad unit ("ad network · UNIT",
// or "video network · game ID").
std::string bannerLabel(const BannerView& b);
std::string fullScreenSource(const FullScreenView& v);

}  // namespace sb::ads
