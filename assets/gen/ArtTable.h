// ArtTable: a generator module's names and makers, so each module answers its own
// names, lists them for the documentation and tests, and returns null for others.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rw {

template <class T>
class ArtTable {
 public:
  using Maker = std::shared_ptr<T> (*)(const std::string& name);

  explicit ArtTable(std::map<std::string, Maker> makers) : makers_(std::move(makers)) {}
  std::shared_ptr<T> make(const std::string& name) const {
    auto it = makers_.find(name);
    return it == makers_.end() ? nullptr : it->second(name);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, maker] : makers_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Maker> makers_;
};

}  // namespace rw
