/*
 * Empty-state view: an image centred above one grey line of text, both taken from a four-entry
 * table by type. The constructor fixes the layout from layout-size keys, and setNoneType only
 * swaps the text and the image.
 */
#include "app/offline/OVMineNoneView.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

struct NoneFace {
    const char* text;
    const char* image;
};
// Indexed by the none type: 0 subscriptions, 1 history, 2 cache, 3 favourites. The favourites
// screen passes 3.
constexpr NoneFace kFaces[] = {
    {"还没有订阅内容哦", "mine_no_subscribe"},
    {"还没有记录哦", "mine_no_seen"},
    {"还没有缓存哦", "mine_no_cache"},
    {"还没有收藏哦", "mine_no_collect"},
};

} // namespace

OVMineNoneView::OVMineNoneView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    addSubview(noImgView());
    addSubview(noTitleLabel());
    const double side = OrvelLayoutSize::sizeForKey("Mine_scc_noimgwh");
    const double top = OrvelLayoutSize::sizeForKey("Mine_scc_notop");
    const double gap = OrvelLayoutSize::sizeForKey("Mine_scc_notittop");
    // The same screen-size pick as the label's font, so the label is exactly one font size tall.
    const double font = ViewScreenSizes::pick(18, 17, 16);
    const ui::View& box = *this;
    noImgView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(box).offset(top);
        make.centerX.equalTo(box);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    auto image = noImgView();
    noTitleLabel()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(image->bottomAnchor()).offset(gap);
        make.centerX.equalTo(box);
        // Centred and as wide as the portrait screen, so the line is not held to the image's
        // width.
        make.width.equalTo(ViewScreenSizes::portraitWidth());
        make.height.equalTo(font);
    });
}

OVMineNoneView::~OVMineNoneView() = default;

std::shared_ptr<ui::Label> OVMineNoneView::noTitleLabel()
{
    if (!m_noTitleLabel) {
        m_noTitleLabel = std::make_shared<ui::Label>();
        m_noTitleLabel->setFont(ui::Font::system(ViewScreenSizes::pick(18, 17, 16)));
        m_noTitleLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
        m_noTitleLabel->setTextAlignment(ui::TextAlignment::Center);
        m_noTitleLabel->setNumberOfLines(1);
    }
    return m_noTitleLabel;
}

std::shared_ptr<ui::ImageView> OVMineNoneView::noImgView()
{
    if (!m_noImgView)
        m_noImgView = std::make_shared<ui::ImageView>();
    return m_noImgView;
}

void OVMineNoneView::setNoneType(unsigned long type)
{
    m_noneType = type;
    // A type past the table, such as 4, falls to the empty branch instead of reading outside
    // kFaces.
    if (type < std::size(kFaces)) {
        noTitleLabel()->setText(kFaces[type].text);
        noImgView()->setImage(ui::Image::named(kFaces[type].image));
    } else {
        // no list uses another type: nothing of an earlier one stays
        noTitleLabel()->setText("");
        noImgView()->setImage(nullptr);
    }
}
