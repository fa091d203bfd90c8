/*
 * Builds the head of the user tab from three parts. OVClassifyItemView shows one count above its
 * name, with a hairline at the bottom. OVMineClassifyView lays out one counter per name, each a
 * third of the screen wide, with separators between them, and passes a tap on a counter on as its
 * own touch-up-inside event with selectIndex set. OVMineHeadView combines the red block, avatar
 * button, name button, invitation label and counter strip. The owner sets imgWH to scale the
 * block, and setLoginUseInfo switches between the signed-in and signed-out looks without reloading
 * an unchanged avatar.
 */
#include "app/mine/OVMineHeadView.h"

#include "app/mine/MineStyle.h"
#include "app/model/OVLoginUserInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>

using MineStyle::metric;

namespace {

// These are distinct tags for the avatar and name buttons.
constexpr long kAvatarTag = 100;
constexpr long kNameTag = 101;

// The count label uses this size for its font and also for its height, so it is exactly one line
// of its font size tall.
double countFontSize()
{
    return MineStyle::isPlus() ? 16 : 14;
}

} // namespace

// ---- OVClassifyItemView ----

OVClassifyItemView::OVClassifyItemView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    countLabel = std::make_shared<ui::Label>();
    countLabel->setTextAlignment(ui::TextAlignment::Center);
    countLabel->setTextColor(MineStyle::counterText());
    countLabel->setFont(ui::Font::system(countFontSize()));
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setTextColor(MineStyle::counterText());
    titleLabel->setFont(ui::Font::system(MineStyle::rowTextSize()));
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(MineStyle::hairlineColor());
    addSubview(countLabel);
    addSubview(titleLabel);
    addSubview(lineView);
    // Constraints are added only after all three subviews are in this view, because they refer to
    // this view.
    addContraintsForSubViews();
}

void OVClassifyItemView::addContraintsForSubViews()
{
    countLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(*this).offset(metric("Mine_classify_top"));
        make.height.equalTo(countFontSize());
    });
    // The gap is the table value less 2, and 2 less again on 320-wide screens; a value of 8 gives
    // 6, or 4 on 320.
    double gap = metric("Mine_classifyTitle_top") - 2;
    if (MineStyle::screenWidth() == 320)
        gap -= 2;
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(countLabel->bottomAnchor()).offset(gap);
        make.height.equalTo(MineStyle::rowTextSize());
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.bottom.equalTo(*this);
        make.right.equalTo(*this);
        // The line is one hairline tall along the bottom edge: 0.3 points on the 1242×2208 mode,
        // 0.5 otherwise.
        make.height.equalTo(MineStyle::hairline());
    });
}

void OVClassifyItemView::setTitleString(const std::string& title)
{
    // Both setters skip the label when the text is unchanged.
    if (title == m_titleString)
        return;
    m_titleString = title;
    titleLabel->setText(title);
}

void OVClassifyItemView::setCountString(const std::string& count)
{
    if (count == m_countString)
        return;
    m_countString = count;
    countLabel->setText(count);
}

// ---- OVMineClassifyView ----

OVMineClassifyView::OVMineClassifyView()
{
    // This constructor builds no counters; they appear when setClassifyNames is given a non-empty
    // list.
    itemsArray.reserve(3);
}

OVMineClassifyView::OVMineClassifyView(const ui::Rect& frame, std::vector<std::string> classifyNames)
    : ui::Control(frame)
    , m_classifyNames(std::move(classifyNames))
{
    itemsArray.reserve(3);
    initViews();
}

void OVMineClassifyView::setClassifyNames(const std::vector<std::string>& names)
{
    // A rebuild is skipped only when the names are equal and the counters already exist, so equal
    // names still build counters the first time.
    if (names == m_classifyNames && !itemsArray.empty())
        return;
    m_classifyNames = names;
    initViews();
}

