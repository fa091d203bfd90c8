// The view's rules over any engine, on the manual clock with the scripted engine: the two
// delegates' sequences, what a stop, a replaced load and a refused scheme report, script
// messages and calls.
#include <gtest/gtest.h>

#include <map>

#include "platform/web/ScriptedBackend.h"
#include "platform/base/Json.h"
#include "platform/web/WebView.h"
#include "tests/support/TestEnv.h"
#include "tests/web/WebRecorder.h"

using namespace web;

namespace {

// Puts a WebView over a ScriptedBackend with five scripted pages and one Recorder as all three
// delegates; the raw engine pointer lets tests drive the backend after the view has taken
// ownership of it.
class NavigationRulesTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        auto b = std::make_unique<ScriptedBackend>();
        // Taken before the move hands the backend to the view, and valid only while view lives,
        // which is why TearDown resets view first.
        engine = b.get();
        view = ui::View::make<WebView>(std::move(b));
        view->setFrame({{0, 0}, {320, 480}});
        recorder = std::make_shared<Recorder>();
        view->setNavigationDelegate(recorder);
        view->setLegacyDelegate(recorder);
        view->setUIDelegate(recorder);
        ScriptedBackend::Page a, bPage, moved, slow, broken;
        a.title = "A";
        a.color = ui::Color::rgb(0x0080ff);
        bPage.title = "B";
        // moved redirects to b, slow has a delay longer than the single advance the tests make
        // before stopping it, and broken fails with a lost connection after committing.
        moved.redirectTo = "http://news.test/b";
        slow.delay = 5;
        broken.failAfterCommitCode = error::NetworkConnectionLost;
        engine->setPage("http://news.test/a", a);
        engine->setPage("http://news.test/b", bPage);
        engine->setPage("http://news.test/moved", moved);
        engine->setPage("http://news.test/slow", slow);
        engine->setPage("http://news.test/broken", broken);
    }
    void TearDown() override
    {
        view.reset();
        AppTest::TearDown();
    }
    using Recorder = webtest::Recorder;
    ScriptedBackend* engine = nullptr;
    std::shared_ptr<WebView> view;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(NavigationRulesTest, EachDelegateGetsItsOwnSequence)
{
    // newer is the sequence of "new:" calls and older that of "old:" calls; the old side has no
    // decide, redirect or commit steps and reports a failure as a plain fail whether it came
    // before or after commit.
    struct Case {
        const char* url;
        std::vector<std::string> newer;
        std::vector<std::string> older;
    } cases[] = {
        {"http://news.test/a", {"decide", "start", "commit", "finish"}, {"shouldStart", "start", "finish"}},
        {"http://news.test/moved",
         {"decide", "start", "redirect", "commit", "finish"},
         {"shouldStart", "start", "finish"}},
        {"http://dead.test/", {"decide", "start", "failProvisional -1004"}, {"shouldStart", "start", "fail -1004"}},
        {"http://news.test/broken",
         {"decide", "start", "commit", "fail -1005"},
         {"shouldStart", "start", "fail -1005"}},
    };
    // Each URL must still be loading right after the request and must be done, finished or failed,
    // after one advance.
    for (auto& c : cases) {
        recorder->calls.clear();
        view->loadRequest(c.url);
        EXPECT_TRUE(view->isLoading()) << c.url;
        advance(1);
        EXPECT_FALSE(view->isLoading()) << c.url;
        EXPECT_EQ(recorder->of("new:"), c.newer) << c.url;
        EXPECT_EQ(recorder->of("old:"), c.older) << c.url;
    }
    // a page that failed after commit stays the view's page
    EXPECT_EQ(view->url(), "http://news.test/broken");
}

