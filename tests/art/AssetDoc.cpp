/*
 * Reads the tables of assets.md into rows grouped by their "## " heading, once per process, and
 * answers lookups from them. A file that cannot be opened gives an empty document rather than an
 * error.
 */
#include "tests/art/AssetDoc.h"

#include <fstream>
#include <sstream>

namespace rw::test {

namespace {

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  // Text of nothing but spaces has to be caught here, as substr would throw on npos.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// "| `ring` | a | b |" gives three cells; nothing follows the last bar, so no empty cell is added.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) out.push_back(trim(cell));
  return out;
}

}  // namespace

const AssetDoc& AssetDoc::load() {
  static const AssetDoc doc = [] {
    AssetDoc d;
    std::ifstream in(std::string(RINGWAKE_DOCS_DIR) + "/assets.md");
    std::string line, title;
    while (std::getline(in, line)) {
      if (line.rfind("## ", 0) == 0) title = line.substr(3);
      // Table headers and separator lines have no backtick after the first bar, so they are passed
      // over.
      if (line.rfind("| `", 0) != 0 || title.empty()) continue;
      auto c = cells(line);
      if (c.size() < 3) continue;
      std::string name = c[0];
      if (name.size() >= 2 && name.front() == '`' && name.back() == '`')
        name = name.substr(1, name.size() - 2);
      d.sections_[title].push_back({name, c[1], c[2]});
    }
    return d;
  }();
  return doc;
}

const std::vector<AssetDocRow>& AssetDoc::section(const std::string& title) const {
  // Static, so the reference returned for an unknown title stays valid.
  static const std::vector<AssetDocRow> none;
  auto it = sections_.find(title);
  return it == sections_.end() ? none : it->second;
}

std::vector<std::string> AssetDoc::names(const std::string& title) const {
  std::vector<std::string> out;
  for (const auto& row : section(title)) out.push_back(row.name);
  return out;
}

std::pair<int, int> AssetDoc::pixels(const std::string& text) {
  int w = 0, h = 0;
  char x = 0;
  std::stringstream in(text);
  if (in >> w >> x >> h && x == 'x') return {w, h};
  return {0, 0};
}

float AssetDoc::seconds(const std::string& text) {
  float s = -1;
  std::string unit;
  std::stringstream in(text);
  if (in >> s >> unit && unit == "s") return s;
  return -1;
}

}  // namespace rw::test
