/*
 * Reads a result's text cells as typed values; a row or column out of range throws
 * std::out_of_range.
 */
#include "board/Sql.h"

#include <charconv>

namespace rw::board {

bool SqlRows::isNull(size_t row, size_t column) const {
  return !rows_.at(row).at(column).has_value();
}

int64_t SqlRows::integer(size_t row, size_t column) const {
  const auto& cell = rows_.at(row).at(column);
  if (!cell) return 0;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(cell->data(), cell->data() + cell->size(), value);
  // Text left over, as in "12a", is refused just like a number past 64 bits.
  if (error != std::errc() || end != cell->data() + cell->size()) {
    throw StoreFault("the store gave \"" + *cell + "\" where a whole number belongs");
  }
  return value;
}

const std::string& SqlRows::text(size_t row, size_t column) const {
  // Static, so the reference returned for a null outlives the call.
  static const std::string empty;
  const auto& cell = rows_.at(row).at(column);
  return cell ? *cell : empty;
}

}  // namespace rw::board
