// ScratchDir: a fresh folder for one test's files, removed with everything in it (even
// files a test made unreadable) when the test ends.
#pragma once

#include <filesystem>

namespace rw::reliability {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace rw::reliability
