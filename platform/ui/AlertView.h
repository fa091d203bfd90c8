#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ButtonPopup.h"

namespace ui {

class AlertView;
class AlertViewBox;
class Button;

// Optional hooks of an alert view's delegate.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // A button was tapped (the cancel button is 0 when there is one, the others follow).
    virtual void alertViewClickedButtonAtIndex(AlertView&, long /*index*/) { }
    virtual void willPresentAlertView(AlertView&) { }
    virtual void didPresentAlertView(AlertView&) { }
    virtual void alertViewWillDismiss(AlertView&, long /*index*/) { }
    virtual void alertViewDidDismiss(AlertView&, long /*index*/) { }
};

// The older alert: a title, a message, a cancel button at index 0 (when given) and
// other buttons after it, a tag, and a delegate or a click handler. Shown over every
// window (newer alerts over older ones); a tap calls the delegate, then the handler,
// then dismisses. dismissWithClickedButtonIndex() closes it from code without any
// click call. A missing title or message shows nothing in its place.
class AlertView : public ButtonPopup {
public:
    using ClickHandler = std::function<void(AlertView&, long index)>;

    AlertView();
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    static std::shared_ptr<AlertView> make(std::string title, std::string message,
                                           std::weak_ptr<AlertViewDelegate> delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const std::string& message() const { return m_message; }
    void setMessage(const std::string& message) { m_message = message; }

    long firstOtherButtonIndex() const;

    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    const std::weak_ptr<AlertViewDelegate>& weakDelegate() const { return m_delegate; }
    // Called on a tap after the delegate.
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }

    void show();
    // The button shown for an index (null while not shown).
    std::shared_ptr<Button> buttonAtIndex(long index) const;

    // Alerts on screen, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

    void layoutSubviews() override;

    static constexpr double kDismissDuration = 0.2;

protected:
    void notifyClicked(long index) override;
    void notifyWillDismiss(long index) override;
    void notifyDidDismiss(long index) override;
    double animateOut() override;

private:
    std::string m_title;
    std::string m_message;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    ClickHandler m_clickHandler;
    std::shared_ptr<AlertViewBox> m_box;
};

} // namespace ui
