#include "platform/base/AllocatorPolicy.h"

#include "platform/base/Dispatch.h"

#include <atomic>
#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void applyAllocatorPolicy()
{
#if defined(__GLIBC__)
    // Two arenas, which every thread shares, in place of up to eight a core.
    mallopt(M_ARENA_MAX, 2);
    // Fixed at 128 KB: setting them also stops the allocator from raising them by itself.
    // A block this large is mapped on its own and goes back to the system once freed, and
    // free memory at the top of an arena past this much is returned.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

void releaseFreeMemorySoon()
{
#if defined(__GLIBC__)
    static std::atomic<bool> pending{false};
    if (pending.exchange(true))
        return;
    dispatch::global([] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

} // namespace base
