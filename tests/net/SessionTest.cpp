/*
 * Exercises net::Session against the fixture's local server. The tests cover URL and form
 * encoding, JSON and raw bodies and headers, which content types get JSON decoding, status errors,
 * time-outs, and reply size limits counted as bytes arrive or inflate. They also cover probes that
 * keep only the first bytes, JSON parsing off the transfer thread, cancelling, the count of
 * requests under way, redirect schemes, the shared cookie jar, offline and refused connections,
 * and a blocking send from a background thread. Most tests send through NetTest::run, which waits
 * for the completion, and many end with a plain /echo to show the session still works.
 */
#include "tests/net/NetFixture.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/net/CookieJar.h"
#include "platform/net/Limits.h"
#include "platform/net/UnderWay.h"
#include "platform/net/UrlEncoding.h"

#include <future>

using nettest::NetTest;
using nettest::Reply;

namespace {

// Mixes non-ASCII text with a space, &, = and +, the characters a query or form encoder must
// escape. TrickyEncoded is the expected encoding, with %20 for the space rather than +.
const std::string Tricky = "澜屿 a&b=c+d";
const std::string TrickyEncoded = "%E6%BE%9C%E5%B1%BF%20a%26b%3Dc%2Bd";

// JSON decoding is on only for the standard JSON content types; a default-constructed Session
// decodes nothing, as the raw cases below show.
net::Session jsonSession()
{
    net::Session::Config config;
    config.jsonContentTypes = net::SessionConfig::standardJsonContentTypes();
    return net::Session(config);
}

// An empty object stands in when the reply has no JSON, so lookups always have an object to work
// on, even after a failed request.
const base::Value& echoed(const std::shared_ptr<Reply>& reply)
{
    static const base::Value empty = base::Value::object();
    return reply->response.json ? *reply->response.json : empty;
}

// Whether the network layer has let go of the task: the worker is done with its transfer and
// its commands, and no completion or cancel of it waits on the main queue; the caller's
// handle is all that is left. Whatever the task was still to do has been done by then.
bool letGo(const std::shared_ptr<net::Task>& task)
{
    // Tests poll this with waitFor, because the other owners let go on other threads after the
    // completion has already run.
    return task.use_count() == 1;
}

} // namespace

TEST(UrlEncodingTest, QueryIsAddedToAnyExistingQueryAndBeforeTheFragment)
{
    net::Params p{{"k", "v 1"}};
    EXPECT_EQ(net::appendQuery("http://h/p", p), "http://h/p?k=v%201");
    EXPECT_EQ(net::appendQuery("http://h/p?a=1", p), "http://h/p?a=1&k=v%201");
    // A trailing ? or & is reused rather than doubled.
    EXPECT_EQ(net::appendQuery("http://h/p?", p), "http://h/p?k=v%201");
    EXPECT_EQ(net::appendQuery("http://h/p?a=1&", p), "http://h/p?a=1&k=v%201");
    // The fragment stays last, after the added query.
    EXPECT_EQ(net::appendQuery("http://h/p#top", p), "http://h/p?k=v%201#top");
    EXPECT_EQ(net::appendQuery("http://h/p?a=1", {}), "http://h/p?a=1");
    EXPECT_EQ(net::percentDecode(net::percentEncode(Tricky)), Tricky);
}

TEST(UrlEncodingTest, NestedValuesFlattenWithBrackets)
{
    auto dict = base::parseJson(R"({"a":1,"si":{"x":"y","n":2.5},"list":["p",true],"none":null})");
    ASSERT_TRUE(dict);
    // Nested objects flatten to key[sub], arrays to repeated key[] entries, true to 1 and null to
    // an empty value. The expected order (si before list, x before n) is the order of the input,
    // not alphabetical.
    net::Params expected{{"a", "1"}, {"si[x]", "y"}, {"si[n]", "2.5"}, {"list[]", "p"}, {"list[]", "1"}, {"none", ""}};
    EXPECT_EQ(net::flattenParams(*dict), expected);
}

