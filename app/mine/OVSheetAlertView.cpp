/*
 * A full-screen overlay that asks for one confirmation from the bottom of the screen.
 * initSheetAlertWithTitle builds an optional title, one label per string line, an optional action
 * button and the cancel button, then layoutSheet stacks them upward from the cancel button over a
 * white panel and a dimming layer. show adds the sheet to the app window below the screen, slides
 * it up and then fades the dimming in; hidden takes it out again. A touch on the sheet outside its
 * buttons closes it, and only the action button reaches the weak delegate, after the sheet has
 * closed.
 */
#include "app/mine/OVSheetAlertView.h"

#include "app/mine/MineStyle.h"
#include "app/shell/AppDelegate.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

OVSheetAlertView::OVSheetAlertView()
    : ui::View(ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight()))
{
    // The sheet stays clear; bgView gives the dimming.
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<ui::Button> OVSheetAlertView::makeButton(long tag, const std::string& text, const ui::Color& colour)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::white());
    button->setTag(tag);
    button->titleLabel()->setFont(ui::Font::system(18));
    button->setTitle(text, ui::ControlStateNormal);
    button->setTitleColor(colour, ui::ControlStateNormal);
    // Weak capture because the sheet owns the button; it needs the sheet already held by a shared
    // pointer, which initSheetAlertWithTitle sees to before calling this.
    std::weak_ptr<base::Object> weak = weak_from_this();
    button->addTarget(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock())
                static_cast<OVSheetAlertView&>(*self).sheetAction(sender);
        },
        ui::ControlEventTouchUpInside);
    return button;
}

std::shared_ptr<OVSheetAlertView> OVSheetAlertView::initSheetAlertWithTitle(
    const std::optional<std::string>& title, const base::Value& subTitles,
    const std::optional<std::string>& actionTitle, const std::string& cancleTitle,
    std::weak_ptr<OVSheetAlertViewDelegate> delegate)
{
    // Held by a shared pointer from the start so weak_from_this in makeButton and show yields a
    // usable reference.
    std::shared_ptr<OVSheetAlertView> sheet(new OVSheetAlertView());
    if (title) {
        sheet->title = title;
        sheet->titleLabel = std::make_shared<ui::Label>();
        sheet->titleLabel->setTextAlignment(ui::TextAlignment::Center);
        sheet->titleLabel->setFont(ui::Font::boldSystem(18));
        sheet->titleLabel->setTextColor(MineStyle::mainText());
        sheet->titleLabel->setBackgroundColor(ui::Color::white());
        sheet->titleLabel->setText(*title);
        sheet->addSubview(sheet->titleLabel);
    }
    sheet->subTitles = subTitles;
    // Entries that are not strings are skipped, and a value that is not an array gives no lines.
    if (subTitles.is_array()) {
        for (const auto& line : subTitles) {
            if (!line.is_string())
                continue;
            auto label = std::make_shared<ui::Label>();
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setFont(ui::Font::system(16));
            label->setTextColor(MineStyle::secondaryText());
            label->setBackgroundColor(ui::Color::white());
            label->setNumberOfLines(1);
            label->setText(line.get<std::string>());
            sheet->addSubview(label);
            sheet->subLabels.push_back(label);
        }
    }
    if (actionTitle) {
        sheet->acitontitle = actionTitle;
        sheet->actionButton = sheet->makeButton(kActionTag, *actionTitle, MineStyle::accentRed());
        sheet->addSubview(sheet->actionButton);
    }
    sheet->cancleTitle = cancleTitle;
    sheet->sheetDelegate = std::move(delegate);

    sheet->cancleButton = sheet->makeButton(kCancelTag, "取消", MineStyle::mainText());
    sheet->upBgView = std::make_shared<ui::View>();
    sheet->upBgView->setBackgroundColor(ui::Color::white());
    sheet->lineView = std::make_shared<ui::View>();
    sheet->lineView->setBackgroundColor(MineStyle::pageBackground());
    sheet->bgView = std::make_shared<ui::View>();
    sheet->bgView->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    // Panel and dimming are added last but sent to the back in layoutSheet, leaving bgView lowest
    // and upBgView just above it.
    sheet->addSubview(sheet->cancleButton);
    sheet->addSubview(sheet->upBgView);
    sheet->addSubview(sheet->lineView);
    sheet->addSubview(sheet->bgView);
    sheet->layoutSheet();
    return sheet;
}