TEST_F(NavigationRulesTest, StopAndReplaceReportCancelledWithTheRightLoadingState)
{
    view->loadRequest("http://news.test/slow");
    advance(1);
    // The slow page is still provisional after one advance, so stopping reports -999 to both sides
    // as a failure.
    view->stopLoading();
    EXPECT_EQ(recorder->of("new:").back(), "failProvisional -999");
    EXPECT_EQ(recorder->of("old:").back(), "fail -999");
    EXPECT_FALSE(recorder->loadingInFailure.back()); // stopped: nothing loads any more
    EXPECT_FALSE(view->isLoading());

    recorder->calls.clear();
    view->loadRequest("http://news.test/slow");
    advance(1);
    // The replacing load is decided first; only then is the slow one reported cancelled, and the
    // new load goes on to start, commit and finish.
    view->loadRequest("http://news.test/a"); // replaces the slow load
    advance(1);
    EXPECT_EQ(
        recorder->of("new:"),
        (std::vector<std::string>{"decide", "start", "decide", "failProvisional -999", "start", "commit", "finish"}));
    EXPECT_TRUE(recorder->loadingInFailure.back()); // the new load is under way
    EXPECT_EQ(view->url(), "http://news.test/a");
}

TEST_F(NavigationRulesTest, ACancelledNavigationReportsNothingFurther)
{
    // The recorder refuses the decision, so nothing is reported past decide, nothing starts and
    // the URL stays empty.
    recorder->allow = false;
    view->loadRequest("http://news.test/a");
    advance(1);
    EXPECT_EQ(recorder->of("new:"), (std::vector<std::string>{"decide"}));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->url(), "");
}

TEST_F(NavigationRulesTest, OnlyHttpHttpsAndBlankLoadOtherSchemesAreOffered)
{
    view->loadRequest("http://news.test/a");
    advance(1);
    // Each link is followed from loaded page a; the app is offered every one, seen as two
    // identical offer entries, and page a stays.
    for (const char* url : {"tel:10086", "weixin://dl/moments", "javascript:alert(1)", "file:///etc/passwd",
                            "data:text/html,hi", "http://", "itms-apps://app/id1"}) {
        recorder->calls.clear();
        recorder->offered.clear();
        engine->followLink(url, std::string(url).rfind("data:", 0) != 0);
        advance(1);
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"offer " + std::string(url), "offer " + std::string(url)}))
            << url;
        EXPECT_EQ(view->url(), "http://news.test/a") << url;
    }
    // the app's own load of such a URL is offered too, never loaded
    recorder->calls.clear();
    // A load the app asks for itself takes the same path: two offers and no navigation calls at
    // all.
    view->loadRequest("file:///etc/passwd");
    advance(1);
    EXPECT_EQ(recorder->of("offer").size(), 2u);
    EXPECT_TRUE(recorder->of("new:").empty());
    EXPECT_FALSE(view->isLoading());

    // Only about:blank and http or https with a host are loadable, with the scheme matched
    // case-insensitively; other about: pages and hostless https are refused.
    for (auto [url, loadable] : std::vector<std::pair<std::string, bool>>{
             {"about:blank", true},
             {"HTTPS://Example.test/x", true},
             {"about:config", false},
             {"https:///nohost", false},
         })
        EXPECT_EQ(isLoadableURL(url), loadable) << url;
}

TEST_F(NavigationRulesTest, HistoryGoesBackAndForward)
{
    for (auto* url : {"http://news.test/a", "http://news.test/b"}) {
        view->loadRequest(url);
        advance(1);
    }
    EXPECT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    view->goBack();
    advance(1);
    EXPECT_EQ(view->url(), "http://news.test/a");
    EXPECT_TRUE(view->canGoForward());
    view->goForward();
    advance(1);
    EXPECT_EQ(view->url(), "http://news.test/b");
}

