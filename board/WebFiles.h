// WebFiles: the web build's files served from the board's own origin (`--web DIR`), so the
// page and its board need no cross-origin rules. Only regular files that really lie under
// the folder are served: a path with "..", a hidden name (".git"), a backslash or a NUL is
// not found, and a link that leads out of the folder is not followed out of it.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>

namespace rw::board {

class WebFiles {
 public:
  // Throws std::runtime_error when `root` is not a folder.
  explicit WebFiles(const std::filesystem::path& root);

  // Answers a GET of `path` (the request's decoded path); false when no file is there.
  bool serve(const std::string& path, httplib::Response& res) const;

 private:
  std::filesystem::path root_;
};

}  // namespace rw::board
