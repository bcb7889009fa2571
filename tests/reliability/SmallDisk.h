// SmallDisk: a folder on a disk of its own with little or no room left (a tmpfs of a few
// pages, mounted for one test and unmounted after), to see what the game does when a save
// finds the disk full. Mounting needs the right to (root); where it is refused, mounted()
// is false and why() says so, and the test skips the case.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace rw::reliability {

class SmallDisk {
 public:
  // Mounts the disk on `at`, which must be an empty folder.
  explicit SmallDisk(std::filesystem::path at, std::size_t bytes = 1024 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return at_; }
  // Takes up the room left but `room` bytes (whole pages), with a file of its own.
  void fill(std::size_t room = 0);

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace rw::reliability
