// The errors of one scene or template load, collected rather than stopping at the first
// so a designer sees everything wrong with a file at once. Each names the file, the
// object path within it and, where there is one, the component and field.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace rw::scene {

class LoadErrors {
 public:
  // "file: /Boat: HurdleCont.speed: expected a number"; `where` and `field` may be empty.
  void add(const std::string& file, const std::string& where, const std::string& field,
           const std::string& reason);
  // An error whose text is already complete (a JSON reading error names file and line).
  void addRaw(const std::string& text);
  bool empty() const { return count_ == 0; }
  size_t count() const { return count_; }
  const std::vector<std::string>& items() const { return items_; }
  // Every kept error on its own line, then how many were left out.
  std::string text() const;

 private:
  std::vector<std::string> items_;
  // A fault in a template shows once, not once per copy of it.
  std::set<std::string> seen_;
  size_t count_ = 0;
};

}  // namespace rw::scene
