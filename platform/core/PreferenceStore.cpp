/*
 * Stores named 32-bit integers as a text file: a header line, one escaped key=value line per
 * entry, and a closing checksum line. openFile loads the file once through KeptFile and parse;
 * lookups are then answered from values_, and setInt on a file-backed store rewrites the whole
 * file. A file is accepted whole or not at all, and a bad one goes to setAside before defaults
 * take its place. Problems with loading or saving are logged, and the store carries on with what
 * it has in memory.
 */
#include "platform/core/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/core/Crc32.h"
#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"

namespace rw {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderLine = "ringwake-prefs 1";
constexpr std::string_view kHeaderPrefix = "ringwake-prefs ";
// Parse errors quote a piece of the offending line; this keeps a hostile file from
// flooding the log.
constexpr std::size_t kMaxQuotedBytes = 40;
constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// --- key escaping ---

bool needsEscape(unsigned char b) { return b < 0x20 || b == 0x7F || b == '%' || b == '='; }

// Escapes what would break the line format: parseEntry splits at the first '=' and splitLines at
// '\n'. The key a=b becomes a%3Db. Bytes from 0x80 up pass unchanged, so UTF-8 keys stay readable.
std::string escapeKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  // The bytes must be unsigned: a negative char would count as below 0x20 and index outside the
  // digit table.
  for (unsigned char b : key) {
    if (needsEscape(b)) {
      out += '%';
      out += kUpperHexDigits[b >> 4];
      out += kUpperHexDigits[b & 0xFu];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescapeKey(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: in a%3 the '%' is at 1, and 1 + 2 reaches the size 3,
    // so the key is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexValue(text[i + 1]);
    const int lo = hexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// A short, log-safe rendering of a piece of a file.
std::string quoted(std::string_view text) {
  const bool cut = text.size() > kMaxQuotedBytes;
  std::string out(1, '\'');
  // The cut comes before the escaping, so 40 bytes of input can print as up to 120 characters, and
  // no multi-character escape is split.
  out += escapeKey(text.substr(0, kMaxQuotedBytes));
  out += cut ? "'..." : "'";
  return out;
}

// --- parsing ---

std::optional<int32_t> parseValue(std::string_view text, std::string& error) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) {
    error = "is outside the 32-bit integer range";
    return std::nullopt;
  }
  // from_chars stops at the first character it cannot use, so 12x yields 12 with ptr short of the
  // end. An empty value fails through ec.
  if (ec != std::errc() || ptr != end) {
    error = "is not a whole number";
    return std::nullopt;
  }
  return value;
}

// Splits text into lines without their '\n'. The text must end in '\n'.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // The final '\n' makes each search succeed; without it, npos + 1 would wrap to 0 and the loop
    // would start over.
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string checkFrame(std::string_view text, const std::vector<std::string_view>& lines) {
  if (lines.front() != kHeaderLine) {
    const std::string_view header = lines.front();
    // Only digits after the prefix count as another version: "ringwake-prefs 2" does,
    // "ringwake-prefs x" does not.
    const bool otherVersion =
        header.size() > kHeaderPrefix.size() && header.starts_with(kHeaderPrefix) &&
        header.find_first_not_of("0123456789", kHeaderPrefix.size()) == std::string_view::npos;
    if (otherVersion) {
      return "has an unsupported format version " + quoted(header);
    }
    return "does not start with the line '" + std::string(kHeaderLine) + "'";
  }
  // The header is judged first, so a file of another version is reported as that and not as a
  // checksum failure.
  return checkChecksumLine(text);
}

std::string parseEntry(std::string_view line, std::size_t lineNumber,
                       std::map<std::string, int32_t>& values) {
  const std::string where = "has a bad line " + std::to_string(lineNumber) + ": ";
  // The first '=' is the separator, since escapeKey leaves none inside a key; a second one lands
  // in the value and makes it fail.
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return where + quoted(line) + " is not key=value";
  const std::string_view keyText = line.substr(0, eq);
  const std::optional<std::string> key = unescapeKey(keyText);
  if (!key) return where + "key " + quoted(keyText) + " has a broken %XX escape";
  std::string valueError;
  const std::optional<int32_t> value = parseValue(line.substr(eq + 1), valueError);
  if (!value) return where + "value " + quoted(line.substr(eq + 1)) + " " + valueError;
  // Keys are compared after unescaping, so a and %61 count as a repeat.
  if (!values.emplace(*key, *value).second) return where + "key " + quoted(keyText) + " repeats";
  return {};
}

fs::path homeDirectory() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the user database comes next, and the current directory is the
  // last resort.
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return ".";
}

}  // namespace

