#include "tests/reliability/ScratchDir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace rw::reliability {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "ringwake-reliability-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // A test may have taken every permission away; give them back so the removal can enter.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
  }
  fs::remove_all(path_, ec);
}

}  // namespace rw::reliability
