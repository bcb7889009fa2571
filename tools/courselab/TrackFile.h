// A track's text form, for the course lab's own use between a search and a run file: a
// header line, then one line per stretch of equal input, "COUNT INPUT", the input written
// as W (throttle), B (brake), R or L (a turn), or - (nothing held).
#pragma once

#include <optional>
#include <string>

#include "AuthorLine.h"

namespace rw::courselab {

std::string writeTrack(int level, const InputTrack& track);
// Nothing, with the reason in `error`, when the text is not a track.
std::optional<InputTrack> readTrack(const std::string& text, int& level, std::string& error);

}  // namespace rw::courselab