TEST_F(NetTest, QueryAndFormBodiesEscapeCjkAmpersandEqualsAndPlus)
{
    auto session = jsonSession();
    // The new parameters follow the query already in the URL, and an empty value still sends its
    // key with a bare =.
    auto get = run(session, net::Request::get(server.url("/echo?x=1"), {{"q", Tricky}, {"empty", ""}}));
    ASSERT_FALSE(get->error) << get->error->message;
    EXPECT_EQ(base::getString(echoed(get), "target"), "/echo?x=1&q=" + TrickyEncoded + "&empty=");
    const base::Value* params = base::getObject(echoed(get), "params");
    ASSERT_TRUE(params);
    EXPECT_EQ(base::getString(*params, "q"), Tricky);
    // The server's own parser decodes the query back to Tricky, so the encoding round-trips
    // through an independent decoder.
    EXPECT_EQ(base::getString(*params, "x"), "1");

    net::Request post = net::Request::post(server.url("/echo"));
    post.setFormBody({{"q", Tricky}, {"k&=+", "v"}});
    auto form = run(session, post);
    ASSERT_FALSE(form->error) << form->error->message;
    // Keys are escaped as well as values: k&=+ goes out as k%26%3D%2B.
    EXPECT_EQ(base::getString(echoed(form), "body"), "q=" + TrickyEncoded + "&k%26%3D%2B=v");
    EXPECT_EQ(base::getString(echoed(form), "contentType"), "application/x-www-form-urlencoded");
    params = base::getObject(echoed(form), "params");
    ASSERT_TRUE(params);
    EXPECT_EQ(base::getString(*params, "q"), Tricky);
    EXPECT_EQ(base::getString(*params, "k&=+"), "v");
}

TEST_F(NetTest, JsonAndRawBodiesAndHeaders)
{
    auto session = jsonSession();
    net::Request json = net::Request::post(server.url("/echo"));
    json.headers.set("Content-Type", "application/x-www-form-urlencoded"); // kept over the JSON default
    json.setJsonBody(base::Value{{"name", "澜屿"}});
    auto reply = run(session, json);
    ASSERT_FALSE(reply->error);
    EXPECT_EQ(base::getString(echoed(reply), "body"), R"({"name":"澜屿"})");
    EXPECT_EQ(base::getString(echoed(reply), "contentType"), "application/x-www-form-urlencoded");

    // Line breaks in a header value never start a header of their own.
    net::Request injected = net::Request::get(server.url("/echo"));
    injected.headers.set("X-Note", "a\r\nX-Injected: 1");
    run(session, injected);
    auto seen = server.seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.back().hasHeader("X-Injected"));
    // The CR and LF are dropped, and the rest stays in the X-Note value.
    EXPECT_EQ(seen.back().header("X-Note"), "aX-Injected: 1");

    net::Session raw;
    // HEAD gets the status and the 1000-byte Content-Length of /file with an empty body.
    auto head = run(raw, net::Request::head(server.url("/file")));
    ASSERT_FALSE(head->error);
    EXPECT_EQ(head->response.status, 200);
    EXPECT_TRUE(head->response.body.empty());
    EXPECT_EQ(head->response.expectedContentLength(), 1000);
    EXPECT_EQ(server.seen().back().method, "HEAD");
}

