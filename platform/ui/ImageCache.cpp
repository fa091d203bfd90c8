/*
 * Implements a two-level image cache: decoded images in memory under a byte budget, ordered by
 * recent use, and files named by a digest of the key on disk. A store fills memory at once and
 * queues the write, PNG encoding and folder trimming on the cache's serial queue. A query checks
 * memory, then reads and decodes the file on that queue and keeps the result in memory on the main
 * queue. Memory state is guarded by m_mutex, and a memory-warning notification empties it. Caches
 * got through shared and inCaches are one object per folder path, held by a process-wide registry.
 */
#include "platform/ui/ImageCache.h"

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <vector>

#include "platform/base/AppHome.h"
#include "platform/base/Digest.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"

namespace ui {

namespace {

// A regular file in the cache folder, with its size and its modification time in nanoseconds for
// oldest-first trimming.
struct DiskFile {
    std::string path;
    uint64_t size;
    int64_t mtimeNs;
};

std::vector<DiskFile> listFolder(const std::string& folder)
{
    std::vector<DiskFile> files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return files;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // Names containing .tmp are left out of counts, trimming and clearing.
        if (name == "." || name == ".." || name.find(".tmp") != std::string::npos)
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        // lstat plus S_ISREG means folders and symbolic links are skipped.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            files.push_back({path, static_cast<uint64_t>(st.st_size),
                             static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    return files;
}

// Drops the oldest files until the folder fits the budget.
void trimFolder(const std::string& folder, uint64_t budget)
{
    // Example: files of 100, 50 and 30 bytes, oldest first, against a budget of 120: the total 180
    // is over, removing the 100-byte file leaves 80 and stops.
    auto files = listFolder(folder);
    uint64_t total = 0;
    for (const auto& f : files)
        total += f.size;
    if (total <= budget)
        return;
    std::sort(files.begin(), files.end(), [](const DiskFile& a, const DiskFile& b) { return a.mtimeNs < b.mtimeNs; });
    for (const auto& f : files) {
        if (total <= budget)
            break;
        // A file that cannot be removed keeps its size in the total, so trimming goes on to the
        // next oldest; std::min keeps the subtraction from wrapping below 0.
        if (base::fs::remove(f.path))
            total -= std::min(total, f.size);
    }
}

std::mutex& registryMutex()
{
    // Function-local statics are built on first use.
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<ImageCache>>& registry()
{
    static std::map<std::string, std::shared_ptr<ImageCache>> caches;
    return caches;
}

std::shared_ptr<ImageCache> cacheAt(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // operator[] inserts an empty slot for a new folder, filled under the same lock, so concurrent
    // callers get one object. The registry holds each cache strongly, so it stays alive.
    auto& slot = registry()[folder];
    if (!slot)
        slot = std::make_shared<ImageCache>(folder);
    return slot;
}

} // namespace

ImageCache::ImageCache(std::string folder, size_t memoryBudget, uint64_t diskBudget)
    : m_folder(std::move(folder))
    , m_memoryBudget(memoryBudget)
    , m_diskBudget(diskBudget)
    , m_io(std::make_shared<base::SerialQueue>("image-cache"))
{
    base::fs::createDirectories(m_folder);
    // The observer captures this; the destructor removes it.
    m_observer = base::NotificationCenter::defaultCenter().addObserver(
        this, kMemoryWarningNotification, nullptr, [this](const base::Notification&) { clearMemory(); });
}

ImageCache::~ImageCache()
{
    base::NotificationCenter::defaultCenter().removeObserver(m_observer);
    m_io.reset(); // finishes the queued disk work
}

std::shared_ptr<ImageCache> ImageCache::shared()
{
    return cacheAt(base::fs::join(base::AppHome::caches(), "ImageLoader"));
}

std::shared_ptr<ImageCache> ImageCache::inCaches(const std::string& folderName)
{
    // Names that are not plain file names get no cache, so the folder stays inside the caches
    // directory.
    if (!base::fs::isPlainFileName(folderName))
        return nullptr;
    return cacheAt(base::fs::join(base::AppHome::caches(), folderName));
}

std::string ImageCache::pathForKey(const std::string& key) const
{
    // a digest is always one plain name, whatever the key holds
    return m_folder + "/" + base::md5Hex(key);
}

void ImageCache::keepInMemory(const std::string& key, const std::shared_ptr<Image>& image)
{
    if (!image)
        return;
    // Cost is taken before locking.
    size_t cost = image->byteCost();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_memory.find(key);
    if (found != m_memory.end()) {
        // a smaller decode of the same picture never replaces a larger one
        const Image& held = *found->second.image;
        // Example: a reduced 400-pixel-wide decode of a 2000-pixel source, arriving while a
        // 1000-pixel-wide decode of that source is held, is dropped and the held copy just becomes
        // most recent.
        if (image->isReduced() && image->sourcePixelWidth() == held.sourcePixelWidth()
            && image->sourcePixelHeight() == held.sourcePixelHeight() && image->pixelWidth() < held.pixelWidth()) {
            m_lru.splice(m_lru.begin(), m_lru, found->second.order);
            return;
        }
        // In every other case the old entry goes first, so one copy per key remains.
        m_cost -= found->second.cost;
        m_lru.erase(found->second.order);
        m_memory.erase(found);
    }
    if (cost > m_memoryBudget)
        return; // larger than the whole budget: disk only
    m_lru.push_front(key);
    // The entry keeps its list iterator so a hit or removal needs no search; std::list iterators
    // stay valid across splice and other erases.
    m_memory.emplace(key, Entry{image, cost, m_lru.begin()});
    m_cost += cost;
    evictLocked();
}

void ImageCache::evictLocked()
{
    // Caller holds m_mutex. Example: budget 100 with entries of 60 (older) and 50: the total 110
    // is over, the 60 is dropped, leaving 50.
    while (m_cost > m_memoryBudget && !m_lru.empty()) {
        auto it = m_memory.find(m_lru.back());
        m_cost -= it->second.cost;
        m_memory.erase(it);
        m_lru.pop_back();
    }
}

void ImageCache::store(const std::string& key, const std::shared_ptr<Image>& image, std::string bytes, bool toDisk,
                       std::function<void()> done)
{
    keepInMemory(key, image);
    // With nothing to write, done is still posted to the main queue, so callers hear back on every
    // path.
    if (!toDisk || (!image && bytes.empty())) {
        if (done)
            base::dispatch::main(std::move(done));
        return;
    }
    std::string path = pathForKey(key);
    std::string folder = m_folder;
    uint64_t budget = m_diskBudget;
    // The image is captured only when no bytes were given, to be encoded as PNG on the queue.
    std::shared_ptr<Image> keep = bytes.empty() ? image : nullptr;
    m_io->async([path, folder, budget, bytes = std::move(bytes), keep, done = std::move(done)]() mutable {
        if (bytes.empty() && keep)
            bytes = keep->encodePng();
        // Recreated before each write, so a write still lands if the folder is gone.
        base::fs::createDirectories(folder);
        // A failed write is only logged; trimming and done still follow.
        if (!bytes.empty() && !base::fs::writeFileAtomic(path, bytes))
            base::logWarning("image cache: cannot write " + path);
        // Trims with the budget captured when store was called.
        trimFolder(folder, budget);
        if (done)
            base::dispatch::main(std::move(done));
    });
}

bool ImageCache::covers(const Image& image, PixelBound bound)
{
    // A full-size decode covers any bound; a reduced one covers no bound, since that asks for the
    // full size, and otherwise must reach the size the decoder would pick for the bound.
    if (!image.isReduced())
        return true;
    if (bound.isNone())
        return false;
    PixelBound want = ImageDecoder::reducedSize(image.sourcePixelWidth(), image.sourcePixelHeight(), bound);
    return image.pixelWidth() >= want.width && image.pixelHeight() >= want.height;
}

std::shared_ptr<Image> ImageCache::imageFromMemory(const std::string& key, PixelBound bound)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_memory.find(key);
    if (found == m_memory.end() || !covers(*found->second.image, bound))
        return nullptr;
    // A hit moves the key to the front, the most recent end.
    m_lru.splice(m_lru.begin(), m_lru, found->second.order);
    return found->second.image;
}

std::shared_ptr<Image> ImageCache::imageFromDisk(const std::string& key, PixelBound bound)
{
    // 64ull << 20 is 64 MiB.
    auto bytes = base::fs::readFile(pathForKey(key), 64ull << 20);
    if (!bytes)
        return nullptr;
    // A successful decode goes through keepInMemory, which may keep a larger held copy instead of
    // this one.
    auto img = ImageDecoder::decode(*bytes, 1, bound);
    if (img)
        keepInMemory(key, img);
    return img;
}

void ImageCache::query(const std::string& key, std::function<void(std::shared_ptr<Image>)> done, PixelBound bound)
{
    // Even a memory hit answers on the main queue, never inside this call.
    if (auto img = imageFromMemory(key, bound)) {
        if (done)
            base::dispatch::main([done, img] { done(img); });
        return;
    }
    // Weak, so queued work does not keep the cache alive; the result is kept in memory only if the
    // cache still exists.
    std::weak_ptr<ImageCache> weak = self<ImageCache>();
    std::string path = pathForKey(key);
    m_io->async([weak, key, path, bound, done = std::move(done)] {
        auto bytes = base::fs::readFile(path, 64ull << 20);
        std::shared_ptr<Image> img = bytes ? ImageDecoder::decode(*bytes, 1, bound) : nullptr;
        base::dispatch::main([weak, key, img, done] {
            auto cache = weak.lock();
            if (cache && img)
                cache->keepInMemory(key, img);
            if (done)
                done(img);
        });
    });
}

bool ImageCache::memoryContains(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.count(key) > 0;
}

bool ImageCache::diskContains(const std::string& key) const
{
    // A store still queued on m_io is not seen yet.
    return base::fs::isFile(pathForKey(key));
}

void ImageCache::remove(const std::string& key, bool fromDisk, std::function<void()> done)
{
    {
        // Memory removal happens at once under the lock; the disk part is queued.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_memory.find(key);
        if (found != m_memory.end()) {
            m_cost -= found->second.cost;
            m_lru.erase(found->second.order);
            m_memory.erase(found);
        }
    }
    if (fromDisk)
        removeFromDisk(key, std::move(done));
    else if (done)
        base::dispatch::main(std::move(done));
}

void ImageCache::removeFromDisk(const std::string& key, std::function<void()> done)
{
    std::string path = pathForKey(key);
    // Runs on the serial queue, after any write of the same key queued earlier.
    m_io->async([path, done = std::move(done)] {
        base::fs::remove(path);
        if (done)
            base::dispatch::main(done);
    });
}

void ImageCache::clearMemory()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_memory.clear();
    m_lru.clear();
    m_cost = 0;
}