TEST_F(NavigationRulesTest, ScriptMessagesReachTheirHandlerWithSenderAndWeakly)
{
    view->loadRequest("http://news.test/a");
    advance(1);
    // Handlers are registered by name; the message posted below under an unregistered name reaches
    // neither recorder.
    view->addScriptMessageHandler(recorder, "probe");
    auto other = std::make_shared<Recorder>();
    view->addScriptMessageHandler(other, "other");
    engine->postMessage("probe", {{"link", "http://x"}});
    // Posted with false, this one arrives with mainFrame false and an empty origin host, while the
    // main-frame message carries the page's host.
    engine->postMessage("probe", "from a frame", false);
    engine->postMessage("unknown", 1);
    advance(0);
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].body["link"], "http://x");
    EXPECT_TRUE(recorder->messages[0].mainFrame);
    EXPECT_EQ(recorder->messages[0].originHost, "news.test");
    EXPECT_FALSE(recorder->messages[1].mainFrame);
    EXPECT_EQ(recorder->messages[1].originHost, "");
    EXPECT_TRUE(other->messages.empty());

    // a handler that went away is not called, and is not kept alive by the view
    std::weak_ptr<Recorder> gone = other;
    other.reset();
    EXPECT_TRUE(gone.expired());
    engine->postMessage("other", 1);
    advance(0);

    view->removeScriptMessageHandler("probe");
    // Removing probe leaves other registered with the engine even though its handler has been
    // destroyed.
    EXPECT_EQ(engine->messageHandlers(), (std::vector<std::string>{"other"}));
}

TEST_F(NavigationRulesTest, FunctionArgumentsTravelAsDataNeverAsScript)
{
    std::map<std::string, std::optional<WebError>> outcome;
    // Each completion stores its error under the call's name, so every call's outcome can be
    // checked after the loop runs.
    auto call = [&](const std::string& name, std::vector<base::Value> args) {
        view->callFunction(
            name, args, [&outcome, name](std::optional<base::Value>, std::optional<WebError> e) { outcome[name] = e; });
    };
    // Arguments are written out as JSON literals, so the quote and parenthesis in the first string
    // stay inside a string and run nothing.
    call("orvelIOSCall", {"key'); alert('x", "orvelnewssdk", 53004});
    call("app.notify", {base::Value::object()});
    // Names that are code, empty or start with a digit are refused: none is evaluated, and each
    // completion gets an error.
    call("alert('x');f", {});
    call("", {});
    call("1up", {});
    advance(0);
    // Only the two well-formed calls reach the engine as script.
    ASSERT_EQ(engine->evaluatedScripts().size(), 2u);
    EXPECT_EQ(engine->evaluatedScripts()[0], R"(orvelIOSCall("key'); alert('x","orvelnewssdk",53004))");
    EXPECT_EQ(engine->evaluatedScripts()[1], "app.notify({})");
    // All five completions ran, the refused ones included.
    ASSERT_EQ(outcome.size(), 5u);
    EXPECT_FALSE(outcome["orvelIOSCall"]);
    EXPECT_FALSE(outcome["app.notify"]);
    for (auto* bad : {"alert('x');f", "", "1up"})
        EXPECT_TRUE(outcome[bad]) << bad;
}

TEST_F(NavigationRulesTest, AlertsGoToTheAppAndTouchesBecomeTapsOrScrolls)
{
    bool closed = false;
    // An alert raised by the page reaches the UI delegate, and the callback passed with it has run
    // by the next advance.
    engine->raiseAlert("提醒一下", [&] { closed = true; });
    advance(0);
    EXPECT_EQ(recorder->alerts, (std::vector<std::string>{"提醒一下"}));
    EXPECT_TRUE(closed);

    view->layoutIfNeeded();
    // Layout hands the view's 320 by 480 frame to the engine as its size.
    EXPECT_EQ(engine->size(), (ui::Size{320, 480}));
    view->scrollBy(0, 120);
    EXPECT_EQ(engine->scrolledBy().y, 120);
    view->insertText("澜屿");
    view->deleteBackward();
    // deleteBackward removes the last character as a whole, not a single byte of its UTF-8
    // encoding.
    EXPECT_EQ(engine->typedText(), "澜");
}

} // namespace
