#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/playing/OVBasePlayerViewController.h"
#include "app/playing/OVTopicTableView.h"
#include "app/shell/RouterScreens.h"

namespace net {
class Task;
}
namespace ui {
class ImageView;
}

class ADNormalInfo;
class OVTopicDetailInfo;

// The topic page: a banner strip over the player, and under it the topic's description
// and every video of every sub-topic, with the topic's ad placed among the first
// sub-topic's rows. It plays the topic's videos one after another, round and round, marks
// the row now playing and shares the topic.
class OVTopicPlayerViewController : public OVBasePlayerViewController,
                                    public TopicPlayerScreen,
                                    public OVTopicTableViewDelegate {
public:
    using Items = std::vector<std::shared_ptr<base::Object>>;
    static constexpr double kBannerHeight = 46;
    static constexpr double kShareButtonSide = 46;
    static constexpr double kShareImageInset = 13.5;
    static constexpr const char* kNoNetworkMessage = "网络未连接，请检查网络设置";

    OVTopicPlayerViewController();
    ~OVTopicPlayerViewController() override;

    std::shared_ptr<ui::ImageView> topicHeadImgView();
    std::shared_ptr<OVTopicTableView> topicTableView();
    std::shared_ptr<ui::Button> shareButton();

    std::shared_ptr<OVTopicDetailInfo> topicDetailInfo;
    // Every video of every section in order: the play context's list, held by reference.
    const std::shared_ptr<Items>& topicVideoArray() const { return m_topicVideoArray; }
    std::string topicId;
    std::string topicType;
    // The topic's detail or its ad is on its way.
    bool isRequesting() const { return m_detailTask || m_adTask; }

    // ---- opening ----
    // A feed item, a topic-list row, or a push message's or link's dictionary.
    void preparePlayTopicVideInfo(const std::shared_ptr<base::Object>& item) override;
    void preparePlayTopicVideInfo(const base::Value& openItem) override;
    void goOnPlayAudioFromAudioEnterInTopicPlayer() override;

    // ---- the topic and its ad ----
    void reqeustCurrentTopicDetailInfo();
    void afterRequestTopicDetailInfo(const std::shared_ptr<OVTopicDetailInfo>& detail);
    void requestTopicAd(bool afterResume);
    void afterRequestTopicAd(const std::shared_ptr<ADNormalInfo>& ad, bool afterResume);
    // The mark goes to the row of the item now playing.
    void afterADRequestFocus();
    void aotoFocusPlayTopicInfo();
    void reTryRequestVideoInfo() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    // The banner picture shown until the topic's own has loaded.
    static std::string bannerPlaceholderName();

    // ---- the page ----
    void viewDidLoad() override;
    void updateSubViewsViewConstraints() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void playerBackAction() override;
    void swipeBackAction(bool popped) override;
    void verticalPlayerShareAction() override;
    void headImgTapAction();
    void changeOrientation(bool isFullScreen);

    // ---- the list ----
    void topicTableView(OVTopicTableView& table, const ui::IndexPath& indexPath) override;

private:
    std::weak_ptr<OVTopicPlayerViewController> weakSelf();
    // The banner, the header, the sections and the play list from a topic.
    void showTopicDetail(const std::shared_ptr<OVTopicDetailInfo>& detail);
    void cancelTopicRequests();
    static void showNoNetworkMessage();

    std::shared_ptr<ui::ImageView> m_topicHeadImgView;
    std::shared_ptr<OVTopicTableView> m_topicTableView;
    std::shared_ptr<ui::Button> m_shareButton;
    std::shared_ptr<Items> m_topicVideoArray = std::make_shared<Items>();
    std::shared_ptr<net::Task> m_detailTask;
    std::shared_ptr<net::Task> m_adTask;
    // Replies to an older request, or reaching a page that has gone, change nothing.
    unsigned m_detailRequest = 0;
    unsigned m_adRequest = 0;
    bool m_gone = false;
};
