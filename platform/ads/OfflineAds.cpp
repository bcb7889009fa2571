/*
 * Parses the ad settings list and runs the engine-side half of the simulated networks. Network
 * objects record each client call in a shared core and queue their outcomes there; beginFrame()
 * delivers what has come due, so game handlers for queued work run at that point in the frame.
 * Full-screen ads pass through the same core, which times them against the cap and runs their
 * close callbacks. The subsystem exposes recorded calls and current state to probes, and
 * installation ties it to the engine once, together with the screen area kept free for the banner.
 */
#include "platform/ads/OfflineAds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>

#include "platform/ads/AdPlacement.h"
#include "platform/ads/OfflineNetworks.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Probe.h"

namespace rw {

using nlohmann::json;

// ---- The --ads list --------------------------------------------------------------------------

namespace {

// Strips spaces and tabs only. For " fill\t" b is 1 and e is 4, so four characters are kept; a
// blank string has no first character to find and gives an empty one.
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Matches the exact lower-case word and leaves out unchanged when it returns false.
bool parseFill(const std::string& value, OfflineAdsSettings::Fill& out) {
  if (value == "fill")
    out = OfflineAdsSettings::Fill::Fill;
  else if (value == "nofill")
    out = OfflineAdsSettings::Fill::NoFill;
  else
    return false;
  return true;
}

bool parseLumoMode(const std::string& value, OfflineAdsSettings::LumoMode& out) {
  if (value == "fill")
    out = OfflineAdsSettings::LumoMode::Fill;
  else if (value == "nofill")
    out = OfflineAdsSettings::LumoMode::NoFill;
  else if (value == "unsupported")
    out = OfflineAdsSettings::LumoMode::Unsupported;
  else
    return false;
  return true;
}

bool parseLumoResult(const std::string& value, lumo::ShowResult& out) {
  if (value == "finished")
    out = lumo::ShowResult::Finished;
  else if (value == "skipped")
    out = lumo::ShowResult::Skipped;
  else if (value == "failed")
    out = lumo::ShowResult::Failed;
  else
    return false;
  return true;
}

// "off", or "N/S": N full-screen ads (1 or more) in S seconds (more than 0).
bool parseCap(const std::string& value, FullScreenCap& out) {
  // Zero ads is the form that openFullScreen() and capLeft() read as no cap.
  if (value == "off") {
    out = {0, 0};
    return true;
  }
  // The trailing %c detects leftovers: "1/120" converts two items and passes, "1/120s" converts
  // three and is refused, "1/" converts one.
  int ads = 0;
  double seconds = 0;
  char extra = 0;
  // Written as !(seconds > 0) so that a NaN, which sscanf can read, is refused too; isfinite then
  // rules out infinity.
  if (std::sscanf(value.c_str(), "%d/%lf%c", &ads, &seconds, &extra) != 2 || ads < 1 ||
      !(seconds > 0) || !std::isfinite(seconds))
    return false;
  out = {ads, seconds};
  return true;
}

// Applies one "name=value" entry; returns the reason it was refused, or empty.
std::string applyEntry(const std::string& name, const std::string& value, OfflineAdsSettings& s) {
  // Shared start of the refusals, such as "--ads: admob=on: expected fill or nofill". The parsers
  // write straight into s, so the caller passes a scratch copy.
  const std::string bad = "--ads: " + name + "=" + value + ": expected ";
  if (name == "admob") return parseFill(value, s.admob) ? "" : bad + "fill or nofill";
  if (name == "startapp") return parseFill(value, s.startapp) ? "" : bad + "fill or nofill";
  if (name == "lumo")
    return parseLumoMode(value, s.lumo) ? "" : bad + "fill, nofill or unsupported";
  if (name == "lumo-result")
    return parseLumoResult(value, s.lumoResult) ? "" : bad + "finished, skipped or failed";
  if (name == "cap") return parseCap(value, s.cap) ? "" : bad + "off or ADS/SECONDS, such as 1/120";
  return "--ads: unknown name \"" + name +
         "\" (expected admob, startapp, lumo, lumo-result or cap)";
}

}  // namespace

bool parseOfflineAds(const std::string& list, OfflineAdsSettings& out, std::string& error) {
  // Entries go into a fresh set of defaults, copied to out only on success. Success therefore
  // replaces every field: loadLatency and autoCloseFullScreen, which the list cannot name, return
  // to their defaults, so set them after parsing.
  OfflineAdsSettings parsed;
  std::map<std::string, bool> seen;
  if (trimmed(list).empty()) {
    out = parsed;
    return true;
  }
  size_t start = 0;
  // The bound includes list.size() so that a trailing comma yields one last, empty entry:
  // "admob=fill," has 11 characters, start becomes 11, and the entry is refused rather than
  // ignored.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    // Without a further comma the length is huge and substr stops at the end of the list; start
    // then moves past the size, which ends the loop.
    std::string entry = trimmed(list.substr(start, comma - start));
    start = comma == std::string::npos ? list.size() + 1 : comma + 1;
    // Splits at the first equals sign, so "cap=1=2" has the value "1=2", which parseCap() refuses.
    size_t eq = entry.find('=');
    if (entry.empty() || eq == std::string::npos) {
      error = "--ads: entry \"" + entry + "\" is not name=value (in \"" + list + "\")";
      return false;
    }
    std::string name = trimmed(entry.substr(0, eq));
    std::string value = trimmed(entry.substr(eq + 1));
    // Names are compared after trimming, so "admob" and " admob " count as the same one. Looking
    // up a new name inserts it as false.
    if (seen[name]) {
      error = "--ads: " + name + " is given twice";
      return false;
    }
    seen[name] = true;
    if (auto reason = applyEntry(name, value, parsed); !reason.empty()) {
      error = reason;
      return false;
    }
  }
  out = parsed;
  return true;
}

