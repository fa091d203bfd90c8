// Handing a prepared share to the sharing client and what follows its answer.
#include "tests/share/ShareTest.h"

#include "platform/base/Strings.h"

using namespace sharetest;

namespace {

class SendingTest : public ShareTest {
protected:
    // Sends the panel's prepared share to the network and returns the parameters the client got.
    base::Value send(unsigned platform)
    {
        // Sets platform and needJump as a network tap does, then returns the parameters of the
        // last share in the journal, or an empty Value when there is none.
        panel->platform = platform;
        panel->needJump = true;
        panel->shareToPlatform();
        auto shares = services::SharingClient::shared().journalOf("share");
        return shares.empty() ? base::Value() : shares.back().details["parameters"];
    }

    void prepared(const std::string& text, const std::string& picture)
    {
        panel->shareContent = text;
        panel->shareImagePath = picture;
        // isNetImage follows whether a picture is given; shareMoreUrl is the address that carries
        // the extra suffix.
        panel->isNetImage = !picture.empty();
        panel->shareUrl = "http://w.lanyu.tv/page";
        panel->shareMoreUrl = "http://w.lanyu.tv/page?_share_vovo_wxzone";
    }

    // Waits until the client's answers (also from another thread) have been handled.
    void answer()
    {
        // Polls for up to 30 seconds, draining the main loop each time, until no answer is under
        // way. It then drains once more and settles, so work posted by the last answer runs too.
        EXPECT_TRUE(waitFor(
            [] {
                base::RunLoop::main().drain();
                return services::SharingClient::shared().answersUnderWay() == 0;
            },
            30));
        base::RunLoop::main().drain();
        host->settle();
    }
};

} // namespace

TEST_F(SendingTest, TheTextPictureAndLinkHandedToTheClient)
{
    auto owner = std::make_shared<Owner>();
    makePanel(1, owner);
    // Four UTF-8 bytes and two UTF-16 units. With 127 'a's ahead of it, the cut at 128 units would
    // split it, so the title keeps only the 127 'a's and the trailing 'b' goes too.
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
    struct Case {
        const char* name;
        std::string text;
        std::string title;
    } cases[] = {
        {"200 characters are cut to 128", repeat("字", 200), repeat("字", 128)},
        {"128 characters go whole", repeat("a", 128), repeat("a", 128)},
        {"an emoji at the cut is left out whole", repeat("a", 127) + emoji + "b", repeat("a", 127)},
    };
    for (const auto& c : cases) {
        prepared(c.text, "https://img.lanyu.cn/a.jpg");
        // Platform 2 gets an empty text, the video type and the suffixed address.
        const base::Value params = send(2);
        EXPECT_EQ(base::getString(params, "title"), c.title) << c.name;
        EXPECT_EQ(base::getString(params, "text"), "") << c.name;
        EXPECT_EQ(base::getString(params, "type"), std::to_string(int(services::ContentType::Video))) << c.name;
        EXPECT_EQ(base::getString(params, "url"), "http://w.lanyu.tv/page?_share_vovo_wxzone") << c.name;
    }
    // The picture goes over plain http and stays so; an item without one takes the package's.
    EXPECT_EQ(panel->shareImagePath, "http://img.lanyu.cn/a.jpg");
    prepared("no picture", "");
    // Without a picture, platform 5 takes the package's thumbnail, a single-space text, and the
    // content as the title.
    base::Value params = send(5);
    EXPECT_FALSE(panel->isNetImage);
    EXPECT_TRUE(base::getString(params, "image").ends_with("/ruradudadi_thumb.jpg"));
    EXPECT_EQ(base::getString(params, "text"), " ");
    EXPECT_EQ(base::getString(params, "title"), "no picture");
    // A web page sends its page address.
    panel->shareType = 2;
    prepared("page", "http://img.lanyu.cn/a.jpg");
    params = send(3);
    EXPECT_EQ(base::getString(params, "url"), "http://w.lanyu.tv/page");
    // Each send reports its platform to the owner: three for 2, then 5 and 3.
    EXPECT_EQ(owner->selected, (std::vector<int>{2, 2, 2, 5, 3}));
}

TEST_F(SendingTest, SuccessAndCancelAreLoggedAndReported)
{
    auto owner = std::make_shared<Owner>();
    makePanel(1, owner);
    auto& client = services::SharingClient::shared();
    // The client answers on another thread; the panel moves to the main queue.
    client.setCallbackThread(services::CallbackThread::Background);
    prepared("shared", "http://img.lanyu.cn/a.jpg");
    send(2);
    ASSERT_TRUE(waitFor([&] {
        base::RunLoop::main().drain();
        return !owner->results.empty();
    }));
    EXPECT_EQ(owner->results, std::vector<int>{1});
    // Success gives one banner, one record with yn=yes and one operation log.
    EXPECT_EQ(notices(), std::vector<std::string>{"分享成功"});
    auto shared = records("#ts#", 1);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_NE(shared[0].find("$share=weixin$yn=yes$"), std::string::npos) << shared[0];
    EXPECT_EQ(operationLogs(1).size(), 1u);

    client.setCallbackThread(services::CallbackThread::Main);
    // The next share is answered with a cancel: result 0, no banner, a yn=no record, and the
    // operation-log count stays at one.
    client.queueShareOutcome(services::Outcome::Cancel);
    send(2);
    answer();
    EXPECT_EQ(owner->results, (std::vector<int>{1, 0}));
    EXPECT_TRUE(notices().empty());
    shared = records("#ts#", 2);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_NE(shared[1].find("$share=weixin$yn=no$"), std::string::npos) << shared[1];
    EXPECT_EQ(operationLogs().size(), 1u);
}

TEST_F(SendingTest, AMissingAppAfterAFailedShare)
{
    auto owner = std::make_shared<Owner>();
    makePanel(1, owner);
    auto& client = services::SharingClient::shared();
    // With QQ missing, the failed share to platform 4 raises the QQ alert with Cancel and Download
    // buttons.
    client.setInstalled(sp::QQ, false);
    prepared("to qq zone", "");
    send(4);
    answer();
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "亲，您尚未安装QQ，请先安装");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 2);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "下载");
    EXPECT_EQ(alerts[0]->tag(), ShareViewController::kQQAlertTag);
    // Cancel reports result 0 and logs the share as qzone with yn=no.
    alerts[0]->pressButton(0);
    settleFor(0.5);
    EXPECT_EQ(owner->results, std::vector<int>{0});
    EXPECT_NE(records("#ts#", 1).at(0).find("$share=qzone$yn=no$"), std::string::npos);

    send(3);
    answer();
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    // Download opens the store address and reports no further result.
    ui::AlertView::visibleAlerts()[0]->pressButton(1);
    settleFor(0.5);
    EXPECT_EQ(services::UrlOpener::shared().openedURLs(), std::vector<std::string>{ShareViewController::kQQStoreUrl});
    EXPECT_EQ(owner->results, std::vector<int>{0});

    // WeChat missing: nothing shown, nothing reported.
    client.setInstalled(sp::Wechat, false);
    send(1);
    answer();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(owner->results, std::vector<int>{0});
}
