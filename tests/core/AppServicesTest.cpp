// The application services' screen and phone manners: the pixel density and the safe area
// keep to what a screen can have, a buzz is recorded only where the platform can buzz, and
// keeping the screen on reaches the platform once per change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/AppServices.h"

namespace rw::test {
namespace {

TEST(AppServicesScreen, DensityAndSafeAreaKeepToWhatAScreenCanHave) {
  AppServicesHeadless app;
  EXPECT_FLOAT_EQ(app.pixelDensity(), 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float given, kept;
  };
  for (const Case& c : {Case{3, 3}, Case{0.25f, 0.25f}, Case{16, 16}, Case{0.1f, 1}, Case{17, 1},
                        Case{0, 1}, Case{-2, 1}, Case{nan, 1}, Case{inf, 1}}) {
    app.setPixelDensity(c.given);
    EXPECT_FLOAT_EQ(app.pixelDensity(), c.kept) << c.given;
  }
  app.setSafeArea({141, -5, nan, inf});
  EXPECT_EQ(app.safeArea(), (ScreenInsets{141, 0, 0, 0}));
}

// A platform that records what reaches it.
class Phone : public AppServicesHeadless {
 public:
  bool buzzes = true;
  std::vector<int> buzzed;
  std::vector<bool> keptOn;
  bool canVibrate() const override { return buzzes; }

 protected:
  void buzz(int ms) override { buzzed.push_back(ms); }
  void keepScreenOn(bool on) override { keptOn.push_back(on); }
};

TEST(AppServicesPhone, ABuzzReachesAPlatformThatCanBuzz) {
  Phone phone;
  phone.vibrate(25);
  phone.vibrate(0);
  phone.vibrate(-3);
  EXPECT_EQ(phone.buzzed, std::vector<int>{25});
  EXPECT_EQ(phone.vibrations(), std::vector<int>{25});
  phone.buzzes = false;
  phone.vibrate(40);
  EXPECT_EQ(phone.buzzed, std::vector<int>{25}) << "a computer has nothing to buzz";
}

TEST(AppServicesPhone, TheScreenKeptOnReachesThePlatformOncePerChange) {
  Phone phone;
  for (bool on : {true, true, false, false, true}) phone.setScreenKeptOn(on);
  EXPECT_EQ(phone.keptOn, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(phone.screenKeptOn());
}

}  // namespace
}  // namespace rw::test
