// The newest comments, praise and sending of a comment: what the comment service sees,
// what each callback receives, and the sign the service checks.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/model/OVCommentInfo.h"
#include "platform/base/RunLoop.h"

using namespace apitest;

namespace {

using Summary = std::function<void(std::string)>;

// Sent as docUrl in every request and hashed into the sign together with kName.
const std::string kGuid = "8efbc908-92a1-5082-a33f-3562646e0495";
const std::string kName = "远山的回声 第1集(上)";

base::Value newestParams()
{
    return base::Value{{"docUrl", kGuid}, {"p", "1"}, {"pagesize", "10"}, {"type", "new"}};
}

base::Value praiseParams()
{
    return base::Value{{"cmtId", "7781203"}, {"docUrl", kGuid}, {"rt", "sj"}, {"sj", "1"}};
}

// A comment as the video page signs it.
base::Value sendParams(const std::string& skey)
{
    // Nine pairs, the count CommentRequestsAsSent expects; ext2 is JSON sent as a single string
    // value.
    return base::Value{
        {"docUrl", kGuid},  {"docName", kName},           {"skey", skey},
        {"rt", "client_v"}, {"channelId", "20001"},       {"content", "好看！"},
        {"sid", "30012"},   {"userName", "钱塘江边的风"}, {"ext2", R"({"user_id":"30012","nickname":"钱塘江边的风"})"}};
}

// The comment service's key for the length of a test, given to the sandbox and the client
// the way ./run gives it: through the environment.
struct CommentSignKeyScope {
    // Overwrites any key already in the environment; the destructor unsets it so the next test
    // starts without a key.
    explicit CommentSignKeyScope(const char* key = "TESTKEY8")
    {
        setenv(CommonNetwork::kCommentSignKeyVariable, key, 1);
    }
    ~CommentSignKeyScope() { unsetenv(CommonNetwork::kCommentSignKeyVariable); }
};

// Quotes present text and writes nil for none, so an empty message ("") stays distinct from no
// message.
std::string optText(const std::optional<std::string>& text)
{
    return text ? "\"" + *text + "\"" : "nil";
}

// One comment request: its path under the comment role, a starter that reports a one-line summary,
// and the expected query, where an empty query means it is not compared.
struct RequestCase {
    const char* name;
    std::string path;
    std::function<void(Summary)> fire;
    std::string query;
};

std::vector<RequestCase> requestCases()
{
    return {
        {"newest", "geti",
         [](Summary done) {
             CommonNetwork::requestNewstComment(newestParams(), [done](auto comments, bool ok) {
                 // A list gives "YES 10" or "NO nil", depending on whether the list is present.
                 done(std::string(ok ? "YES " : "NO ") + (comments ? std::to_string(comments->size()) : "nil"));
             });
         },
         "docUrl=" + kGuid + "&p=1&pagesize=10&type=new"},
        {"praise", "vote",
         [](Summary done) {
             CommonNetwork::requestCommentPraise(praiseParams(), [done](bool ok) { done(ok ? "YES" : "NO"); });
         },
         "cmtId=7781203&docUrl=" + kGuid + "&rt=sj&sj=1"},
        {"send", "wappost",
         [](Summary done) {
             // Without a key commentSign gives nothing and an empty skey is sent, which the
             // service refuses.
             CommonNetwork::requestSendComment(sendParams(CommonNetwork::commentSign(kName, kGuid).value_or("")),
                                               [done](bool ok, std::optional<std::string> message) {
                                                   done(std::string(ok ? "YES " : "NO ") + optText(message));
                                               });
         },
         ""},
    };
}

const RequestCase& requestCase(const std::vector<RequestCase>& all, const std::string& name)
{
    for (const auto& r : all) {
        if (r.name == name)
            return r;
    }
    // An unknown name throws, and gtest reports the uncaught exception as a failure of the test.
    throw std::runtime_error("no request " + name);
}

} // namespace

