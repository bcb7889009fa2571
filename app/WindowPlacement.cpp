#include "app/WindowPlacement.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/KeptFile.h"
#include "platform/core/Log.h"

namespace rw::app {

namespace fs = std::filesystem;

namespace {

// Far more than the file ever holds: anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 4096;

std::optional<int> side(const nlohmann::json& doc, const char* key) {
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
  // Read wide and range-checked before the cast, so 5000000000 is refused rather than wrapped into
  // a plausible int.
  const auto v = it->get<long long>();
  if (v < kMinWindowSide || v > kMaxWindowSide) return std::nullopt;
  return static_cast<int>(v);
}

// What is wrong with the file's text, or the placement it holds.
std::optional<WindowPlacement> parse(const std::string& text, std::string& problem) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    problem = "is not a JSON object";
    return std::nullopt;
  }
  const auto width = side(doc, "width");
  const auto height = side(doc, "height");
  const auto full = doc.find("fullscreen");
  if (!width || !height) {
    problem = "has a width or height that is no whole number from " +
              std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
    return std::nullopt;
  }
  if (full == doc.end() || !full->is_boolean()) {
    problem = "has a fullscreen that is neither true nor false";
    return std::nullopt;
  }
  return WindowPlacement{*width, *height, full->get<bool>()};
}

}  // namespace

fs::path windowPlacementFile(const fs::path& dataFolder) {
  return dataFolder / kWindowPlacementName;
}

namespace {

KeptFile keptFile(const fs::path& dataFolder) {
  return KeptFile(windowPlacementFile(dataFolder), kMaxFileBytes);
}

// The placement the file holds, or nothing; a damaged file is set aside on the way, with a
// warning that says how the window opens. False in `writable` when nothing may be written
// in the file's place.
std::optional<WindowPlacement> readPlacement(KeptFile& file, bool& writable) {
  writable = true;
  for (int look = 0; look < 2; ++look) {
    const std::string where = file.describe(kWindowPlacementName);
    const KeptFile::Read read = file.read();
    if (read.kind == KeptFile::Read::Kind::Missing) return std::nullopt;
    std::string problem = read.problem;
    if (read.kind == KeptFile::Read::Kind::Contents)
      if (auto placement = parse(read.bytes, problem)) return placement;
    const KeptFile::Aside aside = file.setAside(read);
    logWarning("Window settings file " + where + " " + problem +
               "; the window opens at its usual size. " + aside.sentence);
    writable = aside.outcome != KeptFile::Aside::Outcome::InMemory;
    if (aside.outcome != KeptFile::Aside::Outcome::Gone) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<WindowPlacement> loadWindowPlacement(const fs::path& dataFolder) {
  KeptFile file = keptFile(dataFolder);
  bool writable = true;
  return readPlacement(file, writable);
}

bool saveWindowPlacement(const fs::path& dataFolder, const WindowPlacement& p) {
  // What is there now is looked at first: a file damaged since the window opened is set
  // aside before it is replaced, and one that cannot be moved is left as it is.
  KeptFile file = keptFile(dataFolder);
  bool writable = true;
  readPlacement(file, writable);
  if (!writable) return false;
  const std::string text =
      nlohmann::json{{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}}
          .dump() +
      "\n";
  const std::string failure = file.write(text);
  if (!failure.empty())
    logWarning("Could not save the window settings to " + file.describe(kWindowPlacementName) +
               ": " + failure + ".");
  return failure.empty();
}

}  // namespace rw::app
