#include "app/EngineSetup.h"

#include "app/SaveData.h"
#include "app/SceneTable.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "race/FocusPause.h"

// Each service joins the game when its module is part of the build.
#if defined(RINGWAKE_HAVE_PHYSICS) && __has_include("platform/physics/PhysicsWorld.h")
#include "platform/physics/PhysicsWorld.h"
#define RINGWAKE_INSTALL_PHYSICS 1
#endif
#if defined(RINGWAKE_HAVE_AUDIO) && __has_include("platform/audio/AudioSystem.h")
#include "platform/audio/AudioSystem.h"
#define RINGWAKE_INSTALL_AUDIO 1
#endif
#if defined(RINGWAKE_HAVE_RENDER) && __has_include("platform/render/RenderSystem.h")
#include "platform/render/RenderSystem.h"
#define RINGWAKE_INSTALL_RENDER 1
#endif
#if defined(RINGWAKE_HAVE_UI) && __has_include("platform/ui/UiSystem.h") && \
                                               __has_include("platform/ui/GuiSystem.h")
#include "platform/ui/GuiSystem.h"
#include "platform/ui/UiSystem.h"
#define RINGWAKE_INSTALL_UI 1
#endif
#if defined(RINGWAKE_HAVE_ART) && __has_include("assets/gen/GameArt.h")
#include "assets/gen/GameArt.h"
#define RINGWAKE_INSTALL_ART 1
#endif
#if defined(RINGWAKE_HAVE_ADS) && __has_include("platform/ads/OfflineAds.h")
#include "platform/ads/OfflineAds.h"
#define RINGWAKE_INSTALL_ADS 1
#endif

namespace rw::app {

namespace {

bool installServices(Engine& engine, const Options& options, std::string& error,
                     Platform& platform) {
#ifdef RINGWAKE_INSTALL_ADS
  // The ad module's own reason already names the option and the entry at fault.
  if (options.ads && !configureOfflineAds(*options.ads, error)) return false;
  if (platform.adsStayUntilClosed) {
    offlineAdsSettings().autoCloseFullScreen = false;
    // A short wait, as a real network would take, so the flows look as they will.
    offlineAdsSettings().loadLatency = 0.3;
  }
  installOfflineAds(engine);
#else
  if (options.ads) {
    error = "--ads: this build has no offline ad networks";
    return false;
  }
#endif
#ifdef RINGWAKE_INSTALL_PHYSICS
  installPhysics(engine);
#endif
#ifdef RINGWAKE_INSTALL_ART
  // Every scene can name the game's art, whichever scene the run starts in.
  installGameArt(engine);
#endif
#ifdef RINGWAKE_INSTALL_AUDIO
  installAudio(engine, std::move(platform.audio));
#endif
#ifdef RINGWAKE_INSTALL_RENDER
  installRender(engine);
#endif
#ifdef RINGWAKE_INSTALL_UI
  installUi(engine);
  installGui(engine);
#endif
  (void)engine;
  return true;
}

}  // namespace

bool setUpEngine(Engine& engine, const Options& options, std::string& error, Platform platform) {
  const bool playerSession = platform.desktop && !options.reproducible();
  SaveData save = openSaveData(options, playerSession);
  engine.setPrefs(std::move(save.prefs));
  std::unique_ptr<AppServicesHeadless> services;
  if (platform.desktop)
    services = std::make_unique<AppServicesDesktop>();
  else
    services = std::make_unique<AppServicesHeadless>();
  services->setDataFolder(std::move(save.folder));
  services->setFocusListener([&engine](bool focused) {
    if (!focused) pauseRaceOnFocusLoss(engine);
  });
  services->setNetworkReachable(options.networkReachable);
  services->setScreenSize(options.screen);
  engine.setApp(std::move(services));
  Random::setSeed(options.seed);
  engine.time().fixedDeltaTime = options.physicsStep;
  if (options.record && !platform.desktop)
    logWarning(
        "--record writes a replay of the window build's input; a headless run has no "
        "player input to record, so it is ignored");
  if (!installServices(engine, options, error, platform)) return false;
  registerGameScenes(engine, assetDir());
  return true;
}

}  // namespace rw::app
