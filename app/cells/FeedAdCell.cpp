/*
 * Builds the lights-off mask shared by feed ad rows and turns an ad model into flat fields that
 * subclasses bind into labels. The constructor makes the mask hidden at alpha 0. A subclass then
 * calls installMask and layMask to place it. After that, the two notifications and the tap drive
 * showMaskView, hiddenMaskView and showPlayerControlView. `isShowMaskView` is the state that show,
 * hide and the fade's completion share. Every closure that captures `this` also holds an alive
 * observer, and the destructor ends the token first.
 */
#include "app/cells/FeedAdCell.h"

#include "app/foundation/AppState.h"
#include "app/model/ADNormalInfo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kMaskAlpha = 0.9;

bool lightsOff()
{
    return base::Settings::standard().getBool("closelight");
}

} // namespace

FeedAdCell::FeedAdCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    maskView = std::make_shared<ui::View>();
    maskView->setBackgroundColor(ui::Color::black());
    maskView->setHidden(true);
    maskView->setAlpha(0);
    // The closure keeps a raw `this`. The observer lets it skip the call once the destructor has
    // ended the token.
    auto alive = m_alive.observer();
    maskView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer&) {
        if (alive)
            showPlayerControlView();
    }));
}

FeedAdCell::~FeedAdCell()
{
    // The token is ended before the observers are removed, so any callback or fade completion that
    // still runs finds `alive` false and does nothing.
    m_alive.end();
    removeMaskViewNotification();
}

void FeedAdCell::installMask()
{
    addSubview(maskView);
    addMaskViewNotification();
    updateMaskViewHiddenState();
}

void FeedAdCell::layMask(const ui::View& over)
{
    maskView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(over).offset(-10);
        make.left.equalTo(over);
        make.right.equalTo(over);
        make.bottom.equalTo(over).offset(10);
    });
}

void FeedAdCell::showMaskView()
{
    // The setting is read on every call, so turning it off stops both the fade in and the fade
    // out. A second show while the mask is up does nothing.
    if (!lightsOff() || isShowMaskView)
        return;
    maskView->setHidden(false);
    isShowMaskView = true;
    ui::View::animate(0.5, 0, ui::AnimationOptionNone, [this] { maskView->setAlpha(kMaskAlpha); });
}

void FeedAdCell::hiddenMaskView()
{
    if (!lightsOff() || !isShowMaskView)
        return;
    // The flag is cleared before the fade starts. A show that arrives during the 0.2 s fade
    // therefore passes its check, sets the flag again and unhides the mask before the completion
    // runs.
    isShowMaskView = false;
    auto alive = m_alive.observer();
    ui::View::animate(
        0.2, 0, ui::AnimationOptionNone, [this] { maskView->setAlpha(0); },
        [this, alive](bool) {
            // a show that came during the fade keeps the mask up
            if (alive && !isShowMaskView)
                maskView->setHidden(true);
        });
}

void FeedAdCell::updateMaskViewHiddenState()
{
    // Unlike show and hide, this ignores "closelight". A missing application state counts as not
    // shown.
    auto state = AppState::current();
    isShowMaskView = state && state->isShowMaskView;
    maskView->setAlpha(isShowMaskView ? kMaskAlpha : 0);
    maskView->setHidden(!isShowMaskView);
}

void FeedAdCell::addMaskViewNotification()
{
    auto& center = base::NotificationCenter::defaultCenter();
    auto alive = m_alive.observer();
    // Both observers are keyed by `this`, which is what removeMaskViewNotification uses to drop
    // them by name.
    center.addObserver(this, kShowMaskNotification, nullptr, [this, alive](const base::Notification&) {
        if (alive)
            showMaskView();
    });
    center.addObserver(this, kHideMaskNotification, nullptr, [this, alive](const base::Notification&) {
        if (alive)
            hiddenMaskView();
    });
}

void FeedAdCell::removeMaskViewNotification()
{
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this, kShowMaskNotification);
    center.removeObserver(this, kHideMaskNotification);
}

void FeedAdCell::showPlayerControlView()
{
    if (auto state = AppState::current())
        state->showPlayerControlView();
}

FeedAdCell::AdFields FeedAdCell::fieldsOf(const std::shared_ptr<ADNormalInfo>& ad)
{
    AdFields fields;
    if (!ad)
        return fields;
    fields.text = ad->text();
    fields.kkrand = ad->kkrand();
    fields.iconText = ad->iconText();
    fields.imageURL = ad->imageURL();
    fields.vdescription = ad->vdescription();
    fields.showType = ad->showType();
    fields.loadingUrl = ad->loadingUrl();
    // Only the photos are read by key into an optional, so an ad without photos leaves it empty
    // rather than holding a blank string.
    fields.photos = ad->getOptString("photos");
    fields.showIcon = ad->showIcon();
    return fields;
}

void FeedAdCell::bindTag(ui::Label& tag, const AdFields& ad)
{
    if (!ad.showIcon) {
        tag.setHidden(true);
        return;
    }
    tag.setText(ad.iconText);
    tag.setHidden(ad.iconText.empty());
}

void FeedAdCell::bindDescription(ui::Label& label, const std::string& text)
{
    label.setText(text);
    label.setHidden(text.empty());
}

ui::Color FeedAdCell::adBlue()
{
    return ui::Color::rgba255(89, 140, 203);
}
