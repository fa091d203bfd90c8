#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/playing/FMAudioParts.h"
#include "app/playing/OVBasePlayerViewController.h"
#include "app/shell/RouterScreens.h"

namespace net {
class Task;
}

class FMColumnInfo;
class FMResourceInfo;

// The audio programme page: the player in audio mode over the tabs of the programme's audio
// list and its column's details, with the download, favourite and share bar under them. It
// pages the list (newest first), plays the first item, a history row's item from where it
// stopped or a favourite's from the start, follows the player from item to item, and keeps
// its list in the play context, so that the floating audio entry can bring it back without
// asking the server again.
class OVFMPlayerViewController : public OVBasePlayerViewController, public FMPlayerScreen, public FMAudioTabsDelegate {
public:
    using AudioList = FMAudioTabs::AudioList;
    static constexpr const char* kListFailedNotice = "亲,网络不给力,数据加载失败";
    static constexpr const char* kMoreFailedNotice = "亲,网络不给力,向上拖动重试";
    // Below this many rows a failed refresh marks the list complete.
    static constexpr size_t kPageRows = 20;

    OVFMPlayerViewController();
    ~OVFMPlayerViewController() override;

    // ---- opening ----
    // An audio resource, a column list row, or a history or favourite row of an audio item.
    void setModel(const std::shared_ptr<base::Object>& model) override;
    void setFromType(long fromType) override { this->fromType = fromType; }
    void setIsFromEnterance(bool fromEntry) override { isFromEnterance = fromEntry; }
    // The column kind (the title of the card whose column was listed): the details' tags.
    void setFmColumnType(const std::string& type) { fmColumnType = type; }

    std::shared_ptr<base::Object> model;
    std::string fmColumnType;
    bool isFromEnterance = false;
    long fromType = 0;
    std::string pid;
    AudioList audioList;
    std::shared_ptr<FMResourceInfo> currentPlayVideo;
    int32_t currentPageNum = 0;
    bool isLastPage = false;
    std::shared_ptr<FMColumnInfo> fmColumnInfo;

    std::shared_ptr<FMAudioTabs> audioViewController() const { return m_tabs; }
    // Made on first use.
    std::shared_ptr<FMPlayerTools> toolView();
    // A list or details request is on its way.
    bool isRequesting() const { return m_listTask || m_infoTask; }

    // ---- the page ----
    void viewDidLoad() override;
    void updateSubViewsViewConstraints() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void reTryRequestVideoInfo() override;
    void initFMPlayerVCSubViews();
    void dealWithPlayFMInfoForPlayer();

    // ---- the list and the details ----
    void requestVideoRelateListWithDirection(long direction) override;
    void requestAudioFMColumnInfo() override;
    void changeFMPlayInfoForIndex(long index);
    void reloadCurrentPlayingTable();
    void freshPlayingAudioStateForToolView();
    void showOrHiddenOtherViews(bool hidden);
    void changeOrientation(bool isFullScreen);

    // ---- the tool bar ----
    void fmDownLoadAction(ui::Button& sender);
    void fmCollectAction(ui::Button& sender);
    void fmShareAction(ui::Button& sender);
    void underWiftDownLoad();
    void underWWLANSwitchOffDownLoad();
    void underWWLANSwitchOnDownLoad();

private:
    std::weak_ptr<OVFMPlayerViewController> weakSelf();
    // The play context still belongs to this page's programme.
    bool ownsPlayContext() const;
    // Tells the desktop panels the playing programme's place in the list and the column's logo.
    void publishTrackPlace();
    void afterListReply(long direction, const std::vector<std::shared_ptr<FMResourceInfo>>* rows,
                        const std::string& failure, int64_t total);
    void chooseFirstPlay();
    void foucusAudioInfoTableForFMSourceId(const std::string& sourceId);
    void resetListState(long state, bool last, long direction);
    void resetInfoState(long state);
    void queueDownload(const char* queuedNotice, bool sendsRecord);
    void cancelRequests();

    std::shared_ptr<FMAudioTabs> m_tabs;
    std::shared_ptr<FMPlayerTools> m_toolView;
    std::shared_ptr<net::Task> m_listTask;
    std::shared_ptr<net::Task> m_infoTask;
    // Replies to a request another one replaced change nothing.
    unsigned m_listRequest = 0;
    unsigned m_infoRequest = 0;
};
