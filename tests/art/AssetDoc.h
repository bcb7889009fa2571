// AssetDoc: the rows of docs/assets.md, so the tests hold the code to what scene authors
// read: every documented name, with its size, shading or length column.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rw::test {

struct AssetDocRow {
  std::string name;
  std::string second;  // size, pixels, shading or length
  std::string what;
};

class AssetDoc {
 public:
  // Rows by section title ("Meshes", "Textures and sprites", ...), read once.
  static const AssetDoc& load();
  const std::vector<AssetDocRow>& section(const std::string& title) const;
  std::vector<std::string> names(const std::string& title) const;
  // "256x256" as {256, 256}; {0, 0} when the text is no picture size.
  static std::pair<int, int> pixels(const std::string& text);
  // "0.6 s" as 0.6; negative when the text is no length.
  static float seconds(const std::string& text);

 private:
  std::map<std::string, std::vector<AssetDocRow>> sections_;
};

}  // namespace rw::test
