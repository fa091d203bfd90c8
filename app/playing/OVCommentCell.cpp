/*
 * Builds and fills one comment row. The constructor paints the row white and calls initElementView
 * once, which creates every part and wires the three transparent tap areas to one shared action.
 * setCommentCellContent fills the parts from an OVCommentInfo and calls layoutElements, which
 * remakes every constraint from the comment's precomputed contentSize. Touches reach the delegate
 * held weakly in commetnCelldelegate as an event tag, through commentCellAction or touchesBegan.
 * heightForComment adds that same contentSize height to a fixed base, so the row grows with the
 * text that layoutElements places.
 */
#include "app/playing/OVCommentCell.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVCommentInfo.h"
#include "app/playing/DetailViewParts.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

namespace {

constexpr const char* kAvatarPlaceholder = "comment_avaterIcon";
// Side of the praise and reply icons, about 15.3 points; their tap areas add 20 or 30 points to
// it.
constexpr double kIcon = 46.0 / 3;
constexpr double kAvatar = 30;

// Shared grey of the name, time and praise count.
ui::Color greyText()
{
    return rgb(159, 159, 159);
}

// Single-line grey label in Avenir medium, used for the name, the time and the praise count.
std::shared_ptr<ui::Label> oneLine(double size, ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>();
    label->setNumberOfLines(1);
    label->setTextAlignment(alignment);
    label->setFont(avenirMedium(size));
    label->setTextColor(greyText());
    return label;
}

} // namespace

OVCommentCell::OVCommentCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::white());
    contentView()->setBackgroundColor(ui::Color::white());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    initElementView();
}

OVCommentCell::~OVCommentCell() = default;

void OVCommentCell::initElementView()
{
    auto cv = contentView();
    // Captures nothing, so the buttons hold no reference to the cell: it walks up from the pressed
    // control through its superviews to the first OVCommentCell and forwards the press there. A
    // control no longer inside a cell does nothing.
    auto tapped = [](ui::Control& sender) {
        for (ui::View* v = sender.superviewPtr(); v; v = v->superviewPtr())
            if (auto* cell = dynamic_cast<OVCommentCell*>(v)) {
                cell->commentCellAction(sender);
                return;
            }
    };

    // Clipping here together with the 15-point corner radius set on each fill makes the picture a
    // circle.
    avatarImageView = std::make_shared<ui::ImageView>();
    avatarImageView->setClipsToBounds(true);
    cv->addSubview(avatarImageView);

    nickLabel = oneLine(14, ui::TextAlignment::Left);
    cv->addSubview(nickLabel);

    contentLabel = std::make_shared<ui::RichTextLabel>();
    contentLabel->setNumberOfLines(0);
    contentLabel->setTextAlignment(ui::TextAlignment::Left);
    contentLabel->setTextColor(rgb(56, 56, 56));
    // A system version before 7.0 gets the system font at 15 instead of Avenir.
    const bool oldSystem = base::compareVersions(base::DeviceProfile::current().systemVersion, "7.0") < 0;
    contentLabel->setFont(oldSystem ? ui::Font::system(15) : avenirMedium(15));
    contentLabel->setLineHeightMultiple(1);
    contentLabel->setLineSpacing(0);
    // Only mentions and topics are detected; links, phone numbers and emails stay plain text.
    contentLabel->setDetectsLinks(false);
    contentLabel->setDetectsPhoneNumbers(false);
    contentLabel->setDetectsEmails(false);
    contentLabel->setDetectsMentions(true);
    contentLabel->setDetectsTopics(true);
    cv->addSubview(contentLabel);

    timeLabel = oneLine(12, ui::TextAlignment::Left);
    cv->addSubview(timeLabel);

    // Right-aligned so the count ends next to the praise icon it stands beside.
    praiseNumLabel = oneLine(12, ui::TextAlignment::Right);
    praiseNumLabel->setBackgroundColor(ui::Color::clear());
    cv->addSubview(praiseNumLabel);

    praiseButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    praiseButton->setBackgroundImage(ui::Image::named("comment_praise_n"), ui::ControlStateNormal);
    praiseButton->setBackgroundImage(ui::Image::named("comment_praise_s"), ui::ControlStateSelected);
    praiseButton->setContentMode(ui::ContentMode::ScaleAspectFill);
    cv->addSubview(praiseButton);

    // Transparent area over the praise icon, added after the icon so it lies above it; the icon
    // itself has no target. Its tag 1 is what the delegate receives.
    praiseButtonClean = tapArea();
    praiseButtonClean->setTag(kPraiseTag);
    praiseButtonClean->addTarget(tapped, ui::ControlEventTouchUpInside);
    cv->addSubview(praiseButtonClean);

    // Lies over the text, between the name and the time (see layoutElements), and reports tag 2.
    floatButton = tapArea();
    floatButton->setTag(kTextTag);
    floatButton->addTarget(tapped, ui::ControlEventTouchUpInside);
    cv->addSubview(floatButton);

    commentButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    commentButton->setBackgroundImage(ui::Image::named("comment_n"), ui::ControlStateNormal);
    // The same image for normal and highlighted, so pressing the reply icon shows no change.
    commentButton->setBackgroundImage(ui::Image::named("comment_n"), ui::ControlStateHighlighted);
    commentButton->setContentMode(ui::ContentMode::ScaleAspectFill);
    cv->addSubview(commentButton);

    // Transparent area over the reply icon, reporting tag 3.
    commentButtonClean = tapArea();
    commentButtonClean->setTag(kReplyTag);
    commentButtonClean->addTarget(tapped, ui::ControlEventTouchUpInside);
    cv->addSubview(commentButtonClean);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(rgb(221, 221, 221));
    cv->addSubview(lineView);
}

