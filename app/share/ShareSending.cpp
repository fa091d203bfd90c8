// Sending a prepared share: Sina Weibo through the share editor, the other networks
// through the sharing client; the banners, the store alerts, the logs and the report to
// the panel's owner that follow the result.
#include "app/share/ShareViewController.h"

#include "app/foundation/AppBundle.h"
#include "app/foundation/GeneralUtils.h"
#include "app/share/ShareManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/services/SharingClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TopMessage.h"

namespace {

namespace sp = services::platform;

void clearEnteredWithOpenUrl()
{
    // Clears the app-wide flag for entry by an opened URL. jumpToThirdPlatform clears it before
    // handing the share to the client, and again after every state but Begin.
    AppDelegate::shared()->isEnterWithOpenUrl = false;
}

std::string shareLogCode(int network)
{
    // Gives the share record's code: both WeChat networks log as weixin, while Sina Weibo, Unknown
    // and any other network log an empty code.
    switch (network) {
    case sp::QZone: return "qzone";
    case sp::WechatSession:
    case sp::WechatTimeline: return "weixin";
    case sp::QQFriend: return "qq";
    case sp::AlipayFriends: return "zfb";
    default: return "";
    }
}

// The network a successful share's report names, if any.
std::optional<int> reportedNetwork(const base::Value& entity)
{
    // A report without rawData, without a platform field, or naming Unknown gives none, and
    // callers then treat the share as Unknown.
    const base::Value* raw = base::getObject(entity, "rawData");
    if (!raw || !base::has(*raw, "platform"))
        return std::nullopt;
    const int64_t network = base::getInt(*raw, "platform");
    return network == sp::Unknown ? std::nullopt : std::optional<int>(int(network));
}

} // namespace

void ShareViewController::shareToPlatform()
{
    // The owner is told the choice before the image fallback and before sending.
    if (auto owner = delegate.lock())
        owner->shareViewControllerDidSelectPlatform(*this, platform);
    // Without an image of its own, the share uses the bundled thumbnail, marked local so
    // jumpToThirdPlatform does not rewrite its path as a network URL. A missing resource leaves
    // the path empty.
    if (shareImagePath.empty()) {
        isNetImage = false;
        shareImagePath = AppBundle::resourcePath(kThumbName, "jpg").value_or("");
    }
    // needJump picks the route: the sharing client directly, or the share editor.
    if (needJump)
        jumpToThirdPlatform(platform);
    else
        gotoShareEditPage();
}

int ShareViewController::changeLocalPlatformType(unsigned /*platformIndex*/) const
{
    // Reads the panel's chosen platform; platforms without a direct network, Sina Weibo among
    // them, map to Unknown.
    switch (platform) {
    case WechatFriends: return sp::WechatSession;
    case WechatMoments: return sp::WechatTimeline;
    case QQFriends: return sp::QQFriend;
    case QQZone: return sp::QZone;
    case Alipay: return sp::AlipayFriends;
    default: return sp::Unknown;
    }
}

