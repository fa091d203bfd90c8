// The real engine on sandbox pages, in real time: load sequences, cancels and dead hosts,
// refused schemes, script messages and calls, cookies, painting and input.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieJar.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/web/Engine.h"
#include "platform/web/WebView.h"
#include "sandbox/Server.h"
#include "tests/support/TestEnv.h"
#include "tests/web/WebRecorder.h"

// Copied into each spawned child, so the child inherits everything in this process's environment.
extern char** environ;

using namespace web;

namespace {

// Either variable means a display server is reachable; SetUp skips every test without one.
bool haveDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Spins the main run loop until pred holds, giving up after the given seconds; tests assert on the
// result, so a stuck wait fails instead of hanging.
bool waitFor(const std::function<bool()>& pred, double seconds = 90)
{
    return base::RunLoop::main().runUntil(pred, seconds);
}

// Binds loopback port 0 so the system picks an unused port, reads it back and closes the socket,
// leaving nothing listening there; returns 0 if binding or reading fails.
int freePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

bool jarHas(const std::string& name, const std::string& value)
{
    for (auto& c : net::CookieJar::shared().cookies())
        if (c.name == name && c.value == value)
            return true;
    return false;
}

// Runs a script in the view and waits for its result.
std::optional<base::Value> run(WebView& view, const std::string& script)
{
    bool done = false;
    std::optional<base::Value> out;
    // Errors are ignored: out stays empty when the script fails, and also when the wait gives up
    // before the callback runs.
    view.evaluateJavaScript(script, [&](std::optional<base::Value> result, std::optional<WebError>) {
        out = std::move(result);
        done = true;
    });
    waitFor([&] { return done; });
    return out;
}

class WebEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "the web engine needs a display server";
        base::Clock::setCurrent(nullptr);
        base::RunLoop::main().reset();
        base::RunLoop::main().bindToCurrentThread();
        // In a child spawned by CookiesAndLocalStorageOutliveARestart the home comes from the
        // parent, so both steps share one storage; otherwise each test gets a fresh temporary
        // home.
        if (const char* childHome = std::getenv("LANYU_WEB_CHILD_HOME"))
            base::AppHome::setRoot(childHome);
        else
            home = std::make_unique<testsupport::TempHome>();
        server = std::make_unique<sandbox::Server>();
        ASSERT_GT(server->start(0), 0) << server->error();
        // The child still starts its own server but loads pages from the parent's, so cookies and
        // storage belong to the same origin in both runs.
        if (const char* base = std::getenv("LANYU_WEB_CHILD_BASE"))
            base_ = base;
        else
            base_ = server->baseUrl();
        view = ui::View::make<WebView>();
        view->setFrame({{0, 0}, {375, 600}});
        // Laid out before any load, so the engine has its size from the start.
        view->layoutIfNeeded();
        recorder = std::make_shared<webtest::Recorder>();
        view->setNavigationDelegate(recorder);
        view->setLegacyDelegate(recorder);
        view->setUIDelegate(recorder);
    }
    void TearDown() override
    {
        view.reset();
        if (server)
            server->stop();
        base::RunLoop::main().reset();
    }

    std::string page(const std::string& path) const { return base_ + "/web/" + path; }
    // Waits until the last "new:" call is finish or any fail, returning false if neither comes in
    // time; clearing calls first keeps an earlier load's finish from ending the wait at once.
    bool open(const std::string& url)
    {
        recorder->calls.clear();
        view->loadRequest(url);
        return waitFor([&] {
            auto calls = recorder->of("new:");
            return !calls.empty() && (calls.back() == "finish" || calls.back().rfind("fail", 0) == 0);
        });
    }

    std::unique_ptr<testsupport::TempHome> home;
    std::unique_ptr<sandbox::Server> server;
    std::string base_;
    std::shared_ptr<WebView> view;
    std::shared_ptr<webtest::Recorder> recorder;
};

