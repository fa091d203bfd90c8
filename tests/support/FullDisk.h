#pragma once
// A disk that fills up on demand, for the store: while a FullDisk lives, SQLite files
// opened after it write through a shim of the system's file layer, and every write,
// truncation or growth of shared memory fails with SQLITE_FULL while full() is set.
// Reads work as usual, so a store on it opens, reads and fails to save as on a real full disk.
// A store opened through it keeps the file layer for as long as it stays open, which may be
// after the FullDisk has ended (a store the test fixture closes in its tear-down): the layer's
// record therefore lives as long as the process, and once the FullDisk ends it writes as usual.
#include <sqlite3.h>

#include <cstring>

namespace testsupport {

class FullDisk {
public:
    FullDisk()
    {
        if (!s_real) {
            s_real = sqlite3_vfs_find(nullptr);
            s_vfs = *s_real;
            s_vfs.zName = "lanyu-full-disk";
            s_vfs.szOsFile = static_cast<int>(sizeof(Shim)) + s_real->szOsFile;
            s_vfs.xOpen = &open;
        }
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~FullDisk()
    {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_full = false;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full) { s_full = full; }

private:
    struct Shim {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Shim*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* shim = reinterpret_cast<Shim*>(file);
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        int rc = s_real->xOpen(s_real, name, shim->real, flags, outFlags);
        if (rc != SQLITE_OK || !shim->real->pMethods) {
            shim->base.pMethods = nullptr;
            return rc;
        }
        static sqlite3_io_methods methods;
        methods = *shim->real->pMethods;
        methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), p, n, o);
        };
        methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            return s_full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), p, n, o);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return s_full ? SQLITE_FULL : real(f)->pMethods->xTruncate(real(f), size);
        };
        methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return s_full && extend ? SQLITE_FULL : real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        methods.xShmLock = [](sqlite3_file* f, int o, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), o, n, flags);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        // no memory-mapped reads: every write goes through the shim
        methods.iVersion = 2;
        shim->base.pMethods = &methods;
        return SQLITE_OK;
    }

    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline bool s_full = false;
};

} // namespace testsupport
