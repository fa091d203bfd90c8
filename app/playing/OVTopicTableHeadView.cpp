/*
 * Builds the topic list's header: a white band (bgView) over the view's own grey background, a tag
 * label at the left and a multi-line description label beside it. The static height helpers read
 * the same layout keys that the constraints use, so the height they give matches what the views
 * take once laid out. setDescString keeps the text, and only a non-empty text builds the
 * constraints and puts the text on the label. Callers size the frame from
 * getTopicHeadHeightWithDesc first, then set the text.
 */
#include "app/playing/OVTopicTableHeadView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

OVTopicTableHeadView::OVTopicTableHeadView()
{
    // This grey shows only in the strip below bgView, whose bottom stops short of this view's
    // bottom by the bottom-space key.
    setBackgroundColor(rgb(238, 238, 238));
    bgView = std::make_shared<ui::View>();
    bgView->setBackgroundColor(ui::Color::white());
    addSubview(bgView);

    themeLabel = std::make_shared<ui::Label>();
    themeLabel->setText(kThemeText);
    themeLabel->setTextAlignment(ui::TextAlignment::Center);
    themeLabel->setTextColor(ui::Color::white());
    themeLabel->setBackgroundColor(rgb(245, 67, 67));
    themeLabel->setCornerRadius(2);
    themeLabel->setClipsToBounds(true);
    themeLabel->setFont(GeneralUtils::getSystemFontWith(isLarge() ? 12 : 11, false));
    addSubview(themeLabel);

    descLabel = std::make_shared<ui::Label>();
    descLabel->setTextAlignment(ui::TextAlignment::Left);
    descLabel->setTextColor(rgb(38, 38, 38));
    descLabel->setBackgroundColor(ui::Color::white());
    descLabel->setNumberOfLines(0);
    // Same size as descFontSize(), which getDescHgByDesc also measures with, so the measured and
    // shown text agree.
    descLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(descFontSize()), false));
    addSubview(descLabel);
}

OVTopicTableHeadView::~OVTopicTableHeadView() = default;

double OVTopicTableHeadView::descFontSize()
{
    return isLarge() ? 15 : 13;
}

double OVTopicTableHeadView::getDescHgByDesc(const std::string& desc)
{
    if (desc.empty())
        return 0;
    // Screen width less the tag's width, the left inset, the gap between tag and text and the
    // right inset: the width descLabel gets from its left offset (space + left + tagWidth) and
    // right offset (-right).
    const double width = screenWidth() - key("player_topic_daoduwidth") - key("player_topic_headleft")
        - key("player_topic_headspace") - key("player_topic_headright");
    const ui::Font font = GeneralUtils::getSystemFontWith(static_cast<float>(descFontSize()), false);
    // Wrapped height at that width; numberOfLines 0 on the label lets every measured line show.
    return StringFormat::sizeWithStringFont(desc, font, width).height;
}

double OVTopicTableHeadView::getTopicHeadHeightWithDesc(const std::string& desc)
{
    if (desc.empty())
        return 0;
    // With vertical space v, bottom strip b and text height h this is 2v + b + h: bgView ends b
    // above the bottom, and the text sits v below the top and v above bgView's bottom.
    return 2 * key("player_topic_headvertical") + key("player_topic_bottomspace") + getDescHgByDesc(desc);
}

void OVTopicTableHeadView::setDescString(const std::string& desc)
{
    m_descString = desc;
    // An empty text is kept, but the label still shows the previous text under the previous
    // constraints.
    if (desc.empty())
        return;
    addContraintsForViews();
}

void OVTopicTableHeadView::addContraintsForViews()
{
    const double left = key("player_topic_headleft");
    const double right = key("player_topic_headright");
    const double space = key("player_topic_headspace");
    const double vertical = key("player_topic_headvertical");
    const double bottom = key("player_topic_bottomspace");
    const double tagWidth = key("player_topic_daoduwidth");
    const double tagHeight = key("player_topic_daoduheight");
    // remakeConstraints replaces the earlier set, so calling setDescString again does not stack
    // constraints.
    bgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this).offset(-bottom);
    });
    descLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(space + left + tagWidth);
        make.top.equalTo(*this).offset(vertical);
        make.right.equalTo(*this).offset(-right);
        make.bottom.equalTo(bgView->bottomAnchor()).offset(-vertical);
    });
    themeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(left);
        // The tag's top follows the text's top, nudged down slightly, so it lines up with the
        // first line of text.
        make.top.equalTo(descLabel->topAnchor()).offset(isLarge() ? 0.3 : 0.5);
        make.width.equalTo(tagWidth);
        make.height.equalTo(tagHeight);
    });
    // Keeps the tag drawn above the other subviews.
    bringSubviewToFront(themeLabel);
    descLabel->setText(m_descString);
}