// Built on first use and shared by the whole process, so configureOfflineAds() and
// installOfflineAds(engine) see the same object.
OfflineAdsSettings& offlineAdsSettings() {
  static OfflineAdsSettings settings;
  return settings;
}

// Call it before installation: installOfflineAds() returns networks that already exist without
// applying new settings. A bad list leaves the shared settings as they were.
bool configureOfflineAds(const std::string& list, std::string& error) {
  return parseOfflineAds(list, offlineAdsSettings(), error);
}

// ---- Trace -----------------------------------------------------------------------------------

json AdCall::toJson() const { return json{{"network", network}, {"call", call}, {"args", args}}; }

namespace offline {

// Keeps a plain pointer to the engine for its clock, so the engine must outlive the core.
Core::Core(Engine& engine, const OfflineAdsSettings& settings)
    : engine_(&engine), settings_(settings) {}

// Appends to a bounded list; the object handle is kept beside the call but left out of its JSON.
void Core::record(const char* network, const char* call, json args, uint64_t object) {
  if (calls_.size() >= kCallCapacity) {
    // A long soak keeps the newest calls; those already read go first.
    size_t drop = calls_.size() - kCallCapacity + 1;
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(drop));
    // Moves the read mark along with the erased front, so it still points at the same call: with
    // one call dropped, 5 becomes 4. It stops at 0 when unread calls were dropped as well.
    taken_ = taken_ > drop ? taken_ - drop : 0;
  }
  calls_.push_back({network, call, std::move(args), object});
}

// Copies the calls past the read mark and advances it; calls_ itself stays whole for calls(). A
// second take with nothing recorded in between is empty.
std::vector<AdCall> Core::takeCalls() {
  std::vector<AdCall> out(calls_.begin() + static_cast<std::ptrdiff_t>(taken_), calls_.end());
  taken_ = calls_.size();
  return out;
}

// Work must meet both conditions, a later frame and the real time. Asked at frame 100 and 5.0 s
// with no delay it is due at frame 101; with a delay of 0.5 s it also waits for 5.5 s. Zero delay
// therefore still lets the calling code finish first.
void Core::later(double delaySeconds, std::function<void()> work) {
  const TimeState& t = engine_->time();
  pending_.push_back({t.frameCount + 1, t.realtime + delaySeconds, std::move(work)});
}

// Splits the queue in one pass that keeps the order of asking, so items due together run in that
// order, not by due time.
void Core::deliverDue() {
  const TimeState& t = engine_->time();
  std::vector<Pending> due;
  std::vector<Pending> waiting;
  for (auto& p : pending_) {
    // A hair of slack so a latency of whole frames is not lost to rounding of real time.
    bool ready = t.frameCount >= p.dueFrame && t.realtime + 1e-9 >= p.dueRealtime;
    (ready ? due : waiting).push_back(std::move(p));
  }
  // Done before any work runs, because work may call later() and grow pending_. Such additions
  // wait for a later frame instead of disturbing the loop over due.
  pending_ = std::move(waiting);
  for (auto& p : due) {
    // The game's handlers run here, outside any hook, so nothing they throw may leave the frame.
    try {
      // Each item has its own try, so one failing handler does not stop the rest of the frame's
      // deliveries.
      p.work();
    } catch (const std::exception& e) {
      logError(std::string("Ad network event handler failed: ") + e.what());
    } catch (...) {
      logError("Ad network event handler failed: unknown error");
    }
  }
}

