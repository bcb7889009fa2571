// WindowPlacement: the window's size and full-screen state, remembered between runs in
// the data folder's window.json, apart from the game's own preference keys:
//
//   {"width": 1280, "height": 720, "fullscreen": false}
//
// The size is the windowed one (kept while the window is full screen), in window
// coordinates. A missing file opens the window at the size the run asks for. The file keeps
// the rules of every file the game keeps (KeptFile): a damaged one is reported and set aside
// as "window.json.corrupt-N" before a new one is written, and a path that holds no regular
// file, or a damaged file that cannot be moved, is never written.
#pragma once

#include <filesystem>
#include <optional>

namespace rw::app {

struct WindowPlacement {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

// Each side of a remembered window, in window coordinates.
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

// The file's name in the data folder.
inline constexpr const char* kWindowPlacementName = "window.json";
std::filesystem::path windowPlacementFile(const std::filesystem::path& dataFolder);
// The placement kept in the data folder; nullopt when there is none or it is damaged.
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& dataFolder);
// False, with a warning in the log, when it could not be written.
bool saveWindowPlacement(const std::filesystem::path& dataFolder, const WindowPlacement& p);

}  // namespace rw::app
