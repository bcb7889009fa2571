/*
 * Builds a throwaway database cluster in a temporary folder and runs its server as a child
 * process. The constructor runs initdb to the end, starts the server and probes it until a
 * connection opens, so a finished object can be used at once. The same two helpers, launch() and
 * wait(), serve the short-lived tools and the server itself. The destructor goes the other way:
 * stop the server, reap it, then delete the folder.
 */
#include "tests/board/PgCluster.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rw::test {
namespace {

namespace fs = std::filesystem;

// Throws before anything is forked, so a missing tool is reported by its path and not as a bare
// exit status of 127.
std::string program(const std::string& name) {
  const fs::path path = fs::path(RINGWAKE_PG_BIN) / name;
  if (!fs::exists(path)) {
    throw std::runtime_error(path.string() +
                             " is missing: install Debian's postgresql (scripts/deps.sh)");
  }
  return path.string();
}

// Runs `args` as the cluster's owner; `daemon` keeps it running as a child that is sent
// SIGQUIT (PostgreSQL's immediate shutdown) should this process die first.
pid_t launch(const std::vector<std::string>& args, bool asOther, uid_t uid, gid_t gid, bool daemon,
             const fs::path& log) {
  std::vector<char*> argv;
  // execv takes pointers to non-const characters but does not write through them; `args` has to
  // outlive the call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot write " + log.string());
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    if (daemon) {
      ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
      if (::getppid() != parent) ::_exit(1);
    }
    // The group is changed first, because a process that has given up root may no longer change
    // it.
    if (asOther && (::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  return pid;
}

int wait(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait, which is then repeated. A child ended by a signal gives -1,
  // so callers need only compare with 0.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PgCluster::PgCluster() {
  std::string pattern = (fs::temp_directory_path() / "ringwake-pg-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so `pattern` is the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
  if (::geteuid() == 0) {
    const passwd* owner = ::getpwnam("postgres");
    if (!owner) throw std::runtime_error("running as root, and there is no postgres user");
    uid_ = owner->pw_uid;
    gid_ = owner->pw_gid;
    asOther_ = true;
    // mkdtemp leaves the folder open to its maker alone, so without the change of owner the
    // postgres user could not enter it.
    if (::chown(folder_.c_str(), uid_, gid_) != 0) throw std::runtime_error("cannot chown");
  }
  const std::string data = (folder_ / "data").string();
  // Waited for, since the server needs the finished data folder. Trust authentication asks for no
  // password, which is why address() carries none.
  const int made = wait(launch({program("initdb"), "-D", data, "-U", "postgres", "--auth=trust",
                                "-E", "UTF8", "--no-sync", "--no-instructions"},
                               asOther_, uid_, gid_, false, log()));
  if (made != 0) throw std::runtime_error("initdb failed: see " + log().string());
  // Only a socket in the cluster's own folder: nothing listens on the network.
  server_ = launch(
      {program("postgres"), "-D", data, "-k", folder_.string(), "-c", "listen_addresses=", "-c",
       "fsync=off", "-c", "max_connections=300", "-c", "shared_buffers=32MB"},
      asOther_, uid_, gid_, true, log());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // While the server is starting, the connection throws, and that is ignored; the looks at the
  // child and the clock below decide when to give up.
  for (;;) {
    try {
      pqxx::connection probe(address("postgres"));
      if (probe.is_open()) break;
    } catch (const std::exception&) {
    }
    int status = 0;
    if (::waitpid(server_, &status, WNOHANG) == server_) {
      // waitpid has reaped the server, so its pid must not be used again.
      server_ = -1;
      throw std::runtime_error("PostgreSQL stopped while starting: see " + log().string());
    }
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("PostgreSQL did not start within a minute");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

PgCluster::~PgCluster() {
  if (server_ > 0) {
    // program() and launch() can throw, which must not leave a destructor, so the server is then
    // signalled directly. The fast mode ends open sessions instead of waiting for them.
    try {
      wait(
          launch({program("pg_ctl"), "stop", "-D", (folder_ / "data").string(), "-m", "fast", "-s"},
                 asOther_, uid_, gid_, false, log()));
    } catch (const std::exception&) {
      ::kill(server_, SIGQUIT);
    }
    // The server has to be gone before its files are deleted under it.
    wait(server_);
  }
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string PgCluster::createDatabase() {
  // Process 4711 gets board_4711_1, then board_4711_2.
  const std::string name =
      "board_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
  pqxx::connection admin(address("postgres"));
  // PostgreSQL does not run CREATE DATABASE inside a transaction block.
  pqxx::nontransaction create(admin);
  // The name is made here from numbers, never from outside input.
  create.exec0("CREATE DATABASE " + name);
  return address(name);
}

std::filesystem::path PgCluster::log() const { return folder_ / "server.log"; }

std::string PgCluster::address(const std::string& database) const {
  // The host part stays empty, and a `host` that is a path makes libpq look for the socket in that
  // folder, the one given to the server with -k.
  return "postgresql:///" + database + "?host=" + folder_.string() + "&user=postgres";
}

}  // namespace rw::test