void Core::openFullScreen(std::string kind, std::function<void(bool clicked)> onClose) {
  uint64_t id = nextFullScreen_++;
  // The exit ad neither starts nor extends the cap.
  if (kind != "exit" && settings_.cap.ads > 0) {
    const double now = engine_->time().realtime;
    // Forgets openings that have left the window, which keeps the list short: with a 120 s cap, an
    // opening at 10 s goes once the clock reaches 130 s.
    std::erase_if(opened_, [&](double t) { return now >= t + settings_.cap.seconds; });
    opened_.push_back(now);
  }
  fullScreen_.push_back({id, std::move(kind), engine_->time().realtime, std::move(onClose)});
  // Closes by id on a later frame, so if the ad has already gone by then the call finds nothing
  // and has no effect. Capturing this is sound because the core owns the queue that holds the
  // work.
  if (settings_.autoCloseFullScreen) later(0, [this, id] { closeFullScreen(id, false); });
}

// The cap lifts when the oldest of the last `ads` full-screen ads is `seconds` old.
double Core::capLeft() const {
  const FullScreenCap& cap = settings_.cap;
  // Too few openings cannot fill the cap. The test also keeps the index below from wrapping under
  // zero.
  if (cap.ads <= 0 || opened_.size() < static_cast<size_t>(cap.ads)) return 0;
  // With a cap of 2 in 300 s and openings at 10 and 100, the index is 0 and the cap lifts at 310,
  // so at 250 there are 60 s left. Old openings are pruned only when another ad opens, hence the
  // clamp to zero.
  const double lifts = opened_[opened_.size() - static_cast<size_t>(cap.ads)] + cap.seconds;
  return std::max(0.0, lifts - engine_->time().realtime);
}

// Returns false for an id that is no longer open, so closing the same ad twice runs its callback
// once.
bool Core::closeFullScreen(uint64_t id, bool clicked) {
  for (auto it = fullScreen_.begin(); it != fullScreen_.end(); ++it) {
    if (it->id != id) continue;
    // The callback is moved out and the entry erased before it runs: it may open another ad, which
    // can invalidate the iterator, and the closed ad must no longer count as on screen.
    auto onClose = std::move(it->onClose);
    fullScreen_.erase(it);
    if (onClose) onClose(clicked);
    return true;
  }
  return false;
}

std::vector<FullScreenAd> Core::fullScreenAds() const {
  std::vector<FullScreenAd> out;
  for (auto& f : fullScreen_) out.push_back({f.id, f.kind, f.openedAt});
  return out;
}

void Core::showSplash(std::string theme) {
  // Headless runs only record the splash; a build that draws the ads shows it for 3 s.
  if (settings_.autoCloseFullScreen) return;
  // A second splash replaces the first and starts its 3 s again.
  splash_ = SplashScreen{std::move(theme), engine_->time().realtime + 3.0};
}

void Core::endSplashIfDue() {
  if (splash_ && engine_->time().realtime >= splash_->until) splash_.reset();
}

bool Core::closeTopFullScreen(bool clicked) {
  // The emptiness test comes first because back() on an empty list is undefined.
  return !fullScreen_.empty() && closeFullScreen(fullScreen_.back().id, clicked);
}

}  // namespace offline

// ---- The subsystem ---------------------------------------------------------------------------

OfflineAds::OfflineAds(Engine& engine, const OfflineAdsSettings& settings)
    : core_(std::make_shared<offline::Core>(engine, settings)),
      admob_(std::make_unique<offline::AdmobNetwork>(core_)),
      startapp_(std::make_unique<offline::StartAppNetwork>(core_)),
      lumo_(std::make_unique<offline::LumoNetwork>(core_)) {}

// Defined here, where the network classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
OfflineAds::~OfflineAds() = default;

admob::Client& OfflineAds::admob() { return *admob_; }
startapp::Client& OfflineAds::startapp() { return *startapp_; }
lumo::Service& OfflineAds::lumo() { return *lumo_; }

// Drives all queued work: without this call loads do not finish and ads do not close by
// themselves.
void OfflineAds::beginFrame() {
  core_->deliverDue();
  core_->endSplashIfDue();
}

const OfflineAdsSettings& OfflineAds::settings() const { return core_->settings(); }

// Loads under way keep the fill and delay they were asked with, but capLeft() reads the cap on
// each call, so a new cap counts at once.
void OfflineAds::setSettings(const OfflineAdsSettings& settings) { core_->setSettings(settings); }
const std::vector<AdCall>& OfflineAds::calls() const { return core_->calls(); }
std::vector<AdCall> OfflineAds::takeCalls() { return core_->takeCalls(); }

