// The request frame: the shared session re-armed on every call, replies on the main
// queue, one completion per request, cancelling, and how replies are judged.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/api/NetFailure.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"

using namespace apitest;

namespace {

// Records every callback one request makes. The handlers capture the shared_ptr by value, so the
// record stays alive as long as either handler is held, even after the test's own pointer goes.
struct Delivery {
    int successes = 0;
    int failures = 0;
    // Starts true and is ANDed with each callback's thread check, so a single delivery off the
    // main thread leaves it false for good.
    bool onMainThread = true;
    std::optional<base::Value> reply;
    std::optional<net::Error> error;
    // Sums both handlers. The tests expect exactly 1, which is how "one completion per request" is
    // checked whichever handler ran.
    int calls() const { return successes + failures; }
};

// Sends through the shared session with the fixed query parameter q, routing a reply into
// successes and an error into failures. `adjust`, when given, receives the session manager before
// the call so a test can alter it; the next test checks that those changes do not carry over.
std::shared_ptr<net::Task> sendRecorded(const std::string& url, const std::shared_ptr<Delivery>& d,
                                        const std::function<void(HTTPSessionManager&)>& adjust = {},
                                        net::Method method = net::Method::Get)
{
    return CommonNetwork::sendShared(
        method, url, {{"q", "航拍"}},
        [d](const std::optional<base::Value>& reply) {
            ++d->successes;
            // Both handlers fold the thread check in the same way, so a stray off-main delivery
            // from either one is caught.
            d->onMainThread = d->onMainThread && base::dispatch::isMainThread();
            d->reply = reply;
        },
        [d](const net::Error& error) {
            ++d->failures;
            d->onMainThread = d->onMainThread && base::dispatch::isMainThread();
            d->error = error;
        },
        adjust);
}

} // namespace

// Base URLs come from the sandbox server plus a per-role path segment. For example, Api with
// "api/launchApp" gives baseUrl + "/api/api/launchApp", and DnsTool gives baseUrl + "/dnstool".
TEST_F(ApiTest, HostsFollowTheSandboxTable)
{
    EXPECT_EQ(ApiHosts::url(HostRole::Api, "api/launchApp"), server->baseUrl() + "/api/api/launchApp");
    EXPECT_EQ(ApiHosts::baseUrl(HostRole::DnsTool), server->baseUrl() + "/dnstool");

    // Without a sandbox a role reads its setting, else the publisher's host.
    ApiHosts::setSandboxBaseUrl(std::nullopt);
    ::unsetenv("LANYU_SANDBOX");
    // With no sandbox and no stored setting, the role falls back to its fixed default host.
    EXPECT_EQ(ApiHosts::baseUrl(HostRole::Push), "https://push.lanyu.cn");
    base::Settings::standard().setString("host_push", "https://push.example.test/");
    EXPECT_EQ(ApiHosts::baseUrl(HostRole::Push), "https://push.example.test");
    ::setenv("LANYU_SANDBOX", "http://127.0.0.1:9", 1);
    EXPECT_EQ(ApiHosts::baseUrl(HostRole::Push), "http://127.0.0.1:9/push");
    ::unsetenv("LANYU_SANDBOX");
}

// One request's own time-out, serializer and header never reach the next request.
TEST_F(ApiTest, SharedSessionIsReArmedOnEveryCall)
{
    const std::string url = ApiHosts::url(HostRole::Api, "api/suggest");
    auto first = std::make_shared<Delivery>();
    // First call is a POST whose hook swaps in a JSON serializer, a form Content-Type and a
    // 6-second time-out.
    auto adjusted = sendRecorded(
        url, first,
        [](HTTPSessionManager& manager) {
            manager.requestSerializer = HTTPSessionManager::RequestSerializer::json();
            manager.requestSerializer.headers.set("Content-Type", "application/x-www-form-urlencoded;charset=utf8");
            manager.requestSerializer.timeoutInterval = 6;
        },
        net::Method::Post);
    auto second = std::make_shared<Delivery>();
    // Sent right after the first call, before either finishes, so the checks below show the
    // session was reset for this call rather than that the first request had completed.
    auto plain = sendRecorded(url, second);
    ASSERT_TRUE(waitForTask(adjusted));
    ASSERT_TRUE(waitForTask(plain));

    // 6 comes from the hook. 15 is the default the re-arm restores for the plain call.
    EXPECT_DOUBLE_EQ(adjusted->originalRequest().timeout, 6);
    EXPECT_DOUBLE_EQ(plain->originalRequest().timeout, 15);
    // The cache-ignoring policy is set on both requests, even the one whose serializer the hook
    // replaced.
    EXPECT_TRUE(adjusted->originalRequest().reloadIgnoringCache);
    EXPECT_TRUE(plain->originalRequest().reloadIgnoringCache);

    auto requests = seen(sandbox::Role::Api, "api/suggest");
    ASSERT_EQ(requests.size(), 2u);
    // The sandbox may record the two requests in either order, so they are told apart by method
    // rather than by position.
    const auto& post = requests[0].method == "POST" ? requests[0] : requests[1];
    const auto& get = requests[0].method == "GET" ? requests[0] : requests[1];
    // The JSON serializer put q in the body, even though the hook's header claims a form encoding.
    EXPECT_EQ(post.body, R"({"q":"航拍"})");
    EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded;charset=utf8");
    EXPECT_EQ(get.method, "GET");
    // A GET carries q in the query string and sends no body.
    EXPECT_EQ(get.param("q"), "航拍");
    EXPECT_TRUE(get.body.empty());
    // The replaced serializer carried only its own header; the next call re-armed both.
    EXPECT_NE(post.header("Accept"), "application/json");
    EXPECT_EQ(get.header("Accept"), "application/json");
    EXPECT_EQ(get.header("Accept-Language"), "en-us");
}

