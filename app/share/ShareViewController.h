#pragma once

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/ViewController.h"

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
// handed back to the delegate when that is the browser. Owners keep one panel, made on
// first use, and set its fields before every show.
class ShareViewController : public ui::ViewController {
public:
    ShareViewController();
    ~ShareViewController() override;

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
    // The web page to share: "image", "url", "title" (and "id").
    base::HeldValue shareDic;
    // The address of the page or item being shared.
    std::string shareAdUrl;
    // The text of a text share.
    std::string content;

    void setShareDic(const base::Value& dic);
    void setShareAdUrl(const std::string& url) { shareAdUrl = url; }

    // Shows the panel.
    virtual void showAnimation();
    // Closes the panel: with the slide when animated, else at once. Nothing when not shown.
    virtual void hideAnimation(bool animated);
    // True while the panel's window exists and shows.
    bool getShareWindowStutas() const;

protected:
    bool m_shown = false;
};
