/*
 * Declares the legacy action sheet, its delegate callbacks and the factory that gives it the
 * shared ownership it needs to show itself; clicks reach both an optional delegate and an optional
 * click handler.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ButtonPopup.h"

namespace ui {

class ActionSheet;
class ActionSheetBox;
class BarButtonItem;
class Button;

// Every callback has an empty default, so a delegate overrides only the ones it needs.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, long /*index*/) { }
    virtual void actionSheetWillDismiss(ActionSheet&, long /*index*/) { }
    virtual void actionSheetDidDismiss(ActionSheet&, long /*index*/) { }
};

// The older action sheet: a title and buttons sliding up from the bottom over every
// window. Button indexes: the destructive button first, then the others, the cancel
// button last (shown apart at the bottom). Every show variant shows it at the bottom of
// the screen, as on a phone.
class ActionSheet : public ButtonPopup {
public:
    using ClickHandler = std::function<void(ActionSheet&, long index)>;

    ActionSheet();
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    // Use this rather than a plain construction, because show does nothing unless a shared_ptr
    // owns the sheet.
    static std::shared_ptr<ActionSheet> make(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::optional<std::string> destructiveButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    long destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(long index);
    long firstOtherButtonIndex() const;

    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { m_delegate = std::move(delegate); }
    // The delegate is held weakly; this returns null once it is gone, and the callbacks are then
    // skipped.
    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    const std::weak_ptr<ActionSheetDelegate>& weakDelegate() const { return m_delegate; }
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }

    // The view, rect and bar item arguments of these variants play no part in placement.
    void showInView(View& view);
    void showFromToolbar(View& toolbar);
    void showFromTabBar(View& tabBar);
    void showFromRect(const Rect& rect, View& view, bool animated);
    void showFromBarButtonItem(BarButtonItem& item, bool animated);
    std::shared_ptr<Button> buttonAtIndex(long index) const;

    void layoutSubviews() override;

    // Seconds the panel takes to slide out.
    static constexpr double kAnimationDuration = 0.3;

protected:
    void notifyClicked(long index) override;
    void notifyWillDismiss(long index) override;
    void notifyDidDismiss(long index) override;
    double animateOut() override;

private:
    void show(bool animated);

    std::string m_title;
    // -1 means no destructive button.
    long m_destructiveIndex = -1;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    ClickHandler m_clickHandler;
    // Replaced on every show and null until the first one, so buttonAtIndex returns null before
    // that.
    std::shared_ptr<ActionSheetBox> m_box;
};

} // namespace ui
