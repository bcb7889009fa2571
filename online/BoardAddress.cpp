/*
 * Turns typed text into a checked board address and builds the origin and request strings from it.
 * parseBoardAddress takes scheme, host, port and path in that order and stops at the first fault,
 * setting `problem` and returning nothing. The check on plain http comes last because it asks
 * loopback() and origin(), which need the finished scheme, host and port.
 */
#include "online/BoardAddress.h"

#include <algorithm>
#include <cctype>

namespace rw {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool hostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool pathCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '~' || c == '/';
}

}  // namespace

// A scheme's usual port is left out, so https on 443 gives the same string whether or not the
// player typed the port, while http on 8080 keeps its ":8080".
std::string BoardAddress::origin() const {
  const bool usual = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  // Of the hosts the parser lets through, only a bracketed one holds a colon; without its brackets
  // the last group would run into the port.
  const std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return scheme + "://" + h + (usual ? "" : ":" + std::to_string(port));
}

std::string BoardAddress::url(const std::string& apiPath) const {
  return origin() + path + apiPath;
}

bool BoardAddress::loopback() const {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four numbers.
  if (host.rfind("127.", 0) != 0) return false;
  // Requiring digits and dots keeps a name such as 127.example.com from passing as this machine.
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return dots == 3;
}

std::optional<BoardAddress> parseBoardAddress(const std::string& typed, std::string& problem,
                                              const std::string& sameOriginAs) {
  problem.clear();
  std::string text = typed;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  if (text.empty()) {
    problem = "No board address is given.";
    return std::nullopt;
  }
  if (text.size() > 200) {
    problem = "The board address is longer than 200 characters.";
    return std::nullopt;
  }
  BoardAddress a;
  std::string rest;
  // Lowered only to recognise the scheme; the rest is cut from the original text, which keeps the
  // path's case.
  const std::string low = lower(text);
  if (low.rfind("https://", 0) == 0) {
    a.scheme = "https";
    rest = text.substr(8);
  } else if (low.rfind("http://", 0) == 0) {
    a.scheme = "http";
    rest = text.substr(7);
  } else if (low.find("://") != std::string::npos) {
    problem = "A board address starts with https:// (or http:// for a board on this machine).";
    return std::nullopt;
  } else {
    a.scheme = "https";
    rest = text;
  }
  const size_t slash = rest.find('/');
  std::string hostPort = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "" : rest.substr(slash);
  if (hostPort.find('@') != std::string::npos) {
    problem = "A board address carries no user name or password.";
    return std::nullopt;
  }
  std::string portText;
  if (!hostPort.empty() && hostPort.front() == '[') {
    const size_t close = hostPort.find(']');
    if (close == std::string::npos) {
      problem = "The board address's host is not written right.";
      return std::nullopt;
    }
    a.host = lower(hostPort.substr(1, close - 1));
    const std::string after = hostPort.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        problem = "The board address's host is not written right.";
        return std::nullopt;
      }
      portText = after.substr(1);
    }
    if (a.host.empty() || !std::all_of(a.host.begin(), a.host.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        })) {
      problem = "The board address's host is not written right.";
      return std::nullopt;
    }
  } else {
    const size_t colon = hostPort.find(':');
    a.host = lower(hostPort.substr(0, colon));
    if (colon != std::string::npos) portText = hostPort.substr(colon + 1);
    if (a.host.empty() || a.host.size() > 253 ||
        !std::all_of(a.host.begin(), a.host.end(), hostCharacter)) {
      problem = "The board address's host is not written right.";
      return std::nullopt;
    }
  }
  a.port = a.scheme == "https" ? 443 : 80;
  // The host is not empty by now, so back() is valid. It catches a bare trailing colon, as in
  // "board.example.com:", which leaves portText empty and is refused below.
  if (!portText.empty() || hostPort.back() == ':') {
    int port = 0;
    // Five digits at most keep std::stoi in range: 99999 still converts and then fails the upper
    // bound.
    const bool digits = !portText.empty() && portText.size() <= 5 &&
                        std::all_of(portText.begin(), portText.end(), [](char c) {
                          return std::isdigit(static_cast<unsigned char>(c));
                        });
    if (digits) port = std::stoi(portText);
    if (!digits || port < 1 || port > 65535) {
      problem = "The board address's port is not a number from 1 to 65535.";
      return std::nullopt;
    }
    a.port = port;
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  // Trailing slashes are gone by now, so "/sub/" has become "/sub" and "/" has become empty, and
  // url() can append a path that starts with a slash. A ".." could climb out of the board's
  // folder.
  if (!std::all_of(path.begin(), path.end(), pathCharacter) ||
      path.find("..") != std::string::npos || path.find("//") != std::string::npos) {
    problem = "The board address's path may hold letters, digits and - . _ ~ / only.";
    return std::nullopt;
  }
  a.path = path;
  // The match with the page's origin is exact, so the caller has to pass it in origin()'s form:
  // lower-case host, no usual port, no trailing slash. The default empty string matches nothing.
  if (a.scheme == "http" && !a.loopback() && a.origin() != sameOriginAs) {
    problem =
        "A board on another machine is reached over https only: over plain http the player's "
        "key could be read on the way.";
    return std::nullopt;
  }
  return a;
}

}  // namespace rw
