#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/OVVideoFile.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVHomeInfo;
using OVHomeInfoList = std::vector<std::shared_ptr<OVHomeInfo>>;

// One entry of a channel's list to show: a stored feed item, or the marker "flag"
// that shows where the earlier reading of a mixed channel stopped.
struct OVHomeListEntry {
    std::shared_ptr<OVHomeInfo> info; // nullptr for the marker
    bool isFlag() const { return info == nullptr; }
    static OVHomeListEntry flag() { return {}; }
};
using OVHomeList = std::vector<OVHomeListEntry>;

// A stored feed item: one row of a home channel's page, in its header (the focus
// pictures) or its body. "meb_" attributes hold the fields of the item's member
// object ("memberItem"), "we_" ones its self-media account.
class OVHomeInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVHomeInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVHomeInfo.def"
    OVVideoFileList videoFiles() const
    {
        return getObjects<OVVideoFile>("videoFiles");
    }
    void setVideoFiles(const OVVideoFileList& files)
    {
        setObjects("videoFiles", files);
    }

    // A mixed channel's page (always body rows): the list to show, newer items of a
    // pull-down in front of the marker; empty when there is nothing to show. Saves.
    static OVHomeList saveMixInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                  const std::string& showType, bool isHeader);
    // Any other channel's page, body or header (headers only with kinds 0 and 1). Saves.
    static OVHomeInfoList saveOtherInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                        const std::string& showType, bool isHeader);
    // Imports the page's new and acceptable items and returns them; does not save.
    static OVHomeInfoList saveInfoWithArray(const base::Value& items, int refreshType, const std::string& channelId,
                                            const std::string& showType, bool isHeader);

    // One page's import a slice of items at a time: what saveMixInfo and saveOtherInfo do
    // at once, for a page so long that one turn of the main loop must not hold it whole.
    // The rows it gives are the same, however the page is sliced.
    class PageImport {
    public:
        // An item's title as the import stores it, and the lines it takes in the list.
        struct CountedTitle {
            std::string title;
            bool pictureBeside = false;
            int lines = 0;
        };
        using CountedTitles = std::vector<std::optional<CountedTitle>>;
        // The titles of a page's items counted ahead of the import, on any thread (the
        // text layout is the slow part of an import). An item that is no object gets none.
        static CountedTitles countTitles(const base::Value& items, const std::string& showType);

        PageImport(bool mix, int refreshType, std::string channelId, std::string showType, bool isHeader);
        // Counts taken by countTitles on the same items: a row whose stored title and layout
        // match its item's count takes it instead of laying its title out again.
        void useCountedTitles(std::shared_ptr<const CountedTitles> counted) { m_counted = std::move(counted); }
        // Imports the items [from, to) of the page.
        void importItems(const base::Value& items, size_t from, size_t to);
        // For a page saved a part at a time: each new row takes at once the times that
        // finishMix / finishOther would give it (the page's time, and request times in the
        // order those give them, a microsecond apart), so a saved row is not written again.
        void stampOnImport();
        // Saves and gives what saveMixInfo / saveOtherInfo give.
        OVHomeList finishMix();
        OVHomeInfoList finishOther();

    private:
        friend class OVHomeInfo;
        struct NoCleanUp { };
        PageImport(NoCleanUp, int refreshType, std::string channelId, std::string showType, bool isHeader);
        void loadKnown();
        bool m_mix;
        int m_refreshType;
        std::string m_channelId;
        std::string m_showType;
        bool m_isHeader;
        bool m_skip = false; // nothing to import (no channel; a header page of more items)
        std::string m_lastUpdateDate;
        std::unordered_set<std::string> m_known; // infoIds stored or imported
        OVHomeInfoList m_added;
        std::shared_ptr<const CountedTitles> m_counted;
        bool stampsRows() const;
        void stampRows();
        bool m_stampOnImport = false;
        bool m_stamped = false;
        double m_stampTime = 0; // the device time of the finish
        double m_stampBase = 0; // the corrected time in milliseconds at stampOnImport
        OVHomeInfoList m_earlier; // the stored rows before the page
    };

    // The stored rows in display order; empty when none.
    static OVHomeInfoList getBodyListWithChannelId(const std::string& channelId, const std::string& showType);
    static OVHomeInfoList getHeaderListWithChannelId(const std::string& channelId, const std::string& showType);
    static bool findDateWithChannelId(const std::string& channelId, const std::string& infoId, bool isHeader);
    static void deleteDataWithChannelId(const std::string& channelId, bool isHeader);
    static void deleteAllDataWithChannelId(const std::string& channelId);
    // At most 40 videos of channel "20" for the system-search index.
    static OVHomeInfoList getOVHomeSpotlightArray();
    static std::shared_ptr<OVHomeInfo> findOVHomeInfoWithInfoId(const std::string& infoId);
    // Whether the first row of that guid belongs to the current editor channel.
    static bool isHomeVideoInfo(const std::string& guid);

    // True when the row must not be shown during store review.
    bool filterInReviewDataWithSearchPath(const std::string& searchPath) const;
};
