// Ringwake: a jet-ski time trial through chains of rings.
#include "app/Main.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/EngineSetup.h"
#include "app/Options.h"
#include "app/RunVerifier.h"
#include "app/SaveData.h"
#include "app/SceneTable.h"
#include "app/ScriptRunner.h"
#include "app/WindowGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "race/RunFile.h"

namespace {

using rw::app::Options;

constexpr int kUsageError = 2;

// A run that cannot start says why on standard error; a scripted run also says it as its
// one JSON line, so a caller reading standard output learns it too.
int startFailed(const Options& options, const std::string& message) {
  std::fprintf(stderr, "ringwake: %s\n", message.c_str());
  if (options.script)
    std::cout << nlohmann::json{{"error", message}, {"line", 0}}.dump() << std::endl;
  return kUsageError;
}

// Without a script the first scene runs three seconds of game time and the run says
// what happened: a smoke test of the build and the scene files.
int runUnscripted(rw::Engine& engine, const Options& options) {
  engine.runFrames(static_cast<int>(3.f / options.dt + 0.5f), options.dt);
  std::printf("Headless run: scene \"%s\" ran %llu frames, %.2f s of game time; %zu objects.\n",
              engine.activeSceneName().c_str(),
              static_cast<unsigned long long>(engine.time().frameCount), engine.time().time,
              engine.objectCount());
  return 0;
}

// Reads a run file, or standard input, no further than the largest a run file may be: what
// lies past it is not read (the verifier refuses the file for its size).
bool readRunFile(const std::string& name, std::string& bytes, std::string& error) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) {
      error = "cannot open the run file " + name;
      return false;
    }
    in = &file;
  }
  bytes.resize(rw::RunFile::kMaxBytes + 1);
  in->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in->gcount()));
  if (in->bad()) {
    error = "cannot read the run file " + name;
    return false;
  }
  return true;
}

// `--verify`: one JSON line on standard output, and the verdict's exit status.
int runVerify(const Options& options) {
  rw::app::RunVerdict verdict;
  std::string bytes, error;
  std::unique_ptr<rw::Engine> engine;
  if (!readRunFile(*options.verify, bytes, error)) {
    verdict.reason = error;
  } else if (!(engine = rw::app::headlessVerifierEngine(error))) {
    verdict.reason = "the game cannot replay runs: " + error;
  } else {
    verdict = rw::app::RunVerifier(*engine).verify(bytes);
  }
  std::cout << verdict.line() << std::endl;
  return verdict.exitStatus();
}

int runScript(rw::Engine& engine, const Options& options) {
  rw::app::ScriptRunner runner(engine, options.dt, std::cout);
  if (*options.script == "-") return runner.run(std::cin);
  std::ifstream in(*options.script);
  if (!in) {
    std::cout
        << nlohmann::json{{"error", "cannot open script " + *options.script}, {"line", 0}}.dump()
        << std::endl;
    return rw::app::ScriptRunner::kCommandError;
  }
  return runner.run(in);
}

}  // namespace

int ringwakeMain(int argc, char** argv) {
  Options options;
  std::string error;
  if (!rw::app::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "ringwake: %s\n", error.c_str());
    return kUsageError;
  }
  if (options.help) {
    std::printf(
        "Ringwake %s: a jet-ski time trial through chains of rings.\n\n%s\n"
        "Game data: %s\nSaved progress: %s\n",
        RINGWAKE_VERSION, rw::app::optionsHelp().c_str(), rw::app::assetDir().c_str(),
        rw::app::userDataFolder().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("ringwake %s\n", RINGWAKE_VERSION);
    return 0;
  }
  if (options.verify) return runVerify(options);
  if (!options.headless) {
    std::string why;
    if (rw::app::windowAvailable(why)) return rw::app::runWindowGame(options);
    std::fprintf(stderr, "ringwake: %s\n", why.c_str());
  }
  rw::Engine engine;
  if (!rw::app::setUpEngine(engine, options, error)) return startFailed(options, error);
  if (auto problem = rw::app::sceneProblem(options.scene, rw::app::assetDir()))
    return startFailed(options, "--scene: " + *problem);
  if (!engine.loadSceneNow(options.scene))
    return startFailed(options, "the scene \"" + options.scene +
                                    "\" could not be loaded (its errors are in the log)");
  return options.script ? runScript(engine, options) : runUnscripted(engine, options);
}