TEST_F(WebEngineTest, BothDelegatesFollowALoadARedirectAndADeadHost)
{
    ASSERT_TRUE(open(page("color")));
    // The real engine must give the same two sequences the scripted backend gives.
    EXPECT_EQ(recorder->of("new:"), (std::vector<std::string>{"decide", "start", "commit", "finish"}));
    EXPECT_EQ(recorder->of("old:"), (std::vector<std::string>{"shouldStart", "start", "finish"}));
    // the title may reach the view a moment after the finish
    EXPECT_TRUE(waitFor([&] { return view->title() == "颜色块"; }, 10)) << view->title();
    EXPECT_FALSE(view->isLoading());

    ASSERT_TRUE(open(page("redirect?to=/web/page")));
    auto newer = recorder->of("new:");
    // Index of the first matching call in newer; the redirect must fall between start and commit.
    auto at = [&](const std::string& c) { return std::find(newer.begin(), newer.end(), c) - newer.begin(); };
    EXPECT_LT(at("start"), at("redirect")) << ::testing::PrintToString(newer);
    EXPECT_LT(at("redirect"), at("commit"));
    EXPECT_EQ(newer.back(), "finish");
    EXPECT_EQ(view->url(), page("page"));
    EXPECT_TRUE(view->canGoBack());

    // a port that was free a moment ago (the engine refuses well-known ports such as 1 itself)
    ASSERT_TRUE(open("http://127.0.0.1:" + std::to_string(freePort()) + "/nothing-listens-here"));
    // With nothing listening, the load fails before commit with -1004 on the new side and a plain
    // fail on the old.
    EXPECT_EQ(recorder->of("new:").back(), "failProvisional -1004") << ::testing::PrintToString(recorder->calls);
    EXPECT_EQ(recorder->of("old:").back(), "fail -1004");
    EXPECT_FALSE(recorder->loadingInFailure.back());
}

TEST_F(WebEngineTest, StopAndReplaceGiveCancelled)
{
    sandbox::Fault slow;
    slow.delay = 3;
    // Delays /web/slow so the load is still provisional when it is stopped or replaced.
    server->setFault("/web/slow", slow);
    recorder->calls.clear();
    view->loadRequest(page("slow"));
    ASSERT_TRUE(waitFor([&] { return recorder->has("new:start"); }));
    view->stopLoading();
    ASSERT_TRUE(waitFor([&] { return recorder->has("new:failProvisional -999"); }));
    EXPECT_TRUE(recorder->has("old:fail -999"));
    EXPECT_FALSE(recorder->loadingInFailure.back());

    recorder->calls.clear();
    // Cleared too, so back() below reads this round's failure only; the ASSERT makes sure one
    // came.
    recorder->loadingInFailure.clear();
    view->loadRequest(page("slow"));
    ASSERT_TRUE(waitFor([&] { return recorder->has("new:start"); }));
    view->loadRequest(page("color"));
    ASSERT_TRUE(waitFor([&] { return recorder->has("new:finish"); }));
    EXPECT_TRUE(recorder->has("new:failProvisional -999")) << ::testing::PrintToString(recorder->calls);
    ASSERT_FALSE(recorder->loadingInFailure.empty());
    EXPECT_TRUE(recorder->loadingInFailure.back());
    EXPECT_EQ(view->url(), page("color"));
}

TEST_F(WebEngineTest, OtherSchemesAreOfferedAndNeverLoaded)
{
    ASSERT_TRUE(open(page("page")));
    recorder->calls.clear();
    // Sends the page to a tel: URL; the trailing 0 gives run a plain result to return.
    run(*view, "location.href = 'tel:10086'; 0");
    // Each refused URL is offered twice, so the second URL's first offer is at index 2.
    ASSERT_TRUE(waitFor([&] { return recorder->offered.size() >= 2; }));
    EXPECT_EQ(recorder->offered[0].url, "tel:10086");
    view->loadRequest("file:///etc/passwd");
    ASSERT_TRUE(waitFor([&] { return recorder->offered.size() >= 4; }));
    EXPECT_EQ(recorder->offered[2].url, "file:///etc/passwd");
    // A refused load would report its failure before the page answers a script sent after
    // the offers: the engine handles both in the order they were sent.
    EXPECT_EQ(run(*view, "location.href").value_or(""), base::Value(page("page")));
    EXPECT_TRUE(recorder->of("new:fail").empty()) << ::testing::PrintToString(recorder->calls);
    EXPECT_EQ(view->url(), page("page"));
}