// How a reply is judged, with the content types the client accepts JSON in.
TEST_F(ApiTest, RepliesAreJudgedByStatusTypeAndBody)
{
    // `errorCode` is only compared when `success` is false, and `hasReply` only when it is true.
    struct Case {
        const char* name;
        sandbox::Fault fault;
        bool success;
        int errorCode; // when it fails
        bool hasReply; // when it succeeds
    };
    // Builds a fault that changes nothing but the reply's Content-Type, so only the type decides
    // these cases.
    auto typed = [](const char* type) {
        sandbox::Fault f;
        f.contentType = type;
        return f;
    };
    sandbox::Fault empty;
    empty.emptyBody = true;
    sandbox::Fault status500;
    status500.status = 500;
    sandbox::Fault status404;
    status404.status = 404;
    sandbox::Fault malformed;
    malformed.malformedJson = true;
    sandbox::Fault cut;
    // The cut-short reply is expected to surface as a lost connection, not as malformed JSON.
    cut.cutAfter = 3;
    // The four text and JSON types parse. image/png and octet-stream fail to decode. An empty body
    // succeeds with no reply value. 500 and 404 both map to BadServerResponse.
    const std::vector<Case> cases = {
        {"application/json", typed("application/json"), true, 0, true},
        {"text/html", typed("text/html; charset=utf-8"), true, 0, true},
        {"text/plain", typed("text/plain"), true, 0, true},
        {"application/x-javascript", typed("application/x-javascript"), true, 0, true},
        {"image/png", typed("image/png"), false, net::Error::CannotDecodeContentData, false},
        {"application/octet-stream", typed("application/octet-stream"), false, net::Error::CannotDecodeContentData,
         false},
        {"empty body", empty, true, 0, false},
        {"500", status500, false, net::Error::BadServerResponse, false},
        {"404", status404, false, net::Error::BadServerResponse, false},
        {"malformed JSON", malformed, false, net::Error::JsonMalformed, false},
        {"cut short", cut, false, net::Error::NetworkConnectionLost, false},
    };
    const std::string path = sandbox::rolePath(sandbox::Role::Api, "api/suggest");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its fault on the one path and clears it at the end of the loop, so no
        // fault leaks into the next case.
        server->setFault(path, c.fault);
        auto d = std::make_shared<Delivery>();
        auto task = sendRecorded(ApiHosts::url(HostRole::Api, "api/suggest"), d);
        ASSERT_TRUE(waitForTask(task));
        // Exactly one callback, on the main thread, is required for every case, failures included.
        EXPECT_EQ(d->calls(), 1);
        EXPECT_TRUE(d->onMainThread);
        EXPECT_EQ(d->successes == 1, c.success);
        if (c.success) {
            EXPECT_EQ(d->reply.has_value(), c.hasReply);
        } else {
            ASSERT_TRUE(d->error);
            // The error message is streamed into the failure output to show why the code differed.
            EXPECT_EQ(d->error->code, c.errorCode) << d->error->message;
        }
        server->clearFaults();
    }
}

TEST_F(ApiTest, TimeOutFailsOnce)
{
    // The scale multiplies the default time-out: 15 × 0.02 gives 0.3, and the delayed reply is
    // expected to outlast it.
    CommonNetwork::setTimeoutScale(0.02);
    sandbox::Fault slow;
    slow.delay = 2;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/suggest"), slow);
    auto d = std::make_shared<Delivery>();
    auto task = sendRecorded(ApiHosts::url(HostRole::Api, "api/suggest"), d);
    // The stored request time-out already reflects the scale before anything is sent.
    EXPECT_DOUBLE_EQ(task->originalRequest().timeout, 15 * 0.02);
    ASSERT_TRUE(waitForTask(task));
    EXPECT_EQ(d->calls(), 1);
    ASSERT_TRUE(d->error);
    EXPECT_TRUE(d->error->isTimeout());
}

// A cancelled task ends in the failure handler with -999, once, and a cancel after the
// reply changes nothing.
TEST_F(ApiTest, CancelEndsTheRequestOnce)
{
    sandbox::Fault slow;
    slow.delay = 2;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/suggest"), slow);
    auto d = std::make_shared<Delivery>();
    auto task = sendRecorded(ApiHosts::url(HostRole::Api, "api/suggest"), d);
    // Cancelled twice before any reply. The count check below requires that the second cancel adds
    // no second callback.
    task->cancel();
    task->cancel();
    ASSERT_TRUE(waitForTask(task));
    EXPECT_EQ(d->calls(), 1);
    ASSERT_TRUE(d->error);
    EXPECT_TRUE(d->error->isCancelled());

    server->clearFaults();
    auto done = std::make_shared<Delivery>();
    auto finished = sendRecorded(ApiHosts::url(HostRole::Api, "api/suggest"), done);
    ASSERT_TRUE(waitForTask(finished));
    // Cancel after completion. Draining runs any queued main-loop work, so a stray failure
    // callback would show up in the counts.
    finished->cancel();
    base::RunLoop::main().drain();
    EXPECT_EQ(done->successes, 1);
    EXPECT_EQ(done->failures, 0);
}
