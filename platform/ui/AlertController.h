#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/ViewController.h"

namespace ui {

class Button;
class AlertViewBox;
class ActionSheetBox;

enum class AlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };
enum class AlertControllerStyle { ActionSheet = 0, Alert = 1 };

// One button of an alert controller; its handler runs once the alert has gone.
class AlertAction : public base::Object {
public:
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler);
    ~AlertAction() override;
    static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style, Handler handler = {});

    const std::string& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Runs the handler (the controller does, after dismissing).
    void perform();

    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    std::string m_title;
    AlertActionStyle m_style;
    Handler m_handler;
    bool m_enabled = true;
    std::function<void()> m_changed;
};

// The newer alert: a controller presented over the current screen (which stays in place
// and is not told it disappears) showing a title, a message and its actions as an alert
// box or an action sheet. A tap dismisses it, then runs the action's handler. At most
// one cancel action is kept.
class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    ~AlertController() override;
    static std::shared_ptr<AlertController> make(std::string title, std::string message,
                                                 AlertControllerStyle style = AlertControllerStyle::Alert);

    const std::string& message() const { return m_message; }
    void setMessage(const std::string& message) { m_message = message; }
    AlertControllerStyle preferredStyle() const { return m_style; }

    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }

    // The button shown for an action (null before the view loads).
    std::shared_ptr<Button> buttonForAction(const AlertAction* action) const;
    // What a tap on the action's button does (tests without a host).
    void pressAction(const std::shared_ptr<AlertAction>& action);

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    class OverlayView;
    void tapped(size_t index);
    void layoutBox();

    std::string m_message;
    AlertControllerStyle m_style;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::shared_ptr<AlertViewBox> m_alertBox;
    std::shared_ptr<ActionSheetBox> m_sheetBox;
    bool m_handled = false;
};

} // namespace ui
