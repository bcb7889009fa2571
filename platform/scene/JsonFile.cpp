#include "platform/scene/JsonFile.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/scene/SceneLimits.h"

namespace rw::scene {

namespace {

using nlohmann::json;

// Lines count from 1, so only the newlines before the offset are added.
size_t lineAt(std::string_view text, size_t offset) {
  size_t line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Hands the text to the JSON reader one byte at a time and counts the bytes it has taken,
// so a fault found between tokens (nesting too deep, a repeated key) can be placed.
class CountingReader {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingReader(const char* at, size_t* taken) : at_(at), taken_(taken) {}
  reference operator*() const { return *at_; }
  CountingReader& operator++() {
    ++at_;
    ++*taken_;
    return *this;
  }
  bool operator==(const CountingReader& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  size_t* taken_;
};

// Builds the value from the reader's events, as the library's own builder does, and also
// refuses nesting past the limit and a key repeated in one object. Containers being filled
// are kept on a stack of its own, so nothing here recurses.
class ValueBuilder {
 public:
  ValueBuilder(json& root, const size_t& taken) : root_(root), taken_(taken) {}

  bool null() { return place(nullptr); }
  bool boolean(bool v) { return place(v); }
  bool number_integer(json::number_integer_t v) { return place(v); }
  bool number_unsigned(json::number_unsigned_t v) { return place(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return place(v); }
  bool string(json::string_t& v) { return place(std::move(v)); }
  bool binary(json::binary_t& v) { return place(json::binary(std::move(v))); }
  bool start_object(size_t) { return open(json::object()); }
  bool start_array(size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& k) {
    json& object = *open_.back();
    if (object.contains(k)) return fail("duplicate key \"" + k + "\" in one object");
    slot_ = &object[k];
    return true;
  }

  template <class Exception>
  bool parse_error(size_t position, const std::string&, const Exception& e) {
    std::string what = e.what();
    // The library's text starts with its own error id; the reason is what a designer needs.
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    reason_ = "malformed JSON: " + what;
    faultAt_ = position == 0 ? 0 : position - 1;
    return false;
  }

  const std::string& reason() const { return reason_; }
  size_t faultAt() const { return faultAt_; }

 private:
  // Puts a value where the text has it: the root, the next element, or the member whose
  // key came last. Returns where it went.
  json* put(json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }
  bool place(json v) {
    put(std::move(v));
    return true;
  }
  bool open(json container) {
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth))
      return fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    open_.push_back(put(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
  bool fail(std::string reason) {
    reason_ = std::move(reason);
    faultAt_ = taken_ == 0 ? 0 : taken_ - 1;
    return false;
  }

  json& root_;
  const size_t& taken_;
  std::vector<json*> open_;  // the arrays and objects being filled, outermost first
  json* slot_ = nullptr;     // the member whose key was read last
  std::string reason_;
  size_t faultAt_ = 0;
};

}  // namespace

JsonText readJson(std::string_view text, JsonComments comments) {
  JsonText r;
  if (text.size() > kMaxFileBytes) {
    r.reason = "the text is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return r;
  }
  json value;
  size_t taken = 0;
  ValueBuilder builder(value, taken);
  bool ok = false;
  try {
    ok = json::sax_parse(CountingReader(text.data(), &taken),
                         CountingReader(text.data() + text.size(), &taken), &builder,
                         json::input_format_t::json, true, comments == JsonComments::Allowed);
  } catch (const std::exception& e) {
    r.reason = std::string("malformed JSON: ") + e.what();
    return r;
  }
  if (ok) {
    r.json = std::move(value);
  } else {
    r.reason = builder.reason();
    r.line = lineAt(text, builder.faultAt());
  }
  return r;
}

JsonFileResult parseJsonText(std::string_view text, const std::string& label) {
  JsonFileResult r;
  if (text.size() > kMaxFileBytes) {
    r.error = label + ": the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return r;
  }
  JsonText read = readJson(text, JsonComments::Allowed);
  if (read.json)
    r.json = std::move(read.json);
  else
    r.error = label + (read.line > 0 ? ":" + std::to_string(read.line) : std::string()) + ": " +
              read.reason;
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
