// The feedback screen: the counted length, the typing filter, the contact tests, the
// checks before sending, the DNS step and the POST against the sandbox, and the QQ group.
#include "tests/mine/MineTest.h"

#include "app/mine/FeedBackView.h"
#include "app/mine/MineStyle.h"
#include "app/mine/FeedBackViewController.h"
#include "app/shell/OVNavController.h"
#include "platform/base/Json.h"
#include "platform/services/SharingClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TopMessage.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"

using namespace minetest;

namespace {

// Returns `times` copies of `piece` joined together, or "" when times is 0. The tests use it to
// build texts at the 500-word limit: repeat("中", 501) is one word over, and repeat("a", 1001)
// counts 501.
std::string repeat(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The fixture holds the pushed screen, its navigation stack and an optional sandbox server. SetUp
// and TearDown clear the shared banner, sharing and URL singletons, so no banner, install flag or
// opened URL carries over from one test into the next.
class FeedbackTest : public MineTest {
protected:
    void SetUp() override
    {
        MineTest::SetUp();
        // These are cleared after the base SetUp, so every test starts with no banner, no QQ
        // install or API flags, and no recorded URLs.
        ui::TopMessage::reset();
        services::SharingClient::shared().reset();
        services::UrlOpener::shared().reset();
    }

    void TearDown() override
    {
        // Alerts are dismissed first and without animation, so none of them outlives the screen
        // that raised it.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Tests that only call static checks, such as CountsWordsAsTheCounterDoes and
        // ContactTests, never open a screen, so screen stays null and there are no fields to
        // resign.
        if (screen && screen->feedBackView) {
            form().feedBackTextView_->resignFirstResponder();
            form().contactTextField_->resignFirstResponder();
        }
        // Lets queued UI work run before the keyboard and the singletons are reset beneath it.
        host->settle();
        ui::Keyboard::shared().reset();
        ui::TopMessage::reset();
        services::SharingClient::shared().reset();
        services::UrlOpener::shared().reset();
        screen.reset();
        nav.reset();
        root.reset();
        // Only tests that started a sandbox have a server to stop. The others leave it null.
        if (server)
            testsupport::stopSandbox(server);
        MineTest::TearDown();
    }

    // The feedback screen pushed over a plain root screen.
    void open()
    {
        // The root is installed and settled before the push, so the feedback screen is pushed onto
        // a stack that is already in the window. advance(1) then moves the host clock on by one
        // before the test goes on.
        root = ui::ViewController::make();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        screen = OrvelBaseViewController::initWithBackItem<FeedBackViewController>();
        nav->pushViewController(screen, false);
        host->advance(1);
    }

    // Dereferences feedBackView without a check, so call it only after open().
    FeedBackView& form() { return *screen->feedBackView; }

    // Editing begins (the placeholder goes) and the text is typed as one insertion.
    void type(const std::string& text)
    {
        // Editing begins even for an empty string, which clears the placeholder. An empty string
        // then skips the insertion.
        form().feedBackTextView_->becomeFirstResponder();
        if (!text.empty())
            form().feedBackTextView_->insertText(text);
        host->settle();
    }

    void submit()
    {
        // Calls the commit handler directly with the commit button, which stands in for a tap,
        // then settles so any alert or banner is up before the checks.
        screen->doneButtonClick(*screen->commitButton);
        host->settle();
    }

    // The one alert's message ("" when none shows).
    static std::string alertMessage()
    {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? "" : alerts.back()->message();
    }

    static std::string banner()
    {
        // Text of the current top banner, or "" when none shows. Tests call TopMessage::reset
        // between steps so an old banner cannot satisfy a new check.
        auto current = ui::TopMessage::current();
        return current ? current->text() : "";
    }

    // Action records of an event: kept in the store while offline, sent to the sandbox else.
    size_t events(const std::string& name)
    {
        // A record belongs to an event when it contains the marker "#action#id=<name>$". The count
        // adds the matching records still in the local store to the sandbox requests whose
        // "session" parameter holds the marker, so it is the same whether the record was kept or
        // already sent.
        const std::string mark = "#action#id=" + name + "$";
        size_t count = records(mark).size();
        if (server)
            for (const auto& r : server->requests())
                if (r.param("session").find(mark) != std::string::npos)
                    ++count;
        return count;
    }

    // Counts the POSTs to feedback/VClientFeedBack. It reads server without a check, so only tests
    // that started the sandbox may call it.
    size_t feedbackPosts() { return server->requests(sandbox::Role::Feedback, "feedback/VClientFeedBack").size(); }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<FeedBackViewController> screen;
    std::unique_ptr<sandbox::Server> server;
};

// From the table: 500 CJK characters count 500, while 1000 ASCII letters count 500 and 1001 count
// 501, so two ASCII characters make one word and an odd one rounds up ("中a" gives 2). Whitespace
// alone and the empty string give 0. A character outside the basic plane counts 2.
TEST_F(FeedbackTest, CountsWordsAsTheCounterDoes)
{
    const struct {
        std::string text;
        long count;
    } cases[] = {
        {repeat("中", 500), 500},
        {repeat("中", 501), 501},
        {repeat("a", 1000), 500},
        {repeat("a", 1001), 501},
        {"ab c", 2},
        {"中a", 2},
        {"   \t ", 0},
        {"", 0},
        {"\xF0\x9F\x98\x80", 2}, // outside the basic plane: two units
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeedBackView::countWord(c.text), c.count) << c.text.substr(0, 12);
}

TEST_F(FeedbackTest, CounterAndSubmitColourFollowTheText)
{
    setNetwork(true);
    open();
    // The label shows the words left, so an empty form reads "500". The field opens with the
    // placeholder as its actual text.
    EXPECT_EQ(form().countWordLabel->text(), "500");
    EXPECT_EQ(form().feedBackTextView_->text(), " 输入您的吐槽意见~");
    type(repeat("中", 500));
    // At exactly 500 words nothing is left, and the commit title turns accentRed.
    EXPECT_EQ(form().countWordLabel->text(), "0");
    EXPECT_EQ(screen->commitButton->titleColorForState(ui::ControlStateNormal), MineStyle::accentRed());
    form().feedBackTextView_->insertText("中");
    // One word past the limit, the label changes from words left to words over and turns pure red.
    EXPECT_EQ(form().countWordLabel->text(), "已超过1个字");
    EXPECT_EQ(form().countWordLabel->textColor(), MineStyle::rgb(255, 0, 0));
    submit();
    EXPECT_EQ(alertMessage(), "亲，吐槽字数不能超过500字");
    // A rejected submit leaves the commit button enabled, so the user can edit and tap again.
    EXPECT_TRUE(screen->commitButton->isUserInteractionEnabled());

    form().feedBackTextView_->becomeFirstResponder();
    // The range 0 to 501 covers all 501 characters, so a single deleteBackward empties the field.
    // The commit title then goes back to mainText.
    form().feedBackTextView_->setSelectedRange(ui::TextRange{0, 501});
    form().feedBackTextView_->deleteBackward();
    host->settle();
    EXPECT_EQ(form().feedBackTextView_->text(), "");
    EXPECT_EQ(screen->commitButton->titleColorForState(ui::ControlStateNormal), MineStyle::mainText());
}

TEST_F(FeedbackTest, EmojiTypedIsRefusedPastedAndSelectionsKept)
{
    open();
    type("ab");
    const std::string smile = "\xF0\x9F\x98\x80";
    // A single emoji typed after "ab" is refused: the text stays "ab" and an alert with that title
    // appears.
    form().feedBackTextView_->insertText(smile);
    host->settle();
    EXPECT_EQ(form().feedBackTextView_->text(), "ab");
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "不可以输入表情符号哦^_^");
    // Dismissed here so that later alert lookups and TearDown do not find this alert again.
    alerts[0]->dismissWithClickedButtonIndex(0, false);

    // An insertion of more than one emoji, like a paste, is kept, and so is the longer plain text
    // after it.
    form().feedBackTextView_->insertText(smile + smile); // pasted
    form().feedBackTextView_->insertText("abcdefghijkl");
    EXPECT_EQ(form().feedBackTextView_->text(), "ab" + smile + smile + "abcdefghijkl");
    form().feedBackTextView_->setSelectedRange(ui::TextRange{0, 2});
    form().feedBackTextView_->insertText(smile); // replaces a selection
    // Here a lone emoji replaces the selected "ab" and is kept, unlike the insertion at the caret
    // above.
    EXPECT_EQ(form().feedBackTextView_->text(), smile + smile + smile + "abcdefghijkl");

    // Return closes the keyboard and inserts nothing; pasted line breaks stay.
    form().feedBackTextView_->insertText("\n");
    // A bare Return ends editing instead of adding a line break.
    EXPECT_FALSE(form().feedBackTextView_->isFirstResponder());
    EXPECT_EQ(form().feedBackTextView_->text().find('\n'), std::string::npos);
    form().feedBackTextView_->becomeFirstResponder();
    form().feedBackTextView_->insertText("x\ny");
    EXPECT_NE(form().feedBackTextView_->text().find("x\ny"), std::string::npos);
    // checkInputEmoji returns false for spaces and for text made of two-byte UTF-8 sequences, so
    // non-ASCII text alone does not count as emoji.
    EXPECT_FALSE(FeedBackView::checkInputEmoji("    "));
    EXPECT_FALSE(FeedBackView::checkInputEmoji("\xC3\xA9\xC3\xA9"));
}

// Phone needs 11 digits starting with 1. QQ takes both 11-digit numbers but not 4 digits or a
// leading 0. Email takes "cn", "com" and "info" as the last part but not "c" or "travel", and
// refuses a trailing newline.
TEST_F(FeedbackTest, ContactTests)
{
    const struct {
        std::string contact;
        bool phone, email, qq;
    } cases[] = {
        {"13912345678", true, false, true},
        {"23912345678", false, false, true},
        {"1234", false, false, false},
        {"012345678", false, false, false},
        {"a.b@lanyu.c", false, false, false},
        {"a.b@lanyu.cn", false, true, false},
        {"a_b+c@mail.lanyu.com", false, true, false},
        {"ab@lanyu.info", false, true, false},
        {"ab@lanyu.travel", false, false, false},
        {"ab@lanyu.cn\n", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FeedBackView::CheckInputPhone(c.contact), c.phone) << c.contact;
        EXPECT_EQ(FeedBackView::CheckInputEmail(c.contact), c.email) << c.contact;
        EXPECT_EQ(FeedBackView::CheckInputQQ(c.contact), c.qq) << c.contact;
    }
}

// Three taps: placeholder only, a bad contact, then offline. Each fails its check, and each one
// still records feedback_submit, so the count reaches 3 with no POST. waitFor polls the count
// instead of checking it once.
TEST_F(FeedbackTest, ChecksBeforeSendingAndEvent62OnEveryTap)
{
    // startSandbox returns null on failure. The assignment inside ASSERT_TRUE stores the server
    // and stops the test if there is none.
    ASSERT_TRUE(server = testsupport::startSandbox());
    setNetwork(true);
    open();
    // The placeholder is text, yet nothing was written.
    submit();
    EXPECT_EQ(alertMessage(), "亲，您还没有输入任何内容");
    EXPECT_TRUE(screen->commitButton->isUserInteractionEnabled());
    ui::AlertView::visibleAlerts().back()->dismissWithClickedButtonIndex(0, false);

    type("好看");
    form().contactTextField_->setText("1234");
    submit();
    EXPECT_EQ(alertMessage(), "亲，请输入正确的联系方式");
    ui::AlertView::visibleAlerts().back()->dismissWithClickedButtonIndex(0, false);

    setNetwork(false);
    submit();
    // When offline, the network banner shows, no alert appears, and the button stays enabled.
    EXPECT_EQ(banner(), "网络未连接，请检查网络设置");
    EXPECT_TRUE(screen->commitButton->isUserInteractionEnabled());
    EXPECT_TRUE(waitFor([&] { return events("feedback_submit") == 3; }));
    EXPECT_EQ(feedbackPosts(), 0u);
}

// Content of two spaces passes the checks. While the request is sent, the button is disabled and
// the progress HUD sits on the screen's view. The clock is advanced in steps of 0.1 until the
// stack pops back to root. By then there was exactly one DNS-tool request and one POST whose JSON
// body has exactly these 13 keys.
TEST_F(FeedbackTest, SuccessSendsThirteenKeysShowsTheBannerAndPops)
{
    ASSERT_TRUE(server = testsupport::startSandbox());
    setNetwork(true);
    open();
    type("  ");
    submit();
    EXPECT_FALSE(screen->commitButton->isUserInteractionEnabled());
    ASSERT_TRUE(form().proressHUD && form().proressHUD->superview() == screen->view());
    ASSERT_TRUE(waitFor([&] {
        host->advance(0.1);
        return nav->topViewController() == root;
    }));
    EXPECT_EQ(banner(), "亲,您的反馈已成功提交");
    EXPECT_EQ(server->requests(sandbox::Role::DnsTool, "").size(), 1u);
    auto posts = server->requests(sandbox::Role::Feedback, "feedback/VClientFeedBack");
    ASSERT_EQ(posts.size(), 1u);
    auto body = base::Value::parse(posts[0].body, nullptr, false);
    ASSERT_TRUE(body.is_object());
    const std::vector<std::string> keys = {"clientType", "DNS",           "clientPlatform", "content", "clientVersion",
                                           "phoneType",  "phoneSystem",   "phoneVersion",   "network", "netname",
                                           "contact",    "vOrvelAddress", "lastItemIp"};
    EXPECT_EQ(body.size(), keys.size());
    for (const auto& key : keys)
        EXPECT_NE(base::find(body, key), nullptr) << key;
    EXPECT_EQ(base::find(body, "content")->get<std::string>(), "  ");
    // rfind(x, 0) == 0 tests for a prefix. An empty contact puts nothing before the "_*_"
    // separator.
    EXPECT_EQ(base::find(body, "contact")->get<std::string>().rfind("_*_", 0), 0u); // empty contact sent as ""
    EXPECT_EQ(base::find(body, "clientType")->get<std::string>(), "videoClient");
}

// The DNS-tool request fails once with status 500. Nothing is posted, the HUD leaves its
// superview, the button is enabled again, the text stays and the screen stays on top. Because the
// fault is limited to one time, the second tap goes through, and the POST carries the kept text
// and the email before "_*_".
TEST_F(FeedbackTest, FailedDnsStepKeepsTheTextAndASecondTapResends)
{
    ASSERT_TRUE(server = testsupport::startSandbox());
    setNetwork(true);
    server->setFault("/dnstool*", sandbox::Fault{.status = 500, .times = 1});
    open();
    type("画面卡顿");
    form().contactTextField_->setText("ab@lanyu.cn");
    submit();
    ASSERT_TRUE(waitFor([&] {
        host->settle();
        return banner() == "提交失败,请重试";
    }));
    EXPECT_EQ(feedbackPosts(), 0u);
    EXPECT_EQ(form().proressHUD->superview(), nullptr);
    EXPECT_TRUE(screen->commitButton->isUserInteractionEnabled());
    EXPECT_EQ(form().feedBackTextView_->text(), "画面卡顿");
    EXPECT_EQ(nav->topViewController(), screen);

    submit();
    ASSERT_TRUE(waitFor([&] { return feedbackPosts() == 1; }));
    auto body = base::Value::parse(server->requests(sandbox::Role::Feedback, "feedback/VClientFeedBack")[0].body,
                                   nullptr, false);
    EXPECT_EQ(base::find(body, "content")->get<std::string>(), "画面卡顿");
    EXPECT_EQ(base::find(body, "contact")->get<std::string>().rfind("ab@lanyu.cn_*_", 0), 0u);
}

// The feedback reply is held back by 0.5. The screen is popped and the fixture drops its reference
// before the reply arrives. weak.expired shows that nothing else kept the controller alive. The
// success banner still shows, and the stack is left at root alone, with nothing popped a second
// time.
TEST_F(FeedbackTest, AReplyAfterTheScreenWentAwayReachesNobody)
{
    ASSERT_TRUE(server = testsupport::startSandbox());
    setNetwork(true);
    server->setFault("/feedback*", sandbox::Fault{.delay = 0.5});
    open();
    type("好");
    submit();
    std::weak_ptr<FeedBackViewController> weak = screen;
    nav->popViewControllerAnimated(false);
    screen.reset();
    host->settle();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(waitFor([&] {
        host->settle();
        return banner() == "亲,您的反馈已成功提交";
    }));
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// When QQ is not installed, or is installed without API support, the same banner shows and no URL
// opens. Once supported, with the mqqapi scheme registered, one tap opens exactly one group card
// URL built from qqGroupNumber and qqGroupKey. qqgroup is recorded on all three taps, failed ones
// included.
TEST_F(FeedbackTest, QQGroupOpensTheCardOnlyWithASupportedQQ)
{
    open();
    auto& client = services::SharingClient::shared();
    auto& opener = services::UrlOpener::shared();
    const std::string number = FeedBackView::qqGroupNumber();
    const std::string key = FeedBackView::qqGroupKey();
    ASSERT_FALSE(number.empty());
    ASSERT_EQ(key.size(), 64u);
    // titleForState returns an optional, so value_or("") turns a missing title into a plain
    // mismatch instead of an exception.
    EXPECT_EQ(form().qqButton->titleForState(ui::ControlStateNormal).value_or(""), "QQ群:  " + number);

    // missing
    client.setInstalled(services::platform::QQ, false);
    screen->feedbackByQQ();
    host->settle();
    EXPECT_EQ(banner(), "您未安装QQ或安装的版本不支持");
    ui::TopMessage::reset();
    // too old
    client.setInstalled(services::platform::QQ, true);
    client.setApiSupported(services::platform::QQ, false);
    screen->feedbackByQQ();
    host->settle();
    EXPECT_EQ(banner(), "您未安装QQ或安装的版本不支持");
    EXPECT_TRUE(opener.openedURLs().empty());
    ui::TopMessage::reset();
    // installed and supported
    client.setApiSupported(services::platform::QQ, true);
    opener.registerScheme("mqqapi");
    screen->feedbackByQQ();
    host->settle();
    EXPECT_EQ(banner(), "");
    ASSERT_EQ(opener.openedURLs().size(), 1u);
    EXPECT_EQ(opener.openedURLs()[0],
              "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=" + number + "&key=" + key
                  + "&card_type=group&source=external");
    EXPECT_EQ(events("qqgroup"), 3u);
}

TEST_F(FeedbackTest, Pictures)
{
    // For each phone profile, one shot with the placeholder and one with 520 CJK characters, which
    // is 20 over the limit. Resigning first keeps the keyboard out of the second shot. screen and
    // nav are released before the next profile opens a new stack.
    for (const auto& phone : phones()) {
        useProfile(phone);
        open();
        shoot(*host->window(), "mine_feedback_placeholder_" + phone);
        type(repeat("吐槽", 260));
        form().feedBackTextView_->resignFirstResponder();
        shoot(*host->window(), "mine_feedback_over500_" + phone);
        screen.reset();
        nav.reset();
    }
}

} // namespace
