#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace services {

// One entry of the system search index.
struct SearchableItem {
    std::string uniqueIdentifier;
    std::string domainIdentifier;
    // The content type of the item's attribute set.
    std::string contentType;
    std::string title;
    std::string contentDescription;
    // The picture's bytes; empty when the item has none.
    std::string thumbnailData;
};

// The phone's system search index, which this machine lacks: the items live in memory and
// in one file of the app home (Library/SearchIndex/items.json, rewritten atomically on
// every change), so a person can see what the application indexed. Calls may come from
// any thread; the completions run on a background queue, as the index's own do.
// The key under which a handed-over search result carries the item's identifier is
// kActivityIdentifierKey.
class SearchIndex {
public:
    static SearchIndex& defaultIndex();

    static constexpr const char* kActivityIdentifierKey = "kCSSearchableItemActivityIdentifier";
    // Limits of the stand-in: items kept and bytes of one thumbnail.
    static constexpr size_t kMaxItems = 1000;
    static constexpr size_t kMaxThumbnailBytes = 1 << 20;

    using Completion = std::function<void(const std::string& error)>;
    void deleteAllSearchableItems(Completion completion);
    // Adds the items; one of the same identifier is replaced. Items past kMaxItems and
    // thumbnails over kMaxThumbnailBytes are refused with an error (the rest is kept).
    void indexSearchableItems(const std::vector<SearchableItem>& items, Completion completion);

    std::vector<SearchableItem> items() const;
    std::vector<std::string> journal() const;
    // The file the index is kept in, under the current app home.
    static std::string filePath();
    // Empty, with an empty journal (between tests).
    void reset();

private:
    SearchIndex() = default;
    void saveLocked() const;
    void finish(Completion completion, std::string error);

    mutable std::mutex m_mutex;
    std::vector<SearchableItem> m_items;
    std::vector<std::string> m_journal;
};

} // namespace services
