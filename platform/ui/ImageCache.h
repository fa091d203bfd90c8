#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/Object.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/ImageDecoder.h"

namespace base {
class SerialQueue;
}

namespace ui {

// The notification that empties the memory part of every image cache.
inline constexpr const char* kMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";

// A memory-and-disk cache of images keyed by text (their URL). The memory part keeps
// decoded images under a byte budget, dropping the least recently used; the disk part
// keeps the downloaded bytes in files named by the MD5 of the key, always inside the
// cache's folder, under a size budget that drops the oldest files. Disk work runs on the
// cache's own queue; callbacks come back on the main queue.
//
// Reads take a pixel bound: a picture is decoded no larger than it needs to be to cover the
// bound (see ImageDecoder), and one decoded copy per key is kept; a read asking for more
// than the copy in memory holds decodes the file again and keeps the larger copy. No bound
// asks for the picture's own size.
class ImageCache : public base::Object {
public:
    static constexpr size_t kDefaultMemoryBudget = 64u << 20;
    static constexpr uint64_t kDefaultDiskBudget = 256ull << 20;

    explicit ImageCache(std::string folder, size_t memoryBudget = kDefaultMemoryBudget,
                        uint64_t diskBudget = kDefaultDiskBudget);
    ~ImageCache() override;

    // The image loader's own cache: Library/Caches/ImageLoader.
    static std::shared_ptr<ImageCache> shared();
    // A cache on a folder of the caches directory ("noDelete"); one object per folder.
    // Nothing for a name that is not a plain folder name.
    static std::shared_ptr<ImageCache> inCaches(const std::string& folderName);

    const std::string& folder() const { return m_folder; }
    // Where the bytes of a key live: folder/<md5 of the key>.
    std::string pathForKey(const std::string& key) const;

    // Keeps the image in memory and, when toDisk, its bytes on disk (PNG of the image when
    // no bytes are given).
    void store(const std::string& key, const std::shared_ptr<Image>& image, std::string bytes = {}, bool toDisk = true,
               std::function<void()> done = {});
    // The copy in memory when it covers the bound.
    std::shared_ptr<Image> imageFromMemory(const std::string& key, PixelBound bound = {});
    // Reads and decodes from disk on the calling thread (and keeps the result in memory).
    std::shared_ptr<Image> imageFromDisk(const std::string& key, PixelBound bound = {});
    // Memory first, then disk on the cache's queue (decoded off the main thread); the
    // callback runs on the main queue with nothing when neither has it.
    void query(const std::string& key, std::function<void(std::shared_ptr<Image>)> done, PixelBound bound = {});
    // Whether the decoded image is good for the bound: not reduced, or reduced no further
    // than the bound allows.
    static bool covers(const Image& image, PixelBound bound);
    bool memoryContains(const std::string& key) const;
    bool diskContains(const std::string& key) const;
    // Drops the key from memory, and from disk when fromDisk (done on the main queue).
    void remove(const std::string& key, bool fromDisk = true, std::function<void()> done = {});
    void removeFromDisk(const std::string& key, std::function<void()> done = {});
    void clearMemory();
    void clearDisk(std::function<void()> done = {});
    // Waits for the disk work queued so far (tests, shutdown).
    void flush();

    size_t memoryCost() const;
    size_t memoryCount() const;
    size_t memoryBudget() const { return m_memoryBudget; }
    void setMemoryBudget(size_t bytes);
    uint64_t diskBudget() const { return m_diskBudget; }
    void setDiskBudget(uint64_t bytes);
    // Bytes and files on disk now (walks the folder).
    uint64_t diskSize() const;
    size_t diskCount() const;

private:
    struct Entry {
        std::shared_ptr<Image> image;
        size_t cost;
        std::list<std::string>::iterator order;
    };
    void keepInMemory(const std::string& key, const std::shared_ptr<Image>& image);
    void evictLocked();

    std::string m_folder;
    size_t m_memoryBudget;
    uint64_t m_diskBudget;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_memory;
    std::list<std::string> m_lru; // most recent first
    size_t m_cost = 0;
    std::shared_ptr<base::SerialQueue> m_io;
    uint64_t m_observer = 0;
};

} // namespace ui
