// Reading a scene or template file as JSON: bounded size, bounded nesting (checked by
// a scan of the raw text, so the JSON reader never recurses on hostile input), and
// `//` or `/* */` comments allowed for designers' notes. Errors name the file and line.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rw::scene {

struct JsonFileResult {
  std::optional<nlohmann::json> json;
  std::string error;  // "file:line: reason" when json is empty
};

JsonFileResult readJsonFile(const std::filesystem::path& file);
// `label` names the text in messages (usually the file it came from).
JsonFileResult parseJsonText(std::string_view text, const std::string& label);

}  // namespace rw::scene
