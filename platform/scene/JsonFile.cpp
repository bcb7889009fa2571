/*
 * Turns a file or text into JSON, or into an error message that names the source. readJsonFile
 * checks and loads the file, then hands its text to parseJsonText, which checks size and nesting
 * before the parser sees it. Failures come back in the result's `error`, with `json` left empty.
 */
#include "platform/scene/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/scene/SceneLimits.h"

namespace rw::scene {

namespace {

// Lines count from 1, so only the newlines before the offset are added.
size_t lineAt(std::string_view text, size_t offset) {
  size_t line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Finds where brackets nest deeper than the limit, skipping strings and comments the same
// way the JSON reader will. Returns the offset of the offending bracket, or npos.
size_t findExcessNesting(std::string_view text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote doesn't end the string.
      // Brackets inside strings are never counted.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      // Stops on the closing slash, which the loop then steps past; an unclosed comment ends the
      // scan.
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

JsonFileResult parseJsonText(std::string_view text, const std::string& label) {
  JsonFileResult r;
  if (text.size() > kMaxFileBytes) {
    r.error = label + ": the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return r;
  }
  // Must come before the parse, which is what the depth limit protects.
  if (size_t at = findExcessNesting(text); at != std::string_view::npos) {
    r.error = label + ":" + std::to_string(lineAt(text, at)) + ": nesting deeper than " +
              std::to_string(kMaxJsonDepth) + " levels";
    return r;
  }
  try {
    // The arguments after the text mean no callback, exceptions on and comments ignored; the
    // handlers below depend on the exceptions.
    r.json = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // The reader's own text carries its error id and a byte offset; the line is what a
    // designer needs, so keep only the reason.
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    // The parser counts bytes from 1 and lineAt from 0, hence the step back; a byte of 0 stays 0,
    // as the unsigned subtraction would wrap.
    r.error = label + ":" + std::to_string(lineAt(text, e.byte == 0 ? 0 : e.byte - 1)) +
              ": malformed JSON: " + what;
  } catch (const std::exception& e) {
    r.error = label + ": malformed JSON: " + e.what();
  }
  return r;
}

JsonFileResult readJsonFile(const std::filesystem::path& file) {
  JsonFileResult r;
  const std::string label = file.generic_string();
  std::error_code ec;
  // A directory, or a path whose lookup fails, is also reported this way, since the error code
  // overload returns false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    r.error = label + ": no such file";
    return r;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    r.error = label + ": cannot be read: " + ec.message();
    return r;
  }
  // Checked before reading, so an oversized file is not loaded; parseJsonText repeats the test for
  // text that comes from elsewhere.
  if (size > kMaxFileBytes) {
    r.error = label + ": the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return r;
  }
  // Binary mode leaves line endings untouched.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.error = label + ": cannot be opened";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseJsonText(text.str(), label);
}

}  // namespace rw::scene