void ShareViewController::jumpToThirdPlatform(unsigned platformIndex)
{
    // Without needJump this returns at once, whoever calls it.
    if (!needJump)
        return;
    // The networks take 128 UTF-16 units; a cut never splits a surrogate pair.
    std::string text = shareContent;
    if (base::utf16Length(text) > kShareTextLimit)
        text = base::utf16Substr(text, 0, kShareTextLimit);
    auto& client = services::SharingClient::shared();
    std::optional<services::ShareImage> image;
    std::string link;
    // A text share (kind 1) carries no image and no link. A web page (kind 2) links to shareUrl,
    // and every other kind links to shareMoreUrl.
    if (shareType != 1) {
        // A network image's path is rewritten in place by changeURLRequestHead before the client
        // builds the image from it.
        if (isNetImage)
            shareImagePath = GeneralUtils::changeURLRequestHead(false, shareImagePath);
        image = client.imageWithUrl(shareImagePath);
        link = shareType == 2 ? shareUrl : shareMoreUrl;
    }
    services::ShareParameters params;
    switch (platformIndex) {
    // Every network gets an empty title and the trimmed text as content; an unlisted index leaves
    // the parameters empty.
    case WechatFriends: params = ShareManager::setWeiChatShareParams("", text, image, link, shareType); break;
    case WechatMoments: params = ShareManager::setWeixinTimelineShareParams("", text, image, link, shareType); break;
    case QQFriends: params = ShareManager::setQQShareParams("", text, image, link, shareType); break;
    case QQZone: params = ShareManager::setQQzoneShareParams("", text, image, link, shareType); break;
    case Alipay: params = ShareManager::setAlipayShareParams("", text, image, link, shareType); break;
    default: break;
    }
    clearEnteredWithOpenUrl();
    // The callback keeps the panel for as long as the client keeps it; it may come on
    // another thread and moves to the main queue before it touches anything.
    auto panel = self<ShareViewController>();
    // The network comes from the panel's platform, while the builder was picked by platformIndex.
    // shareToPlatform passes platform for both, so on that path they agree.
    client.share(changeLocalPlatformType(platformIndex), params,
                 [panel](services::ShareState state, const base::Value&, const base::Value& entity,
                         const std::optional<services::ShareError>&) {
                     base::dispatch::onMain([panel, state, entity] {
                         switch (state) {
                         // Begin returns before the flag is cleared; every other state reaches the
                         // clear below the switch.
                         case services::ShareState::Begin: return;
                         case services::ShareState::Success: {
                             // Success routes by the network the report names, not by the panel's
                             // choice. A report that names none is logged with an empty code and
                             // handled as WeChat.
                             const auto named = reportedNetwork(entity);
                             panel->shareCompleteWithPlatformType(named.value_or(sp::Unknown), true);
                             const int network = named.value_or(sp::Unknown);
                             // Every success branch ends in shareWeiXinDidSucess: the success
                             // banner, then result 1 to the owner.
                             if (network == sp::QZone)
                                 panel->shareQQZoneDidSucess();
                             else if (network == sp::AlipayFriends)
                                 panel->shareAliPayDidSucess();
                             else if (network == sp::QQFriend)
                                 panel->shareQQDidSucess();
                             else
                                 panel->shareWeiXinDidSucess();
                             break;
                         }
                         case services::ShareState::Fail: {
                             // Failure reads no report and routes by the panel's own platform
                             // instead.
                             const int network = panel->changeLocalPlatformType(panel->platform);
                             panel->shareCompleteWithPlatformType(network, false);
                             if (network == sp::QZone)
                                 panel->shareQQZoneDidFail();
                             else if (network == sp::AlipayFriends)
                                 panel->shareAliPayDidFail();
                             else if (network == sp::QQFriend)
                                 panel->shareQQShareDidFail();
                             else
                                 panel->shareWeiXinDidFail();
                             break;
                         }
                         // Cancel logs a failed share and reports result 0, with no banner.
                         case services::ShareState::Cancel:
                             panel->shareCompleteWithPlatformType(panel->changeLocalPlatformType(panel->platform),
                                                                  false);
                             panel->shareCompletedWithResult(0);
                             break;
                         case services::ShareState::Other: break;
                         }
                         clearEnteredWithOpenUrl();
                     });
                 });
}

void ShareViewController::shareCompleteWithPlatformType(int network, bool success)
{
    // The record carries the share's video item and the three intelligent fields, the same ones
    // the editor receives.
    ShareManager::sendShareRecord(shareLogCode(network), success, shareVideo, intelligentKeyWord, intelligentTitle,
                                  intelligentType);
}

void ShareViewController::shareCompletedWithResult(int result)
{
    // Results sent to the owner here: 0 cancelled, 1 succeeded, 2 failed.
    if (auto owner = delegate.lock())
        owner->shareViewControllerDidCompleteFromPlatform(*this, platform, result);
}

