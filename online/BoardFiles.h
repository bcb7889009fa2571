// The two saved files of the game's link to a world board (SaveFiles, beside the records):
//
// "board.txt", the player's account: the board's address, the player's name, and for each
// board joined the player's id there and their key. The key is the player's password on
// that board: it is written with the file's owner alone allowed to read it, never logged
// and never shown.
//
//   ringwake-board 1
//   address https://board.example.com
//   name Wave Rider
//   (or "off" in place of the address: the player turned the board off, so a page served
//   by a board does not take its own origin's board again)
//   player https://board.example.com 17 rwk_3q...
//   crc32 1c2b3a4d
//
// "board-queue.txt", the runs waiting for a board: each new best's run file until a board
// has acknowledged it ("run"), then the run's number there until its verdict is known
// ("sent", which keeps the file too, in case that board loses the run). A run file is written
// in base64.
//
//   ringwake-board-queue 1
//   run 3 5231 UldSTgEA...
//   sent https://board.example.com 2 4410 57 UldSTgEA...
//   crc32 0a1b2c3d
//
// Both end in the CRC-32 of every byte before the last line, as every saved text file of
// the game does; a damaged file is reported and set aside, never written over unread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class SaveFiles;

struct BoardPlayer {
  int64_t id = 0;
  std::string key;
};

struct BoardAccount {
  static constexpr const char* kFileName = "board.txt";

  std::string address;  // as the player set it; empty: no board
  bool off = false;     // the player cleared the address themselves
  std::string name;
  std::map<std::string, BoardPlayer> players;  // by the origin of the board that issued them

  static std::optional<BoardAccount> parse(std::string_view text, std::string& error);
  std::string serialize() const;
  // A damaged file is reported and set aside; the account then starts empty.
  static BoardAccount load(SaveFiles& files);
  // The reason when it could not be written (the account is kept in memory then).
  std::string save(SaveFiles& files) const;
};

struct QueuedRun {
  int course = 0;
  int32_t time = 0;   // the time the run claims, hundredths
  std::string file;   // the run file
  std::string board;  // once acknowledged: the origin that did
  int64_t run = 0;    // and the run's number there; 0 while waiting
  bool sent() const { return run > 0; }
};

struct SendQueue {
  static constexpr const char* kFileName = "board-queue.txt";
  // Runs in the queue, at most: past it a new best is not queued (the player is told), and
  // every run already queued stays.
  static constexpr size_t kMaxRuns = 16;
  static constexpr size_t kMaxRunBytes = 128 * 1024;

  std::vector<QueuedRun> runs;

  static std::optional<SendQueue> parse(std::string_view text, std::string& error);
  std::string serialize() const;
  static SendQueue load(SaveFiles& files);
  std::string save(SaveFiles& files) const;
};

std::string base64Encode(std::string_view bytes);
// Nothing when the text is not base64.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace rw
