/*
 * Reads and writes the account and the queue of runs as checksummed text lines. Both loads go
 * through loadFile, which has the type's parse() check the whole text, and one bad line rejects
 * the file rather than being skipped. parse() and serialize() mirror each other, so a change to a
 * line's form has to be made in both. Run files pass through the Base64 functions at the end,
 * which keeps spaces and line ends out of the fields.
 */
#include "online/BoardFiles.h"

#include <charconv>

#include "platform/core/Crc32.h"
#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"

namespace rw {

namespace {

// The header line is compared whole, number included, so a file with another number is refused.
constexpr std::string_view kAccountHeader = "ringwake-board 1";
constexpr std::string_view kQueueHeader = "ringwake-board-queue 1";
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxAddressBytes = 200;
constexpr size_t kMaxKeyBytes = 128;
constexpr size_t kMaxPlayers = 32;

// The whole text has to be the number: "12x" stops at the x and fails, and a value too large for T
// fails through ec. Signs are refused first because from_chars would accept a minus. `out` may be
// changed even on failure, so callers drop it then.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Printable ASCII but the space: what an origin and a key are written in.
bool word(std::string_view text, size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes) return false;
  for (char c : text)
    if (c <= ' ' || c > '~') return false;
  return true;
}

// Unlike word(), this lets spaces and an empty text through, as a player name may hold spaces.
bool printable(std::string_view text, size_t maxBytes) {
  if (text.size() > maxBytes) return false;
  for (char c : text)
    if (c < ' ' || c > '~') return false;
  return true;
}

// The lines between the header and the checksum, or why there are none.
std::optional<std::vector<std::string_view>> bodyLines(std::string_view text,
                                                       std::string_view header,
                                                       std::string& error) {
  if (text.empty()) {
    error = "is empty";
    return std::nullopt;
  }
  if (text.back() != '\n') {
    error = "is truncated: its last line has no line end";
    return std::nullopt;
  }
  // The final line end is cut off first so that the checksum is the last item. The items are views
  // into `text`, which has to outlive them.
  std::vector<std::string_view> lines = splitOn(text.substr(0, text.size() - 1), '\n');
  if (lines.front() != header) {
    error = "does not start with the line '" + std::string(header) + "'";
    return std::nullopt;
  }
  // The header is checked before the checksum, so a file of another kind is reported as that and
  // not as damaged.
  if (std::string why = checkChecksumLine(text); !why.empty()) {
    error = why;
    return std::nullopt;
  }
  lines.erase(lines.begin());
  lines.pop_back();
  return lines;
}

// A missing file gives an empty T without a warning. One that could not be read skips parsing and
// keeps the reader's own problem for the message. The loop goes round again only when the file was
// gone before it could be set aside.
template <class T>
T loadFile(SaveFiles& files, const char* name, const char* what) {
  for (;;) {
    const SaveFiles::Read read = files.read(name);
    if (read.kind == SaveFiles::Read::Kind::Missing) return T{};
    std::string problem = read.problem;
    if (read.kind == SaveFiles::Read::Kind::Contents) {
      // parse() copies what it keeps into strings of its own, so the result outlives read.bytes.
      if (std::optional<T> parsed = T::parse(read.bytes, problem)) return std::move(*parsed);
    }
    // Named before it is set aside: one that cannot be moved is in memory from then on.
    const std::string where = files.describe(name);
    const SaveFiles::Aside aside = files.setAside(name, read);
    // Another copy of the game set it aside first: what it left is read instead.
    if (aside.outcome == SaveFiles::Aside::Outcome::Gone) continue;
    std::string message = what;
    message += " " + where + " " + problem;
    message += "; starting without it. ";
    message += aside.sentence;
    logWarning(message);
    return T{};
  }
}

}  // namespace

// ---- The account --------------------------------------------------------------------

std::optional<BoardAccount> BoardAccount::parse(std::string_view text, std::string& error) {
  const auto lines = bodyLines(text, kAccountHeader, error);
  if (!lines) return std::nullopt;
  BoardAccount account;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string_view line = (*lines)[i];
    const auto bad = [&](const char* why) {
      error = "has a bad line " + std::to_string(i + 2) + ": it " + why;
      return std::nullopt;
    };
    if (line.starts_with("address ")) {
      const std::string_view value = line.substr(8);
      if (!word(value, kMaxAddressBytes)) return bad("is no board address");
      account.address = value;
    } else if (line == "off") {
      account.off = true;
    } else if (line.starts_with("name ")) {
      // The rest of the line is taken whole, not split, so "name Wave Rider" keeps its space.
      const std::string_view value = line.substr(5);
      if (!printable(value, kMaxNameBytes)) return bad("is no player name");
      account.name = value;
    } else if (line.starts_with("player ")) {
      const auto fields = splitOn(line.substr(7), ' ');
      BoardPlayer player;
      if (fields.size() != 3 || !word(fields[0], kMaxAddressBytes) ||
          !parseNumber(fields[1], player.id) || player.id < 1 || !word(fields[2], kMaxKeyBytes))
        return bad("is no board's player");
      // Counted before the insert, so the 33rd player line is refused even if it repeats a board.
      if (account.players.size() >= kMaxPlayers) return bad("is one board too many");
      player.key = fields[2];
      // emplace does not replace an existing entry; a second key for the same origin rejects the
      // file instead of silently winning or losing.
      if (!account.players.emplace(std::string(fields[0]), std::move(player)).second)
        return bad("names a board twice");
    } else {
      return bad("is not an address, off, name or player line");
    }
  }
  return account;
}

