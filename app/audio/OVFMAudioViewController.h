#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVTableView.h"
#include "app/playing/FMAudioParts.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
}

class FMColumnInfo;
class FMResourceInfo;
class OVWaitingView;

// The lower half of the audio player page: the tabs "选集" and "详情" over a horizontal
// pager with the programme's audio list and the column's details. It loads nothing itself:
// it asks its delegate for pages and retries, shows what the delegate reports, and marks the
// item that plays.
class OVFMAudioViewController : public ui::ViewController,
                                public FMAudioTabs,
                                public OVTableRequestDelegate,
                                public OVLoadDataFailViewDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr double kTabHeight = 44;
    static constexpr const char* kNoNetworkNotice = "无网络连接，请检查您的网络";
    static constexpr double kOfflineRetryDelay = 0.5;

    OVFMAudioViewController();
    ~OVFMAudioViewController() override;
    // Makes the page with its views and sends the list tab's event.
    template <class Page = OVFMAudioViewController>
    static std::shared_ptr<Page> initWithFrame(const ui::Rect& frame, const std::vector<std::string>& titles,
                                               const std::weak_ptr<FMAudioTabsDelegate>& delegate)
    {
        auto page = ui::ViewController::make<Page>();
        page->setUp(frame, titles, delegate);
        return page;
    }

    std::weak_ptr<FMAudioTabsDelegate> delegate;
    std::function<void(long row)> fmSelectBlock;
    std::vector<std::string> titleArray;
    long playingIndex = 0;
    AudioList audioList;
    std::shared_ptr<FMColumnInfo> columnInfo;
    bool isRefreshing = false;
    bool isLoadingMore = false;

    std::shared_ptr<OVTableView> tableViewRelate;
    std::shared_ptr<OVTableView> tableViewDetail;
    std::shared_ptr<ui::ScrollView> tableScrollView;
    std::shared_ptr<ui::View> buttonView;
    std::shared_ptr<ui::View> lineView;
    std::vector<std::shared_ptr<ui::Button>> buttonArray;
    std::vector<std::shared_ptr<OVWaitingView>> waitViewArray;
    std::vector<std::shared_ptr<OVLoadDataFailView>> loadFailViewArray;

    // ---- what the player page calls ----
    std::shared_ptr<ui::ViewController> viewController() override;
    void setFmSelectBlock(std::function<void(long row)> block) override { fmSelectBlock = std::move(block); }
    void setAudioList(const AudioList& list) override;
    void setPlayingIndex(long index) override { playingIndex = index; }
    void focusFMPlayingInfoInTable() override;
    void setColumnInfo(const std::shared_ptr<FMColumnInfo>& info) override;
    void setIsRefreshing(bool refreshing) override { isRefreshing = refreshing; }
    void setIsLoadingMore(bool loading) override { isLoadingMore = loading; }
    long currentIndex() const override { return m_currentIndex; }
    void setCurrentIndex(long index);
    void resetNetworkStateViewWith(long state, long index, bool isLastPage, long direction) override;

    // ---- the user ----
    void selectChannelButton(ui::Button& button);
    void refreshPullingloadData() override;
    void refreshMoreloadData() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- the tables ----
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The details row: its layout's fixed part and the introduction's height, or the whole
    // page's height less the player's part when there is no introduction.
    static double columnRowHeight(const std::shared_ptr<FMColumnInfo>& info);

protected:
    virtual void sendActionLogEventType(long event);

private:
    void setUp(const ui::Rect& frame, const std::vector<std::string>& titles,
               const std::weak_ptr<FMAudioTabsDelegate>& delegate);
    void build(const ui::Rect& frame);
    void resetNetworkStateViewWith(long state, ui::TableView& table);
    std::weak_ptr<OVFMAudioViewController> weakSelf();

    long m_currentIndex = 0;
};
