/*
 * Turns a request path into a file below root_ and hands it to httplib as a stream. The path is
 * first checked as text, then joined to the root and resolved through its links, and the result
 * must still lie below the root. That comparison needs both sides canonical, which is why the
 * constructor resolves root_ once. When serve returns false, the response has not been touched.
 */
#include "board/WebFiles.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace rw::board {
namespace {

const char* contentType(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json") return "application/json";
  if (ext == ".webmanifest") return "application/manifest+json";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// The path's parts below the root, or nothing when any part could step out of it or hide.
bool safeParts(const std::string& path, std::vector<std::string_view>& parts) {
  if (path.empty() || path[0] != '/') return false;
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  std::string_view rest(path);
  rest.remove_prefix(1);
  // Empty parts are dropped: "/a//b/" gives "a" and "b", and "/" gives none. The parts are views
  // into `path`, which must outlive them.
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (!part.empty()) {
      if (part[0] == '.') return false;  // "..", ".", and hidden files alike
      parts.push_back(part);
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

// Compares whole components, so /srv/web2 is not within /srv/web although the text begins alike.
// The root itself does not count as within.
bool within(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (f == file.end() || *f != *r) return false;
  }
  return f != file.end();
}

}  // namespace

WebFiles::WebFiles(const std::filesystem::path& root) {
  std::error_code error;
  root_ = std::filesystem::canonical(root, error);
  if (error || !std::filesystem::is_directory(root_)) {
    throw std::runtime_error("--web " + root.string() + " is not a folder");
  }
}

bool WebFiles::serve(const std::string& path, httplib::Response& res) const {
  std::vector<std::string_view> parts;
  if (!safeParts(path, parts)) return false;
  std::filesystem::path file = root_;
  for (const auto part : parts) file /= std::string(part);
  // A folder gets its index page only when asked for with a trailing slash; "/docs" naming a
  // folder fails the regular-file check below.
  if (parts.empty() || path.back() == '/') file /= "index.html";

  std::error_code error;
  // canonical also fails for a path that does not exist, so `error` covers the plain not-found
  // case.
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  if (error || !within(real, root_) || !std::filesystem::is_regular_file(real, error)) return false;
  // Shared with the provider below, which runs after serve has returned and must be copyable, as a
  // stream is not.
  auto stream = std::make_shared<std::ifstream>(real, std::ios::binary);
  const auto size = std::filesystem::file_size(real, error);
  if (error || !*stream) return false;

  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Cache-Control", "no-cache");
  res.set_content_provider(static_cast<size_t>(size), contentType(real),
                           [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                             // Sends at most 64 KiB a call, and httplib calls again from the new
                             // offset: 150,000 bytes go out as 65,536, 65,536 and 18,928.
                             std::vector<char> chunk(std::min<size_t>(length, 64 * 1024));
                             stream->seekg(static_cast<std::streamoff>(offset));
                             stream->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                             const auto got = stream->gcount();
                             // Nothing read before the announced size is reached, as when the file
                             // shrank meanwhile, breaks off the transfer.
                             if (got <= 0) return false;
                             return sink.write(chunk.data(), static_cast<size_t>(got));
                           });
  return true;
}

}  // namespace rw::board
