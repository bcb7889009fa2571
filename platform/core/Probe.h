// Probes: named read-outs of a service's recorded state for scripted runs and tests
// ("ads", "audio", "gui"). A module registers its probe at start-up; the scripted-run
// `get` looks it up by name, so the runner needs no knowledge of the module.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace rw {

class Engine;
using ProbeFn = std::function<nlohmann::json(Engine&)>;

void registerProbe(const std::string& name, ProbeFn probe);
// Null when no module registered that name.
const ProbeFn* findProbe(const std::string& name);

}  // namespace rw
