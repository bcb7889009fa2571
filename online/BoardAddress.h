// BoardAddress: a world board's address as the player gives it, checked, and the origin
// (scheme, host and port) that a player's key is tied to. A key goes only to the origin
// it was issued by: never to another host, another port, or over http when it came over
// https.
//
// A board is reached over https, or over plain http only on this machine's loopback (a
// board the player runs for themselves), since over plain http anyone on the way could
// read the key. The page may also use the origin it was served from, whatever its scheme:
// the browser already trusts that origin with the game itself.
#pragma once

#include <optional>
#include <string>

namespace rw {

struct BoardAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; IPv6 without its brackets
  int port = 0;        // always given: 80 or 443 when the address names none
  std::string path;    // the folder the board's API is under, "" or "/sub" (no trailing /)

  // "https://board.example.com" or "http://127.0.0.1:8080": what keys are tied to.
  std::string origin() const;
  // The address of `apiPath` ("/api/v1/players") on this board.
  std::string url(const std::string& apiPath) const;
  bool loopback() const;
};

// The address read from what the player typed ("board.example.com" reads as https), or
// nothing with the reason in `problem`. `sameOriginAs` is the page's own origin, which may
// be plain http anywhere.
std::optional<BoardAddress> parseBoardAddress(const std::string& text, std::string& problem,
                                              const std::string& sameOriginAs = "");

}  // namespace rw