TEST_F(NetTest, JsonIsDecodedOnlyInAcceptedContentTypes)
{
    struct Case {
        std::string type;
        std::string body;
        const char* domain; // nullptr: success
        int code;
        bool hasJson;
    };
    // Among these types only image/png is refused. A text/html or text/plain body is still decoded
    // when it parses, an empty body succeeds without JSON, and malformed JSON reports a
    // JSON-domain error.
    const Case cases[] = {
        {"application/json", R"({"a":1})", nullptr, 0, true},
        {"text/html; charset=utf-8", R"({"a":1})", nullptr, 0, true},
        {"text/plain", "[1,2]", nullptr, 0, true},
        {"application/json", "", nullptr, 0, false},
        {"image/png", R"({"a":1})", net::Error::UrlDomain, net::Error::CannotDecodeContentData, false},
        {"application/json", R"({"a":)", net::Error::JsonDomain, net::Error::JsonMalformed, false},
    };
    auto session = jsonSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + c.body);
        auto reply = run(session, net::Request::get(server.url("/typed"), {{"type", c.type}, {"body", c.body}}));
        // The status and body are kept in every case, even when an error is reported.
        EXPECT_EQ(reply->response.status, 200);
        EXPECT_EQ(reply->response.body, c.body);
        EXPECT_EQ(reply->response.json.has_value(), c.hasJson);
        if (c.domain) {
            ASSERT_TRUE(reply->error);
            EXPECT_EQ(reply->error->domain, c.domain);
            EXPECT_EQ(reply->error->code, c.code);
        } else {
            EXPECT_FALSE(reply->error) << reply->error->message;
        }
    }
    // A raw session takes any type and decodes nothing.
    net::Session raw;
    auto reply = run(raw, net::Request::get(server.url("/typed"), {{"type", "image/png"}, {"body", "{}"}}));
    EXPECT_FALSE(reply->error);
    EXPECT_FALSE(reply->response.json);
    EXPECT_EQ(reply->response.mimeType(), "image/png");
    // Header lookup ignores case, so content-TYPE finds Content-Type.
    EXPECT_EQ(reply->response.headers.value("content-TYPE"), "image/png");
}

TEST_F(NetTest, StatusOutside2xxIsAnErrorThatKeepsStatusAndBody)
{
    auto session = jsonSession();
    for (int status : {404, 500}) {
        auto reply = run(session, net::Request::get(server.url("/status/" + std::to_string(status))));
        ASSERT_TRUE(reply->error);
        EXPECT_EQ(reply->error->domain, net::Error::UrlDomain);
        EXPECT_EQ(reply->error->code, net::Error::BadServerResponse);
        // The status is on the error as well as on the response, so callers can read it from
        // either.
        EXPECT_EQ(reply->error->status, status);
        EXPECT_EQ(reply->response.status, status);
        EXPECT_EQ(reply->response.body, R"({"error":"gone"})");
    }
}

TEST_F(NetTest, StalledServerTimesOut)
{
    // The request's own time-out, and the session's when the request sets none.
    net::Session::Config config;
    // The first request's 0.5 overrides the session's 1; the second sets no time-out and falls
    // back to the session's.
    config.timeout = 1;
    net::Session session(config);
    net::Request own = net::Request::get(server.url("/stall"));
    own.timeout = 0.5;
    for (const auto& request : {own, net::Request::get(server.url("/stall"))}) {
        auto reply = run(session, request);
        ASSERT_TRUE(reply->error);
        EXPECT_EQ(reply->error->code, net::Error::TimedOut);
        EXPECT_TRUE(reply->error->isTimeout());
    }
}

TEST_F(NetTest, RepliesOverTheirSizeLimitEndWhileArrivingAndTheSessionGoesOn)
{
    net::Session session = jsonSession();
    // A JSON session uses this cap when the request's own limit is 0.
    const int64_t jsonLimit = net::limits::kMaxJsonReplyBytes;
    struct Case {
        int64_t bytes;
        bool declared; // Content-Length known before the body
        int64_t limit; // the request's own; 0 for the session's
        bool accepted;
    };
    // The 1000-byte cases show the limit is inclusive: exactly 1000 passes and 1001 fails, whether
    // the length is declared up front or only counted as chunks arrive. The last case sends 64 MB
    // chunked.
    const Case cases[] = {
        {1000, true, 1000, true},      {1001, true, 1000, false},       {1000, false, 1000, true},
        {1001, false, 1000, false},    {jsonLimit + 1, true, 0, false}, {jsonLimit + 1, false, 0, false},
        {64LL << 20, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.declared ? " declared" : " chunked"));
        net::Request request = net::Request::get(
            server.url("/big"), {{"bytes", std::to_string(c.bytes)}, {"declared", c.declared ? "1" : "0"}});
        request.maxReplyBytes = c.limit;
        auto reply = run(session, request); // within the wait's own limit
        EXPECT_EQ(reply->calls, 1);
        if (c.accepted) {
            ASSERT_FALSE(reply->error) << reply->error->message;
            ASSERT_TRUE(reply->response.json);
            // The /big body is one JSON string, so the decoded string is the byte count less its
            // two quotes: 1000 bytes give 998 characters.
            EXPECT_EQ(reply->response.json->get_ref<const std::string&>().size(), static_cast<size_t>(c.bytes - 2));
        } else {
            ASSERT_TRUE(reply->error);
            EXPECT_EQ(reply->error->code, net::Error::DataLengthExceedsMaximum);
            EXPECT_NE(reply->error->message.find("larger than"), std::string::npos) << reply->error->message;
            // A refused reply keeps no partial body or JSON.
            EXPECT_TRUE(reply->response.body.empty());
            EXPECT_FALSE(reply->response.json);
        }
        // A follow-up /echo must succeed after every case, showing an aborted transfer leaves the
        // session usable.
        auto next = run(session, net::Request::get(server.url("/echo")));
        EXPECT_FALSE(next->error);
        EXPECT_EQ(echoed(next)["method"], "GET");
    }
}