void OVMineClassifyView::initViews()
{
    // An empty list returns before anything is removed, so the earlier counters and separators
    // stay on screen.
    if (m_classifyNames.empty())
        return;
    // The old views leave the tree before the arrays are cleared, so a rebuild does not stack new
    // counters over old ones.
    for (const auto& item : itemsArray)
        item->removeFromSuperview();
    for (const auto& line : m_separators)
        line->removeFromSuperview();
    itemsArray.clear();
    m_separators.clear();
    // The width is always one third of the screen, whatever the count; on a 375-point screen,
    // counters sit at x 0, 125 and 250, and a fourth would start at 375.
    const double w = MineStyle::screenWidth() / 3;
    const double h = metric("Classify_item_height");
    const double hairline = MineStyle::hairline();
    for (size_t i = 0; i < m_classifyNames.size(); ++i) {
        auto item = std::make_shared<OVClassifyItemView>(ui::Rect(static_cast<double>(i) * w, 0, w, h));
        item->setTag(static_cast<long>(i));
        item->setTitleString(m_classifyNames[i]);
        item->setExclusiveTouch(true);
        ui::View* raw = this;
        // The index is copied into each recogniser, so every tap reports its own counter's
        // position.
        const long index = static_cast<long>(i);
        // The recogniser lives in the strip's tree, so the strip is there when it fires.
        item->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [raw, index](ui::GestureRecognizer&) { static_cast<OVMineClassifyView*>(raw)->itemTapAction(index); }));
        addSubview(item);
        itemsArray.push_back(item);
    }
    // Separators start at 1, giving n−1 lines for n names at the inner boundaries, each a hairline
    // short of the full height.
    for (size_t i = 1; i < m_classifyNames.size(); ++i) {
        auto line = std::make_shared<ui::View>(ui::Rect(static_cast<double>(i) * w, 0, hairline, h - hairline));
        line->setBackgroundColor(MineStyle::hairlineColor());
        addSubview(line);
        m_separators.push_back(line);
    }
}

void OVMineClassifyView::setClassifycount(long count, const std::string& classifyName)
{
    // Lookup is by name, and with duplicate names only the first counter receives the count.
    auto found = std::find(m_classifyNames.begin(), m_classifyNames.end(), classifyName);
    if (found == m_classifyNames.end())
        return;
    const auto index = static_cast<size_t>(found - m_classifyNames.begin());
    // The index check covers a name list that has no counters built for it.
    if (index < itemsArray.size())
        itemsArray[index]->setCountString(std::to_string(count));
}

void OVMineClassifyView::itemTapAction(long index)
{
    // selectIndex is set before the actions are sent, so targets read the tapped index.
    selectIndex = index;
    sendActionsForControlEvents(ui::ControlEventTouchUpInside);
}

// ---- OVMineHeadView ----

OVMineHeadView::OVMineHeadView(const ui::Rect& frame)
    : ui::View(frame)
{
    bgImgView = std::make_shared<ui::ImageView>();
    bgImgView->setBackgroundColor(MineStyle::accentRed());

    userImgbutton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    userImgbutton->setBackgroundImage(ui::Image::named("mine_unlogin"), ui::ControlStateNormal);
    userImgbutton->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    userImgbutton->imageView()->setClipsToBounds(true);
    userImgbutton->setClipsToBounds(true);
    userImgbutton->setExclusiveTouch(true);
    userImgbutton->setTag(kAvatarTag);

    userNamebutton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    userNamebutton->setTitle(std::string("登录"), ui::ControlStateNormal);
    userNamebutton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    userNamebutton->titleLabel()->setFont(ui::Font::system(MineStyle::rowTextSize()));
    userNamebutton->setExclusiveTouch(true);
    userNamebutton->setTag(kNameTag);

    loginAlertLabel = std::make_shared<ui::Label>();
    loginAlertLabel->setText("登录后更加精彩");
    loginAlertLabel->setTextAlignment(ui::TextAlignment::Center);
    loginAlertLabel->setTextColor(ui::Color::white(1.0, 0.7));
    loginAlertLabel->setFont(ui::Font::system(MineStyle::isPlus() ? 13 : 11));

    // The strip starts with no counters until its owner sets the names.
    classifyView = std::make_shared<OVMineClassifyView>();

    addSubview(bgImgView);
    addSubview(userImgbutton);
    addSubview(userNamebutton);
    addSubview(loginAlertLabel);
    addSubview(classifyView);
    addConstraints();
}

