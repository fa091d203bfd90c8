#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
} // namespace ui

class OVCommentCell;
class OVCommentInfo;

// Told of the comment row's touches by number: 1 praise, 2 the text, 3 reply, 4 a touch
// beginning anywhere else on the row. Does nothing unless overridden.
class OVCommentCellDelegate {
public:
    virtual ~OVCommentCellDelegate() = default;
    virtual void commentCell(OVCommentCell& /*cell*/, long /*actionEventTag*/) { }
};

// One row of the detail page's comments: the author's round picture and name, the text
// with mentions and topics highlighted, then the time on the left and the praise count,
// praise icon and reply icon on the right. Transparent buttons over the icons and the
// text report the touches; the row itself holds no comment logic.
class OVCommentCell : public ui::TableViewCell, public ui::RichTextLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "vod_comment_cell";
    enum EventTag : long { kPraiseTag = 1, kTextTag = 2, kReplyTag = 3, kTouchTag = 4 };

    OVCommentCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVCommentCell() override;

    // Shows a comment; every shown value is set again, so nothing of an earlier one stays.
    void setCommentCellContent(const std::shared_ptr<OVCommentInfo>& comment, const ui::IndexPath& index);
    // Places every part for a text of the given size.
    void layoutElements(const ui::Size& textSize);
    // The row height the list gives a comment: a base by screen class plus its text's height.
    static double heightForComment(const OVCommentInfo& comment);

    // The touch-up action of the three tap areas: reports the button's tag.
    void commentCellAction(ui::Control& sender);
    // A touch that reaches the row itself (outside the tap areas) reports 4 as it begins.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    // Taps on a mention or topic are taken and do nothing: the text area above the label
    // reports them as taps on the text.
    void richTextLabelDidSelectSpan(ui::RichTextLabel& label, const ui::RichTextSpan& span) override;

    std::weak_ptr<OVCommentCellDelegate> commetnCelldelegate;
    std::shared_ptr<OVCommentInfo> object;
    ui::IndexPath index;

    std::shared_ptr<ui::ImageView> avatarImageView;
    std::shared_ptr<ui::Label> nickLabel;
    std::shared_ptr<ui::RichTextLabel> contentLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> praiseNumLabel;
    std::shared_ptr<ui::Button> praiseButton;
    std::shared_ptr<ui::Button> praiseButtonClean;
    std::shared_ptr<ui::Button> commentButton;
    std::shared_ptr<ui::Button> commentButtonClean;
    std::shared_ptr<ui::Button> floatButton;
    std::shared_ptr<ui::View> lineView;

private:
    void initElementView();
};
