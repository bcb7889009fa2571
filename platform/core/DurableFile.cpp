#include "platform/core/DurableFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

// Built by appending: GCC 12 warns falsely about "'" + std::string at -O2.
std::string pathText(const fs::path& p) {
  std::string out(1, '\'');
  out += p.string();
  out += '\'';
  return out;
}

namespace {

// Links followed before giving up, as the system itself does (its ELOOP limit).
constexpr int kMaxLinks = 40;
// Names tried for a temporary file before giving up: a name is only taken when a killed
// writer with the same process id left its file behind.
constexpr int kMaxTemporaryNames = 100;
// Bad files are renamed to the first free "<file>.corrupt-N"; past this many the player's
// folder is clearly in trouble and the caller keeps its data in memory instead.
constexpr int kMaxAsideNames = 10000;
constexpr std::string_view kTemporaryMark = ".tmp-";

std::function<void(const fs::path&)>& changeListener() {
  static std::function<void(const fs::path&)> listener;
  return listener;
}

void changed(const fs::path& file) {
  if (const auto& listener = changeListener()) listener(file);
}

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// What a path that is not a regular file holds, worded to follow its name.
std::string notAFile(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path directoryOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The path `file` finally names once its symbolic links are followed; relative links start
// from the link's own folder. A dangling link names its missing target.
std::optional<fs::path> linkTarget(fs::path file, std::string& failure) {
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) {
      failure = "could not read the link " + pathText(file) + " (" +
                errnoText(n < 0 ? errno : ENAMETOOLONG) + ")";
      return std::nullopt;
    }
    target.resize(static_cast<size_t>(n));
    const fs::path next(target);
    file = next.is_absolute() ? next : directoryOf(file) / next;
  }
  failure = pathText(file) + " is reached through too many symbolic links";
  return std::nullopt;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Creates a temporary file beside `file` that no other writer can have open: a name of
// this process's own, created only if it does not exist yet.
int createTemporary(const fs::path& file, fs::path& tmp, std::string& failure,
                    FileAccess access) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
    tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          access == FileAccess::OwnerOnly ? 0600 : 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      failure = "could not create " + pathText(tmp) + " (" + errnoText(errno) + ")";
      return -1;
    }
  }
  failure = "could not create a temporary file beside " + pathText(file) + " (no free name)";
  return -1;
}

// Writes the temporary file to disk completely. Returns what failed, or empty.
std::string writeTemporary(int fd, const fs::path& tmp, std::string_view text) {
  std::string failure;
  if (!writeAll(fd, text)) {
    failure = "could not write " + pathText(tmp) + " (" + errnoText(errno) + ")";
  } else if (::fsync(fd) != 0) {
    failure = "could not flush " + pathText(tmp) + " (" + errnoText(errno) + ")";
  }
  if (::close(fd) != 0 && failure.empty()) {
    failure = "could not close " + pathText(tmp) + " (" + errnoText(errno) + ")";
  }
  return failure;
}

}  // namespace

std::string syncDirectory(const fs::path& dir) {
  // Filesystems that cannot flush a directory answer EINVAL; their renames are as durable
  // as they get.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "could not open directory " + pathText(dir) + " (" + errnoText(errno) + ")";
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int err = errno;
  ::close(fd);
  if (!synced) return "could not flush directory " + pathText(dir) + " (" + errnoText(err) + ")";
  return {};
}

std::string replaceFileAtomically(const fs::path& file, std::string_view text, FileAccess access) {
  std::string failure;
  const std::optional<fs::path> target = linkTarget(file, failure);
  if (!target) return failure;
  // A rename would put a regular file in the place of a device or a pipe (a link to
  // /dev/zero would replace the device itself, given the rights): such a target is never
  // the game's to write.
  if (struct stat st{}; ::lstat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return pathText(*target) + " " + notAFile(st) + ", so it is left as it is";
  const fs::path dir = directoryOf(*target);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "could not create directory " + pathText(dir) + " (" + ec.message() + ")";
  fs::path tmp;
  const int fd = createTemporary(*target, tmp, failure, access);
  if (fd < 0) return failure;
  failure = writeTemporary(fd, tmp, text);
  if (failure.empty() && ::rename(tmp.c_str(), target->c_str()) != 0) {
    failure = "could not rename " + pathText(tmp) + " over " + pathText(*target) + " (" +
              errnoText(errno) + ")";
  }
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return failure;
  }
  // The file holds the new text from the rename on, flushed or not.
  changed(*target);
  return syncDirectory(dir);
}

