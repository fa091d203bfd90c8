#pragma once

#include <memory>
#include <string>

#include "app/offline/OVSccBaseCell.h"

class OVSccVideoInfo;

// A history row: title, thumbnail and how far it was watched ("播放至05:12", "已播完").
class OVSeenCell : public OVSccBaseCell {
public:
    explicit OVSeenCell(const std::string& reuseIdentifier);

    const std::shared_ptr<OVSccVideoInfo>& seenInfo() const { return m_seenInfo; }
    // Binds the row. The same row again is bound again only when a shown field changed
    // (the store hands back one object per row, which the player moves on).
    void setSeenInfo(const std::shared_ptr<OVSccVideoInfo>& row);

private:
    std::shared_ptr<OVSccVideoInfo> m_seenInfo;
    std::string m_shownTitle, m_shownImg, m_shownSeen, m_shownDuration;
};