PreferenceStore PreferenceStore::inMemory() { return PreferenceStore(KeptFile(kMaxFileBytes)); }

PreferenceStore PreferenceStore::openFile(std::filesystem::path file) {
  PreferenceStore store(KeptFile(std::move(file), kMaxFileBytes));
  store.load();
  return store;
}

std::filesystem::path PreferenceStore::defaultPath() {
  // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const fs::path base = (xdg != nullptr && fs::path(xdg).is_absolute())
                            ? fs::path(xdg)
                            : homeDirectory() / ".local" / "share";
  return base / "ringwake" / "prefs.txt";
}

PreferenceStore::ParseResult PreferenceStore::parse(std::string_view text) {
  ParseResult result;
  if (text.size() > kMaxFileBytes) {
    result.error = "is larger than 1 MiB (" + std::to_string(text.size()) + " bytes)";
    return result;
  }
  if (text.empty()) {
    result.error = "is empty";
    return result;
  }
  // splitLines relies on this check, and the test for empty text above is what allows the call to
  // back().
  if (text.back() != '\n') {
    result.error = "is truncated: its last line has no line end";
    return result;
  }
  const std::vector<std::string_view> lines = splitLines(text);
  result.error = checkFrame(text, lines);
  for (std::size_t i = 1; result.ok() && i + 1 < lines.size(); ++i) {
    result.error = parseEntry(lines[i], i + 1, result.values);
  }
  // Entries read before the bad line are dropped, so a failed parse does not hand out half a file.
  if (!result.ok()) result.values.clear();
  return result;
}

std::string PreferenceStore::serialize(const std::map<std::string, int32_t>& values) {
  std::string text(kHeaderLine);
  text += '\n';
  for (const auto& [key, value] : values) {
    text += escapeKey(key);
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  // This has to come last, because parse takes the final line for the checksum and not for an
  // entry.
  appendChecksumLine(text);
  return text;
}

int32_t PreferenceStore::getInt(std::string_view key, int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  // The map changes before the save, and save writes the whole map, so a change whose write failed
  // goes out with a later one. Once the file has fallen back to memory, nothing is serialized any
  // more.
  if (kept_.isFileBacked()) save();
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.contains(key); }

std::map<std::string, int32_t> PreferenceStore::all() const {
  return {values_.begin(), values_.end()};
}

void PreferenceStore::load() {
  // Once more when another instance set the bad file aside first: what it left is read.
  for (int look = 0; look < 2; ++look) {
    // Taken before setAside, which may pin the file to memory; describe would then no longer give
    // the path the warning needs.
    const std::string where = kept_.describe("preferences");
    const KeptFile::Read read = kept_.read();
    // No file is the normal first run: the store stays empty and nothing is logged.
    if (read.kind == KeptFile::Read::Kind::Missing) return;
    std::string problem = read.problem;
    if (read.kind == KeptFile::Read::Kind::Contents) {
      ParseResult parsed = parse(read.bytes);
      if (parsed.ok()) {
        values_.insert(parsed.values.begin(), parsed.values.end());
        return;
      }
      problem = std::move(parsed.error);
    }
    // Handles both a failed read and contents that did not parse. It must run before any save,
    // which would otherwise replace the bad file.
    const KeptFile::Aside aside = kept_.setAside(read);
    logWarning("Preferences file " + where + " " + problem +
               "; starting with default preferences. " + aside.sentence);
    // Only Gone leads to another look. A second Gone ends the loop as well, with the store still
    // empty.
    if (aside.outcome != KeptFile::Aside::Outcome::Gone) return;
  }
}

void PreferenceStore::save() {
  const std::string text = serialize(all());
  std::string failure;
  // KeptFile::write holds the same limit; testing it here gives a message worded for preferences.
  if (text.size() > kMaxFileBytes) {
    failure = "the preferences would take " + std::to_string(text.size()) +
              " bytes, more than the 1 MiB a preferences file may hold";
  } else {
    failure = kept_.write(text);
  }
  if (!failure.empty()) {
    logWarning("Could not save preferences to " + kept_.describe("preferences") + ": " + failure +
               "; the change is kept in memory and saved with the next write that succeeds.");
  }
}

}  // namespace rw