namespace {

FileProbe problemProbe(std::string problem, bool movable, FileIdentity identity = {}) {
  return {FileProbe::Kind::Problem, {}, std::move(problem), movable, identity};
}

std::string sizeText(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileProbe readOpenFile(int fd, off_t sizeHint, std::size_t maxBytes, FileIdentity identity) {
  if (sizeHint > static_cast<off_t>(maxBytes)) {
    return problemProbe(
        "is larger than " + sizeText(maxBytes) + " (" + std::to_string(sizeHint) + " bytes)", true,
        identity);
  }
  std::string text;
  std::array<char, 16384> chunk;
  while (text.size() <= maxBytes) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return problemProbe("could not be read (" + errnoText(errno) + ")", true, identity);
    if (got == 0) return {FileProbe::Kind::Contents, std::move(text), {}, true, identity};
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return problemProbe("is larger than " + sizeText(maxBytes), true, identity);
}

// Renames `from` to `to` unless `to` is taken: two copies of the game setting files aside
// at once must never rename one over the other's.
int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // A file system that cannot refuse by itself: the name is looked at first.
  struct stat taken {};
  if (::lstat(to, &taken) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}

bool writerRuns(long pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  // EPERM: a process of another user holds the id; it runs.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// The writer's process id of "<name>.tmp-<pid>-<n>", with the name; nothing when `entry`
// is not such a name.
std::optional<long> temporaryWriter(std::string_view entry, std::string_view& name) {
  const size_t mark = entry.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view rest = entry.substr(mark + kTemporaryMark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  long pid = 0;
  unsigned long n = 0;
  const char* end = rest.data() + rest.size();
  const auto [pidEnd, pidError] = std::from_chars(rest.data(), rest.data() + dash, pid);
  const auto [nEnd, nError] = std::from_chars(rest.data() + dash + 1, end, n);
  if (pidError != std::errc() || pidEnd != rest.data() + dash || nError != std::errc() ||
      nEnd != end)
    return std::nullopt;
  name = entry.substr(0, mark);
  return pid;
}

}  // namespace

FileProbe probeFile(const fs::path& file, std::size_t maxBytes) {
  struct stat link {};
  if (::lstat(file.c_str(), &link) != 0) {
    if (errno == ENOENT) return {};
    return problemProbe("could not be checked (" + errnoText(errno) + ")", false);
  }
  const bool movable = S_ISREG(link.st_mode) || S_ISLNK(link.st_mode);
  const FileIdentity identity = identityOf(link);
  struct stat target {};
  if (::stat(file.c_str(), &target) != 0) {
    // A link to a file not made yet: nothing saved yet, and saves make the file there.
    if (errno == ENOENT) return {};
    return problemProbe("could not be read (" + errnoText(errno) + ")", movable, identity);
  }
  if (!S_ISREG(target.st_mode)) return problemProbe(notAFile(target), movable, identity);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return problemProbe("could not be read (" + errnoText(errno) + ")", movable, identity);
  FileProbe probe = readOpenFile(fd, target.st_size, maxBytes, identity);
  ::close(fd);
  return probe;
}

AsideResult moveAside(const fs::path& file, const FileIdentity& identity) {
  using Outcome = AsideResult::Outcome;
  struct stat now {};
  if (::lstat(file.c_str(), &now) != 0)
    return errno == ENOENT ? AsideResult{Outcome::Gone, {}, {}}
                           : AsideResult{Outcome::Failed, {}, errnoText(errno)};
  if (identityOf(now) != identity) return {Outcome::Gone, {}, {}};
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    fs::path candidate = file;
    candidate += ".corrupt-" + std::to_string(n);
    if (renameNoReplace(file.c_str(), candidate.c_str()) != 0) {
      if (errno == EEXIST) continue;
      if (errno == ENOENT) return {Outcome::Gone, {}, {}};
      return {Outcome::Failed, {}, errnoText(errno)};
    }
    // Another copy of the game may have put a good file in the path between the look and
    // the rename: that one goes back, and the caller reads it.
    struct stat moved {};
    if (::lstat(candidate.c_str(), &moved) == 0 && identityOf(moved) != identity) {
      renameNoReplace(candidate.c_str(), file.c_str());
      return {Outcome::Gone, {}, {}};
    }
    // The rename already happened; a failed flush only weakens it against a power cut.
    syncDirectory(directoryOf(file));
    changed(file);
    changed(candidate);
    return {Outcome::Moved, candidate, {}};
  }
  return {Outcome::Failed, {}, "no free name"};
}

int removeStaleTemporaries(const fs::path& dir,
                           const std::function<bool(std::string_view name)>& ours) {
  std::error_code ec;
  fs::directory_iterator entries(dir, ec);
  if (ec) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : entries) {
    const std::string leaf = entry.path().filename().string();
    std::string_view name;
    const std::optional<long> writer = temporaryWriter(leaf, name);
    if (!writer || !ours(name) || writerRuns(*writer)) continue;
    // A temporary is always a regular file of its writer's making; anything else with such
    // a name is not ours to take away.
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

FolderLock::FolderLock(const fs::path& dir) {
  // Saves take milliseconds; past this, the holder is stuck and this copy saves anyway.
  constexpr int kTries = 200;
  constexpr useconds_t kPauseMicros = 10000;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    ::usleep(kPauseMicros);
  }
  ::close(fd);
}

FolderLock::~FolderLock() {
  // Closing the folder releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

void setFileChangeListener(std::function<void(const fs::path& file)> listener) {
  changeListener() = std::move(listener);
}

}  // namespace rw