// Values are written as they stand, so they must already keep to parse()'s limits, or the next
// load sets the whole file aside. Empty fields get no line.
std::string BoardAccount::serialize() const {
  std::string text(kAccountHeader);
  text += '\n';
  if (!address.empty()) text += "address " + address + "\n";
  if (off) text += "off\n";
  if (!name.empty()) text += "name " + name + "\n";
  // The map is ordered by origin, so equal accounts give equal text.
  for (const auto& [origin, player] : players)
    text += "player " + origin + " " + std::to_string(player.id) + " " + player.key + "\n";
  appendChecksumLine(text);
  return text;
}

BoardAccount BoardAccount::load(SaveFiles& files) {
  return loadFile<BoardAccount>(files, kFileName, "World board account file");
}

std::string BoardAccount::save(SaveFiles& files) const {
  return files.write(kFileName, serialize(), FileAccess::OwnerOnly);
}

// ---- The queue ----------------------------------------------------------------------

std::optional<SendQueue> SendQueue::parse(std::string_view text, std::string& error) {
  const auto lines = bodyLines(text, kQueueHeader, error);
  if (!lines) return std::nullopt;
  SendQueue queue;
  for (size_t i = 0; i < lines->size(); ++i) {
    const auto fields = splitOn((*lines)[i], ' ');
    const auto bad = [&](const char* why) {
      error = "has a bad line " + std::to_string(i + 2) + ": it " + why;
      return std::nullopt;
    };
    QueuedRun run;
    // Tag and field count must agree: "run" has course, time and file after it, "sent" has board,
    // course, time, run number and file.
    const bool waiting = fields.size() == 4 && fields[0] == "run";
    const bool sent = fields.size() == 6 && fields[0] == "sent";
    if (!waiting && !sent) return bad("is neither a waiting nor a sent run");
    if (queue.runs.size() >= kMaxRuns) return bad("is one run too many");
    // Index of the course field: 1 in a waiting run, 2 in a sent one, where the board comes first.
    // The time follows it.
    size_t at = 1;
    if (sent) {
      if (!word(fields[1], kMaxAddressBytes)) return bad("names no board");
      run.board = fields[1];
      at = 2;
    }
    if (!parseNumber(fields[at], run.course) || !parseNumber(fields[at + 1], run.time) ||
        run.time <= 0)
      return bad("names no course and time");
    // A sent run needs a number of at least 1 because QueuedRun::sent() tests for it; with 0 it
    // would be saved again as a waiting run.
    if (sent && (!parseNumber(fields[4], run.run) || run.run < 1)) return bad("names no run");
    // The file is the last field in both forms. The size limit applies to the decoded bytes, not
    // to the longer text.
    std::optional<std::string> file = base64Decode(fields.back());
    if (!file || file->empty() || file->size() > kMaxRunBytes) return bad("holds no run file");
    run.file = std::move(*file);
    queue.runs.push_back(std::move(run));
  }
  return queue;
}

std::string SendQueue::serialize() const {
  std::string text(kQueueHeader);
  text += '\n';
  for (const QueuedRun& r : runs) {
    if (r.sent())
      text += "sent " + r.board + " " + std::to_string(r.course) + " " + std::to_string(r.time) +
              " " + std::to_string(r.run) + " " + base64Encode(r.file) + "\n";
    else
      text += "run " + std::to_string(r.course) + " " + std::to_string(r.time) + " " +
              base64Encode(r.file) + "\n";
  }
  appendChecksumLine(text);
  return text;
}

SendQueue SendQueue::load(SaveFiles& files) {
  return loadFile<SendQueue>(files, kFileName, "World board queue file");
}

std::string SendQueue::save(SaveFiles& files) const { return files.write(kFileName, serialize()); }

// ---- Base64 -------------------------------------------------------------------------

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the two have to stay in step. It gives -1 for anything else, "="
// included, which base64Decode handles before calling it.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

// Each three bytes become four characters, and a short last group is filled with "=". For "Ma", v
// is 0x4D6100, whose six-bit parts 19, 22 and 4 give "TWE", and the absent third byte gives "=".
std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to uint8_t comes first because a plain char may be negative, and its sign bits
    // would spill over the other bytes.
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// Empty text decodes to an empty string, not to nothing, so a caller that needs content has to
// check for it, as SendQueue::parse does.
std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    int pad = 0;
    for (int j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // Padding counts only in the last two places of the last group; anywhere else "=" falls
      // through to sextet() and is refused.
      if (c == '=' && last && j >= 2) {
        s[j] = 0;
        ++pad;
        continue;
      }
      // Nothing but padding may follow padding, so "TW=E" is refused.
      if (pad > 0) return std::nullopt;
      s[j] = sextet(c);
      if (s[j] < 0) return std::nullopt;
    }
    const uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
    out += static_cast<char>((v >> 16) & 255);
    // Each "=" stands for one byte less: "TWE=" has one, so two bytes come out, and a group with
    // two gives a single byte.
    if (pad < 2) out += static_cast<char>((v >> 8) & 255);
    if (pad < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

}  // namespace rw
