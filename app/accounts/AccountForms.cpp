/*
 * Stateless helpers that the account screens call to build and restyle controls and to lay out a
 * form screen. Colours and sizes come from AccountStyle. refreshCaptcha is the only asynchronous
 * one: it holds the views weakly and moves from the network callback onto the main queue before it
 * touches them.
 */
#include "app/accounts/AccountForms.h"

#include "app/accounts/AccountStyle.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/api/CommonNetwork.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"

namespace AccountForms {

void notice(const std::string& text)
{
    ui::TopMessage::show(text, ui::TopMessageType::Message);
}

std::shared_ptr<ui::Button> makeWideButton(const std::string& title, double fontSize, const ui::Color& colour)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(fontSize));
    button->setContentEdgeInsets(ui::EdgeInsets{1.5, 0, 0, 0});
    button->setBackgroundImage(GeneralUtils::createImageWithColor(colour), ui::ControlStateNormal);
    // Half of the "Mine_login_buthg" height gives fully round ends, as long as the caller gives
    // the button that same height, as the form files do.
    button->setCornerRadius(AccountStyle::metric("Mine_login_buthg") / 2);
    button->setClipsToBounds(true);
    return button;
}

void setWideButtonState(ui::Button& button, bool enabled)
{
    // Both the touch flag and the colour change together, so a grey wide button never reacts and a
    // red one always does.
    button.setUserInteractionEnabled(enabled);
    button.setBackgroundImage(
        GeneralUtils::createImageWithColor(enabled ? AccountStyle::activeRed() : AccountStyle::waitingGrey()),
        ui::ControlStateNormal);
}

void setCountdownLook(ui::Button& button, const std::optional<std::string>& title)
{
    // An engaged title means a countdown is running, so touches are off; std::nullopt returns the
    // button to its tappable resting state.
    button.setUserInteractionEnabled(!title);
    button.setTitle(title.value_or("重新获取"), ui::ControlStateNormal);
    button.setBackgroundColor(title ? AccountStyle::waitingGrey() : AccountStyle::activeRed());
}

void refreshCaptcha(const std::shared_ptr<RegisterTextFieldView>& row, const std::shared_ptr<ui::Button>& picture,
                    std::function<void()> done)
{
    std::weak_ptr<RegisterTextFieldView> weakRow = row;
    std::weak_ptr<ui::Button> weakPicture = picture;
    // Both views are captured weakly, so a pending request never keeps a closed form alive.
    CommonNetwork::requestAuthcodewithBlock([weakRow, weakPicture, done](std::shared_ptr<ui::Image> image) {
        // Views are touched only inside this main-queue hop, whatever thread the network reply
        // arrives on.
        base::dispatch::onMain([weakRow, weakPicture, done, image] {
            auto row = weakRow.lock();
            auto picture = weakPicture.lock();
            // If either view was released, neither is touched and `done` is not called.
            if (!row || !picture)
                return;
            row->textField->setText("");
            picture->setBackgroundImage(image, ui::ControlStateNormal);
            if (done)
                done();
        });
    });
}

void setUpFormScreen(OrvelBaseViewController& screen, const std::string& title, const std::shared_ptr<ui::View>& form)
{
    auto label = screen.titleLabel();
    label->setText(title);
    screen.navigationItem()->setTitleView(label);
    auto& view = *screen.view();
    view.addSubview(form);
    // For example, systemVersion "7.1" compares below "8.0", so the form starts 64 points down;
    // "8.0" and later give 0.
    const double top = systemBelow("8.0") ? 64 : 0;
    form->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(view).offset(top);
        make.left.equalTo(view);
        make.right.equalTo(view);
        make.bottom.equalTo(view);
    });
}

void colourFieldOnChange(ui::TextField& field, const ui::TextRange& range, const std::string& replacement,
                         const ui::Color& grey)
{
    // Only edits at location 0 recolour. Typing "a" into an empty field (range {0,0}, replacement
    // "a") turns the text dark, and deleting the first character (replacement "") turns it grey.
    // Edits further in leave the colour as it is.
    if (range.location == 0)
        field.setTextColor(replacement.empty() ? grey : AccountStyle::bodyText());
}

bool systemBelow(const char* version)
{
    // A negative comparison means the running version is lower: "7.1.2" against "8.0" gives true,
    // and "8.0" against "8.0" gives false.
    return base::compareVersions(base::DeviceProfile::current().systemVersion, version) < 0;
}

} // namespace AccountForms
