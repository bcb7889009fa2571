// Reading JSON from files and script lines: bounded size, bounded nesting and no repeated
// key in an object, all decided by the one reader that parses (it never recurses, so no
// text can overflow the stack), and, in scene and template files, `//` or `/* */`
// comments for designers' notes. Errors name the line.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rw::scene {

enum class JsonComments { Allowed, Refused };

struct JsonText {
  std::optional<nlohmann::json> json;
  std::string reason;  // what is wrong when json is empty
  size_t line = 0;     // the line it is on, from 1; 0 when it is the text as a whole
};

// Reads one JSON value within the scene files' limits.
JsonText readJson(std::string_view text, JsonComments comments);

struct JsonFileResult {
  std::optional<nlohmann::json> json;
  std::string error;  // "file:line: reason" when json is empty
};

JsonFileResult readJsonFile(const std::filesystem::path& file);
// `label` names the text in messages (usually the file it came from).
JsonFileResult parseJsonText(std::string_view text, const std::string& label);

}  // namespace rw::scene
