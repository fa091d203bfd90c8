/*
 * Builds the account header row: a round picture on the left, the name beside it, the follow
 * button on the right, and a tap area over the picture and the name. The picture and the follow
 * button get fixed constraints once, in the constructor. The name and the tap area are remade by
 * layNameAndDetail at construction and again on each updateConstraints pass. setVideoInfo asks for
 * such a pass after it swaps in the new picture and name.
 */
#include "app/playing/OVVodWeMediaView.h"

#include "app/model/OVVideoInfo.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

namespace {
// Used as the first picture and as the placeholder handed to the image loader with each new
// address.
constexpr const char* kOVVodWeMediaViewAvatarPlaceholder = "home_pgc_default";
}

OVVodWeMediaView::OVVodWeMediaView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    // One keyed side sizes the picture square, and half of it, with clipping, rounds the square
    // into a circle; a side of 40 gives a radius of 20.
    const double side = key("player_wmimg_wh");

    weMdeiaImgView = std::make_shared<ui::ImageView>(ui::Image::named(kOVVodWeMediaViewAvatarPlaceholder));
    weMdeiaImgView->setCornerRadius(side / 2);
    weMdeiaImgView->setClipsToBounds(true);
    weMdeiaImgView->setOpaque(false);
    addSubview(weMdeiaImgView);

    weTitleLabel = std::make_shared<ui::Label>();
    weTitleLabel->setFont(ui::Font::system(nameSize()));
    weTitleLabel->setTextColor(rgb(38, 38, 38));
    weTitleLabel->setBackgroundColor(ui::Color::white());
    weTitleLabel->setOpaque(false);
    weTitleLabel->setTextAlignment(ui::TextAlignment::Left);
    weTitleLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(weTitleLabel);

    followButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    followButton->setOpaque(false);
    followButton->setImage(ui::Image::named("sub_icon"), ui::ControlStateNormal);
    followButton->setImage(ui::Image::named("has_sub_icon"), ui::ControlStateSelected);
    followButton->titleLabel()->setFont(ui::Font::system(13));
    followButton->setTitleColor(rgb(153, 153, 153), ui::ControlStateNormal);
    addSubview(followButton);

    // Added last, so it lies above the picture and the name and takes their taps.
    detailButton = tapArea();
    addSubview(detailButton);

    const double hsp = key("player_view_hsp");
    weMdeiaImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(hsp);
        make.centerY.equalTo(*this);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    followButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-hsp);
        make.centerY.equalTo(*this);
        make.width.equalTo(key("player_wmfw_wd"));
        make.height.equalTo(key("player_wmfw_hg"));
    });
    // The name and the tap area are placed against the picture's right edge and the follow
    // button's left edge, so they are laid after those two.
    layNameAndDetail();
}

OVVodWeMediaView::~OVVodWeMediaView() = default;

double OVVodWeMediaView::nameSize()
{
    // bySize picks one of the three sizes; the same value is the name's font size and, in
    // layNameAndDetail, the label's height.
    return bySize(18, 17, 16);
}

void OVVodWeMediaView::setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo)
{
    // Compares the pointers, not the contents: a different object with equal fields still reloads
    // the picture and the name.
    if (videoInfo == m_videoInfo)
        return;
    m_videoInfo = videoInfo;
    // With no video, an empty address goes to the loader along with the placeholder, and the name
    // is emptied.
    ui::ImageLoader::setImage(*weMdeiaImgView, videoInfo ? videoInfo->we_headPic() : std::string(),
                              ui::Image::named(kOVVodWeMediaViewAvatarPlaceholder));
    weTitleLabel->setText(videoInfo ? videoInfo->we_name() : std::string());
    // Asks for a constraint pass so that updateConstraints re-lays the name for its new text
    // width.
    setNeedsUpdateConstraints();
}

void OVVodWeMediaView::updateConstraints()
{
    // The base pass runs first. The name and the tap area then have their constraints replaced,
    // not added, so repeated passes don't pile constraints up.
    ui::View::updateConstraints();
    layNameAndDetail();
}

void OVVodWeMediaView::layNameAndDetail()
{
    // The name is as wide as its text but never reaches under the follow button: a long
    // name is cut at its tail, and the detail area over it leaves the follow button's taps
    // to the follow button.
    const double hsp = key("player_view_hsp");
    weTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(weMdeiaImgView->rightAnchor()).offset(hsp);
        make.centerY.equalTo(*this);
        make.height.equalTo(nameSize());
        make.right.lessThanOrEqualTo(followButton->leftAnchor()).offset(-hsp);
    });
    detailButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(weMdeiaImgView);
        // The tap area runs from the picture's left edge to the name's right edge over the full
        // row height, so it narrows with a short name.
        make.right.equalTo(weTitleLabel);
        make.top.equalTo(*this);
        make.bottom.equalTo(*this);
    });
}
