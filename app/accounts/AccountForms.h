#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Button;
class TextField;
class View;
struct TextRange;
} // namespace ui

class OrvelBaseViewController;

class RegisterTextFieldView;

// What the account forms and screens share beyond their look: the notice banner, the wide
// red buttons, the captcha picture and the keyboard look of the system.
namespace AccountForms {

// A top banner of the plain message kind with the text as written.
void notice(const std::string& text);

// A rounded custom button of one colour (a 1×1 background picture) with a white title in
// the given font size, 1.5 points lower than centred.
std::shared_ptr<ui::Button> makeWideButton(const std::string& title, double fontSize, const ui::Color& colour);
// Gives a wide button its colour and whether it takes touches.
void setWideButtonState(ui::Button& button, bool enabled);

// The SMS button of a countdown: a title makes it grey, titled and deaf to touches; none
// makes it red, titled "重新获取" and tappable.
void setCountdownLook(ui::Button& button, const std::optional<std::string>& title);

// Asks for a new captcha picture. When it arrives (or fails) the captcha row is emptied
// and the picture button shows the picture (nothing after a failure); then `done` runs.
// Rows and buttons that are gone by then are left alone.
void refreshCaptcha(const std::shared_ptr<RegisterTextFieldView>& row, const std::shared_ptr<ui::Button>& picture,
                    std::function<void()> done = {});

// An account screen's set-up: its title in the navigation bar and its form over the
// whole view (64 points lower on a system older than 8.0, whose bar covers the view).
void setUpFormScreen(OrvelBaseViewController& screen, const std::string& title, const std::shared_ptr<ui::View>& form);

// A change at the start of a field's text: dark text while typing there, grey while the
// start is being deleted (whatever remains after it).
void colourFieldOnChange(ui::TextField& field, const ui::TextRange& range, const std::string& replacement,
                         const ui::Color& grey);

// True when the running system's version is numerically lower than `version`.
bool systemBelow(const char* version);

} // namespace AccountForms
