/*
 * Turns a line of JSON about a replayed run into a RunVerdict, with times in whole milliseconds.
 */
#include "board/RunVerdict.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rw::board {

int64_t secondsToMs(double seconds) {
  // Also keeps llround within range. 12.3456 becomes 12346; anything unusable becomes 0.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e9) return 0;
  return std::llround(seconds * 1000.0);
}

std::optional<RunVerdict> parseVerdict(std::string_view line) {
  const auto json = nlohmann::json::parse(line, nullptr, false);
  // A line that does not parse is a discarded value, which is no object either.
  if (!json.is_object()) return std::nullopt;
  const auto valid = json.find("valid");
  const auto course = json.find("course");
  // Only these two fields are required. Any other that is missing or of the wrong type is passed
  // over and keeps its default.
  if (valid == json.end() || !valid->is_boolean() || course == json.end() ||
      !course->is_number_integer()) {
    return std::nullopt;
  }
  RunVerdict verdict;
  verdict.valid = valid->get<bool>();
  verdict.course = course->get<int>();
  if (const auto t = json.find("claimed"); t != json.end() && t->is_number())
    verdict.claimedMs = secondsToMs(t->get<double>());
  if (const auto t = json.find("time"); t != json.end() && t->is_number())
    verdict.timeMs = secondsToMs(t->get<double>());
  if (const auto k = json.find("rings"); k != json.end() && k->is_number_integer())
    verdict.rings = k->get<int>();
  if (const auto s = json.find("splits"); s != json.end() && s->is_array())
    verdict.splits = s->dump();
  if (const auto r = json.find("reason"); r != json.end() && r->is_string())
    verdict.reason = r->get<std::string>();
  // Splits leave here as the text of a JSON array, even when the line had none.
  if (verdict.splits.empty()) verdict.splits = "[]";
  return verdict;
}

RunVerdict unreplayable(std::string reason) {
  RunVerdict verdict;
  verdict.splits = "[]";
  verdict.reason = std::move(reason);
  return verdict;
}

}  // namespace rw::board