void ShareViewController::shareWeiXinDidSucess()
{
    ui::TopMessage::show("分享成功");
    shareCompletedWithResult(1);
}

void ShareViewController::shareQQDidSucess()
{
    shareWeiXinDidSucess();
}

void ShareViewController::shareQQZoneDidSucess()
{
    shareWeiXinDidSucess();
}

void ShareViewController::shareAliPayDidSucess()
{
    shareWeiXinDidSucess();
}

void ShareViewController::showFailure()
{
    ui::TopMessage::show("分享失败");
    shareCompletedWithResult(2);
}

void ShareViewController::showStoreAlert(long tag, const std::string& message, const std::string& action)
{
    // The panel is the alert's delegate. The cancel title sits at index 0 and the action at index
    // 1, the indices alertViewClickedButtonAtIndex tests.
    auto alert =
        ui::AlertView::make("", message, std::static_pointer_cast<ui::AlertViewDelegate>(self<ShareViewController>()),
                            std::nullopt, {"取消", action});
    // The tag tells the click handler which store to open.
    alert->setTag(tag);
    alert->show();
}

void ShareViewController::shareWeiXinDidFail()
{
    auto& client = services::SharingClient::shared();
    // Only an installed client goes further: a supported API gets the failure banner and result 2,
    // and an older client gets the upgrade alert.
    if (!client.isClientInstalled(sp::Wechat))
        return;
    if (client.isApiSupported(sp::Wechat))
        showFailure();
    else
        showStoreAlert(kWechatAlertTag, "亲，您的微信版本较低，请先升级", "升级");
}

void ShareViewController::shareQQShareDidFail()
{
    auto& client = services::SharingClient::shared();
    // Unlike the WeChat and Alipay paths, a missing QQ client gets a download alert.
    if (!client.isClientInstalled(sp::QQ))
        showStoreAlert(kQQAlertTag, "亲，您尚未安装QQ，请先安装", "下载");
    else if (client.isApiSupported(sp::QQ))
        showFailure();
    else
        showStoreAlert(kQQAlertTag, "亲，您的QQ版本较低，请先升级", "升级");
}

void ShareViewController::shareQQZoneDidFail()
{
    // QZone failures run through the QQ client checks and alerts.
    shareQQShareDidFail();
}

void ShareViewController::shareAliPayDidFail()
{
    auto& client = services::SharingClient::shared();
    if (!client.isClientInstalled(sp::AlipayFriends))
        return;
    if (client.isApiSupported(sp::AlipayFriends))
        showFailure();
    else
        showStoreAlert(kAlipayAlertTag, "亲，您的支付宝版本较低，请先升级", "升级");
}

void ShareViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index)
{
    // The app-wide alert flag is cleared on any click, before the tag is checked.
    AppDelegate::shared()->isAlertShow = false;
    const char* store = nullptr;
    switch (alert.tag()) {
    case kWechatAlertTag: store = kWechatStoreUrl; break;
    case kQQAlertTag: store = kQQStoreUrl; break;
    case kAlipayAlertTag: store = kAlipayStoreUrl; break;
    default: return;
    }
    // Index 0 reports result 0; index 1 opens the store link and reports nothing to the owner.
    if (index == 0)
        shareCompletedWithResult(0);
    else if (index == 1)
        services::UrlOpener::shared().openURL(store, [](bool) {});
}

// ---- The Weibo editor ----

