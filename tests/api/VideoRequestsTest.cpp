// Video details, related videos, search result pages and feedback.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVSearchResult.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/PlayRecord.h"

using namespace apitest;

namespace {

// A fixed guid used as the requested and stored video throughout these tests.
const std::string kVideoRequestsTestGuid = "c007a299-6342-564a-af71-d1366f519d7b";

// Each helper starts one request, waits for its task and turns the single callback into text;
// "none" marks a callback that never ran, which differs from a "nil" result.
class VideoRequestsTest : public ApiStoreTest {
protected:
    std::string detail(const std::string& guid, const std::string& shortId)
    {
        std::vector<std::string> results;
        auto task = CommonNetwork::requestVideoInfoWithGUID(
            guid, shortId, false, [&](std::shared_ptr<OVVideoInfo> v) { results.push_back(v ? v->guid() : "nil"); });
        EXPECT_TRUE(waitForTask(task));
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? "none" : results.front();
    }

    std::string related(const std::string& guid, const std::string& shortId, const std::string& pageSize)
    {
        std::vector<std::string> results;
        auto task = CommonNetwork::requestRelativeVideoWithGUID(guid, shortId, pageSize, [&](auto rows, bool ok) {
            // The row count is joined with YES or NO for the ok flag, for example "10 YES".
            results.push_back(std::to_string(rows.size()) + (ok ? " YES" : " NO"));
        });
        EXPECT_TRUE(waitForTask(task));
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? "none" : results.front();
    }

    std::string search(const std::string& keyword, int page)
    {
        std::vector<std::string> results;
        auto task = CommonNetwork::requestSearchResultVideoListByKeyWord(
            keyword, page, [&](std::shared_ptr<OVSearchResult> r, bool ok) {
                // The result is written as the number of videoitems, or "nil" when no result
                // object came, followed by YES or NO.
                results.push_back((r ? std::to_string(r->videoitems.size()) : std::string("nil"))
                                  + (ok ? " YES" : " NO"));
            });
        EXPECT_TRUE(waitForTask(task));
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? "none" : results.front();
    }

    // Sends feedback and waits for its callback.
    std::pair<std::optional<std::string>, bool> feedback(const std::string& content, int type)
    {
        // The outer optional tells whether the callback ran; the inner one tells whether it gave a
        // reply text.
        std::optional<std::pair<std::optional<std::string>, bool>> result;
        CommonNetwork::sendFeedbackWithContent(content, "qq:12345", type, [&](std::optional<std::string> r, bool ok) {
            result = {r, ok};
        });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        // With no callback, the pair (no reply, false) is returned, which reads like a failed
        // send.
        return result.value_or(std::make_pair(std::optional<std::string>(), false));
    }
};

} // namespace

TEST_F(VideoRequestsTest, RequestsAsSent)
{
    // adapterNo is read once and expected in every query below.
    const std::string v = CommonNetwork::adapterNo();
    detail(kVideoRequestsTestGuid, "100001");
    detail("", "100002");
    related(kVideoRequestsTestGuid, "", "");
    related("", "100002", "5");
    search("马拉松 全程&x=1", 2);

    auto details = seen(sandbox::Role::Api, "api/videoGuid");
    ASSERT_EQ(details.size(), 2u);
    // With both guid and shortId given, only the guid is sent; with an empty guid, the shortId
    // takes its place.
    EXPECT_EQ(queryText(details[0]), "protocol=1.0.0&adapterNo=" + v + "&guid=" + kVideoRequestsTestGuid);
    EXPECT_EQ(queryText(details[1]), "protocol=1.0.0&adapterNo=" + v + "&shortId=100002");
    auto relatedRequests = seen(sandbox::Role::Api, "api/getGuidRelativeVideoList");
    ASSERT_EQ(relatedRequests.size(), 2u);
    // An empty page size must be sent as 10; related queries put guid or shortId first and
    // protocol last, unlike the detail order.
    EXPECT_EQ(queryText(relatedRequests[0]),
              "guid=" + kVideoRequestsTestGuid + "&pageSize=10&adapterNo=" + v + "&protocol=1.0.0");
    EXPECT_EQ(queryText(relatedRequests[1]), "shortId=100002&pageSize=5&adapterNo=" + v + "&protocol=1.0.0");
    auto searches = seen(sandbox::Role::Api, "api/vapppc");
    ASSERT_EQ(searches.size(), 1u);
    // The keyword keeps its space and "&x=1" inside the one q parameter instead of splitting into
    // another parameter.
    EXPECT_EQ(searches[0].param("q"), "马拉松 全程&x=1") << "the keyword is encoded whole";
    // n must be 20 and p carries the page number 2, while the remaining filters go out empty.
    EXPECT_EQ(queryText(searches[0]),
              "q=马拉松 全程&x=1&n=20&p=2&protocol=1.0.0&category=&dualf=&dualt=&pubtime=&s=&callback=");
}

