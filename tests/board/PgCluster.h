// PgCluster: a real PostgreSQL server for the board's tests, made from Debian's postgresql
// package in a fresh temporary folder (initdb), serving only a socket in that folder (no
// network port at all), and stopped (pg_ctl) and removed when the cluster object goes.
// The server runs as a child of the test process that dies with it, so even a crashed test
// leaves no server behind. PostgreSQL refuses to run as root: when the tests run as root
// the cluster belongs to, and runs as, the `postgres` user the package made.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace rw::test {

class PgCluster {
 public:
  // Starts the server; throws std::runtime_error with the reason when it cannot.
  PgCluster();
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // A new, empty database on the cluster; its postgresql:// address.
  std::string createDatabase();
  // The address of an existing database.
  std::string address(const std::string& database) const;
  // initdb's and the server's output.
  std::filesystem::path log() const;

 private:
  std::filesystem::path folder_;
  pid_t server_ = -1;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool asOther_ = false;
  int databases_ = 0;
};

}  // namespace rw::test