// A probe keeps the first bytes and ends there as finished, even when the server ignores
// the range and sends a whole film; the reply size limit plays no part in that.
TEST_F(NetTest, AProbeKeepsOnlyTheBytesItAskedFor)
{
    net::Session session;
    struct Case {
        int64_t bytes;
        bool declared;
        size_t kept;
    };
    // Bodies of 101 bytes or fewer come whole, and anything longer keeps exactly 101, declared or
    // chunked. The 1 MB declared case succeeds although its Content-Length exceeds maxReplyBytes,
    // so a probe is not refused for its declared size.
    const Case cases[] = {
        {50, true, 50},           {101, false, 101},    {102, false, 101},
        {102, true, 101},         {1 << 20, true, 101}, // declared past the reply limit below
        {64LL << 20, false, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.declared ? " declared" : " chunked"));
        net::Request request = net::Request::get(
            server.url("/big"), {{"bytes", std::to_string(c.bytes)}, {"declared", c.declared ? "1" : "0"}});
        request.keepAtMost = 101;
        request.maxReplyBytes = 1000;
        auto reply = run(session, request);
        EXPECT_EQ(reply->calls, 1);
        ASSERT_FALSE(reply->error) << reply->error->message;
        EXPECT_EQ(reply->response.status, 200);
        EXPECT_EQ(reply->response.body.size(), c.kept);
        // Every /big body opens with a quote followed by x, so this confirms the kept bytes are
        // the start of the body.
        EXPECT_EQ(reply->response.body.substr(0, 2), c.bytes > 2 ? "\"x" : "\"");
    }
    EXPECT_FALSE(run(session, net::Request::get(server.url("/echo")))->error);
}

// The limit counts the bytes as decoded: a small compressed reply that inflates past it is
// stopped as it inflates, not after.
TEST_F(NetTest, CompressedRepliesAreHeldToTheirLimitOnceDecoded)
{
    net::Session session;
    struct Case {
        int64_t decoded;
        int64_t limit; // the request's own; 0 for the session's
        bool accepted;
    };
    // The default cap of a plain session is inclusive too: exactly kMaxRawReplyBytes decoded bytes
    // pass, and one more fails.
    const Case cases[] = {
        {1000, 1000, true},
        {1001, 1000, false},
        {net::limits::kMaxRawReplyBytes, 0, true},
        {net::limits::kMaxRawReplyBytes + 1, 0, false},
        {64LL << 20, 0, false}, // about 64 KB on the wire
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decoded);
        net::Request request = net::Request::get(server.url("/gzip"), {{"bytes", std::to_string(c.decoded)}});
        request.maxReplyBytes = c.limit;
        auto reply = run(session, request);
        EXPECT_EQ(reply->calls, 1);
        if (c.accepted) {
            ASSERT_FALSE(reply->error) << reply->error->message;
            // The body is returned inflated, so its size equals the decoded count, not the
            // compressed size.
            EXPECT_EQ(static_cast<int64_t>(reply->response.body.size()), c.decoded);
        } else {
            ASSERT_TRUE(reply->error);
            EXPECT_EQ(reply->error->code, net::Error::DataLengthExceedsMaximum);
            EXPECT_TRUE(reply->response.body.empty());
        }
    }
    EXPECT_FALSE(run(session, net::Request::get(server.url("/echo")))->error);
}

