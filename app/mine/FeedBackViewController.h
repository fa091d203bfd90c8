#pragma once

#include <memory>
#include <string>

#include "app/mine/FeedBackView.h"
#include "app/shell/OrvelBaseViewController.h"

namespace ui {
class Button;
}

// The feedback screen: the form, the submit button in the navigation bar and the QQ group
// channel. It leaves by popping one level after a successful submission or on back.
class FeedBackViewController : public OrvelBaseViewController, public FeedBackViewDelegate {
public:
    // The content starts below the navigation bar.
    FeedBackViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    std::shared_ptr<FeedBackView> feedBackView;
    std::shared_ptr<ui::Button> commitButton;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backAction() override;

    void doneButtonClick(ui::Control& sender);
    void feedBackViewDidSubmitSuccess() override;
    void feedBackCanSubmitOrNot(bool canSubmit) override;
    void feedbackByQQ();
    bool joinGroup(const std::string& number, const std::string& key);

    bool shouldAutorotate() const override { return false; }
};
