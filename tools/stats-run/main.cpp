// lanyu-stats-run: a scripted use of the app's statistics against the sandbox named by
// LANYU_SANDBOX (scripts/stats-run starts one and shows its request log). It opens a
// fresh store in a temporary app home and plays a short use: records made online go
// at once; records made while the network is away wait in the store and leave with
// the pass that runs when the network is back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/foundation/AppState.h"
#include "app/foundation/PlayContext.h"
#include "app/model/OrvelDB.h"
#include "app/model/Statistics.h"
#include "app/stats/ActionLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/PageLogInfo.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/AppHome.h"
#include "platform/base/RunLoop.h"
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

    setOnline(true);
    LogStatistics::initLaunchApp();
    say("launch record, page record");
    LogStatistics::sendLogWithLaunchApp(0, base::Value::object());
    auto page = std::make_shared<PageLogInfo>();
    page->pageID = "ch_1";
    page->title = "首页 #1";
    page->dur = "12";
    LogStatistics::sendLogWithPage(page);
    base::RunLoop::main().runFor(0.5);

    setOnline(false);
    say("play record, action record and a news-tab ad tap while offline");
    auto play = std::make_shared<VideoLogInfo>();
    play->initData();
    play->ID = play->VGUID = "c007a299-6342-564a-af71-d1366f519d7b";
    play->channel = "1-5";
    play->playType = "rv";
    play->lengthType = "s";
    play->playTime = 8;
    LogStatistics::sendLogWithVideoInfo(play);
    auto action = std::make_shared<ActionLogInfo>();
    action->ID = "12";
    action->actStatus = "on";
    action->pageID = "vod";
    LogStatistics::sendLogWithAction(action);
    LogStatistics::sendADClickLog("3", "ad1", "c1");
    say("stored rows: " + std::to_string(storedRows()));

    setOnline(true);
    say("resend pass");
    LogStatistics::readLog();
    base::RunLoop::main().runUntil([] { return storedRows() == 0; }, 10);
    say("stored rows: " + std::to_string(storedRows()));

    // Let the last answers come back before the store closes.
    base::RunLoop::main().runFor(0.5);
    store.reset();
    store::Store::closeDefault();
    std::filesystem::remove_all(home);
    return 0;
}