// A large JSON reply is parsed away from the transfer thread: a small request sent once
// the large reply is in finishes while it is still being read.
TEST_F(NetTest, JsonIsParsedWithoutHoldingUpOtherTransfers)
{
    net::Session session = jsonSession();
    std::vector<std::string> finished;
    auto big = session.send(net::Request::get(server.url("/numbers"), {{"count", "3000000"}}),
                            [&](const net::Response& r, const std::optional<net::Error>& e) {
                                EXPECT_FALSE(e);
                                EXPECT_EQ(r.json ? r.json->size() : 0u, 3000000u);
                                finished.push_back("big");
                            });
    // 6000001 is 2 * count + 1, the whole /numbers body. The small request is therefore sent only
    // after every byte of the big one has arrived, and its finishing first shows the big parse
    // does not block other transfers.
    ASSERT_TRUE(waitFor([&] { return big->countOfBytesReceived() >= 6000001; }, 60));
    session.send(net::Request::get(server.url("/echo")), [&](const net::Response&, const std::optional<net::Error>& e) {
        EXPECT_FALSE(e);
        finished.push_back("small");
    });
    ASSERT_TRUE(waitFor([&] { return finished.size() == 2; }, 60));
    EXPECT_EQ(finished, (std::vector<std::string>{"small", "big"}));
}

TEST_F(NetTest, TricklingServersEndAtTheDeadlineOrTheLowSpeedLimit)
{
    net::Session::Config config;
    config.lowSpeedBytesPerSecond = 100;
    config.lowSpeedSeconds = 1;
    net::Session session(config);
    struct Case {
        const char* name;
        int chunk;
        int gapMs;
        int total;
        double timeout; // the request's own: also its deadline
        bool finishes;
    };
    // One byte every 200 ms is 5 bytes a second, under the 100 a second set above, so the
    // low-speed check ends it although no single gap is long. 400 bytes every 100 ms is about 4000
    // a second, so only the deadline stops the million-byte case, while 2000 bytes take about half
    // a second and finish within 1.5.
    const Case cases[] = {
        // one byte at a time: each arrives well within the idle time-out, yet ends at the low-speed limit
        {"one byte at a time", 1, 200, 1000, 5, false},
        // fast enough, but never done: ends at the request's deadline
        {"past the deadline", 400, 100, 1000000, 1.5, false},
        {"within the deadline", 400, 100, 2000, 1.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::Request request = net::Request::get(
            server.url("/trickle"),
            {{"chunk", std::to_string(c.chunk)}, {"gap", std::to_string(c.gapMs)}, {"total", std::to_string(c.total)}});
        request.timeout = c.timeout;
        auto reply = run(session, request); // within the wait's own limit
        EXPECT_EQ(reply->calls, 1);
        if (c.finishes) {
            ASSERT_FALSE(reply->error) << reply->error->message;
            EXPECT_EQ(reply->response.body.size(), static_cast<size_t>(c.total));
        } else {
            ASSERT_TRUE(reply->error);
            // Both kinds of stop count as time-outs.
            EXPECT_TRUE(reply->error->isTimeout()) << reply->error->message;
        }
    }
    auto next = run(session, net::Request::get(server.url("/echo")));
    EXPECT_FALSE(next->error);
}

TEST_F(NetTest, CancelEndsWithMinus999ExactlyOnce)
{
    net::Session session;
    int calls = 0;
    std::optional<net::Error> error;
    auto task = session.send(net::Request::get(server.url("/stall")),
                             [&](const net::Response&, const std::optional<net::Error>& e) {
                                 ++calls;
                                 error = e;
                             });
    // Waiting for the stall makes sure the request has reached the handler, so the cancel hits a
    // transfer in flight.
    ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 1; }));
    task->cancel();
    // A second cancel straight after the first must not add a completion.
    task->cancel();
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, net::Error::Cancelled);
    EXPECT_TRUE(error->isCancelled());
    EXPECT_EQ(task->state(), net::Task::State::Completed);

    // The server's late answer, and another cancel, change nothing.
    server.release();
    // answeredCount reaching 1 means the stalled handler has sent its late reply.
    ASSERT_TRUE(waitFor([&] { return server.answeredCount() == 1; }));
    task->cancel();
    // Waiting until the task is let go ensures anything still queued for it has run before calls
    // is checked.
    ASSERT_TRUE(waitFor([&] { return letGo(task); }, 30));
    EXPECT_EQ(calls, 1);
}

