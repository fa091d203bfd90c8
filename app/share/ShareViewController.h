#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/share/ShareEditViewController.h"
#include "app/share/ShareIconScrollView.h"
#include "app/share/ShareStyle.h"
#include "app/stats/LogItem.h"
#include "platform/base/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class CollectionViewFlowLayout;
class ImageView;
class Window;
} // namespace ui
class ShareFooterView;
class ShareViewController;

// Optional reports of a share panel. Platform indices: 0 Sina Weibo, 1 WeChat friends,
// 2 WeChat moments, 3 QQ friends, 4 QQ zone, 5 Alipay friends. Results: 0 cancelled,
// 1 shared, 2 failed.
class ShareViewControllerDelegate {
public:
    virtual ~ShareViewControllerDelegate() = default;
    virtual void shareViewControllerDidSelectPlatform(ShareViewController&, unsigned /*platform*/) { }
    virtual void shareViewControllerDidCompleteFromPlatform(ShareViewController&, unsigned /*platform*/, int /*result*/)
    {
    }
    virtual void shareViewControllerDidHidden(ShareViewController&) { }
};

// The in-app browser: the panel's link row hands it its actions (0 copy the link, 1 open it
// in the system browser, 2 reload).
class ShareLinkActionTarget {
public:
    virtual ~ShareLinkActionTarget() = default;
    virtual void linkAction(int action) = 0;
};

