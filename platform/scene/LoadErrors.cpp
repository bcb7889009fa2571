/*
 * Gathers distinct error texts in the order they arrive and joins them into one report that lists
 * only the first kMaxReportedErrors.
 */
#include "platform/scene/LoadErrors.h"

#include "platform/scene/SceneLimits.h"

namespace rw::scene {

void LoadErrors::add(const std::string& file, const std::string& where, const std::string& field,
                     const std::string& reason) {
  std::string text = file;
  if (!where.empty()) text += ": " + where;
  if (!field.empty()) text += ": " + field;
  addRaw(text + ": " + reason);
}

void LoadErrors::addRaw(const std::string& text) {
  if (!seen_.insert(text).second) return;
  ++count_;
  if (items_.size() < kMaxReportedErrors) items_.push_back(text);
}

std::string LoadErrors::text() const {
  std::string out;
  for (auto& e : items_) {
    if (!out.empty()) out += "\n";
    out += e;
  }
  // count_ runs ahead of items_ once the list is full: 53 distinct errors give 50 lines and then
  // "... and 3 more errors".
  if (count_ > items_.size())
    out += "\n... and " + std::to_string(count_ - items_.size()) + " more errors";
  return out;
}

}  // namespace rw::scene
