// Limits that keep a hostile or broken scene file from taking the game down: each one
// is checked before the part it guards is read, and breaking it is an ordinary load error.
#pragma once

#include <cstddef>

namespace rw::scene {

// A scene or template file larger than this is refused unread.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
// Brackets nested deeper than this are refused before the JSON reader sees them.
constexpr int kMaxJsonDepth = 96;
// Objects nested deeper than this (children and template copies together).
constexpr int kMaxObjectDepth = 32;
// Objects in one scene or template after every template copy is expanded.
constexpr std::size_t kMaxObjects = 100000;
// Elements of one array in a field value.
constexpr std::size_t kMaxArrayElements = 100000;
// Templates whose loading waits on another template's loading, one inside the next.
constexpr int kMaxTemplateNesting = 16;
// Errors listed in one failed load; the rest are counted.
constexpr std::size_t kMaxReportedErrors = 50;

}  // namespace rw::scene