TEST_F(WebEngineTest, ScriptMessagesOfEveryBodyTypeWithTheirSender)
{
    view->addScriptMessageHandler(recorder, "probe");
    ASSERT_TRUE(open(page("messages")));
    // The page posts seven bodies from the main frame and one from a child frame, so waiting for
    // eight waits for all of them.
    ASSERT_TRUE(waitFor([&] { return recorder->messages.size() >= 8; })) << recorder->messages.size() << " messages";
    std::vector<base::Value> top;
    std::vector<base::Value> frames;
    for (auto& m : recorder->messages) {
        EXPECT_EQ(m.name, "probe");
        if (m.mainFrame) {
            EXPECT_EQ(m.originHost, "127.0.0.1");
            top.push_back(m.body);
        } else {
            EXPECT_EQ(m.originHost, "");
            frames.push_back(m.body);
        }
    }
    // Bodies keep their own JSON types, numbers, booleans and nulls included, and arrive in the
    // order the page posted them.
    std::vector<base::Value> expected{
        base::Value::parse(R"({"kind":"dict","n":1.5,"list":[1,"二"],"nested":{"ok":true}})"),
        "文字",
        42,
        false,
        nullptr,
        base::Value::parse(R"([1,"a"])"),
        nullptr,
    };
    EXPECT_EQ(top, expected);
    // the page of the other loopback name inside an iframe is flagged, not trusted
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["from"], "frame");
}

