/*
 * Lays out a table row of three picks items side by side. Each item is a full account tile with a
 * clear tap area over it that stops above its subscribe strip. Taps are routed by tag: each
 * handler walks up from the sender to the enclosing row, turns the tag back into a slot, and
 * reports to the weak delegate if it still exists. setFirstContent stores the three accounts,
 * hides empty slots, numbers the filled items, and redoes the layout. The layout centres the
 * middle item, places the other two beside it, and ends the items above the footer when the footer
 * shows.
 */
#include "app/wemedia/OVSubOrvelCell.h"

#include <array>

#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"

using namespace WeMediaParts;

namespace {

// Tap areas are tagged 100 plus their slot and subscribe buttons 200 plus their slot; each handler
// subtracts its own base.
constexpr long kPicksTapAreaTag = 100;
constexpr long kPicksSubscribeTag = 200;

} // namespace

// ---- an item ---------------------------------------------------------------------------------

OVSubOrvelCellSubView::OVSubOrvelCellSubView(const ui::Rect& frame)
    : ui::View(frame)
{
    // The item is its own holder, so its parts fill the item itself.
    buildAccountParts(*this);
}

OVSubOrvelCellSubView::~OVSubOrvelCellSubView() = default;

void OVSubOrvelCellSubView::setContentObject(const std::shared_ptr<OVWeMediaInfo>& object)
{
    m_object = object;
    // Picks items pass empty text for the hidden follower line.
    fillAccountParts(object, std::string());
}

void OVSubOrvelCellSubView::updateSubButtonStatus(bool followed)
{
    setSubscribeButton(*subButton, followed);
}

// ---- the row ---------------------------------------------------------------------------------

OVSubOrvelCell::OVSubOrvelCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::clear());
    contentView()->setClipsToBounds(true);

    firstView = std::make_shared<OVSubOrvelCellSubView>();
    secondView = std::make_shared<OVSubOrvelCellSubView>();
    threeView = std::make_shared<OVSubOrvelCellSubView>();
    const std::array<std::shared_ptr<OVSubOrvelCellSubView>, 3> items{firstView, secondView, threeView};
    for (size_t slot = 0; slot < items.size(); ++slot) {
        items[slot]->subButton->setTag(kPicksSubscribeTag + long(slot));
        items[slot]->subButton->addTarget(
            [](ui::Control& sender) {
                // The lambda captures nothing and finds the row through the control's ancestors,
                // so it holds no reference to the cell; a control outside any row does nothing.
                if (auto* cell = enclosing<OVSubOrvelCell>(&sender))
                    cell->subscribeAction(sender.tag());
            },
            ui::ControlEventTouchUpInside);
        contentView()->addSubview(items[slot]);
    }
    std::array<std::shared_ptr<ui::Button>*, 3> areas{&firstBtn, &secondBtn, &threeBtn};
    for (size_t slot = 0; slot < areas.size(); ++slot) {
        auto area = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        area->setBackgroundColor(ui::Color::clear());
        area->setExclusiveTouch(true);
        area->setTag(kPicksTapAreaTag + long(slot));
        area->addTarget(
            [](ui::Control& sender) {
                if (auto* cell = enclosing<OVSubOrvelCell>(&sender))
                    cell->tapAreaAction(sender.tag());
            },
            ui::ControlEventTouchUpInside);
        // Tap areas are added after the items, so they sit above them and catch taps on the avatar
        // and the text.
        contentView()->addSubview(area);
        *areas[slot] = area;
    }
    footerView = std::make_shared<ui::View>();
    footerView->setBackgroundColor(rgb(0xF5, 0xF5, 0xF5));
    contentView()->addSubview(footerView);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(rgb(0xE2, 0xE2, 0xE2));
    lineView->setHidden(true);
    contentView()->addSubview(lineView);
    configSubViewLayout();
}

OVSubOrvelCell::~OVSubOrvelCell() = default;

