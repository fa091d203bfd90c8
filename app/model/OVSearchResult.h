#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/model/OVSearchVideo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

// One page of a video search: the search engine's figures and the videos found. Kept
// in memory only (see OVSearchVideo).
class OVSearchResult : public base::Object {
public:
    // The result of a search reply; nothing for anything but a dictionary and for a
    // reply without videos.
    static std::shared_ptr<OVSearchResult> saveSearchVideoResult(const base::Value& reply);

    std::optional<int64_t> qtime;
    std::optional<int64_t> maxPage;
    std::optional<int64_t> numFound;
    OVSearchVideoList videoitems;
};
