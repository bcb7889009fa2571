// BoardOptions: ringwake-board's command line.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "board/BoardServer.h"

namespace rw::board {

// The text `ringwake-board --help` prints.
std::string boardUsage();

// The configuration the arguments (without the program's name) ask for, on top of the
// defaults, or the reason they cannot be used. "--help" gives the usage as the reason.
std::variant<BoardConfig, std::string> parseBoardOptions(const std::vector<std::string>& args);

}  // namespace rw::board