TEST_F(ApiStoreTest, CommentRequestsAsSent)
{
    // The key has to be set before requestCases runs, because the send case computes its sign when
    // it fires.
    CommentSignKeyScope key;
    for (const auto& c : requestCases()) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> result;
        c.fire([&](std::string s) { result = s; });
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        auto requests = seen(sandbox::Role::Comment, c.path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        // Even the sent comment travels in the query of a GET, with no body.
        EXPECT_TRUE(requests[0].body.empty());
        // The send query is not compared as text; its pairs are counted and two values are checked
        // below.
        if (!c.query.empty()) {
            EXPECT_EQ(queryText(requests[0]), c.query);
        }
    }
    // The sent comment travels with exactly the page's parameters.
    auto sent = seen(sandbox::Role::Comment, "wappost");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query.size(), 9u);
    EXPECT_EQ(sent[0].param("docName"), kName);
    EXPECT_EQ(sent[0].param("content"), "好看！");
}

// What each callback receives for a good reply, replies of other shapes, malformed
// JSON, a 500 and a time-out.
TEST_F(ApiStoreTest, CommentOutcomes)
{
    CommentSignKeyScope key;
    struct Case {
        const char* request;
        Outcome outcome;
        std::string body; // for WrongShape
        std::string expected;
    };
    // For newest, a well-shaped reply with an empty list still counts as success ("YES 0"); praise
    // succeeds only on the exact text "1", so a trailing newline fails; send succeeds on numeric
    // code 1, while a string "0" gives no message and code 0 passes the service's message through.
    const std::vector<Case> cases = {
        {"newest", Outcome::Good, "", "YES 10"},
        {"newest", Outcome::WrongShape, R"({"count": 0, "comments": {"newest": []}})", "YES 0"},
        {"newest", Outcome::WrongShape, "[]", "NO nil"},
        {"newest", Outcome::EmptyObject, "", "NO nil"},
        {"newest", Outcome::Malformed, "", "NO nil"},
        {"newest", Outcome::Status500, "", "NO nil"},
        {"newest", Outcome::Timeout, "", "NO nil"},
        // the praise reply is the bare text "1", nothing else
        {"praise", Outcome::Good, "", "YES"},
        {"praise", Outcome::WrongShape, "0", "NO"},
        {"praise", Outcome::WrongShape, "1\n", "NO"},
        {"praise", Outcome::WrongShape, R"({"code": 1})", "NO"},
        {"praise", Outcome::Status500, "", "NO"},
        {"praise", Outcome::Timeout, "", "NO"},
        {"send", Outcome::Good, "", "YES \"\""},
        {"send", Outcome::WrongShape, R"({"code": 1})", "YES \"\""},
        {"send", Outcome::WrongShape, R"({"code": "0"})", "NO nil"},
        {"send", Outcome::WrongShape, R"({"code": 0, "message": "评论太频繁"})", "NO \"评论太频繁\""},
        {"send", Outcome::WrongShape, R"({"message": "x"})", "NO \"x\""},
        {"send", Outcome::WrongShape, "[1]", "NO \"\""},
        {"send", Outcome::EmptyObject, "", "NO \"\""},
        {"send", Outcome::Malformed, "", "NO nil"},
        {"send", Outcome::Status500, "", "NO nil"},
        {"send", Outcome::Timeout, "", "NO nil"},
    };
    auto all = requestCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + ", " + outcomeName(c.outcome) + " " + c.body);
        const RequestCase& request = requestCase(all, c.request);
        // Cleared first, because a fault set on this path by an earlier case would otherwise still
        // apply.
        server->clearFaults();
        applyOutcome(sandbox::rolePath(sandbox::Role::Comment, request.path), c.outcome, c.body);
        std::vector<std::string> results;
        request.fire([&](std::string s) { results.push_back(s); });
        // After the first result, draining lets a second callback show up before the count is
        // checked.
        ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
        base::RunLoop::main().drain();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
        CommonNetwork::setTimeoutScale(1);
    }
}

TEST_F(ApiStoreTest, NewestCommentsAreReadIntoComments)
{
    std::optional<std::vector<std::shared_ptr<OVCommentInfo>>> comments;
    CommonNetwork::requestNewstComment(newestParams(), [&](auto list, bool) { comments = list; });
    ASSERT_TRUE(waitFor([&] { return comments.has_value(); }));
    ASSERT_EQ(comments->size(), 10u);
    // The first comment's id is the same id praiseParams votes for; the second comment carries one
    // parent comment.
    EXPECT_EQ((*comments)[0]->comment_id, "7781203");
    EXPECT_EQ((*comments)[0]->p_count, "25");
    ASSERT_TRUE((*comments)[1]->parentArray.has_value());
    EXPECT_EQ((*comments)[1]->parentArray->size(), 1u);
}

