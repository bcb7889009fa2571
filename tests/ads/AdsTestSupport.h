// Small helpers shared by the advertising tests: an engine with the offline networks, the log
// lines written since the last look, and the recorded client calls by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsModule.h"
#include "platform/ads/OfflineAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw::test {

inline std::vector<rw::LogEntry> newLog() { return rw::LogRecord::instance().takeNew(); }

inline std::vector<std::string> newLogTexts() {
  std::vector<std::string> out;
  for (auto& e : newLog()) out.push_back(e.text);
  return out;
}

inline std::vector<std::string> callNames(const std::vector<rw::AdCall>& calls) {
  std::vector<std::string> out;
  for (auto& c : calls) out.push_back(c.network + "." + c.call);
  return out;
}

inline std::vector<rw::AdCall> callsNamed(const std::vector<rw::AdCall>& calls,
                                          const std::string& network, const std::string& call) {
  std::vector<rw::AdCall> out;
  for (auto& c : calls)
    if (c.network == network && c.call == call) out.push_back(c);
  return out;
}

// Settings without the networks' cap on full-screen ads, for tests of what each ad does one
// after another (the cap has tests of its own).
inline rw::OfflineAdsSettings uncapped(rw::OfflineAdsSettings s = {}) {
  s.cap = rw::FullScreenCap::none();
  return s;
}

// An engine with the offline networks; the log echo is off so expected warnings stay quiet.
// Unless a test says otherwise, the networks fill every full-screen ad (no cap).
class AdsFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { registerAdsTypes(); }
  void SetUp() override {
    rw::LogRecord::instance().clear();
    rw::LogRecord::instance().setEcho(false);
  }
  void TearDown() override { rw::LogRecord::instance().setEcho(true); }
  rw::OfflineAds& install(const rw::OfflineAdsSettings& settings = uncapped()) {
    ads = &rw::installOfflineAds(engine, settings);
    return *ads;
  }
  void frames(int n = 1) { engine.runFrames(n, 1.f / 60); }

  rw::Engine engine;
  rw::OfflineAds* ads = nullptr;
};

}  // namespace rw::test