TEST_F(VideoRequestsTest, Outcomes)
{
    struct Case {
        const char* request;
        std::string path;
        Outcome outcome;
        std::string body;
        std::string expected;
    };
    // As the rows show: detail gives nil for any unusable answer; related says YES only for an
    // object holding the list, even an empty one; search says YES for any parsed JSON, even with
    // no usable result, and NO only when transfer or parsing fails.
    const std::vector<Case> cases = {
        {"detail", "api/videoGuid", Outcome::Good, "", kVideoRequestsTestGuid},
        {"detail", "api/videoGuid", Outcome::WrongShape, "[]", "nil"},
        {"detail", "api/videoGuid", Outcome::EmptyObject, "", "nil"},
        {"detail", "api/videoGuid", Outcome::Malformed, "", "nil"},
        {"detail", "api/videoGuid", Outcome::Status500, "", "nil"},
        {"detail", "api/videoGuid", Outcome::Timeout, "", "nil"},
        {"related", "api/getGuidRelativeVideoList", Outcome::Good, "", "10 YES"},
        {"related", "api/getGuidRelativeVideoList", Outcome::WrongShape, R"({"guidRelativeVideoInfo": []})", "0 YES"},
        {"related", "api/getGuidRelativeVideoList", Outcome::WrongShape, "[]", "0 NO"},
        {"related", "api/getGuidRelativeVideoList", Outcome::EmptyObject, "", "0 NO"},
        {"related", "api/getGuidRelativeVideoList", Outcome::Malformed, "", "0 NO"},
        {"related", "api/getGuidRelativeVideoList", Outcome::Status500, "", "0 NO"},
        {"related", "api/getGuidRelativeVideoList", Outcome::Timeout, "", "0 NO"},
        {"search", "api/vapppc", Outcome::Good, "", "5 YES"},
        {"search", "api/vapppc", Outcome::EmptyObject, "", "nil YES"},
        {"search", "api/vapppc", Outcome::WrongShape, R"({"QTime": 1, "items": []})", "nil YES"},
        {"search", "api/vapppc", Outcome::WrongShape, "[]", "nil YES"},
        {"search", "api/vapppc", Outcome::Malformed, "", "nil NO"},
        {"search", "api/vapppc", Outcome::Status500, "", "nil NO"},
        {"search", "api/vapppc", Outcome::Timeout, "", "nil NO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + ", " + outcomeName(c.outcome) + " " + c.body);
        // The fault applies to this case's request and is cleared right after it.
        applyOutcome(sandbox::rolePath(sandbox::Role::Api, c.path), c.outcome, c.body);
        // Every detail and related call uses the fixed guid without a shortId, and every search
        // uses the same keyword on page 1.
        std::string got = c.request == std::string("detail") ? detail(kVideoRequestsTestGuid, "")
            : c.request == std::string("related")            ? related(kVideoRequestsTestGuid, "", "")
                                                             : search("远山的回声", 1);
        EXPECT_EQ(got, c.expected);
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
    // Looking the video up afterwards checks the store, not just the callback.
    EXPECT_TRUE(OVVideoInfo::getVideoInfoByVideoId(kVideoRequestsTestGuid)) << "the good detail reply was stored";
}

// Feedback carries the DNS diagnosis and the play diagnosis rows, as JSON on a session of its own.
TEST_F(VideoRequestsTest, FeedbackOfTheUser)
{
    // Two play records are saved five clock units apart: the first without an IP, the second with
    // 10.0.0.7.
    PlayRecord::saveInfoWithItem("http://cdn.example/a.mp4", "");
    clock->advance(5);
    PlayRecord::saveInfoWithItem("http://cdn.example/b.mp4", "10.0.0.7");

    // Content with a space and quotes checks that the text passes through JSON unchanged.
    auto [reply, ok] = feedback("播放 卡顿\"了\"", 0);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->find("\"code\""), std::string::npos);

    auto sent = seen(sandbox::Role::Feedback, "feedback/VClientFeedBack");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    auto body = base::parseJson(sent[0].body);
    ASSERT_TRUE(body);
    std::vector<std::string> keys;
    for (auto it = body->begin(); it != body->end(); ++it)
        keys.push_back(it.key());
    // The key order is checked as an ordered list, so the body must keep exactly this sequence.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"clientType", "DNS", "clientPlatform", "content", "clientVersion", "phoneType",
                                        "phoneSystem", "phoneVersion", "network", "netname", "contact", "vOrvelAddress",
                                        "lastItemIp"}));
    EXPECT_EQ(base::getString(*body, "clientType"), "videoClient");
    EXPECT_EQ(base::getString(*body, "content"), "播放 卡顿\"了\"");
    // The contact given to the helper gets "_*_" and the device user key appended.
    EXPECT_EQ(base::getString(*body, "contact"), "qq:12345_*_" + DeviceInfo::GetUserKey());
    EXPECT_EQ(base::getString(*body, "DNS").rfind("LocalDNS:", 0), 0u);
    EXPECT_EQ(base::getString(*body, "lastItemIp"), "10.0.0.7");
    const auto* rows = base::getArray(*body, "vOrvelAddress");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // Rows come newest first, so b.mp4, saved later, leads.
    EXPECT_EQ(base::getString((*rows)[0], "item"), "http://cdn.example/b.mp4");
    EXPECT_EQ(base::getString((*rows)[1], "item"), "http://cdn.example/a.mp4");
    // Only a row with an IP carries "_" and the IP in its netstatus; the row without an IP has no
    // "_" at all.
    EXPECT_EQ(base::getString((*rows)[0], "netstatus").find("_10.0.0.7") != std::string::npos, true);
    EXPECT_EQ(base::getString((*rows)[1], "netstatus").find('_'), std::string::npos);
}

