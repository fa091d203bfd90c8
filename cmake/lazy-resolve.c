// The resolver behind the stubs cmake/lazy-stubs.py writes: opens a library on the first
// call of one of its functions and fills the function's slot.
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

struct lanyu_lazy_library {
    const char* soname;
    void* handle;
    void** slots;
    const int32_t* offsets;
    const char* names;
};

void* lanyu_lazy_resolve(struct lanyu_lazy_library* library, uint32_t index);

void* lanyu_lazy_resolve(struct lanyu_lazy_library* library, uint32_t index)
{
    static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    const char* name = library->names + library->offsets[index];
    pthread_mutex_lock(&lock);
    if (!library->handle) {
        // global, as if linked: modules the library loads later see its symbols
        library->handle = dlopen(library->soname, RTLD_LAZY | RTLD_GLOBAL);
        if (!library->handle) {
            fprintf(stderr, "lanyu: cannot load %s (%s)\n", library->soname, dlerror());
            abort();
        }
    }
    void* function = dlsym(library->handle, name);
    if (!function) {
        fprintf(stderr, "lanyu: %s has no %s\n", library->soname, name);
        abort();
    }
    __atomic_store_n(&library->slots[index], function, __ATOMIC_RELEASE);
    pthread_mutex_unlock(&lock);
    return function;
}