void ShareViewController::gotoShareEditPage()
{
    // The editor gets this panel as delegate and a copy of the share fields. If the owner is gone
    // by then, the function returns after building the editor and nothing is shown.
    auto owner = defaultViewController.lock();
    auto editor = std::make_shared<ShareEditViewController>();
    editor->delegate = std::static_pointer_cast<ShareEditViewControllerDelegate>(self<ShareViewController>());
    editor->shareContent = shareContent;
    editor->shareURL = shareUrl;
    editor->shareVideo = shareVideo;
    editor->shareMoreUrl = shareMoreUrl;
    editor->shareImageUrl = shareImagePath;
    editor->intelligentKeyWord = intelligentKeyWord;
    editor->intelligentType = intelligentType;
    editor->intelligentTitle = intelligentTitle;
    // Only Sina Weibo names the editor's platform; any other choice leaves sharePlatform as the
    // editor sets it.
    if (platform == SinaWeibo)
        editor->sharePlatform = "weibo";
    if (!owner)
        return;
    // Landscape presents the editor wrapped in its own navigation controller; portrait pushes it
    // onto the owner's stack with the bottom bar hidden.
    if (landscape) {
        owner->presentViewController(std::make_shared<OVNavController>(editor), true);
    } else {
        editor->setHidesBottomBarWhenPushed(true);
        ViewControllerBase::pushViewController(*owner, editor, true);
    }
}

void ShareViewController::shareEditViewControllerDidShareSuccess(ShareEditViewController& editor)
{
    ui::TopMessage::show("分享成功");
    shareCompleteWithShareEditVC(editor, 1);
}

void ShareViewController::shareEditViewControllerDidShareFail(ShareEditViewController& editor)
{
    ui::TopMessage::show("分享失败");
    shareCompleteWithShareEditVC(editor, 2);
}

void ShareViewController::shareEditViewControllerDidCancle(ShareEditViewController& editor)
{
    shareCompleteWithShareEditVC(editor, 0);
}

void ShareViewController::shareCompleteWithShareEditVC(ShareEditViewController& editor, int result)
{
    // Closing mirrors the opening. Landscape dismisses from the presenter of the editor's
    // navigation controller, or of the editor itself; portrait hides the navigation bar and pops
    // back to the root.
    if (landscape) {
        auto host = editor.navigationController();
        auto presenter = host ? host->presentingViewController() : editor.presentingViewController();
        if (presenter)
            presenter->dismissViewController(true);
    } else {
        if (auto nav = editor.navigationController())
            nav->setNavigationBarHidden(true);
        ViewControllerBase::popToRootViewController(editor, false, true);
    }
    // The owner hears the result only after the close has been started.
    shareCompletedWithResult(result);
}

void ShareViewController::sendNoti(const base::Notification& notification)
{
    base::NotificationCenter::defaultCenter().post(notification);
}

namespace {

// Closes the editor, then posts the notice again a second later for the screen below.
void handOver(ShareViewController& panel, ShareEditViewController& editor, const base::Notification& notification)
{
    // The editor is closed and the owner is told result 0 before the notice is posted again.
    panel.shareCompleteWithShareEditVC(editor, 0);
    std::weak_ptr<ShareViewController> weak = panel.self<ShareViewController>();
    base::Notification again = notification;
    // The panel is held weakly for the delay. If it is gone, the notice goes straight to the
    // default centre, which is all sendNoti does anyway.
    base::dispatch::after(1.0, [weak, again] {
        if (auto live = weak.lock())
            live->sendNoti(again);
        else
            base::NotificationCenter::defaultCenter().post(again);
    });
}

} // namespace

void ShareViewController::shareEditViewControllerDidReceiveH5Notification(ShareEditViewController& editor,
                                                                          const base::Notification& notification)
{
    // All four notice kinds are handed over the same way.
    handOver(*this, editor, notification);
}

void ShareViewController::shareEditViewControllerDidReceiveLocalNotification(ShareEditViewController& editor,
                                                                             const base::Notification& notification)
{
    handOver(*this, editor, notification);
}

void ShareViewController::shareEditViewControllerDidReceiveRemotePushNotification(
    ShareEditViewController& editor, const base::Notification& notification)
{
    handOver(*this, editor, notification);
}

void ShareViewController::shareEditViewControllerDidReceiveClockNotification(ShareEditViewController& editor,
                                                                             const base::Notification& notification)
{
    handOver(*this, editor, notification);
}
