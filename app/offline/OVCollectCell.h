#pragma once

#include <memory>
#include <string>

#include "app/offline/OVSccBaseCell.h"

class OVSccVideoInfo;

// A favourites row: title, thumbnail and the duration badge, no description line.
class OVCollectCell : public OVSccBaseCell {
public:
    explicit OVCollectCell(const std::string& reuseIdentifier);

    const std::shared_ptr<OVSccVideoInfo>& collectInfo() const { return m_collectInfo; }
    // Binds the row; the same row again only when a shown field changed.
    void setCollectInfo(const std::shared_ptr<OVSccVideoInfo>& row);

    void updateConstraints() override;

private:
    std::shared_ptr<OVSccVideoInfo> m_collectInfo;
    std::string m_shownTitle, m_shownImg, m_shownDuration;
};
