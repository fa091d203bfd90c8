// lanyu-stats-run: a scripted use of the app's statistics against the sandbox named by
// LANYU_SANDBOX (scripts/stats-run starts one and shows its request log). It opens a
// fresh store in a temporary app home and plays a short use that makes a record of
// every kind: records made online go at once; records made while the network is away,
// and the end records, wait in the store and leave with the pass that runs when the
// network is back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/api/CommonNetwork.h"
#include "platform/base/Json.h"
#include "app/api/iPhoneConfigure.h"
#include "app/foundation/AppState.h"
#include "app/foundation/PlayContext.h"
#include "app/model/OrvelDB.h"
#include "app/model/Statistics.h"
#include "app/stats/CollectVideoInfo.h"
#include "app/stats/DownloadLogInfo.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVPlayContinueLog.h"
#include "app/stats/OpenPushLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "app/stats/RSSLogInfo.h"
#include "app/stats/ShareLogInfo.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"

namespace {

void say(const std::string& text)
{
    std::printf("-- %s\n", text.c_str());
}

void setOnline(bool online)
{
    net::Reachability::setOverride(online ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    say(online ? "network: Wi-Fi" : "network: none");
}

size_t storedRows()
{
    return Statistics::findAll().size();
}

} // namespace

int main()
{
    if (!std::getenv("LANYU_SANDBOX")) {
        std::fprintf(stderr, "lanyu-stats-run: set LANYU_SANDBOX to the sandbox address (scripts/stats-run does)\n");
        return 2;
    }
    char home[] = "/tmp/lanyu-stats-run-XXXXXX";
    if (!mkdtemp(home)) {
        std::perror("mkdtemp");
        return 1;
    }
    base::AppHome::setRoot(home);
    base::RunLoop::main().bindToCurrentThread();

    auto state = std::make_shared<AppState>();
    AppState::setCurrent(state);
    state->reachability = net::Reachability::forInternet();
    PlayContext::setCurrent(std::make_shared<PlayContext>());
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "store: %s\n", error.c_str());
        return 1;
    }

    // The install time as start-up records it: the remote configuration's switches are
    // aimed at installs by its last digit. The news-app stream follows the configuration.
    base::Settings::standard().setDouble("kDefaultsInstallTime", std::floor(base::Clock::current().now()));
    bool configured = false;
    CommonNetwork::requestiPhoneConfigureWithBlock([&](std::shared_ptr<iPhoneConfigure>) { configured = true; });
    base::RunLoop::main().runUntil([&] { return configured; }, 10);

    setOnline(true);
    LogStatistics::initLaunchApp();
    say("launch record (the news-app launch record follows 3 s later), records of every kind");
    LogStatistics::sendLogWithLaunchApp(0, base::Value{{"City", "北京市"}});
    auto push = std::make_shared<OpenPushLogInfo>();
    push->setLogInfoWithID("v100", "video");
    LogStatistics::sendLogWithOpenPush(push);
    LogStatistics::sendLogWithOpenSearch("v7");
    auto rss = std::make_shared<RSSLogInfo>();
    rss->setLogInfoWithType("wm", true, "w12", "澜屿自媒体");
    LogStatistics::sendLogWithRSS(rss);
    LogStatistics::sendLogH5VideoInfoWithId("h9", "网页视频", "31");
    auto download = std::make_shared<DownloadLogInfo>();
    download->setLogInfoWithID("v3", "start", "片名", "vod");
    LogStatistics::sendLogWithDownloadInfo(download, false);
    auto continuous = std::make_shared<OVPlayContinueLog>();
    continuous->setContinueInfoWithWithVideo(LogItem(base::Value::object()), "picPlayer", "61", "4");
    LogStatistics::sendLogWithContinueInfo(continuous);
    OVLogsObject::initPageLogInfoWhenAPPActive();
    OVLogsObject::beginShowPage("home_ch_1");
    OVLogsObject::sendPageLogForChannelPage();
    say("recommendation engine: the launch");
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiLaunch();
    LogStatistics::sendLogWithLoginSuccess("orvel", true);
    LogStatistics::sendLogWithRegisterSuccess("phone", false);
    auto share = std::make_shared<ShareLogInfo>();
    share->setShareLogInfoWithPlatformType("weixin", true, LogItem(base::Value{{"id", "d5"}}), "vod");
    LogStatistics::sendLogWithShareLogInfo(share);
    auto collect = std::make_shared<CollectVideoInfo>();
    collect->setCollectInfoWithvideoId("v8", "e2", "1-2", "w3", true, "vod");
    LogStatistics::sendLogWithCollectInfo(collect);
    say("news tab: entry, a page, its reading time, list items and an ad");
    LogStatistics::sendLaunchAppLogForNewsSDK();
    LogStatistics::sendNewsSDKPageLog("n1", "ch", "", "", "", "", "", "", "");
    LogStatistics::sendNewsSDKPageDurLogInfo("n1", "ch", "20");
    LogStatistics::sendPageInfoLog(base::Value::array({{{"listId", "l1"}, {"index", "0"}, {"refType", "editor"}},
                                                       {{"listId", "l2"}, {"index", "1"}, {"refType", "ai"}}}));
    LogStatistics::sendADPVLog("2", "ad1", "c1", true);
    LogStatistics::sendLogWithEndApp();
    base::RunLoop::main().runFor(3.5);

    setOnline(false);
    say("play record, action record, a search, the end of the news tab and of the use, and an ad tap while offline");
    auto play = std::make_shared<VideoLogInfo>();
    play->initData();
    play->ID = play->VGUID = "c007a299-6342-564a-af71-d1366f519d7b";
    play->channel = "1-5";
    play->playType = "rv";
    play->lengthType = "s";
    play->playTime = 8;
    LogStatistics::sendLogWithVideoInfo(play);
    OVLogsObject::sendActionLogEventType(143);
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord("天气");
    LogStatistics::sendEndAppLogForNewsSDK();
    LogStatistics::sendADClickLog("3", "ad1", "c1");
    LogStatistics::savedLogWithEnterBackground();
    say("stored rows: " + std::to_string(storedRows()));

    setOnline(true);
    say("resend pass, and a network change that takes the stored search along");
    LogStatistics::readLog();
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiNetChange();
    base::RunLoop::main().runUntil([] { return storedRows() == 0; }, 10);
    say("stored rows: " + std::to_string(storedRows()));

    // Stored recommendation records leave the store as they are handed to the sender, before
    // their request has gone out: give the last requests and answers time on a busy machine
    // before the store closes and the process ends.
    base::RunLoop::main().runFor(3);
    store.reset();
    store::Store::closeDefault();
    std::filesystem::remove_all(home);
    return 0;
}