void ImageCache::clearDisk(std::function<void()> done)
{
    std::string folder = m_folder;
    // Names containing .tmp and entries that are not regular files are left in place.
    m_io->async([folder, done = std::move(done)] {
        for (const auto& f : listFolder(folder))
            base::fs::remove(f.path);
        if (done)
            base::dispatch::main(done);
    });
}

void ImageCache::flush()
{
    // An empty task run synchronously on the serial queue returns only after everything queued
    // before it has run.
    m_io->sync([] {});
}

size_t ImageCache::memoryCost() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cost;
}

size_t ImageCache::memoryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.size();
}

void ImageCache::setMemoryBudget(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Lowering the budget evicts at once.
    m_memoryBudget = bytes;
    evictLocked();
}

void ImageCache::setDiskBudget(uint64_t bytes)
{
    // The trim is queued behind pending writes; later stores capture the new value.
    m_diskBudget = bytes;
    std::string folder = m_folder;
    m_io->async([folder, bytes] { trimFolder(folder, bytes); });
}

uint64_t ImageCache::diskSize() const
{
    // Walks the folder on the calling thread, so writes still queued are not counted.
    uint64_t total = 0;
    for (const auto& f : listFolder(m_folder))
        total += f.size;
    return total;
}

size_t ImageCache::diskCount() const
{
    return listFolder(m_folder).size();
}

} // namespace ui
