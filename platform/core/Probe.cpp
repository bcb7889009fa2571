/*
 * Stores probe functions in a map by name, the latest registration winning.
 */
#include "platform/core/Probe.h"

#include <map>

namespace rw {

namespace {
// Built on first call, so registrations during static initialisation find it ready.
std::map<std::string, ProbeFn>& probes() {
  static std::map<std::string, ProbeFn> table;
  return table;
}
}  // namespace

void registerProbe(const std::string& name, ProbeFn probe) { probes()[name] = std::move(probe); }

const ProbeFn* findProbe(const std::string& name) {
  auto it = probes().find(name);
  return it == probes().end() ? nullptr : &it->second;
}

}  // namespace rw
