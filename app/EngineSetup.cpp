#include "app/EngineSetup.h"

#include "aircombat/AirCombatModule.h"
#include "app/RunVerifier.h"
#include "app/SaveData.h"
#include "app/SceneTable.h"
#include "assets/gen/GameArt.h"
#include "frontend/FrontendModule.h"
#include "online/WorldBoard.h"
#include "platform/ads/OfflineAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/UiSystem.h"
#include "props/PropsModule.h"
#include "race/AuthorRun.h"
#include "race/FocusPause.h"

namespace rw::app {

namespace {

bool installServices(Engine& engine, const Options& options, std::string& error,
                     Platform& platform) {
  // A scripted run keeps its promise that every load fills, unless it asks for the cap that
  // a player's game has.
  if (options.script) offlineAdsSettings().cap = FullScreenCap::none();
  // The ad module's own reason already names the option and the entry at fault.
  if (options.ads && !configureOfflineAds(*options.ads, error)) return false;
  if (platform.adsStayUntilClosed) {
    offlineAdsSettings().autoCloseFullScreen = false;
    // A short wait, as a real network would take, so the flows look as they will.
    offlineAdsSettings().loadLatency = 0.3;
  }
  installOfflineAds(engine);
  installPhysics(engine);
  // Every scene can name the game's art, whichever scene the run starts in.
  installGameArt(engine);
  installAudio(engine, std::move(platform.audio));
  installRender(engine);
  installUi(engine);
  installGui(engine);
  std::unique_ptr<HttpService> network = std::move(platform.network);
  if (!network) network = std::make_unique<HttpHeadless>();
  WorldBoard& board =
      installWorldBoard(engine, std::move(network), options.board, platform.pageOrigin);
  // A world record is raced only once this game's own replay of it holds.
  board.setRunCheck([&engine](std::string_view file) {
    const RunVerdict verdict = RunVerifier(engine).verify(file);
    CheckedRun checked;
    checked.valid = verdict.valid();
    checked.course = verdict.course;
    checked.time = verdict.time.value_or(0);
    checked.ghost = verdict.ghost;
    checked.reason = verdict.reason;
    return checked;
  });
  return true;
}

}  // namespace

void registerGameTypes() {
  // The modules at the top of the game; each registers those it builds on first (the front
  // end the race, the game online and the ads, the air combat the weapon package, the
  // props the helicopter, and all of them the engine's layers).
  registerFrontendTypes();
  registerAirCombatTypes();
  registerPropsTypes();
}

bool setUpEngine(Engine& engine, const Options& options, std::string& error, Platform platform) {
  registerGameTypes();
  const bool playerSession = platform.desktop && !options.reproducible();
  SaveData save = openSaveData(options, playerSession);
  engine.setPrefs(std::move(save.prefs));
  std::unique_ptr<AppServicesHeadless> services = std::move(platform.services);
  if (!services) services = std::make_unique<AppServicesHeadless>();
  services->setDataFolder(std::move(save.folder));
  services->setFocusListener([&engine](bool focused) {
    if (!focused) pauseRaceOnFocusLoss(engine);
  });
  services->setNetworkReachable(options.networkReachable);
  services->setScreenSize(options.screen);
  services->setPixelDensity(options.pixelDensity);
  services->setSafeArea(options.safeArea);
  engine.setApp(std::move(services));
  Random::setSeed(options.seed);
  engine.time().fixedDeltaTime = options.physicsStep;
  if (options.record && !platform.desktop)
    logWarning(
        "--record writes a replay of the window build's input; a headless run has no "
        "player input to record, so it is ignored");
  if (!installServices(engine, options, error, platform)) return false;
  registerGameScenes(engine, assetDir());
  installAuthorRuns(engine, assetDir() / "author");
  return true;
}

}  // namespace rw::app
