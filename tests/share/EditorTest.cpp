// The Sina Weibo editor: the length of a post, the target, posting and its endings.
#include "tests/share/ShareTest.h"

#include "app/foundation/GeneralUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace sharetest;

namespace {

// The editor's reports, as the panel gets them.
class EditorOwner : public ShareEditViewControllerDelegate, public base::Object {
public:
    // Each report appends a tag, so tests compare the order in which the editor called its
    // delegate.
    void shareEditViewControllerDidCancle(ShareEditViewController&) override { reports.push_back("cancel"); }
    void shareEditViewControllerDidShareSuccess(ShareEditViewController&) override { reports.push_back("success"); }
    void shareEditViewControllerDidShareFail(ShareEditViewController&) override { reports.push_back("fail"); }
    std::vector<std::string> reports;
};

class EditorTest : public ShareTest {
protected:
    // An editor pushed over the owner's screen with a prepared Weibo text.
    std::shared_ptr<ShareEditViewController> open(const std::string& text, bool authorised = true)
    {
        if (authorised)
            services::SharingClient::shared().authorize(sp::SinaWeibo, base::Value(), {});
        auto screen = ownerScreen();
        editor = std::make_shared<ShareEditViewController>();
        owner = std::make_shared<EditorOwner>();
        editor->delegate = owner;
        editor->shareContent = text;
        editor->shareURL = "http://v.lanyu.tv/p";
        // The send path swaps the bare page address in the text for this address.
        editor->shareMoreUrl = "http://v.lanyu.tv/p?_share_vovo_weibo";
        editor->shareImageUrl = "https://img.lanyu.cn/a.jpg";
        editor->sharePlatform = "weibo";
        nav->pushViewController(editor, false);
        settleFor(0.5);
        return editor;
    }

    void type(const std::string& text)
    {
        // This acts like typing: it sets the text and then calls the change handler, which
        // refreshes the word counter.
        editor->wbTextView->setText(text);
        editor->textViewDidChange(*editor->wbTextView);
    }

    // Every post the editor sends shows up as a shareOneStep journal entry.
    std::vector<services::SharingClient::Entry> posts() const
    {
        return services::SharingClient::shared().journalOf("shareOneStep");
    }

    // It collects and dismisses every visible alert, then settles, so the next call sees only new
    // alerts.
    std::vector<std::string> alerts()
    {
        std::vector<std::string> out;
        for (const auto& alert : ui::AlertView::visibleAlerts()) {
            out.push_back(alert->message());
            alert->dismissWithClickedButtonIndex(0, false);
        }
        host->settle();
        return out;
    }

    std::shared_ptr<ShareEditViewController> editor;
    std::shared_ptr<EditorOwner> owner;
};

} // namespace

TEST_F(EditorTest, TheLengthOfAPost)
{
    struct Case {
        std::string text;
        int length;
    } cases[] = {
        {"abc", 2}, {"一", 1}, {"一一", 1}, {"一a", 1}, {"你好", 2}, {"你好abc", 4}, {repeat("a", 280), 140}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralUtils::shareCountWord(c.text), c.length) << c.text;

    open("");
    // The counter runs on the text as typed; past the limit it turns red.
    type(repeat("你", 141));
    EXPECT_EQ(editor->wordCountLabel->text(), "已超过1个字");
    EXPECT_EQ(editor->wordCountLabel->textColor(), ui::Color::rgba255(255, 59, 48));
    editor->sendButtonClick();
    EXPECT_EQ(alerts(), std::vector<std::string>{"亲，分享内容不能超过140个字！"});
    // Spaces count on the counter but not for the post.
    type(" \n ");
    EXPECT_EQ(editor->wordCountLabel->text(), "138");
    editor->sendButtonClick();
    EXPECT_EQ(alerts(), std::vector<std::string>{"亲，请输入内容后再分享"});
    EXPECT_TRUE(posts().empty());
    // At exactly the limit no alert appears and one post goes out.
    type(repeat("a", 280));
    editor->sendButtonClick();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(posts().size(), 1u);
}

TEST_F(EditorTest, ASecondPressWhilePostingOnlyLogsAndTheLinkIsReplaced)
{
    auto& client = services::SharingClient::shared();
    // The post never gets an answer, so the editor is still sending when the second press comes.
    // That press only adds a second send record.
    client.queueShareOutcome(services::Outcome::None);
    open("看这个 http://v.lanyu.tv/p （分享自@澜屿视频客户端）");
    editor->sendButtonClick();
    editor->sendButtonClick();
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(records("#action#id=sina_send$", 2).size(), 2u);
    const base::Value params = posts()[0].details["parameters"];
    // The bare page address was replaced by the address with the Weibo suffix. The image parameter
    // is expected with http.
    EXPECT_EQ(base::getString(params, "text"),
              "看这个 http://v.lanyu.tv/p?_share_vovo_weibo （分享自@澜屿视频客户端）");
    EXPECT_EQ(base::getString(params, "image"), "http://img.lanyu.cn/a.jpg");
    // The type parameter is compared as the content type's integer written as a string.
    EXPECT_EQ(base::getString(params, "type"), std::to_string(int(services::ContentType::Image)));
    EXPECT_EQ(notices(), std::vector<std::string>{"正在发布"});
}