// Reports the newest object of each kind. One the game has released locks to null and reads as
// absent, as does a destroyed banner; a hidden banner is still described.
json OfflineAds::state() const {
  auto banner = core_->banner.lock();
  auto interstitial = core_->interstitial.lock();
  auto rewarded = core_->rewarded.lock();
  return json{{"banner", banner && !banner->destroyed() ? banner->describe() : json(nullptr)},
              {"interstitialLoaded", interstitial && interstitial->isLoaded()},
              {"rewardedLoaded", rewarded && rewarded->isLoaded()},
              {"startappReady", startapp_->anyReady()},
              {"lumoReady", lumo_->isReady()}};
}

// Advances the same read mark as takeCalls(), so calls taken by one are missing from the other.
json OfflineAds::probe() {
  json calls = json::array();
  for (const AdCall& c : takeCalls()) calls.push_back(c.toJson());
  json out = {{"calls", std::move(calls)}};
  out.update(state());
  return out;
}

// Must carry the same keys as probe(), so that readers need no special case for a run without the
// networks.
json OfflineAds::emptyProbe() {
  return json{{"calls", json::array()},  {"banner", nullptr},      {"interstitialLoaded", false},
              {"rewardedLoaded", false}, {"startappReady", false}, {"lumoReady", false}};
}

size_t OfflineAds::fullScreenCount() const { return core_->fullScreenCount(); }
std::vector<FullScreenAd> OfflineAds::fullScreenAds() const { return core_->fullScreenAds(); }
std::optional<SplashScreen> OfflineAds::splash() const { return core_->splash(); }
bool OfflineAds::closeFullScreen(bool clicked) { return core_->closeTopFullScreen(clicked); }

bool OfflineAds::clickBanner() {
  // The locked handle keeps the banner alive through click(), even if a handler drops the game's
  // own.
  auto banner = core_->banner.lock();
  if (!banner || !banner->visible()) return false;
  banner->click();
  return true;
}

std::optional<Rect> OfflineAds::bannerPlace(const AppServices& app) const {
  auto banner = core_->banner.lock();
  if (!banner || !banner->keepsPlace()) return std::nullopt;
  // Size and anchor are passed as their trace names, so a changed name must also be changed where
  // adplace::banner() reads it.
  return adplace::banner(admob::sizeName(banner->size()), admob::positionName(banner->position()),
                         adplace::Screen::of(app));
}

OfflineAds& installOfflineAds(Engine& engine) {
  return installOfflineAds(engine, offlineAdsSettings());
}

OfflineAds& installOfflineAds(Engine& engine, const OfflineAdsSettings& settings) {
  // Returns before the probes and kept areas are registered again; settings passed on a later call
  // are ignored.
  if (auto* existing = engine.subsystem<OfflineAds>()) return *existing;
  registerProbe("ads", [](Engine& e) {
    // Looks the subsystem up on each call instead of capturing it, so the probe still answers when
    // the networks are not installed.
    auto* ads = e.subsystem<OfflineAds>();
    return ads ? ads->probe() : OfflineAds::emptyProbe();
  });
  // The ads on screen, as the scripted runs' `ui` read-out lists them after the interface.
  registerProbe("ui:ads", [](Engine& e) {
    json out = json::array();
    auto* ads = e.subsystem<OfflineAds>();
    if (!ads) return out;
    const Vec2 screen = e.app().screenSize();
    for (const adplace::OnScreen& ad : adplace::onScreen(*ads, adplace::Screen::of(e.app()))) {
      const Rect& r = ad.rect;
      // Flips y from a bottom-left to a top-left origin: on a screen 640 high, an ad at y 0 with
      // height 50 is listed at 640 - 0 - 50 = 590.
      out.push_back({{"path", ad.path},
                     {"rect", {r.x, screen.y - r.y - r.height, r.width, r.height}},
                     {"button", true},
                     {"textHeight", nullptr}});
    }
    return out;
  });
  OfflineAds& ads = engine.addSubsystem(std::make_unique<OfflineAds>(engine, settings));
  // The interface keeps clear of the banner.
  engine.app().setKeptAreas([&engine] {
    // Worked out on each query, so the area follows the banner as it is created, hidden or
    // destroyed. With no banner to keep clear of, the list is empty.
    std::vector<Rect> kept;
    if (auto* offline = engine.subsystem<OfflineAds>())
      if (auto place = offline->bannerPlace(engine.app())) kept.push_back(*place);
    return kept;
  });
  return ads;
}

}  // namespace rw
