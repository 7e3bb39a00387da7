// A fingerprint of the running game: every active object (its path, tag, layer, world position
// and its components' reflected fields), where the random source stands, the time and the frame.
// Two runs with the same hash at a frame are in the same state as far as the game can tell; the
// replays check it at their checkpoints. Cheap enough to take every frame in a test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rw {

class Engine;

std::uint64_t StateHash(const Engine& engine);
// 16 lower-case hex digits, and back (nullopt when `text` is not such a hash).
std::string HashText(std::uint64_t hash);
std::optional<std::uint64_t> ParseHash(const std::string& text);

}  // namespace rw