void OVCommentCell::setCommentCellContent(const std::shared_ptr<OVCommentInfo>& comment, const ui::IndexPath& at)
{
    // A null comment leaves the row showing whatever it showed before.
    if (!comment)
        return;
    index = at;
    object = comment;
    // Set only on the first fill; shared_from_this needs the cell to be owned by a shared_ptr by
    // then.
    if (!contentLabel->delegate.lock())
        contentLabel->delegate = std::dynamic_pointer_cast<OVCommentCell>(shared_from_this());
    nickLabel->setText(comment->uname);
    praiseButton->setSelected(comment->isPraise);
    contentLabel->setText(comment->comment_contents);
    timeLabel->setText(GeneralUtils::getCommentTime(comment->create_time));
    // an empty address also drops a load still running for the previous comment
    ui::ImageLoader::setImage(*avatarImageView, comment->userFace, ui::Image::named(kAvatarPlaceholder));
    // An empty count is shown as "0".
    praiseNumLabel->setText(comment->uptimes.empty() ? std::string("0") : comment->uptimes);
    const ui::Size size = comment->contentSize;
    // The x of 50 matches the left offset layoutElements gives the label.
    contentLabel->setFrame(ui::Rect(50, 0, size.width, size.height));
    layoutElements(size);
    // 15 is half of the 30-point avatar side, which makes the picture round.
    avatarImageView->setCornerRadius(15);
    avatarImageView->setMasksToBounds(true);
}

double OVCommentCell::heightForComment(const OVCommentInfo& comment)
{
    // A text 40 points high, for example, gives a row 40 points taller than the base of 97, 90 or
    // 88 that bySize picks.
    return bySize(97, 90, 88) + comment.contentSize.height;
}

void OVCommentCell::layoutElements(const ui::Size& textSize)
{
    auto cv = contentView();
    // remakeConstraints replaces what an earlier fill set, so reusing the row does not stack
    // constraints.
    avatarImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(cv).offset(15);
        make.left.equalTo(cv).offset(bySize(10, 9, 10));
        make.width.equalTo(kAvatar);
        make.height.equalTo(kAvatar);
    });
    nickLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The name takes the avatar's top and bottom, so it is 30 points high beside it.
        make.left.equalTo(avatarImageView->rightAnchor()).offset(10);
        make.right.equalTo(cv).offset(-14);
        make.top.equalTo(avatarImageView);
        make.bottom.equalTo(avatarImageView);
    });
    contentLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(cv).offset(50);
        make.top.equalTo(nickLabel->bottomAnchor()).offset(bySize(13, 7, 7));
        make.width.equalTo(textSize.width);
        make.height.equalTo(textSize.height);
    });
    // Pinned to the row's bottom, so the space between the text and the time depends on the height
    // heightForComment gave the row.
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(contentLabel);
        make.bottom.equalTo(cv).offset(-13);
        make.width.equalTo(150);
        make.height.equalTo(15);
    });
    commentButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(cv).offset(-bySize(27, 27, 15));
        make.bottom.equalTo(cv).offset(-15);
        make.width.equalTo(kIcon);
        make.height.equalTo(kIcon);
    });
    // Its right edge lies 10 points beyond the icon's, and it is kIcon + 30 (about 45.3) wide, so
    // it reaches about 20 points left of the icon; it is about 35.3 high, centred on it.
    commentButtonClean->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(commentButton->rightAnchor()).offset(10);
        make.centerY.equalTo(commentButton);
        make.width.equalTo(kIcon + 30);
        make.height.equalTo(kIcon + 20);
    });
    // The praise icon stands 24 points left of the reply icon.
    praiseButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(commentButton->leftAnchor()).offset(-24);
        make.bottom.equalTo(cv).offset(-bySize(16, 16, 15));
        make.width.equalTo(kIcon);
        make.height.equalTo(kIcon);
    });
    // Shares the praise icon's right edge and reaches 20 points further left.
    praiseButtonClean->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(praiseButton);
        make.centerY.equalTo(praiseButton);
        make.width.equalTo(kIcon + 20);
        make.height.equalTo(kIcon + 20);
    });
    // A 150-wide label whose right edge sits a few points left of the praise icon, on the same
    // line as the time.
    praiseNumLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(praiseButton->leftAnchor()).offset(-bySize(5, 6, 6));
        make.width.equalTo(150);
        make.top.equalTo(timeLabel);
        make.bottom.equalTo(timeLabel);
    });
    // Covers from the time's left edge to the reply icon's right edge, and from below the name to
    // above the time, which is the text area.
    floatButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(timeLabel);
        make.right.equalTo(commentButton);
        make.top.equalTo(nickLabel->bottomAnchor());
        make.bottom.equalTo(timeLabel->topAnchor());
    });
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(cv).offset(10);
        make.right.equalTo(cv);
        make.bottom.equalTo(cv);
        make.height.equalTo(0.5);
    });
}

// The tag comes from the pressed area (1, 2 or 3); nothing happens once the delegate is gone.
void OVCommentCell::commentCellAction(ui::Control& sender)
{
    if (auto delegate = commetnCelldelegate.lock())
        delegate->commentCell(*this, sender.tag());
}

// Reports kTouchTag as soon as the touch begins, before it is known how the touch ends.
void OVCommentCell::touchesBegan(const ui::TouchSet&, const ui::Event&)
{
    // the base row's own handling is not run
    if (auto delegate = commetnCelldelegate.lock())
        delegate->commentCell(*this, kTouchTag);
}

void OVCommentCell::richTextLabelDidSelectSpan(ui::RichTextLabel&, const ui::RichTextSpan&) { }
