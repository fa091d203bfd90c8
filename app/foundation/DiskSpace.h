#pragma once

#include <cstdint>

// Free bytes of the file system holding the Documents folder; 0 when unknown.
int64_t freeSpace();
// Total bytes of the file system holding the Caches folder; 0 when unknown.
int64_t totalSpace();