TEST_F(NetTest, CancelAfterCompletionAndBeforeResume)
{
    net::Session session;
    int calls = 0;
    auto done = session.send(net::Request::get(server.url("/echo")), [&](auto&, auto&) { ++calls; });
    ASSERT_TRUE(waitFor([&] { return calls == 1; }));
    // Cancelling a task that already completed must queue no second completion.
    done->cancel();
    ASSERT_TRUE(waitFor([&] { return letGo(done); }, 30));
    EXPECT_EQ(calls, 1);

    std::optional<net::Error> error;
    auto suspended = session.dataTask(net::Request::get(server.url("/echo")), [&](auto&, const auto& e) { error = e; });
    EXPECT_EQ(suspended->state(), net::Task::State::Suspended);
    // A cancel before resume completes the task with Cancelled, and the later resume must send
    // nothing; a seenCount of 1, only the first /echo, confirms it.
    suspended->cancel();
    suspended->resume();
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(error->code, net::Error::Cancelled);
    // a transfer started after all would hold the task until its reply was handled
    ASSERT_TRUE(waitFor([&] { return letGo(suspended); }, 30));
    EXPECT_EQ(server.seenCount(), 1u);
}

// The count of requests on their way holds each one until its reply or cancel has been
// handled, and the worker is done with it.
TEST_F(NetTest, RequestsUnderWayCountEachUntilItIsHandled)
{
    // Requests from earlier tests may still be finishing, so the count must first reach zero.
    ASSERT_TRUE(waitFor([] { return net::requestsUnderWay() == 0; }, 30));
    net::Session session;
    int calls = 0;
    auto answered = session.send(net::Request::get(server.url("/echo")), [&](auto&, auto&) { ++calls; });
    auto stalled = session.send(net::Request::get(server.url("/stall")), [&](auto&, auto&) { ++calls; });
    // send counts each request at once, before any reply arrives.
    EXPECT_EQ(net::requestsUnderWay(), 2u);
    ASSERT_TRUE(waitFor([&] { return calls == 1 && server.stalledCount() == 1; }));
    // The answered request drops out once its completion has run, while the stalled one stays
    // counted.
    EXPECT_EQ(net::requestsUnderWay(), 1u);
    stalled->cancel();
    ASSERT_TRUE(waitFor([] { return net::requestsUnderWay() == 0; }, 30));
    EXPECT_EQ(calls, 2);
    server.release();

    // A suspended data task is not counted until it is cancelled, and the cancel then counts until
    // it has been handled.
    auto suspended = session.dataTask(net::Request::get(server.url("/echo")), [&](auto&, auto&) { ++calls; });
    EXPECT_EQ(net::requestsUnderWay(), 0u);
    suspended->cancel();
    EXPECT_EQ(net::requestsUnderWay(), 1u);
    ASSERT_TRUE(waitFor([] { return net::requestsUnderWay() == 0; }, 30));
    EXPECT_EQ(calls, 3);
}

TEST_F(NetTest, RedirectsAreFollowedOnlyToHttpAndHttps)
{
    net::Session session;
    // The redirect points at the server's own /echo, so the final URL and the remote address come
    // from the second hop.
    auto followed = run(session, net::Request::get(server.url("/redirect"), {{"to", server.url("/echo?via=1")}}));
    ASSERT_FALSE(followed->error);
    EXPECT_EQ(followed->response.status, 200);
    EXPECT_EQ(followed->response.url, server.url("/echo?via=1"));
    EXPECT_EQ(followed->response.remoteAddress, "127.0.0.1");

    for (std::string target : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(target);
        net::Request request = net::Request::get(server.url("/redirect"), {{"to", target}});
        auto refused = run(session, request);
        ASSERT_TRUE(refused->error);
        EXPECT_EQ(refused->error->code, net::Error::UnsupportedUrl);
        EXPECT_TRUE(refused->response.body.empty());
        // the last URL fetched, not the target that was refused
        EXPECT_EQ(refused->response.url, request.fullUrl());
    }
    // A file URL sent directly is refused with the same code.
    auto direct = run(session, net::Request::get("file:///etc/passwd"));
    ASSERT_TRUE(direct->error);
    EXPECT_EQ(direct->error->code, net::Error::UnsupportedUrl);
}

