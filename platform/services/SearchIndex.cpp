/*
 * Keeps the searchable items in a mutex-guarded vector and mirrors them into a JSON file.
 * deleteAllSearchableItems and indexSearchableItems each change the list, append a journal line
 * and rewrite the file while still holding the lock. Each then hands the completion to a
 * background queue after the lock is released. items() and journal() return copies.
 */
#include "platform/services/SearchIndex.h"

#include <algorithm>

#include "platform/base/AppHome.h"
#include "platform/base/Base64.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace services {

SearchIndex& SearchIndex::defaultIndex()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static SearchIndex* index = new SearchIndex();
    return *index;
}

std::string SearchIndex::filePath()
{
    return base::fs::join(base::AppHome::ensureDir(base::fs::join(base::AppHome::library(), "SearchIndex")),
                          "items.json");
}

void SearchIndex::saveLocked() const
{
    base::Value list = base::Value::array();
    for (const auto& item : m_items) {
        // Thumbnails are written as Base64 text next to their raw byte count, so any bytes survive
        // as JSON text.
        list.push_back({{"uniqueIdentifier", item.uniqueIdentifier},
                        {"domainIdentifier", item.domainIdentifier},
                        {"contentType", item.contentType},
                        {"title", item.title},
                        {"contentDescription", item.contentDescription},
                        {"thumbnailBytes", item.thumbnailData.size()},
                        {"thumbnailData", base::base64Encode(item.thumbnailData)}});
    }
    // A failed write only logs a warning: the in-memory items stay changed and the completion
    // reports no error for it.
    if (!base::fs::writeFileAtomic(filePath(), list.dump(2)))
        base::logWarning("search index: the index file could not be written");
}

void SearchIndex::finish(Completion completion, std::string error)
{
    // A null completion is skipped; otherwise the block owns the completion and the error, and
    // runs on the global queue.
    if (completion)
        base::dispatch::global([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void SearchIndex::deleteAllSearchableItems(Completion completion)
{
    {
        std::lock_guard lock(m_mutex);
        m_journal.push_back("deleteAll");
        m_items.clear();
        saveLocked();
    }
    finish(std::move(completion), "");
}

void SearchIndex::indexSearchableItems(const std::vector<SearchableItem>& items, Completion completion)
{
    std::string error;
    {
        std::lock_guard lock(m_mutex);
        // The journal counts the items handed in, refused ones included: three items, one with an
        // oversized thumbnail, still log "index 3".
        m_journal.push_back("index " + std::to_string(items.size()));
        for (const auto& item : items) {
            // A refusal does not stop the loop: later items are still handled, and error ends up
            // holding the text of the last refusal.
            if (item.thumbnailData.size() > kMaxThumbnailBytes) {
                error = "thumbnail too large";
                continue;
            }
            auto same = std::find_if(m_items.begin(), m_items.end(), [&](const SearchableItem& kept) {
                return kept.uniqueIdentifier == item.uniqueIdentifier;
            });
            // Replacing an item with an existing identifier is allowed even when the list holds
            // kMaxItems, since the list does not grow.
            if (same != m_items.end()) {
                *same = item;
            } else if (m_items.size() >= kMaxItems) {
                error = "index full";
            } else {
                m_items.push_back(item);
            }
        }
        saveLocked();
    }
    finish(std::move(completion), std::move(error));
}

std::vector<SearchableItem> SearchIndex::items() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

std::vector<std::string> SearchIndex::journal() const
{
    std::lock_guard lock(m_mutex);
    return m_journal;
}

void SearchIndex::reset()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
    m_journal.clear();
}

} // namespace services
