/*
 * Mounts a tmpfs of a chosen size and remembers in mounted_ whether that worked, which decides if
 * the destructor unmounts it; fill() then uses up the space with a file of its own.
 */
#include "tests/reliability/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace rw::reliability {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(fs::path at, std::size_t bytes) : at_(std::move(at)) {
  std::error_code ec;
  fs::create_directories(at_, ec);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    why_ = "a small disk cannot be mounted here (" + std::generic_category().message(errno) +
           "); it needs root";
  }
}

SmallDisk::~SmallDisk() {
  // Detaching succeeds even while a file on the disk is still open.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

void SmallDisk::fill(std::size_t room) {
  struct statvfs disk {};
  if (::statvfs(at_.c_str(), &disk) != 0) return;
  const std::size_t page = disk.f_bsize;
  const std::size_t free = static_cast<std::size_t>(disk.f_bavail) * page;
  if (free <= room) return;
  // Rounds down to whole pages, so at least `room` stays free: with 40960 bytes free, 4096-byte
  // pages and room 5000, 8 pages are written and 8192 bytes remain.
  std::size_t left = (free - room) / page * page;
  const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  const std::vector<char> chunk(page, 'f');
  while (left > 0 && ::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(page))
    left -= page;
  ::close(fd);
}

}  // namespace rw::reliability