TEST_F(ApiStoreTest, CancelledNewestCommentsReportFailure)
{
    // The 2 s delay makes sure the cancel lands before the reply.
    sandbox::Fault slow;
    slow.delay = 2;
    server->setFault(sandbox::rolePath(sandbox::Role::Comment, "geti"), slow);
    std::vector<bool> flags;
    auto task = CommonNetwork::requestNewstComment(newestParams(), [&](auto list, bool ok) {
        EXPECT_FALSE(list.has_value());
        flags.push_back(ok);
    });
    ASSERT_TRUE(task);
    task->cancel();
    ASSERT_TRUE(waitFor([&] { return !flags.empty(); }));
    base::RunLoop::main().drain();
    // A cancel gives exactly one callback, with no list and a false flag.
    EXPECT_EQ(flags, std::vector<bool>{false});
}

// The sign: MD5 of the percent-escaped key, name and guid, six digits from the third. The
// key is configuration shared with the service, never built in: without it nothing is signed.
// The comment service takes a comment with the right sign and refuses one without it.
TEST_F(ApiStoreTest, CommentSignIsCheckedByTheService)
{
    // With no setting and no environment variable, no sign can be made.
    EXPECT_EQ(base::Settings::standard().getString(CommonNetwork::kCommentSignKeySetting), "");
    EXPECT_EQ(CommonNetwork::commentSign(kName, kGuid), std::nullopt);

    CommentSignKeyScope key;
    struct Vector {
        const char* name;
        const char* guid;
        const char* skey;
    };
    // Fixed signs for the key "TESTKEY8": one name with a space, and one with '+', '/' and '?',
    // which are escaped before hashing.
    for (const Vector& v : {Vector{"新闻 视频", "01234567-abcd", "30f971"}, Vector{"a+b/c?", "g1", "0f0269"}})
        EXPECT_EQ(CommonNetwork::commentSign(v.name, v.guid), v.skey) << v.name;

    struct Case {
        const char* name;
        std::string skey;
        std::string expected;
    };
    const std::string good = *CommonNetwork::commentSign(kName, kGuid);
    const std::vector<Case> cases = {
        {"good sign", good, "YES \"\""},
        {"bad sign", good.substr(0, 5) + (good[5] == '0' ? "1" : "0"), "NO \"签名校验失败\""},
        {"no sign", "", "NO \"签名校验失败\""},
        {"sign of another video", *CommonNetwork::commentSign(kName, "c007a299-6342-564a-af71-d1366f519d7b"),
         "NO \"签名校验失败\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> result;
        CommonNetwork::requestSendComment(sendParams(c.skey), [&](bool ok, std::optional<std::string> message) {
            result = std::string(ok ? "YES " : "NO ") + optText(message);
        });
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.expected);
    }

    // The setting goes before the environment: another key signs differently, and the
    // service refuses it.
    base::Settings::standard().setString(CommonNetwork::kCommentSignKeySetting, "Other123");
    // A key in the settings takes precedence over the environment, so this sign uses "Other123"
    // while the sandbox still checks with the environment key.
    std::string other = *CommonNetwork::commentSign(kName, kGuid);
    EXPECT_NE(other, good);
    std::optional<bool> accepted;
    CommonNetwork::requestSendComment(sendParams(other), [&](bool ok, auto) { accepted = ok; });
    ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
    EXPECT_FALSE(*accepted);

    // The request log keeps no value of a sent comment's query: text, author and sign.
    const auto sent = seen(sandbox::Role::Comment, "wappost");
    ASSERT_FALSE(sent.empty());
    // Redacts the last sent record and serializes it to JSON, then checks that none of the
    // comment's text, author id, name or sign appears in it.
    const std::string logged = base::toJson(sent.back().redacted().toValue());
    for (const char* value : {"好看！", "30012", "钱塘江边的风", "远山的回声"})
        EXPECT_EQ(logged.find(value), std::string::npos) << value;
    EXPECT_EQ(logged.find(other), std::string::npos);
}
