/*
 * Builds an image view and two centred labels on white and lays them out with one of two
 * constraint sets, chosen once by the constructor. The default set sizes the picture from layout
 * metrics; the all-comment set uses fixed sizes that vary by screen class. getNoContentImage fills
 * the three parts and asks for a constraint pass. updateConstraints then re-places only the
 * default layout's title, so its height follows the title's current font.
 */
#include "app/playing/NoContentView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

NoContentView::NoContentView(const ui::Rect& frame)
    : NoContentView(frame, false)
{
}

NoContentView::NoContentView(const ui::Rect& frame, bool allComment)
    : ui::View(frame)
    , m_isAllComment(allComment)
{
    setBackgroundColor(ui::Color::white());
    noneListBGImageView = std::make_shared<ui::ImageView>();
    noneListBGImageView->setBackgroundColor(ui::Color::clear());
    addSubview(noneListBGImageView);
    // Each label is added as a subview before any constraint is made, so the constraints below
    // that refer to this view share a superview with it.
    auto label = [this] {
        auto l = std::make_shared<ui::Label>();
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setBackgroundColor(ui::Color::clear());
        addSubview(l);
        return l;
    };
    noneListTitleLabel = label();
    noneListSubTitleLabel = label();
    // The subtitle's font and colour are the same in both layouts; each layout method sets the
    // title's own.
    noneListSubTitleLabel->setFont(ui::Font::system(isLarge() ? 16 : 14));
    noneListSubTitleLabel->setTextColor(rgb(73, 73, 73));
    if (allComment)
        updateAllConstraints();
    else
        updateNewConstraints();
}

std::shared_ptr<NoContentView> NoContentView::initWithFrameWithIsAllComment(const ui::Rect& frame)
{
    // Plain new is used because make_shared cannot reach the private constructor.
    return std::shared_ptr<NoContentView>(new NoContentView(frame, true));
}

NoContentView::~NoContentView() = default;

void NoContentView::getNoContentImage(std::shared_ptr<ui::Image> image, const std::string& title,
                                      const std::string& subTitle)
{
    noneListBGImageView->setImage(std::move(image));
    noneListTitleLabel->setText(title);
    noneListSubTitleLabel->setText(subTitle);
    // The pass runs updateConstraints, which re-places the default title under the new content.
    setNeedsUpdateConstraints();
}

void NoContentView::placeDefaultTitle()
{
    noneListTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(noneListBGImageView->bottomAnchor()).offset(key("player_noComment_imagetitleSpace"));
        make.width.equalTo(screenWidth());
        // The height is the font's point size: 16 on a large screen and 14 otherwise, from
        // updateNewConstraints. The full screen width keeps the centred text from clipping.
        make.height.equalTo(noneListTitleLabel->font().pointSize());
    });
}

void NoContentView::updateNewConstraints()
{
    noneListTitleLabel->setFont(GeneralUtils::getSystemFontWith(isLarge() ? 16 : 14, false));
    noneListTitleLabel->setTextColor(rgb(153, 153, 153));
    // One metric gives both sides, so the picture is square.
    const double side = key("player_noComment_imageWdHg");
    noneListBGImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(*this).offset(key("player_noComment_imageTop"));
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    // The title's placement is shared with updateConstraints so both passes place it the same way.
    placeDefaultTitle();
    noneListSubTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        // In both layouts the subtitle sits 16 below the title and is 15 high.
        make.top.equalTo(noneListTitleLabel->bottomAnchor()).offset(16);
        make.width.equalTo(screenWidth());
        make.height.equalTo(15);
    });
}

void NoContentView::updateAllConstraints()
{
    noneListTitleLabel->setFont(ui::Font::system(isLarge() ? 18 : 16));
    noneListTitleLabel->setTextColor(rgb(40, 40, 40));
    noneListBGImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        // bySize picks 210 from the top on large screens, 185 on middle and 150 on small.
        make.top.equalTo(*this).offset(bySize(210, 185, 150));
        make.width.equalTo(57);
        make.height.equalTo(57);
    });
    noneListTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        // The gap is 19 on large and middle screens and 15 on small.
        make.top.equalTo(noneListBGImageView->bottomAnchor()).offset(bySize(19, 19, 15));
        make.width.equalTo(screenWidth());
        make.height.equalTo(19);
    });
    noneListSubTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(noneListTitleLabel->bottomAnchor()).offset(16);
        make.width.equalTo(screenWidth());
        make.height.equalTo(15);
    });
}

void NoContentView::updateConstraints()
{
    // The base pass runs first. remakeConstraints then replaces the title's constraints rather
    // than adding to them, so repeated passes do not pile up.
    ui::View::updateConstraints();
    // an all-comment view keeps its own title placement
    if (!m_isAllComment)
        placeDefaultTitle();
}
