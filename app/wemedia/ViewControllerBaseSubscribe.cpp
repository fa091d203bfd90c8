/*
 * Runs a follow or unfollow of a self-media account in two steps. userSubscribeWeMediaAction logs
 * the tap and passes the login guard. Only after the guard allows does requestUserSubscribeAction
 * check the network, send the request and show the outcome as a top message. The caller's block is
 * carried through both callbacks, and each branch ends in at most one call to it: false on
 * refusal, no network or a failed request, and true after the success logs.
 */
#include "app/wemedia/ViewControllerBaseSubscribe.h"

#include <memory>

#include "app/accounts/OVLoginManager.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/stats/RSSLogInfo.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/ViewController.h"

namespace {

// Action log events for follow and unfollow taps, chosen by operation.
constexpr ActionLogEventType kSubscribeEventFollow = 180;
constexpr ActionLogEventType kSubscribeEventUnfollow = 181;
// The event passed to the login manager's guard for a subscribe tap.
constexpr uint64_t kSubscribeGuardEvent = 2;
// The recommendation log's operation for a subscription.
constexpr uint32_t kSubscribeIntelligentOperation = 2;

void subscribeNotice(const std::string& text)
{
    ui::TopMessage::show(text, ui::TopMessageType::Message);
}

} // namespace

void ViewControllerBase::userSubscribeWeMediaAction(ui::ViewController& screen, const std::string& weMediaId,
                                                    const std::string& weMediaName, bool operation,
                                                    std::function<void(bool)> block)
{
    // Counted before any check, so a refused tap counts too.
    OVLogsObject::sendActionLogEventType(operation ? kSubscribeEventFollow : kSubscribeEventUnfollow);
    // The guard takes the screen as a shared pointer, so the screen must already be owned by one
    // for shared_from_this to work.
    auto from = std::static_pointer_cast<ui::ViewController>(screen.shared_from_this());
    OVLoginManager::shareInstance()->loginManagerInViewController(
        from, kSubscribeGuardEvent, [weMediaId, weMediaName, operation, block = std::move(block)](bool allowed) {
            if (!allowed) {
                if (block)
                    block(false);
                return;
            }
            requestUserSubscribeAction(weMediaId, weMediaName, operation, block);
        });
}

void ViewControllerBase::requestUserSubscribeAction(const std::string& weMediaId, const std::string& weMediaName,
                                                    bool operation, std::function<void(bool)> block)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        subscribeNotice(ViewControllerBase::kSubscribeNoNetworkMessage);
        if (block)
            block(false);
        return;
    }
    // With no logged-in user, the request goes out with an empty user id.
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    const std::string userId = user ? user->userId() : std::string();
    CommonNetwork::requestSubWeMediaWithWeMediaID(
        weMediaId, userId, operation, [weMediaId, weMediaName, operation, block = std::move(block)](bool success) {
            if (!success) {
                subscribeNotice(operation ? "订阅失败" : "退订失败");
                if (block)
                    block(false);
                return;
            }
            subscribeNotice(operation ? "订阅成功" : "退订成功");
            // Only a successful change is written to the subscription and recommendation logs, and
            // this happens before the block hears true.
            auto record = std::make_shared<RSSLogInfo>();
            record->initData();
            record->setLogInfoWithType("wm", operation, weMediaId, weMediaName);
            LogStatistics::sendLogWithRSS(record);
            IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
                kSubscribeIntelligentOperation, weMediaName, "", "weMedia", operation ? "yes" : "no", "");
            if (block)
                block(true);
        });
}