TEST_F(VideoRequestsTest, FeedbackOfADownloadError)
{
    // A single record of type "download" with the guid, two sizes and IP 10.0.0.9.
    PlayRecord::saveInfoWithItem("http://cdn.example/d.mp4", "10.0.0.9", kVideoRequestsTestGuid, "1000", "600",
                                 "download");
    // Type 1 with empty content makes the body's content come from the record instead.
    auto [reply, ok] = feedback("", 1);
    EXPECT_TRUE(ok);
    auto sent = seen(sandbox::Role::Feedback, "feedback/VClientFeedBack");
    ASSERT_EQ(sent.size(), 1u);
    auto body = base::parseJson(sent[0].body).value_or(base::Value());
    EXPECT_EQ(base::getString(body, "clientType"), "errvideoClient");
    // The fifth argument "600" appears first and the fourth "1000" second, followed by guid,
    // type=video, the URL and an empty path.
    EXPECT_EQ(base::getString(body, "content"),
              "realSize:fileSize=600:1000,guid=" + kVideoRequestsTestGuid
                  + ",type=video,url=http://cdn.example/d.mp4,path=");
    // The download record adds no play row but still supplies lastItemIp.
    EXPECT_EQ(base::getString(body, "lastItemIp"), "10.0.0.9");
    const auto* rows = base::getArray(body, "vOrvelAddress");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty()) << "no play rows: an empty list";
}

// Without an answer from the DNS tool nothing is sent; a failed send reports its error.
TEST_F(VideoRequestsTest, FeedbackFailures)
{
    // A 500 from the DNS tool stops everything before the feedback post: no reply, false, and no
    // request on the feedback path.
    server->setFault(sandbox::rolePath(sandbox::Role::DnsTool, ""), sandbox::Fault{.status = 500});
    auto [noReply, noOk] = feedback("你好", 0);
    EXPECT_FALSE(noOk);
    EXPECT_FALSE(noReply);
    EXPECT_TRUE(seen(sandbox::Role::Feedback, "feedback/VClientFeedBack").empty());

    server->clearFaults();
    server->setFault(sandbox::rolePath(sandbox::Role::Feedback, "feedback/VClientFeedBack"),
                     sandbox::Fault{.status = 500});
    // A 500 on the feedback post itself must come back as false with a non-empty error text in the
    // reply slot.
    auto [error, ok] = feedback("你好", 0);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());

    // Any bytes are a good reply.
    server->setFault(sandbox::rolePath(sandbox::Role::Feedback, "feedback/VClientFeedBack"),
                     sandbox::Fault{.body = "ok", .contentType = "image/png"});
    // The body "ok" labelled image/png still counts as sent and is passed on as text.
    auto [bytes, sentOk] = feedback("你好", 0);
    EXPECT_TRUE(sentOk);
    EXPECT_EQ(bytes, std::optional<std::string>("ok"));
}
