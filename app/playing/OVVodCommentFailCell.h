#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class NoContentView;
class OVLoadDataFailView;
class OVWaitingView;

// The row in place of an empty comment section: no comment yet (0), waiting (1) or load
// failed (2). It takes no taps of its own: a tap is the list's row tap.
class OVVodCommentFailCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "vod_commentFail_cell";
    static constexpr const char* kNoCommentTitle = "亲，没有评论哦，快来抢沙发吧～";

    OVVodCommentFailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVVodCommentFailCell() override;

    unsigned long commentFailState() const { return m_commentFailState; }
    // Stores the state and shows its face; an unknown state shows none (a blank row).
    void setCommentFailState(unsigned long state);
    void updateFailCellShow();

    std::shared_ptr<OVWaitingView> watiView;
    std::shared_ptr<OVLoadDataFailView> loadFailView;
    std::shared_ptr<NoContentView> noCommentView;

private:
    unsigned long m_commentFailState = 0;
};
