#pragma once

#include <cstdint>
#include <string>

namespace sandbox {

// A large media file made on demand (never kept in the repository): `bytes` bytes of a
// fixed pseudo-random pattern at `path`, so every run serves the same content. Written
// under a temporary name and renamed; a file already there with that size is kept.
// true when the file is in place.
bool ensureLargeMedia(const std::string& path, uint64_t bytes);

// The byte at `offset` of every such file, for checking a download without a copy.
uint8_t largeMediaByte(uint64_t offset);

} // namespace sandbox