TEST_F(WebEngineTest, FunctionCallsCarryQuotesAsDataAndAlertsReachTheApp)
{
    ASSERT_TRUE(open(page("page")));
    std::optional<base::Value> result;
    bool done = false;
    // Holds an apostrophe, double quotes, a closing script tag, a backslash, U+2028 and non-ASCII
    // text, each able to break a call written as script text without escaping.
    std::string tricky = "it's \"quoted\" </script> \\ \u2028 澜";
    view->callFunction("echo", {tricky, 5}, [&](std::optional<base::Value> r, std::optional<WebError>) {
        result = r;
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(result);
    // The result equals the arguments as an array, so the string crossed both ways unchanged.
    EXPECT_EQ(*result, (base::Value{tricky, 5}));

    run(*view, "alert('提醒'); 1");
    EXPECT_EQ(recorder->alerts, (std::vector<std::string>{"提醒"}));
}

TEST_F(WebEngineTest, CookiesGoBothWaysBetweenTheJarAndPages)
{
    net::Cookie fromJar;
    fromJar.domain = "127.0.0.1";
    fromJar.name = "fromJar";
    fromJar.value = "1";
    // A cookie placed in the shared jar before the load must travel with the page request, as the
    // server's last request shows.
    net::CookieJar::shared().setCookie(fromJar);
    ASSERT_TRUE(open(page("cookie/show")));
    auto shown = server->requests();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().header("Cookie").find("fromJar=1"), std::string::npos);

    ASSERT_TRUE(open(page("cookie/set?name=fromPage&value=2")));
    // A cookie set through the page reaches the shared jar a moment later.
    EXPECT_TRUE(waitFor([] { return jarHas("fromPage", "2"); }));
}

TEST_F(WebEngineTest, APageShowsItsColourBlockInSnapshotAndFrame)
{
    ASSERT_TRUE(open(page("color")));
    ui::ImagePtr shot;
    // A null snapshot becomes a 1 by 1 image, so the wait ends and the width check below fails
    // instead of the wait running out.
    view->takeSnapshot([&](ui::ImagePtr image) { shot = image ? image : ui::Image::create(1, 1); });
    ASSERT_TRUE(waitFor([&] { return shot != nullptr; }));
    // Samples use points times the screen scale: (50, 50) lies in the page's blue block, (200,
    // 200) on white.
    double scale = ui::Screen::main().scale();
    ASSERT_GT(shot->pixelWidth(), 1);
    auto blue = ui::Color::rgba255(0, 128, 255);
    auto near = [](const ui::Color& a, const ui::Color& b) {
        return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
    };
    EXPECT_TRUE(near(shot->colorAt(int(50 * scale), int(50 * scale)), blue));
    EXPECT_TRUE(near(shot->colorAt(int(200 * scale), int(200 * scale)), ui::Color::white()));

    // what the view draws: the engine's last painted pixels
    std::shared_ptr<ui::Image> drawn;
    // Rendering is retried until the view's own drawing shows the block, since painted pixels may
    // reach the view later than the snapshot.
    ASSERT_TRUE(waitFor([&] {
        drawn = ui::Renderer::renderToImage(*view, scale);
        return drawn && near(drawn->colorAt(int(50 * scale), int(50 * scale)), blue);
    }));
    EXPECT_TRUE(near(drawn->colorAt(int(200 * scale), int(200 * scale)), ui::Color::white()));
}

TEST_F(WebEngineTest, TapsScrollsAndTypingReachThePage)
{
    view->addScriptMessageHandler(recorder, "probe");
    ASSERT_TRUE(open(page("page")));
    // A move, press and release at one point make a tap; the page answers with a "tapped" message.
    view->backend().pointer(PointerPhase::Move, {100, 100});
    view->backend().pointer(PointerPhase::Down, {100, 100});
    view->backend().pointer(PointerPhase::Up, {100, 100});
    ASSERT_TRUE(waitFor([&] { return !recorder->messages.empty(); }));
    EXPECT_EQ(recorder->messages[0].body, "tapped");

    view->scrollBy(0, 400);
    // Scrolling by 400 points must move the page well past 100; the position is polled because it
    // changes only later.
    EXPECT_TRUE(waitFor([&] { return base::asDouble(run(*view, "window.scrollY").value_or(0)) > 100; }, 10));

    run(*view, "document.getElementById('field').focus(); 0");
    // Typing goes to the focused field; deleting then removes the last character, leaving "ab".
    view->insertText("ab澜");
    view->deleteBackward();
    EXPECT_TRUE(waitFor(
        [&] { return run(*view, "document.getElementById('field').value").value_or("") == base::Value("ab"); }, 10));
}

// The engine's web processes: children of this process by that name.
std::vector<int> webProcesses()
{
    std::vector<int> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat))
            continue;
        // The command name sits in parentheses and may itself contain ')', so the last ')' ends
        // it; after ") " come the state letter and then the parent pid.
        auto open = stat.find('(');
        auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        // The kernel keeps at most 15 characters of a command name, so the name is matched on that
        // prefix, and only children of this test process count.
        if (ppid == getpid() && stat.substr(open + 1, close - open - 1).rfind("WebKitWebProces", 0) == 0)
            pids.push_back(std::stoi(entry.path().filename().string()));
    }
    return pids;
}

// Views open side by side share one web process, and it stays for the next view after they
// have all gone, so that view paints without waiting for a process to start.
TEST_F(WebEngineTest, ViewsShareOneWebProcessThatOutlivesThem)
{
    ASSERT_TRUE(open(page("color")));
    auto second = ui::View::make<WebView>();
    second->setFrame({{0, 0}, {375, 600}});
    second->layoutIfNeeded();
    auto secondRecorder = std::make_shared<webtest::Recorder>();
    second->setNavigationDelegate(secondRecorder);
    second->loadRequest(page("page"));
    ASSERT_TRUE(waitFor([&] {
        auto calls = secondRecorder->of("new:");
        return !calls.empty() && calls.back() == "finish";
    }));
    const auto shared = webProcesses();
    EXPECT_EQ(shared.size(), 1u);
    // Waits until the engine reports its next page ready, so the view made below can use it.
    EXPECT_TRUE(waitFor([] { return Engine::isNextPageReady(); }, 30));

    // The next view's page runs in that very process: had the views taken it with them, the
    // page would have gone to a new one, or failed with it.
    second.reset();
    view.reset();
    view = ui::View::make<WebView>();
    view->setFrame({{0, 0}, {375, 600}});
    view->layoutIfNeeded();
    view->setNavigationDelegate(recorder);
    ASSERT_TRUE(open(page("color")));
    EXPECT_EQ(recorder->of("new:").back(), "finish");
    // The same pid list shows the process outlived both views and now serves the new one.
    EXPECT_EQ(webProcesses(), shared);
}

