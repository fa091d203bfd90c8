/*
 * Lays out the player's tool bar on light grey: a wide comment entry at the left, then download,
 * collect and share icon buttons. The icon buttons are chained to its right at a fixed gap, all
 * centred vertically. Every size comes from a layout key, and no actions are attached here.
 */
#include "app/playing/OVVodVideoToolView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

namespace {

// Builds an image-only button. With selectedLikePressed the pressed picture also shows in the
// selected state, as for download and collect.
std::shared_ptr<ui::Button> iconButton(const char* normal, const char* pressed, bool selectedLikePressed)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(normal), ui::ControlStateNormal);
    button->setImage(ui::Image::named(pressed), ui::ControlStateHighlighted);
    if (selectedLikePressed)
        button->setImage(ui::Image::named(pressed), ui::ControlStateSelected);
    return button;
}

} // namespace

OVVodVideoToolView::OVVodVideoToolView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(rgb(245, 245, 245));

    commentButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    auto background = ui::Image::named("player_pinglun");
    commentButton->setBackgroundImage(background, ui::ControlStateNormal);
    commentButton->setBackgroundImage(background, ui::ControlStateHighlighted);
    commentButton->setTitle(std::string(kCommentTitle), ui::ControlStateNormal);
    commentButton->setTitle(std::string(kCommentTitle), ui::ControlStateHighlighted);
    // The title is 16 points on large screens and 14 otherwise; the same font is used below to
    // measure it.
    const ui::Font font = GeneralUtils::getSystemFontWith(isLarge() ? 16 : 14, false);
    commentButton->titleLabel()->setFont(font);
    commentButton->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    commentButton->setTitleColor(rgb(122, 121, 123), ui::ControlStateNormal);
    const double entryWidth = key("player_tool_commwd");
    const double titleWidth = StringFormat::sizeWithStringFont(kCommentTitle, font).width;
    // A left inset of 8 and a right inset that fills the rest keep the title at the entry's left;
    // an entry of 200 and a title of 60 give a right inset of 132.
    commentButton->setTitleEdgeInsets(ui::EdgeInsets{0, 8, 0, entryWidth - 8 - titleWidth});
    addSubview(commentButton);

    downLoadButton = iconButton("player_download_normal", "player_download_high", true);
    addSubview(downLoadButton);
    shareButton = iconButton("player_share_high", "player_share_unclicked", false);
    addSubview(shareButton);
    collectButton = iconButton("player_collect_normal", "player_collect_high", true);
    addSubview(collectButton);

    const double gap = key("player_tool_bwsp");
    const double w = key("player_tool_otherwd");
    const double h = key("player_tool_otherhg");
    commentButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(key("player_tool_horicalSpace"));
        make.centerY.equalTo(*this);
        make.width.equalTo(entryWidth);
        make.height.equalTo(key("player_tool_commhg"));
    });
    // Places a button one gap to the right of the previous view, sized w × h and centred
    // vertically.
    auto after = [&](ui::Button& button, ui::View& previous) {
        button.makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(previous.rightAnchor()).offset(gap);
            make.centerY.equalTo(*this);
            make.width.equalTo(w);
            make.height.equalTo(h);
        });
    };
    after(*downLoadButton, *commentButton);
    // The chain runs comment, download, collect, share, which is not the order in which the
    // buttons are added.
    after(*collectButton, *downLoadButton);
    after(*shareButton, *collectButton);
}

OVVodVideoToolView::~OVVodVideoToolView() = default;