void OVSheetAlertView::layoutSheet()
{
    cancleButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(kButtonHeight);
    });
    // Offsets upward from the cancel button's top are negative: above(28) gives -28.
    auto above = [&](double h) { return -h; };
    const ui::ConstraintItem c = cancleButton->topAnchor();
    if (actionButton) {
        actionButton->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this);
            make.right.equalTo(*this);
            make.bottom.equalTo(c).offset(above(kPanelGap));
            make.height.equalTo(kButtonHeight);
        });
    }
    // h is how far above the cancel button's top the next element sits: lines start 82 up with an
    // action button, 28 without, each further one 24 higher, so the first string sits lowest.
    double h = actionButton ? 82 : 28;
    for (size_t i = 0; i < subLabels.size(); ++i) {
        const double bottom = h + 24 * static_cast<double>(i);
        subLabels[i]->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this).offset(40);
            make.right.equalTo(*this).offset(-40);
            make.bottom.equalTo(c).offset(above(bottom));
            make.height.equalTo(16);
        });
    }
    // Moves h past the lines: with an action button and two lines, 82 + 24 + 36 = 142, which
    // becomes the panel's top; a title sits at h and adds 38.
    if (!subLabels.empty())
        h += 24 * static_cast<double>(subLabels.size() - 1) + 36;
    if (titleLabel) {
        titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this);
            make.right.equalTo(*this);
            make.height.equalTo(18);
            make.bottom.equalTo(c).offset(above(h));
        });
        h += 38;
    }
    if (actionButton) {
        lineView->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this);
            make.right.equalTo(*this);
            make.top.equalTo(actionButton->topAnchor());
            make.height.equalTo(MineStyle::hairline());
        });
    } else {
        lineView->setHidden(true);
    }
    // White panel from h above the cancel button down to the gap above it, behind the lines and
    // action button.
    upBgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(c).offset(above(h));
        make.bottom.equalTo(c).offset(above(kPanelGap));
    });
    bgView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*this); });
    sendSubviewToBack(upBgView);
    sendSubviewToBack(bgView);
}

void OVSheetAlertView::show()
{
    // Showing twice does nothing; without a window it is not shown.
    if (m_isVisible)
        return;
    auto window = AppDelegate::shared()->window;
    if (!window)
        return;
    const double width = MineStyle::screenWidth();
    const double height = MineStyle::screenHeight();
    // Starts one screen height below and slides to the origin in 0.25 s; the dimming fades in
    // afterward.
    setFrame(ui::Rect(0, height, width, height));
    window->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    bgView->setAlpha(0);
    m_isVisible = true;
    std::weak_ptr<base::Object> weak = weak_from_this();
    ui::View::animate(
        0.25, [this, width, height] { setFrame(ui::Rect(0, 0, width, height)); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            auto& sheet = static_cast<OVSheetAlertView&>(*self);
            // If hidden during the slide, the fade is skipped.
            if (!sheet.m_isVisible)
                return;
            ui::View::animate(0.25, [&sheet] { sheet.bgView->setAlpha(1); });
        });
}

void OVSheetAlertView::hidden()
{
    m_isVisible = false;
    removeFromSuperview();
}

void OVSheetAlertView::touchesEnded(const ui::TouchSet&, const ui::Event&)
{
    hidden();
}

void OVSheetAlertView::sheetAction(ui::Control& button)
{
    const long tag = button.tag();
    // The sheet closes first; the delegate may show it again.
    auto keep = shared_from_this();
    hidden();
    // Cancel only closes.
    if (tag != kActionTag)
        return;
    if (auto delegate = sheetDelegate.lock())
        delegate->sheetAlertView(*this, static_cast<ui::Button&>(button));
}