TEST_F(EditorTest, AShortLinkIsNotPublishedAndAnUnfinishedPostEnds)
{
    auto& client = services::SharingClient::shared();
    client.queueShareOutcome(services::Outcome::Cancel);
    open("看 http://v.lanyu.tv/p");
    // A five-character replacement address is not put into the text.
    editor->shareMoreUrl = "abcde";
    editor->sendButtonClick();
    settleFor(0.1);
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(base::getString(posts()[0].details["parameters"], "text"), "看 http://v.lanyu.tv/p");
    // A post that ends neither sent nor failed lets "发布" work again.
    EXPECT_FALSE(editor->isSending);
    // A cancelled post resets isSending, reports nothing to the owner, and leaves shareMoreUrl
    // unchanged.
    EXPECT_TRUE(owner->reports.empty());
    EXPECT_EQ(editor->shareMoreUrl, "abcde");
    // 6 characters replace.
    editor->shareMoreUrl = "abcdef";
    editor->sendButtonClick();
    settleFor(0.1);
    ASSERT_EQ(posts().size(), 2u);
    // With nothing queued, this post succeeds. The owner gets "success", and a record with yn=yes
    // is written.
    EXPECT_EQ(base::getString(posts()[1].details["parameters"], "text"), "看 abcdef");
    EXPECT_EQ(owner->reports, std::vector<std::string>{"success"});
    EXPECT_FALSE(records("$share=weibo$yn=yes$", 1).empty());
}

TEST_F(EditorTest, TheTargetAuthorisesAndSignsInOnlyWhenNobodyIs)
{
    auto& client = services::SharingClient::shared();
    // Without authorisation the target starts off, its icon at alpha 0.3, and sending asks for a
    // target.
    open("hello", false);
    EXPECT_FALSE(editor->isSinaSelect);
    EXPECT_NEAR(editor->sinaIcon->alpha(), 0.3, 1e-9);
    editor->sendButtonClick();
    EXPECT_EQ(alerts(), std::vector<std::string>{"亲，您未选择分享平台，请至少选择一个后再提交！"});

    // A stored uname means someone is signed in, so authorising through the button does not call
    // login.
    base::Settings::standard().setString("uname", "someone");
    host->tap(centerOf(*editor->sinaButton));
    settleFor(0.1);
    EXPECT_TRUE(editor->isSinaSelect);
    EXPECT_NEAR(editor->sinaIcon->alpha(), 1, 1e-9);
    EXPECT_TRUE(login->calls.empty());
    auto auths = client.journalOf("authorize");
    ASSERT_EQ(auths.size(), 1u);
    // The button's authorisation asks for exactly this one scope.
    EXPECT_EQ(base::toJson(auths[0].details["settings"]), R"({"scopes":["follow_app_official_microblog"]})");

    // Off asks nothing; on again with the authorisation held asks nothing either.
    editor->shareItemPressed(0);
    EXPECT_FALSE(editor->isSinaSelect);
    editor->shareItemPressed(0);
    EXPECT_TRUE(editor->isSinaSelect);
    EXPECT_EQ(client.journalOf("authorize").size(), 1u);

    // Nobody signed in: the authorised account signs in; a failed one leaves the target off.
    client.cancelAuthorize(sp::SinaWeibo);
    base::Settings::standard().remove("uname");
    editor->shareItemPressed(0);
    client.queueAuthorizeOutcome(services::Outcome::Fail);
    editor->shareItemPressed(0);
    settleFor(0.1);
    EXPECT_FALSE(editor->isSinaSelect);
    EXPECT_EQ(notices(), std::vector<std::string>{"亲,新浪微博授权失败!"});
    // A successful authorisation now signs in through login with the authorised account.
    editor->shareItemPressed(0);
    settleFor(0.1);
    EXPECT_TRUE(editor->isSinaSelect);
    EXPECT_EQ(login->calls, std::vector<std::string>{"token-1@1"});

    // Without a network the target stays off.
    editor->shareItemPressed(0);
    net::Reachability::setOverride(net::Reachability::NotReachable);
    editor->shareItemPressed(0);
    EXPECT_FALSE(editor->isSinaSelect);
    EXPECT_EQ(notices(), std::vector<std::string>{"网络未连接，请检查网络设置"});
}

TEST_F(EditorTest, WhileShownItHandsNoticesToThePanel)
{
    makePanel(1, nullptr);
    // A quick share to platform 0 opens the editor over the panel.
    panel->quickShareVideoInfoPlatForm(0);
    settleFor(0.5);
    auto shown = std::dynamic_pointer_cast<ShareEditViewController>(top());
    ASSERT_TRUE(shown);
    int seen = 0;
    base::NotificationCenter::defaultCenter().addObserver(this, "PushNotification", nullptr,
                                                          [&](const base::Notification&) { ++seen; });
    // The first post reaches the test's own observer. Later the editor is dismissed, and a second
    // post reaches it without the test posting again.
    base::NotificationCenter::defaultCenter().post("PushNotification");
    EXPECT_EQ(seen, 1);
    settleFor(0.5);
    EXPECT_FALSE(std::dynamic_pointer_cast<ShareEditViewController>(top()));
    settleFor(0.6);
    EXPECT_EQ(seen, 2);
    // The observer is removed because the lambda captures locals of this test.
    base::NotificationCenter::defaultCenter().removeObserver(this, "PushNotification");
}

TEST_F(EditorTest, Snapshots)
{
    // Runs once for each screen profile.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        open("今天的新闻 http://v.lanyu.tv/p （分享自@澜屿视频客户端）");
        // 36 repetitions of four characters make 144, four over the limit.
        type(repeat("澜屿视频", 36));
        EXPECT_EQ(editor->wordCountLabel->text(), "已超过4个字");
        host->settle();
        // The counter sits inside the text's frame, the target row below it.
        const ui::Rect box = editor->textBgImageView->frame();
        const ui::Rect counter = editor->wordCountLabel->frame();
        EXPECT_GE(counter.minY(), box.minY());
        EXPECT_LE(counter.maxY(), box.maxY());
        EXPECT_GT(editor->sinaIcon->frame().minY(), box.maxY());
        EXPECT_TRUE(writeScreen(std::string("share-editor-") + mode));
    }
}