// The share panel: slides up from the bottom edge in its own window and offers the
// installed social networks; in the browser form (style 0) it adds a row of link actions
// handed back to the delegate when that is the browser. A chosen network closes the panel
// and starts the share: Sina Weibo through the share editor, the others through the
// sharing client. Owners keep one panel, made on first use, and set its fields before
// every show. Main thread only.
class ShareViewController : public ui::ViewController,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegateFlowLayout,
                            public ShareIconScrollViewDelegate,
                            public ShareEditViewControllerDelegate,
                            public ui::AlertViewDelegate {
public:
    ShareViewController();
    ~ShareViewController() override;

    // Platform indices and the alerts' tags.
    enum Platform : unsigned {
        SinaWeibo = 0,
        WechatFriends = 1,
        WechatMoments = 2,
        QQFriends = 3,
        QQZone = 4,
        Alipay = 5
    };
    static constexpr long kWechatAlertTag = 800;
    static constexpr long kQQAlertTag = 801;
    static constexpr long kAlipayAlertTag = 802;
    // Texts cut for the networks after this many UTF-16 units.
    static constexpr size_t kShareTextLimit = 128;
    // Store pages of the networks' apps.
    static constexpr const char* kWechatStoreUrl = "itms-apps://itunes.apple.com/app/id414478124";
    static constexpr const char* kQQStoreUrl = "itms-apps://itunes.apple.com/app/id444934666";
    static constexpr const char* kAlipayStoreUrl = "itms-apps://itunes.apple.com/app/id333206289";
    // The audio programme pages' site.
    static constexpr const char* kAudioShareHost = "http://fm.lanyu.tv";
    // The packaged picture an item without one is shared with.
    static constexpr const char* kThumbName = "ruradudadi_thumb";

    // ---- Set by the owner ----
    // 1 the grid form (the default), 0 the browser form.
    unsigned style = 1;
    // 0 the current item, 1 a text carrying a link (`content`), 2 a web page (`shareDic`).
    unsigned shareType = 0;
    // In the browser form the link row holds only the reload action.
    bool isNoCopy = false;
    bool forbidAutoRotating = false;
    // The screen that pushes or presents the Weibo share editor.
    std::weak_ptr<ui::ViewController> defaultViewController;
    // Receives the reports above; when it is also a ShareLinkActionTarget, the link actions.
    std::weak_ptr<ShareViewControllerDelegate> delegate;
    // An item of a feed's picture row, shared in place of the playing item when isFromPicture.
    LogItem sharePictureVideo;
    bool isFromPicture = false;
    // The web page to share: "image", "url", "title" (and "id").
    base::HeldValue shareDic;
    // The address of the page or item being shared.
    std::string shareAdUrl;
    // The text of a text share.
    std::string content;
    // Kept for the owners; nothing here reads them.
    std::string liveTitle;
    bool isPlayingVideo = false;
    bool isLiveShare = false;
    bool forbidPortraitRotating = false;

    void setShareDic(const base::Value& dic);
    void setShareAdUrl(const std::string& url) { shareAdUrl = url; }

    // ---- Showing and closing ----
    // Shows the panel.
    virtual void showAnimation();
    // Closes the panel: with the slide when animated, else at once. Nothing when not shown.
    virtual void hideAnimation(bool animated);
    // True while the panel's window exists and shows.
    bool getShareWindowStutas() const;
    // Shares to a network without showing the panel.
    void quickShareVideoInfoPlatForm(unsigned platformIndex);
    // The share-target code of the chosen network ("" past 5).
    std::string getSharePlatform() const;

    // ---- Taps (the grid's cells, the browser form's rows) ----
    void webShareAction(int index) override;
    void weblinkAction(int index) override;
    // The cancel buttons (fromButton: a button sent it) and the dimmed background.
    void hideInportraitAnimation(bool fromButton);
    void userTapAction();

    // ---- Preparing a share ----
    void shareAction();
    void prepareForCurrenPlayVideo();
    void prepareForWeb();
    void prepareForText();
    std::string getShareMoreUrlWithmUrl(const std::string& url) const;
    std::string getShareMoreUrlWithmUrl(const std::string& url, const std::string& title, const std::string& pic) const;
    std::optional<std::string> changeFMShareURLWith(const std::string& sourceId, const std::string& programId) const;

    // ---- Sending and results ----
    void shareToPlatform();
    void jumpToThirdPlatform(unsigned platformIndex);
    void gotoShareEditPage();
    // The sharing client's network of the chosen platform (Unknown for 0 and past 5).
    int changeLocalPlatformType(unsigned platformIndex) const;
    void shareCompleteWithPlatformType(int network, bool success);
    void shareCompletedWithResult(int result);
    void shareWeiXinDidSucess();
    void shareQQDidSucess();
    void shareQQZoneDidSucess();
    void shareAliPayDidSucess();
    void shareWeiXinDidFail();
    void shareQQShareDidFail();
    void shareQQZoneDidFail();
    void shareAliPayDidFail();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    // ---- The editor's reports ----
    void shareEditViewControllerDidShareSuccess(ShareEditViewController& editor) override;
    void shareEditViewControllerDidShareFail(ShareEditViewController& editor) override;
    void shareEditViewControllerDidCancle(ShareEditViewController& editor) override;
    void shareEditViewControllerDidReceiveH5Notification(ShareEditViewController& editor,
                                                         const base::Notification& notification) override;
    void shareEditViewControllerDidReceiveLocalNotification(ShareEditViewController& editor,
                                                            const base::Notification& notification) override;
    void shareEditViewControllerDidReceiveRemotePushNotification(ShareEditViewController& editor,
                                                                 const base::Notification& notification) override;
    void shareEditViewControllerDidReceiveClockNotification(ShareEditViewController& editor,
                                                            const base::Notification& notification) override;
    void shareCompleteWithShareEditVC(ShareEditViewController& editor, int result);
    void sendNoti(const base::Notification& notification);

    // ---- Orientation ----
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // ---- The grid ----
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    ui::Size sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override;
    ui::EdgeInsets insetForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    double minimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    double minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    ui::Size referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    ui::Size referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    void viewDidLoad() override;

    // ---- State (read by tests and the owners' screens) ----
    std::vector<ShareItem> platformList;
    std::vector<ShareItem> linkList;
    std::shared_ptr<ui::CollectionView> platformView;
    std::shared_ptr<ShareFooterView> footerView;
    std::shared_ptr<ui::View> webBackView;
    std::shared_ptr<ShareIconScrollView> shareIconView;
    std::shared_ptr<ShareIconScrollView> linkView;
    std::shared_ptr<ui::ImageView> backImageView;
    std::shared_ptr<ui::Window> shareWindow;
    mutable bool landscape = false;
    bool isAnimating = false;
    unsigned platform = 0;
    bool needJump = false;

    // The prepared share.
    std::string shareContent;
    std::string shareUrl;
    std::string shareImagePath;
    bool isNetImage = false;
    LogItem shareVideo;
    std::string shareMoreUrl;
    std::string intelligentKeyWord;
    std::string intelligentTitle;
    std::string intelligentType;

private:
    void hideAnimation();
    void hideInLandscapeAnimation();
    // Hides and drops the window once a slide-out ends.
    void dropWindow();
    void closePageLog();
    std::shared_ptr<ShareLinkActionTarget> linkTarget() const;
    void showFailure();
    void showStoreAlert(long tag, const std::string& message, const std::string& action);
};
