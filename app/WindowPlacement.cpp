/*
 * Keeps the window's size and full-screen state in a small JSON file and reads it back strictly.
 * Loading goes from checks on the file itself to parse, which uses side for each dimension; the
 * first failure fills one problem text, which loading logs once before it returns nothing. Saving
 * writes the same three keys that parse insists on, so the two must change together.
 */
#include "app/WindowPlacement.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"

namespace rw::app {

namespace fs = std::filesystem;

namespace {

// Far more than the file ever holds: anything larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;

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
  // With exceptions turned off, bad text comes back as a discarded value, so a syntax error is
  // reported below instead of thrown.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    problem = "it is not a JSON object";
    return std::nullopt;
  }
  const auto width = side(doc, "width");
  const auto height = side(doc, "height");
  const auto full = doc.find("fullscreen");
  if (!width || !height) {
    problem = "width and height must be whole numbers from " + std::to_string(kMinWindowSide) +
              " to " + std::to_string(kMaxWindowSide);
    return std::nullopt;
  }
  if (full == doc.end() || !full->is_boolean()) {
    problem = "fullscreen must be true or false";
    return std::nullopt;
  }
  return WindowPlacement{*width, *height, full->get<bool>()};
}

}  // namespace

fs::path windowPlacementFile(const fs::path& dataFolder) { return dataFolder / "window.json"; }

std::optional<WindowPlacement> loadWindowPlacement(const fs::path& dataFolder) {
  const fs::path file = windowPlacementFile(dataFolder);
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present and gets a
  // warning, while a missing file returns quietly.
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::string problem;
  std::optional<WindowPlacement> placement;
  if (!fs::is_regular_file(file, ec)) {
    problem = "it is not a regular file";
  } else if (fs::file_size(file, ec) > kMaxFileBytes) {
    problem = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
  } else if (std::ifstream in(file, std::ios::binary); !in) {
    problem = "it cannot be read";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    placement = parse(text.str(), problem);
  }
  if (!placement)
    logWarning("The window settings in '" + file.string() + "' are not usable (" + problem +
               "); the window opens at its usual size.");
  return placement;
}

bool saveWindowPlacement(const fs::path& dataFolder, const WindowPlacement& p) {
  const fs::path file = windowPlacementFile(dataFolder);
  const std::string text =
      nlohmann::json{{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}}
          .dump() +
      "\n";
  // The helper reports failure as text; an empty string means the file was replaced.
  const std::string failure = replaceFileAtomically(file, text);
  if (!failure.empty())
    logWarning("Could not save the window settings to '" + file.string() + "': " + failure + ".");
  return failure.empty();
}

}  // namespace rw::app
