/*
 * Hosts the feedback form under a navigation bar. viewDidLoad builds the submit button, the title
 * and the form, and wires the submit button and the form's QQ button to member calls through weak
 * references. The controller is the form's delegate: it recolours the submit button as the form
 * reports whether there is text, and pops to the root after a successful send. The QQ path fills a
 * group-card URL with the configured number and key, and opens it when the QQ client and the URL
 * are both usable. Page logging starts on appear and is flushed on disappear.
 */
#include "app/mine/FeedBackViewController.h"

#include "app/controls/VQNavButton.h"
#include "app/mine/MineStyle.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/services/SharingClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TopMessage.h"

namespace {

constexpr const char* kFeedbackPage = "my_feedback";
constexpr ActionLogEventType kQQGroupEvent = 63;

} // namespace

void FeedBackViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    // Captured by both button handlers, so a tap after the controller is gone does nothing.
    std::weak_ptr<base::Object> weak = weak_from_this();

    commitButton = NavRightButton::make();
    commitButton->setTitle("提交", ui::ControlStateNormal);
    commitButton->setTitleColor(MineStyle::mainText(), ui::ControlStateNormal);
    commitButton->titleLabel()->setFont(ui::Font::system(14));
    commitButton->addTarget(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock())
                static_cast<FeedBackViewController&>(*self).doneButtonClick(sender);
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-6), ui::BarButtonItem::withCustomView(commitButton)});

    auto title = titleLabel();
    title->setText("吐槽提意见");
    navigationItem()->setTitleView(title);
    view()->setBackgroundColor(MineStyle::pageBackground());

    feedBackView = std::make_shared<FeedBackView>(ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight()));
    // setUp must come after make_shared because its layout uses shared_from_this; qqButton exists
    // only once it has run.
    feedBackView->setUp();
    feedBackView->setShowsVerticalScrollIndicator(false);
    feedBackView->setShowsHorizontalScrollIndicator(false);
    feedBackView->qqButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                static_cast<FeedBackViewController&>(*self).feedbackByQQ();
        },
        ui::ControlEventTouchUpInside);
    // Assigned after setUp, so no edit reports to the controller before this point; the form keeps
    // only a weak reference.
    feedBackView->delegateFeedBack =
        std::weak_ptr<FeedBackViewDelegate>(std::static_pointer_cast<FeedBackViewController>(shared_from_this()));
    view()->addSubview(feedBackView);
}

void FeedBackViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage(kFeedbackPage);
}

void FeedBackViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void FeedBackViewController::doneButtonClick(ui::Control& sender)
{
    feedBackView->rightButtonClick(sender);
}

void FeedBackViewController::backAction()
{
    // Clearing the delegate first stops a successful reply that arrives later from popping the
    // stack again.
    if (feedBackView)
        feedBackView->delegateFeedBack.reset();
    ViewControllerBase::popToRootViewController(*this, false, false);
}

void FeedBackViewController::feedBackViewDidSubmitSuccess()
{
    ViewControllerBase::popToRootViewController(*this, false, false);
}

void FeedBackViewController::feedBackCanSubmitOrNot(bool canSubmit)
{
    // Red means the text is non-empty; it does not reflect the word limit or the contact check.
    commitButton->setTitleColor(canSubmit ? MineStyle::accentRed() : MineStyle::mainText(), ui::ControlStateNormal);
}

void FeedBackViewController::feedbackByQQ()
{
    OVLogsObject::sendActionLogEventType(kQQGroupEvent);
    auto& client = services::SharingClient::shared();
    // Both an installed client and API support are required; otherwise only a message is shown.
    if (client.isClientInstalled(services::platform::QQ) && client.isApiSupported(services::platform::QQ))
        joinGroup(FeedBackView::qqGroupNumber(), FeedBackView::qqGroupKey());
    else
        ui::TopMessage::show("您未安装QQ或安装的版本不支持", ui::TopMessageType::Message);
}

bool FeedBackViewController::joinGroup(const std::string& number, const std::string& key)
{
    std::string url = "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=%@&key=%@&card_type=group&"
                      "source=external";
    // Each replace fills the first remaining %@, the number and then the key, so the order of
    // these two lines matters.
    url.replace(url.find("%@"), 2, number);
    url.replace(url.find("%@"), 2, key);
    auto& opener = services::UrlOpener::shared();
    // Returns false without opening when the URL can't be opened; feedbackByQQ ignores the result,
    // so the user sees nothing in that case.
    if (!opener.canOpenURL(url))
        return false;
    opener.openURL(url);
    return true;
}
