#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/AppState.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace ui {
class Window;
}

class OVTabBarViewController;
class OVTabbarUpdate;

// The application delegate and the one application-wide state holder. It lives for
// the whole process; every subsystem reaches it through shared() and reads or writes
// the fields below. Flags start false, numbers 0 and objects empty until start-up sets
// them. The fields the foundation services read live in AppState, which this is.
class AppDelegate : public AppState {
public:
    // The process's delegate, made and installed as the state holder on first use.
    static std::shared_ptr<AppDelegate> shared();

    // Removes the per-run settings (paging offsets, page stamps, ad stamps, flag rows,
    // mixed-channel times, the saved volume) and writes the settings.
    void cleanUserDefault();

    // ---- Window and screens ----
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<OVTabBarViewController> tabViewController;
    // The store sheet of an application-download ad or push, kept while it is shown.
    std::shared_ptr<base::Object> storeProductVC;

    // ---- Network and playback coordination ----
    // networkStatus, isNeedShow3GView, isFromAudioEnter, saveDeviceOrientation, isShowMaskView, onlinePlayDate,
    // livePlayDate, isAppRunningInBack and the action-log object (logObject) are in AppState.
    // 2 while a player screen is shown, 1 while the full-screen player plays an offline item.
    unsigned playNetType = 0;
    bool isHasAlertInWWLAN = false;
    bool isAlertShow = false;
    double systemVolumeValue = 0;
    bool willListFullOffLight = false;
    bool isAnimation = false;
    bool isButtonClick = false;
    std::function<void()> backgroundSessionCompletionHandler;

    // ---- Launch, activation and entry ----
    bool isDidfinishLaunch = false;
    bool isNeedSendLaunchApp = false;
    int64_t launchTimes = 0;
    double endTime = 0;
    bool isFirstNetChange = false;
    bool isLaunch = false;
    base::Value remoteNotiUserInfo;
    base::Value openUrlDic;
    bool isHaveSpotLight = false;
    bool isEnterWithOpenUrl = false;
    bool isFromNewsApp = false;
    bool isDidHandleReNoti = false;

    // ---- Push (the token and the push item id are in AppState) ----
    int64_t sendTokenCount = 0;
    std::string pushID;
    std::string pushType;
    // Payloads received while running, neither opened nor dismissed yet, oldest first.
    base::Value pushNotiArray = base::Value::array();

    // ---- Version, review and configuration ----
    bool isLowOrSameCurrenVersion = false;
    bool isShowWelcomeView = false;
    double timeDifference = 0;
    int64_t upLoadTimes = 0;
    std::shared_ptr<OVTabbarUpdate> tabbarUpdateInfo;
    bool isNeedCancelTabInfo = false;

    // Setting either of these recomputes the review state (the version check does).
    const std::string& serverVersion() const { return m_serverVersion; }
    void setServerVersion(std::string version) { m_serverVersion = std::move(version); }
    bool isInReview() const { return m_isInReview; }
    void setIsInReview(bool inReview) { m_isInReview = inReview; }

private:
    std::string m_serverVersion;
    bool m_isInReview = false;
};