void OVMineHeadView::addConstraints()
{
    // These heights place the block and the strip, and bgImgHeight is also the base that
    // updateConstraints scales from.
    bgImgHeight = metric("Mine_head_bgheight");
    bmViewHeight = metric("Mine_headbmview_height");
    // The block shows at rest from the first drawing, before the table reports a scroll.
    m_imgWH = bgImgHeight;
    const double userSize = metric("Mine_user_size");
    const double width = MineStyle::screenWidth();
    bgImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.bottom.equalTo(*this).offset(-bmViewHeight);
        make.width.equalTo(width);
        make.height.equalTo(bgImgHeight);
    });
    classifyView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(bmViewHeight);
    });
    // Half the side as the radius makes the avatar a circle.
    userImgbutton->setCornerRadius(userSize / 2);
    userImgbutton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.bottom.equalTo(*this).offset(-metric("Mine_user_bottom"));
        make.width.equalTo(userSize);
        make.height.equalTo(userSize);
    });
    userNamebutton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(userImgbutton->bottomAnchor()).offset(metric("Mine_user_top"));
        make.width.equalTo(200);
        make.height.equalTo(MineStyle::rowTextSize());
    });
    loginAlertLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(userNamebutton->bottomAnchor()).offset(metric("Mine_alert_top"));
        make.width.equalTo(200);
        make.height.equalTo(MineStyle::isPlus() ? 13 : 11);
    });
    // This asks for updateConstraints, which replaces the block's and avatar's constraints with
    // the scaled ones.
    setNeedsUpdateConstraints();
}

void OVMineHeadView::setImgWH(double value)
{
    // An unchanged value requests no new layout pass.
    if (value == m_imgWH)
        return;
    m_imgWH = value;
    setNeedsUpdateConstraints();
}

void OVMineHeadView::updateConstraints()
{
    // r is the block's scale and is 0 when bgImgHeight is 0; with bgImgHeight 200 and imgWH 260, r
    // is 1.3, so the block is 1.3 screens wide and 260 tall, centred, and its bottom stays above
    // the strip, so it grows upward and outward on both sides.
    const double r = bgImgHeight > 0 ? m_imgWH / bgImgHeight : 0;
    const double width = MineStyle::screenWidth();
    bgImgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.bottom.equalTo(*this).offset(-bmViewHeight);
        make.width.equalTo(width * r);
        make.height.equalTo(bgImgHeight * r);
    });
    const double userSize = metric("Mine_user_size");
    userImgbutton->setCornerRadius(userSize / 2);
    userImgbutton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        // From here on the avatar follows the centre of the scaled block instead of the fixed
        // bottom offset set in addConstraints.
        make.centerY.equalTo(bgImgView);
        make.width.equalTo(userSize);
        make.height.equalTo(userSize);
    });
    ui::View::updateConstraints();
}

void OVMineHeadView::showSignedOut()
{
    // Cancelling first keeps a pending avatar download from replacing the login picture after
    // sign-out.
    ui::ImageLoader::cancelLoad(*userImgbutton);
    userImgbutton->setBackgroundImage(ui::Image::named("mine_unlogin"), ui::ControlStateNormal);
}

void OVMineHeadView::setLoginUseInfo(const std::shared_ptr<OVLoginUserInfo>& user)
{
    // The shown nickname and avatar are copies, so a change made inside the same user object still
    // counts as different and triggers a refill.
    const bool sameShown =
        user && user == m_loginUseInfo && user->nickname() == m_shownNickname && user->avatar() == m_shownAvatar;
    // Nothing is refilled when both the new and the held user are null.
    if (!sameShown && (user || m_loginUseInfo)) {
        m_loginUseInfo = user;
        if (user) {
            m_shownNickname = user->nickname();
            m_shownAvatar = user->avatar();
            // Passed to the image loader with "mine_userdefault" as the fallback image.
            ui::ImageLoader::setBackgroundImage(*userImgbutton, m_shownAvatar, ui::ControlStateNormal,
                                                ui::Image::named("mine_userdefault"));
            userNamebutton->setTitle(m_shownNickname, ui::ControlStateNormal);
            loginAlertLabel->setHidden(true);
        } else {
            m_shownNickname.clear();
            m_shownAvatar.clear();
            userNamebutton->setTitle(std::string("登录"), ui::ControlStateNormal);
            loginAlertLabel->setHidden(false);
        }
    }
    // This runs on every null call, even when already signed out, because the refill branch above
    // does not reset the avatar picture.
    if (!user)
        showSignedOut();
}