void OVSubOrvelCell::configSubViewLayout()
{
    auto row = contentView();
    const double width = key("Sub_orvelcell_subView_width");
    const double inset = key("Sub_orvelcell_subView_left");
    const double padding = key("Sub_orvelcell_subView_padding");
    // remakeConstraints replaces the earlier set, so this can run on every fill without piling up
    // constraints.
    footerView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.bottom.equalTo(*row);
        make.height.equalTo(key("Sub_footer_height"));
    });
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.bottom.equalTo(footerView->topAnchor());
        make.height.equalTo(0.5);
    });
    // Footer visibility is read only here; a later change takes effect at the next call, such as
    // the next setFirstContent.
    const bool footer = !footerView->isHidden();
    // The middle item's top and bottom set the height of all three items; the first and third copy
    // its top and bottom.
    secondView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(width);
        make.top.equalTo(*row).offset(inset);
        make.centerX.equalTo(*row);
        if (footer)
            make.bottom.equalTo(footerView->topAnchor()).offset(-inset);
        else
            make.bottom.equalTo(*row).offset(-inset);
    });
    // With padding 10, the first item's right edge sits 10 points left of the middle item's left
    // edge.
    firstView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(width);
        make.top.equalTo(secondView->topAnchor());
        make.bottom.equalTo(secondView->bottomAnchor());
        make.right.equalTo(secondView->leftAnchor()).offset(-padding);
    });
    threeView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(width);
        make.top.equalTo(secondView->topAnchor());
        make.bottom.equalTo(secondView->bottomAnchor());
        make.left.equalTo(secondView->rightAnchor()).offset(padding);
    });
    const double strip = key("Sub_button_height");
    const std::array<std::pair<std::shared_ptr<ui::Button>, std::shared_ptr<OVSubOrvelCellSubView>>, 3> pairs{
        {{firstBtn, firstView}, {secondBtn, secondView}, {threeBtn, threeView}}};
    for (const auto& [area, item] : pairs) {
        area->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(item->leftAnchor());
            make.right.equalTo(item->rightAnchor());
            make.top.equalTo(item->topAnchor());
            // Stopping one button height above the item's bottom leaves the subscribe button,
            // pinned to that bottom at that height, uncovered and tappable.
            make.bottom.equalTo(item->bottomAnchor()).offset(-strip);
        });
    }
    setNeedsLayout();
}

void OVSubOrvelCell::setFirstContent(const std::shared_ptr<OVWeMediaInfo>& first,
                                     const std::shared_ptr<OVWeMediaInfo>& second,
                                     const std::shared_ptr<OVWeMediaInfo>& three, int32_t index)
{
    const std::array<std::shared_ptr<OVWeMediaInfo>, 3> accounts{first, second, three};
    const std::array<std::shared_ptr<OVWeMediaInfo>*, 3> models{&firstModel, &secondModel, &threeModel};
    const std::array<std::shared_ptr<OVSubOrvelCellSubView>, 3> items{firstView, secondView, threeView};
    const std::array<std::shared_ptr<ui::Button>, 3> areas{firstBtn, secondBtn, threeBtn};
    for (size_t slot = 0; slot < 3; ++slot) {
        const auto& account = accounts[slot];
        *models[slot] = account;
        // An empty slot hides both its item and its tap area, so no tap can reach a missing
        // account.
        items[slot]->setHidden(!account);
        areas[slot]->setHidden(!account);
        if (account) {
            items[slot]->setContentObject(account);
            // This is the item's place across rows of three: row 2, slot 1 gives 3 × 2 + 1 = 7.
            items[slot]->index = 3 * index + int32_t(slot);
        } else {
            items[slot]->index = -1;
        }
    }
    // The layout is redone on each fill, so a footer shown or hidden since the last fill is
    // honoured.
    configSubViewLayout();
}

void OVSubOrvelCell::tapAreaAction(long tag)
{
    const std::array<std::shared_ptr<OVWeMediaInfo>, 3> models{firstModel, secondModel, threeModel};
    // Tags outside the three slots are ignored.
    const long slot = tag - kPicksTapAreaTag;
    if (slot < 0 || slot > 2)
        return;
    // The account is read from the row's stored models when the tap happens; with no live
    // delegate, nothing is reported.
    if (auto target = delegate.lock())
        target->showWeMediaDetialWithObject(models[size_t(slot)]);
}

void OVSubOrvelCell::subscribeAction(long tag)
{
    const std::array<std::shared_ptr<OVSubOrvelCellSubView>, 3> items{firstView, secondView, threeView};
    const long slot = tag - kPicksSubscribeTag;
    if (slot < 0 || slot > 2)
        return;
    if (auto target = delegate.lock())
        target->userSubscribeWeMediaWithSubViewAction(*items[size_t(slot)]);
}
