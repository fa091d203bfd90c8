/*
 * Builds a test file whose every byte can be computed from its offset alone, so a downloaded copy
 * can be checked byte by byte without keeping a reference copy. ensureLargeMedia fills the file in
 * 1 MiB blocks from largeMediaByte under a ".making" name, then renames it to the final path.
 */
#include "sandbox/LargeMedia.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace sandbox {

namespace {

// One 64-bit word per 8 bytes, from the word's index alone (splitmix64).
uint64_t wordAt(uint64_t index)
{
    uint64_t z = index + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

uint8_t largeMediaByte(uint64_t offset)
{
    // Each word's bytes are taken low byte first: offset 10 is the word at index 1, shifted right
    // by 16 bits.
    return static_cast<uint8_t>(wordAt(offset / 8) >> (8 * (offset % 8)));
}

bool ensureLargeMedia(const std::string& path, uint64_t bytes)
{
    std::error_code ec;
    // Only the size is compared and the content is not read, so a file of the right size is
    // accepted as it is.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes)
        return true;
    // Errors are ignored here; a folder that could not be made shows up when the stream fails to
    // open.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string staging = path + ".making";
    {
        // Truncating means that a staging file left by an interrupted run is overwritten from its
        // start.
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        std::vector<char> block(1 << 20);
        for (uint64_t done = 0; done < bytes;) {
            // Every block is full except the last, which holds the remainder: 2.5 MiB is written
            // as 1, 1 and 0.5 MiB.
            const uint64_t n = std::min<uint64_t>(block.size(), bytes - done);
            for (uint64_t i = 0; i < n; ++i)
                block[i] = static_cast<char>(largeMediaByte(done + i));
            out.write(block.data(), static_cast<std::streamsize>(n));
            done += n;
        }
        if (!out.flush())
            return false;
    }
    fs::rename(staging, path, ec);
    if (ec)
        fs::remove(staging, ec);
    return !ec;
}

} // namespace sandbox