TEST_F(NetTest, CookieSetInOneSessionIsSentByAnother)
{
    // The shared jar outlives sessions, so it is emptied first to drop cookies left by earlier
    // tests.
    net::CookieJar::shared().clear();
    {
        net::Session first;
        ASSERT_FALSE(run(first, net::Request::get(server.url("/setcookie")))->error);
    }
    // The first session is already destroyed, so the cookie can only reach this one through the
    // shared jar.
    auto session = jsonSession();
    auto reply = run(session, net::Request::get(server.url("/echo")));
    EXPECT_EQ(base::getString(echoed(reply), "cookie"), "sid=abc123");

    auto cookies = net::CookieJar::shared().cookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "sid");
    EXPECT_EQ(cookies[0].value, "abc123");
    // The domain is the bare host, without scheme or port.
    EXPECT_EQ(cookies[0].domain, "127.0.0.1");

    // Cookies set by other code (the web view) go out too; clearing empties the jar.
    net::CookieJar::shared().setCookie({"127.0.0.1", false, "/", false, false, 0, "lang", "zh"});
    reply = run(session, net::Request::get(server.url("/echo")));
    std::string sent = base::getString(echoed(reply), "cookie");
    // With two cookies, each name is looked for separately rather than assuming an order in the
    // header.
    EXPECT_NE(sent.find("lang=zh"), std::string::npos);
    EXPECT_NE(sent.find("sid=abc123"), std::string::npos);
    net::CookieJar::shared().deleteCookie("127.0.0.1", "sid");
    // Deleting by domain and name leaves only lang.
    EXPECT_EQ(net::CookieJar::shared().cookies().size(), 1u);
    net::CookieJar::shared().clear();
    EXPECT_TRUE(net::CookieJar::shared().cookies().empty());
    reply = run(session, net::Request::get(server.url("/echo")));
    EXPECT_EQ(base::getString(echoed(reply), "cookie"), "");
}

TEST_F(NetTest, NoNetworkFailsAtOnceWithMinus1009)
{
    net::Session session;
    // With the override at NotReachable, the session fails without contacting the server, as a
    // seenCount of 0 shows. Any reachable status, WWAN here, lets requests through again.
    net::Reachability::setOverride(net::Reachability::NotReachable);
    auto reply = run(session, net::Request::get(server.url("/echo")));
    ASSERT_TRUE(reply->error);
    EXPECT_EQ(reply->error->code, net::Error::NotConnectedToInternet);
    EXPECT_EQ(server.seenCount(), 0u);

    net::Reachability::setOverride(net::Reachability::ReachableViaWWAN);
    EXPECT_FALSE(run(session, net::Request::get(server.url("/echo")))->error);
}

TEST_F(NetTest, ConnectionRefusedIsCannotConnect)
{
    net::Session session;
    // With the server stopped, nothing listens on its port, so the connection is refused.
    server.stop();
    auto refused = run(session, net::Request::get(server.url("/echo")));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, net::Error::CannotConnectToHost);
}

TEST_F(NetTest, SynchronousRequestFromABackgroundThread)
{
    auto session = jsonSession();
    std::promise<net::Session::Result> result;
    // sendSync blocks its calling thread, so it runs on a global queue while the test thread waits
    // on the future, with a 10-second bound.
    base::dispatch::global([&] {
        result.set_value(session.sendSync(net::Request::get(server.url("/echo"), {{"a", "1"}})));
    });
    auto future = result.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto r = future.get();
    ASSERT_FALSE(r.error);
    ASSERT_TRUE(r.response.json);
    EXPECT_EQ(base::getString(*r.response.json, "target"), "/echo?a=1");
}
