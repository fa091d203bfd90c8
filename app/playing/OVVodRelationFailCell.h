#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class OVLoadDataFailView;
class OVWaitingView;

// The row in place of an empty related-videos section: waiting (1) or load failed (0 and
// 2; 2 when made). It takes no taps of its own.
class OVVodRelationFailCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "vod_videoFail_cell";

    OVVodRelationFailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVVodRelationFailCell() override;

    unsigned long videoFailState() const { return m_videoFailState; }
    void setVideoFailState(unsigned long state);

    std::shared_ptr<OVWaitingView> watiView;
    std::shared_ptr<OVLoadDataFailView> loadFailView;

private:
    unsigned long m_videoFailState = 2;
};