// Cookies and local storage outlive the app: two runs, each a process of its own over one home.
TEST_F(WebEngineTest, CookiesAndLocalStorageOutliveARestart)
{
    // Runs this binary again, filtered to WebEngineRestart.Step, with the step, this test's home
    // and this server's base URL added to the environment; returns the child's exit status, or -1
    // when spawning fails or the child does not exit normally.
    auto child = [&](const char* step) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back("LANYU_WEB_CHILD=" + std::string(step));
        env.push_back("LANYU_WEB_CHILD_HOME=" + home->path());
        env.push_back("LANYU_WEB_CHILD_BASE=" + server->baseUrl());
        std::vector<char*> envp;
        // envp points into env's strings, so env must outlive the spawn.
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=WebEngineRestart.Step";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // waitpid blocks until each child exits, so the write step ends before the read step starts.
    EXPECT_EQ(child("write"), 0);
    EXPECT_EQ(child("read"), 0);
}

// Whether a file of the engine's page storage holds the item: its key as text with its value
// in UTF-16 right after it, as the engine's storage database lays a row down (in the database
// or in the journal it writes first).
bool storedOnDisk(const std::string& key, const std::string& asciiValue)
{
    // For key "kept" and value "4" the row is "kept", then '4' and a zero byte: ASCII widened to
    // little-endian UTF-16.
    std::string row = key;
    for (char c : asciiValue) {
        row.push_back(c);
        row.push_back('\0');
    }
    std::error_code ec;
    // A walk error ends the loop, and the error_code overloads keep files changing mid-walk from
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(Engine::dataDirectory(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(row) != std::string::npos)
            return true;
    }
    return false;
}

class WebEngineRestart : public WebEngineTest {
protected:
    void SetUp() override
    {
        // The parent runs without LANYU_WEB_CHILD and skips this fixture; a child's filter selects
        // only its Step.
        if (!std::getenv("LANYU_WEB_CHILD"))
            GTEST_SKIP() << "a step of CookiesAndLocalStorageOutliveARestart";
        WebEngineTest::SetUp();
    }
};

TEST_F(WebEngineRestart, Step)
{
    std::string step = std::getenv("LANYU_WEB_CHILD");
    if (step == "write") {
        // write: a page sets cookie kept=3 and the script stores kept=4; read, in a fresh process
        // over the same home, must find both.
        ASSERT_TRUE(open(page("cookie/set?name=kept&value=3")));
        ASSERT_TRUE(waitFor([] { return jarHas("kept", "3"); }));
        run(*view, "localStorage.setItem('kept', '4'); 0");
        // the engine writes page storage a moment later: the step ends once it is on disk
        EXPECT_TRUE(waitFor([] { return storedOnDisk("kept", "4"); }, 30));
    } else {
        ASSERT_TRUE(open(page("color")));
        // The cookie from the last run must be visible to the page's own script.
        EXPECT_NE(base::asString(run(*view, "document.cookie").value_or("")).find("kept=3"), std::string::npos);
        EXPECT_EQ(run(*view, "localStorage.getItem('kept')").value_or(""), base::Value("4"));
        // cookies of the last run reach the HTTP sessions' jar too
        EXPECT_TRUE(jarHas("kept", "3"));
    }
}

} // namespace
