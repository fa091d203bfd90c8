/*
 * Runs a sandbox server end to end over HTTP: the SandboxTest fixture gives each TEST_F a fresh
 * server on a free port, an httplib client sends requests, and each test checks the JSON replies
 * and the server's request log. The helpers parse a reply into base::Value, build homePageList
 * paths for a channel and operation, and pull ids out of a list so that pages can be chained by
 * their last id. In the fault test the order of calls matters: a setFault on a path replaces the
 * earlier one and lasts until clearFaults, the DELETE control endpoint, or its times count runs
 * out. The last two tests build Server objects directly to check start failures and a restart.
 */
#include "tests/sandbox/SandboxTest.h"
#include "platform/base/Json.h"

#include "platform/base/Value.h"

#include <set>
#include <thread>

using namespace sandbox;
using sandboxtest::SandboxTest;

namespace {

// Records a non-fatal failure and returns an empty Value when the request failed or the body is
// not JSON, so the test goes on to its later checks instead of stopping here.
base::Value json(const httplib::Result& res)
{
    EXPECT_TRUE(res);
    if (!res)
        return {};
    auto v = base::parseJson(res->body);
    // Only the first 200 bytes of the body go into the failure message, which keeps it readable
    // for large replies.
    EXPECT_TRUE(v) << res->body.substr(0, 200);
    return v ? *v : base::Value();
}

// The extra string is appended as is, so it must begin with '&'. Example: pagePath("20", "up",
// "&positionId=X") gives the Api role's api/homePageList path with channelId=20 first, the fixed
// client parameters, operation=up, and &positionId=X last.
std::string pagePath(const std::string& channel, const std::string& operation, const std::string& extra = "")
{
    return rolePath(Role::Api, "api/homePageList") + "?channelId=" + channel
        + "&adapterNo=1.0.0&platformType=iPhone&isNotModified=1&protocol=1.0.1&operation=" + operation + extra;
}

// Takes the string under key from each element of a JSON array, in the array's order; a non-array
// gives an empty vector.
std::vector<std::string> ids(const base::Value& list, const char* key = "itemId")
{
    std::vector<std::string> out;
    if (list.is_array()) {
        for (const auto& e : list)
            out.push_back(base::getString(e, key));
    }
    return out;
}

} // namespace

// Every host role answers under its own prefix, and the log names the role.
TEST_F(SandboxTest, EachRoleAnswersUnderItsPrefix)
{
    // One request per host role, with a piece of text that the reply must contain.
    struct Case {
        Role role;
        std::string method;
        std::string path;
        std::string expect; // text the reply holds
    };
    const std::vector<Case> cases = {
        {Role::Api, "GET", "api/launchApp?platformType=iPhone&protocol=1.0.0&adapterNo=1.0.0", "\"systemTime\""},
        {Role::Push, "GET", "register?method=put&tags=", "success"},
        {Role::Stat, "GET", "appsta.js?datatype=videoapp&session=x", "{}"},
        {Role::Stat2, "POST", "appsta.js", "{}"},
        {Role::Config, "GET", "appData/video/config_iPhone.js", "\"funList\""},
        {Role::AdConfig, "GET", "pdt/cfg/vm_iphone.js", "\"infoAD\""},
        {Role::Ad, "GET", "", "\"ad\""},
        {Role::TopicAd, "GET", "", "\"topicad\""},
        {Role::LaunchAd, "GET", "", "\"launchad\""},
        {Role::AdExpose, "POST", "ad/adExposure.php?uid=k&proid=ruradUdadi", "{}"},
        {Role::DevUpload, "POST", "LogReceiver/savelog", "\"code\""},
        {Role::User, "GET", "", "\"user\""},
        {Role::Comment, "GET", "", "\"comment\""},
        {Role::VideoXml, "GET", "", "\"videoxml\""},
        {Role::PlayCount, "GET", "accumulator_ext.php?key=g&format=json", "\"browse\""},
        {Role::NewsClient, "GET", "totalProfile?os=ios&gv=5.5.0&proid=raridaderuvado&publishid=53004",
         "\"defaultChannel\""},
        {Role::DnsTool, "GET", "", "\"DNS_RESOLVE\""},
        {Role::Feedback, "POST", "feedback/VClientFeedBack", "\"code\""},
    };
    // The table must hold exactly one case per entry of kRoles, so a role added to kRoles without
    // a case here fails at once.
    ASSERT_EQ(cases.size(), kRoles.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(roleName(c.role)) + " " + c.path);
        std::string target = rolePath(c.role, c.path);
        // A POST case sends a small form body; none of the reply checks depend on its content.
        auto res =
            c.method == "GET" ? client->Get(target) : client->Post(target, "k=v", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_NE(res->body.find(c.expect), std::string::npos) << res->body.substr(0, 200);
        // A "{{" left in a reply means a template placeholder in the content was not filled in.
        EXPECT_EQ(res->body.find("{{"), std::string::npos) << "placeholder left in the reply";
        // The test assumes that by the time Get returns, the server has already logged this
        // request as the last record.
        auto last = server->requests().back();
        EXPECT_EQ(last.role, roleName(c.role));
        // The logged path is the part after the role prefix, with the query removed. For a case
        // with an empty path, find returns npos and substr(0, npos) gives "", so the logged path
        // must be empty.
        EXPECT_EQ(last.path, c.path.substr(0, c.path.find('?')));
    }
    // The DNS tool is reached at its bare root URL too, as the client sends it.
    auto dns = client->Get(std::string(rolePrefix(Role::DnsTool)));
    ASSERT_TRUE(dns);
    EXPECT_NE(dns->body.find("DNS_RESOLVE"), std::string::npos);

    // A prefix that names no role gets 404, and so does an unknown path under a valid prefix.
    auto unknown = client->Get("/nowhere/api/launchApp");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(client->Get(rolePath(Role::Api, "api/noSuchThing"))->status, 404);
}

// Addresses in the content point back at the sandbox as the client reached it.
TEST_F(SandboxTest, ContentAddressesPointAtTheSandbox)
{
    // adHost must be the base URL the server reports for the Ad role, followed by /adlist.
    auto config = json(client->Get(rolePath(Role::AdConfig, "pdt/cfg/vm_iphone.js")));
    EXPECT_EQ(base::getString(*base::getObject(config, "infoAD"), "adHost"), server->baseUrl(Role::Ad) + "/adlist");

    auto page = json(client->Get(pagePath("21", "default", "&pageSize=20")));
    // Uses the first body row of channel 21. rfind(x, 0) == 0 is a prefix test, so each mediaUrl
    // must start with the sandbox's base URL and then /media/.
    const auto& first = (*base::getArray(page, "bodyList"))[0];
    const auto* files = base::getArray(*base::getObject(first, "memberItem"), "videoFiles");
    ASSERT_TRUE(files);
    for (const auto& f : *files)
        EXPECT_EQ(base::getString(f, "mediaUrl").rfind(server->baseUrl() + "/media/", 0), 0u);

    // localhost and 127.0.0.1 each get their own address back
    httplib::Client byName("localhost", port);
    // The same path asked through the name localhost must get addresses built from that name, so
    // the host in the addresses follows the host the client used.
    auto res = byName.Get(rolePath(Role::Api, "api/liveAddress"));
    if (res) { // a machine without a localhost name skips this part
        EXPECT_NE(res->body.find("http://localhost:" + std::to_string(port) + "/media/live/"), std::string::npos);
    }
}

// A first page, the next page by the last item id, the end of the list; newer
// items on a pull-down; header lists.
TEST_F(SandboxTest, HomeListPagesByLastId)
{
    // requireTime is sent empty, as on a first load.
    auto first = json(client->Get(pagePath("20", "default", "&pageSize=20&requireTime=")));
    auto firstIds = ids(*base::getArray(first, "bodyList"));
    ASSERT_EQ(firstIds.size(), 20u);
    EXPECT_FALSE(base::getString(first, "systemTime").empty());
    // systemTime is a string of milliseconds; a value in seconds would fall far below this bound.
    EXPECT_GT(base::intValue(base::getString(first, "systemTime")), 1600000000000LL);

    // Page two uses operation=up with page one's last id as the cursor, and none of its ids may
    // repeat those of page one.
    auto second = json(client->Get(pagePath("20", "up", "&pageSize=20&positionId=" + firstIds.back())));
    auto secondIds = ids(*base::getArray(second, "bodyList"));
    ASSERT_EQ(secondIds.size(), 20u);
    std::set<std::string> seen(firstIds.begin(), firstIds.end());
    for (const auto& id : secondIds)
        EXPECT_EQ(seen.count(id), 0u) << id << " comes twice";

    // The third page may be short but not empty, and asking past its last id must give an empty
    // bodyList. So channel 20 holds more than 40 and at most 60 items.
    auto third = json(client->Get(pagePath("20", "up", "&pageSize=20&positionId=" + secondIds.back())));
    auto thirdIds = ids(*base::getArray(third, "bodyList"));
    ASSERT_FALSE(thirdIds.empty());
    auto end = json(client->Get(pagePath("20", "up", "&pageSize=20&positionId=" + thirdIds.back())));
    EXPECT_TRUE(base::getArray(end, "bodyList")->empty());
    // an unknown cursor brings nothing rather than the first page again
    auto unknown = json(client->Get(pagePath("20", "up", "&pageSize=20&positionId=nosuch")));
    EXPECT_TRUE(base::getArray(unknown, "bodyList")->empty());

    // Mixed channel pull-down: only the newer items, at most the page size.
    auto down = json(client->Get(pagePath("20", "down", "&pageSize=6&requireTime=1700000000000")));
    // seen holds only the first page's ids, so the pull-down rows must all be new compared with
    // that page, and there may be no more of them than pageSize=6.
    auto downIds = ids(*base::getArray(down, "bodyList"));
    ASSERT_FALSE(downIds.empty());
    EXPECT_LE(downIds.size(), 6u);
    for (const auto& id : downIds)
        EXPECT_EQ(seen.count(id), 0u);

    // Ordinary channel: header on the first load and pull-down, not on a pull-up;
    // a pull-down is a whole page with the newer items in front.
    auto pic = json(client->Get(pagePath("21", "default", "&pageSize=20")));
    // On channel 21 the first load and a pull-down both carry a non-empty header, and the
    // pull-down fills a whole page of 20. A pull-up from the first page's last id also returns 20
    // rows, but with an empty header.
    EXPECT_FALSE(base::getArray(pic, "header")->empty());
    auto picDown = json(client->Get(pagePath("21", "down", "&pageSize=20&requireTime=")));
    EXPECT_EQ(base::getArray(picDown, "bodyList")->size(), 20u);
    EXPECT_FALSE(base::getArray(picDown, "header")->empty());
    auto picUp = json(
        client->Get(pagePath("21", "up", "&pageSize=20&positionId=" + ids(*base::getArray(pic, "bodyList")).back())));
    EXPECT_EQ(base::getArray(picUp, "bodyList")->size(), 20u);
    EXPECT_TRUE(base::getArray(picUp, "header")->empty());

    // A channel without a list of its own gets the default list.
    auto other = json(client->Get(pagePath("115", "default", "&pageSize=20")));
    // Channel 115 must still fill a page of 20 from the default list.
    EXPECT_EQ(base::getArray(other, "bodyList")->size(), 20u);
}

TEST_F(SandboxTest, ChannelListsForBarAndMoreScreen)
{
    // recommendNo=3,2 gives the channel bar, which must include the mix, picture and fm show
    // types. recommendNo=1 gives the more-channels list, which is paged by positionId.
    auto base = rolePath(Role::Api, "api/channelInfo") + "?adapterNo=1.0.0&platformType=iPhone&protocol=1.0.1";
    auto bar = json(client->Get(base + "&recommendNo=3,2"));
    std::set<std::string> kinds;
    for (const auto& c : *base::getArray(bar, "channelInfo"))
        kinds.insert(base::getString(c, "showType"));
    EXPECT_TRUE(kinds.count("mix") && kinds.count("picture") && kinds.count("fm"));

    auto more1 = json(client->Get(base + "&recommendNo=1&pageSize=20"));
    auto ids1 = ids(*base::getArray(more1, "channelInfo"));
    // A full first page of 20, a shorter but non-empty second page, and then an empty third page:
    // the more-channels list holds between 21 and 39 channels.
    ASSERT_EQ(ids1.size(), 20u);
    auto more2 = json(client->Get(base + "&recommendNo=1&pageSize=20&positionId=" + ids1.back()));
    auto ids2 = ids(*base::getArray(more2, "channelInfo"));
    ASSERT_FALSE(ids2.empty());
    EXPECT_LT(ids2.size(), 20u);
    // The second page must not start over at the first channel.
    EXPECT_NE(ids2.front(), ids1.front());
    auto more3 = json(client->Get(base + "&recommendNo=1&pageSize=20&positionId=" + ids2.back()));
    EXPECT_TRUE(base::getArray(more3, "channelInfo")->empty());
}

TEST_F(SandboxTest, VideoDetailRelatedSearchAndPlayCount)
{
    auto page = json(client->Get(pagePath("22", "default", "&pageSize=20")));
    const auto& member = *base::getObject((*base::getArray(page, "bodyList"))[0], "memberItem");
    std::string guid = base::getString(member, "guid");
    ASSERT_EQ(guid.size(), 36u); // the video-XML path takes characters 34 and 35

    auto detail =
        json(client->Get(rolePath(Role::Api, "api/videoGuid") + "?protocol=1.0.0&adapterNo=1.0.0&guid=" + guid));
    // The record for a guid must echo the guid and offer the three definitions mp4350k, mp4500k
    // and mp41M.
    EXPECT_EQ(base::getString(detail, "guid"), guid);
    std::set<std::string> defs;
    for (const auto& f : *base::getArray(detail, "videoFiles"))
        defs.insert(base::getString(f, "useType"));
    EXPECT_TRUE(defs.count("mp4350k") && defs.count("mp4500k") && defs.count("mp41M"));

    // by short id when there is no guid
    auto byShort =
        json(client->Get(rolePath(Role::Api, "api/videoGuid") + "?shortId=" + base::getString(detail, "shortId")));
    // A lookup by shortId alone must find the same record. An unknown guid gives an empty JSON
    // object rather than a record.
    EXPECT_EQ(base::getString(byShort, "guid"), guid);
    auto missing = json(client->Get(rolePath(Role::Api, "api/videoGuid") + "?guid=nosuch"));
    EXPECT_TRUE(missing.is_object() && missing.empty());

    // Exactly ten related videos are expected, and the video itself is not among them.
    auto related =
        json(client->Get(rolePath(Role::Api, "api/getGuidRelativeVideoList") + "?guid=" + guid + "&pageSize=10"));
    auto relatedGuids = ids(*base::getArray(related, "guidRelativeVideoInfo"), "guid");
    EXPECT_EQ(relatedGuids.size(), 10u);
    EXPECT_EQ(std::count(relatedGuids.begin(), relatedGuids.end(), guid), 0);

    auto hot = json(client->Get(rolePath(Role::Api, "api/recommendWord") + "?keyWordType=hot"));
    EXPECT_GE(base::getArray(hot, "wordlist")->size(), 8u);
    // The suggest query gets exactly 15 suggestions as a bare JSON array. A query with no matches
    // gets an empty array rather than an object.
    auto suggest = json(client->Get(rolePath(Role::Api, "api/suggest") + "?q=%E6%BE%9C%E5%B1%BF&wt=json")); // 澜屿
    ASSERT_TRUE(suggest.is_array());
    EXPECT_EQ(suggest.size(), 15u);
    auto none = json(client->Get(rolePath(Role::Api, "api/suggest") + "?q=zzzz&wt=json"));
    EXPECT_TRUE(none.is_array() && none.empty());

    // numFound counts more than 20 matches, but only n=20 items of page p=1 come back. Each
    // documentid starts with "v_".
    auto found = json(client->Get(rolePath(Role::Api, "api/vapppc") + "?q=%E8%81%94%E8%B5%9B&n=20&p=1")); // 联赛
    EXPECT_GT(base::getInt(found, "numFound"), 20);
    EXPECT_EQ(base::getArray(found, "items")->size(), 20u);
    EXPECT_EQ(base::getString((*base::getArray(found, "items"))[0], "documentid").rfind("v_", 0), 0u);

    // Two reads of the same key's counter: the second is exactly one higher, so each request adds
    // one. The first read is already above the video's playTime.
    auto c1 = json(client->Get(rolePath(Role::PlayCount, "accumulator_ext.php") + "?key=" + guid + "&format=json"));
    auto c2 = json(client->Get(rolePath(Role::PlayCount, "accumulator_ext.php") + "?key=" + guid + "&format=json"));
    EXPECT_EQ(base::getInt(c2, "browse"), base::getInt(c1, "browse") + 1);
    EXPECT_GT(base::getInt(c1, "browse"), base::getInt(member, "playTime"));

    // The file size in a video's media list is the size of the media file served, in
    // kilobytes as the client reads it.
    for (const auto& f : *base::getArray(detail, "videoFiles")) {
        // The fixture's 10000-byte clip must appear with filesize 10000/1024, about 9.77, as a
        // JSON number; multiplying by 1024 gives the byte count back.
        if (base::getString(f, "mediaUrl").ends_with("/vod/clip2_350k.mp4")) {
            EXPECT_TRUE(f["filesize"].is_number());
            EXPECT_DOUBLE_EQ(base::getDouble(f, "filesize") * 1024, 10000);
        }
    }
}

// Range requests on a clip: 206 with the right bytes, whatever case the unit has.
TEST_F(SandboxTest, RangeRequestsOnAClip)
{
    const std::string path = "/media/vod/clip2_350k.mp4";
    struct Case {
        std::string range;
        int status;
        size_t first;
        size_t length;
        std::string contentRange;
    };
    const std::vector<Case> cases = {
        {"", 200, 0, 10000, ""},
        {"bytes=100-199", 206, 100, 100, "bytes 100-199/10000"},
        {"Bytes=0-100", 206, 0, 101, "bytes 0-100/10000"},
        {"bytes=9990-", 206, 9990, 10, "bytes 9990-9999/10000"},
        {"bytes=-50", 206, 9950, 50, "bytes 9950-9999/10000"},
        {"bytes=9000-20000", 206, 9000, 1000, "bytes 9000-9999/10000"},
        {"bytes=0-99, 200-299", 206, 0, 100, "bytes 0-99/10000"},
        {"bytes=10000-", 416, 0, 0, "bytes */10000"},
        {"items=0-5", 200, 0, 10000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        httplib::Headers headers;
        if (!c.range.empty())
            headers.emplace("Range", c.range);
        auto res = client->Get(path, headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // The expected bytes are cut from the same pattern the fixture wrote, so a wrong offset
        // shows up as a mismatch.
        EXPECT_EQ(res->body, clip.substr(c.first, c.length));
        EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange);
        // A 416 reply is not checked for these headers.
        if (c.status != 416) {
            EXPECT_EQ(res->get_header_value("Accept-Ranges"), "bytes");
            EXPECT_EQ(res->get_header_value("Content-Type"), "video/mp4");
        }
    }
    // A resume whose validator no longer matches gets the whole file.
    auto head = client->Get(path);
    std::string etag = head->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // If-Range with the current ETag keeps the range (206). Any other validator makes the server
    // ignore Range and send all 10000 bytes with 200.
    auto same = client->Get(path, {{"Range", "bytes=5000-"}, {"If-Range", etag}});
    EXPECT_EQ(same->status, 206);
    auto changed = client->Get(path, {{"Range", "bytes=5000-"}, {"If-Range", "\"old\""}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body.size(), 10000u);

    // The log shows the range a client asked for.
    EXPECT_EQ(server->requests().back().header("range"), "bytes=5000-");

    // Nothing outside the media folder, and no listing of it.
    sandboxtest::writeFile(home->path() + "/secret.txt", "secret");
    // Raw and percent-encoded dot-dot segments, a directory, the folder root and a missing file
    // must each get 404, and no reply body may contain the planted file's text.
    for (const char* bad :
         {"/media/../secret.txt", "/media/%2e%2e/secret.txt", "/media/vod", "/media/", "/media/vod/none.mp4"}) {
        auto res = client->Get(bad);
        ASSERT_TRUE(res) << bad;
        EXPECT_EQ(res->status, 404) << bad;
        EXPECT_EQ(res->body.find("secret"), std::string::npos);
    }
}

TEST_F(SandboxTest, LivePlaylistRollsOverTheSegments)
{
    // The playlist is asked with the query parameters the client adds. It must come back as an HLS
    // playlist that starts with #EXTM3U and carries a media sequence, and a segment the fixture
    // wrote is served as MPEG-TS.
    auto res = client->Get("/media/live/news.m3u8?ts=1700000000&adj=a&au=0123");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/vnd.apple.mpegurl");
    EXPECT_EQ(res->body.rfind("#EXTM3U", 0), 0u);
    EXPECT_NE(res->body.find("#EXT-X-MEDIA-SEQUENCE:"), std::string::npos);
    auto seg = client->Get("/media/live/seg1.ts");
    EXPECT_EQ(seg->status, 200);
    EXPECT_EQ(seg->get_header_value("Content-Type"), "video/mp2t");
}

// Each fault switch gives its fault, for as many requests as it is set for.
TEST_F(SandboxTest, FaultSwitchesGiveTheirFaults)
{
    // Faults are keyed by the full request target, prefix included.
    const std::string path = rolePath(Role::Api, "api/launchApp");

    server->setFault(path, Fault{.status = 500});
    auto r500 = client->Get(path);
    EXPECT_EQ(r500->status, 500);
    EXPECT_NE(r500->get_header_value("Content-Type").find("text/html"), std::string::npos);

    // A second setFault on the same path replaces the first one.
    server->setFault(path, Fault{.status = 404});
    EXPECT_EQ(client->Get(path)->status, 404);

    // malformedJson keeps status 200 but sends a non-empty body that does not parse.
    server->setFault(path, Fault{.malformedJson = true});
    auto bad = client->Get(path);
    EXPECT_EQ(bad->status, 200);
    EXPECT_FALSE(bad->body.empty());
    EXPECT_FALSE(base::parseJson(bad->body));

    server->setFault(path, Fault{.emptyBody = true});
    auto empty = client->Get(path);
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->body.empty());

    // cut: the whole length is announced, fewer bytes come, the connection drops
    server->setFault(path, Fault{.cutAfter = 10});
    // httplib treats the short body as a failed request, so the Result is false.
    auto cut = client->Get(path);
    EXPECT_FALSE(cut);
    // A trailing * matches every file under /media/vod/. The receiver counts exactly 100 bytes
    // before the connection drops.
    server->setFault("/media/vod/*", Fault{.cutAfter = 100});
    size_t received = 0;
    auto cutClip = client->Get("/media/vod/clip2_350k.mp4", [&](const char*, size_t n) {
        received += n;
        return true;
    });
    EXPECT_FALSE(cutClip);
    EXPECT_EQ(received, 100u);

    // delay: a client that waits less than the delay times out; stopping the
    // server later does not wait the delay out
    server->setFault(path, Fault{.delay = 30});
    httplib::Client impatient("127.0.0.1", port);
    // The read timeout is 0 s plus 300000 µs, that is 300 ms. This client is used again below for
    // the held case.
    impatient.set_read_timeout(0, 300000);
    EXPECT_FALSE(impatient.Get(path));

    // held: the reply waits for releaseHeld(), which also lets through a reply held later
    server->clearFaults();
    server->clearRequests();
    server->setFault(path, Fault{.held = true});
    // The held request runs on its own thread because its Get blocks until releaseHeld is called.
    std::thread heldRequest([&] {
        httplib::Client held("127.0.0.1", port);
        EXPECT_EQ(held.Get(path)->status, 200);
    });
    // Waits for one logged request to api/launchApp, with 5 as the time limit. Its record appears
    // while its reply is still held.
    EXPECT_TRUE(server->waitForRequests([&](const RequestRecord& r) { return r.path == "api/launchApp"; }, 1, 5));
    EXPECT_FALSE(impatient.Get(path)); // held past the impatient client's wait
    server->releaseHeld();
    heldRequest.join();
    // The held fault is still set, yet after the release this request gets 200 within the client's
    // 20-second read timeout.
    EXPECT_EQ(client->Get(path)->status, 200);

    // times: only the first request is hit
    server->clearFaults();
    // times = 1: the fault hits one request and then stops applying by itself.
    server->setFault(path, Fault{.status = 500, .times = 1});
    EXPECT_EQ(client->Get(path)->status, 500);
    EXPECT_EQ(client->Get(path)->status, 200);

    // switched on and off through the control endpoints
    auto set = client->Post("/_sandbox/fault", R"({"path": ")" + path + R"(", "status": 503})", "application/json");
    // The control endpoint takes JSON with the path and the fault's fields, here a status of 503.
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(client->Get(path)->status, 503);
    // An empty object is refused with 400. The DELETE below clears every fault.
    EXPECT_EQ(client->Post("/_sandbox/fault", "{}", "application/json")->status, 400);
    client->Delete("/_sandbox/faults");
    EXPECT_EQ(client->Get(path)->status, 200);
}

// The request log records method, role, path, query in order and the body, in
// memory and as JSON lines in the log file; control requests are not logged.
TEST_F(SandboxTest, RequestLogRecordsQueryAndBody)
{
    // userId is sent empty and title percent-encoded. The log must keep the empty parameter as
    // present and store the title decoded.
    client->Get(pagePath("20", "default", "&userId=&pageSize=20&title=%E6%BE%9C%E5%B1%BF%20%E8%A7%86%E9%A2%91"));
    client->Post(rolePath(Role::Stat2, "appsta.js"), "session=a%40b&net=wifi", "application/x-www-form-urlencoded");
    const std::string record = R"({"clientType":"videoClient","content":"播放卡顿"})";
    client->Post(rolePath(Role::Feedback, "feedback/VClientFeedBack"), record, "application/json");
    // This control request is not logged, so only the three requests above remain.
    client->Get("/_sandbox/requests");

    auto log = server->requests();
    ASSERT_EQ(log.size(), 3u);
    const auto& page = log[0];
    EXPECT_EQ(page.method, "GET");
    EXPECT_EQ(page.role, "api");
    EXPECT_EQ(page.path, "api/homePageList");
    // target keeps the full path with the role prefix, while path drops the prefix. query keeps
    // the order of the request, so channelId comes first, as pagePath puts it.
    EXPECT_EQ(page.target, "/api/api/homePageList");
    // pagePath supplies six parameters, and userId, pageSize and title bring the count to at least
    // nine.
    ASSERT_GE(page.query.size(), 9u);
    EXPECT_EQ(page.query[0], std::make_pair(std::string("channelId"), std::string("20")));
    EXPECT_EQ(page.param("operation"), "default");
    EXPECT_TRUE(page.hasParam("userId"));
    EXPECT_EQ(page.param("userId"), "");
    EXPECT_EQ(page.param("title"), "澜屿 视频");
    EXPECT_EQ(page.status, 200);

    EXPECT_EQ(log[1].method, "POST");
    // For a form POST, param() decodes the body parameters, while body keeps the raw encoded text.
    EXPECT_EQ(log[1].param("session"), "a@b");
    EXPECT_EQ(log[1].body, "session=a%40b&net=wifi");

    EXPECT_EQ(log[2].body, record);
    // The header name is matched as given here; the range test looks up "range" in lower case.
    EXPECT_EQ(log[2].header("Content-Type"), "application/json");
    auto parsed = base::parseJson(log[2].body);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(base::getString(*parsed, "content"), "播放卡顿");

    // requests(role, path) filters the log. requestsValue gives the log as JSON, with query as an
    // object keyed by parameter name.
    EXPECT_EQ(server->requests(Role::Api, "api/homePageList").size(), 1u);
    auto value = server->requestsValue();
    EXPECT_EQ(value[0]["query"]["channelId"], "20");

    // the same records as JSON lines
    std::ifstream in(logFile);
    // The log file holds one JSON object per line. RequestRecord::fromValue reads each line back,
    // and the file must hold the same three records.
    std::vector<RequestRecord> lines;
    for (std::string line; std::getline(in, line);) {
        auto v = base::parseJson(line);
        ASSERT_TRUE(v) << line;
        lines.push_back(RequestRecord::fromValue(*v));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].param("title"), "澜屿 视频");
    EXPECT_EQ(lines[1].param("net"), "wifi");
    EXPECT_EQ(lines[2].body, record);

    // through the control endpoint too, and cleared
    auto remote = base::parseJson(client->Get("/_sandbox/requests")->body);
    // The control endpoint gives the same records as a JSON array.
    ASSERT_TRUE(remote && remote->is_array());
    EXPECT_EQ(remote->size(), 3u);
    server->clearRequests();
    EXPECT_TRUE(server->requests().empty());
    // With a count of 0 the wait is satisfied at once, even on an empty log and with 0 as the time
    // limit.
    EXPECT_TRUE(server->waitForRequests([](const RequestRecord&) { return true; }, 0, 0));
}

// Passwords, SMS codes, sessions and signatures stay in memory for the tests but never
// reach the request log file or the control endpoint.
TEST_F(SandboxTest, RequestLogMasksSecrets)
{
    // The secrets travel in several forms: form fields k and cert, query parameters skey and sid,
    // a sign inside URL-encoded JSON in a form field, and a token nested in a JSON body. The phone
    // number and the docName key are not masked and must still appear.
    client->Post(rolePath(Role::User, "api/mobileregister"), "u=13800138000&k=s3cretPw&cert=482913",
                 "application/x-www-form-urlencoded");
    client->Get(rolePath(Role::Comment, "wappost") + "?docName=x&skey=a1b2c3&sid=tok-777");
    client->Post(rolePath(Role::DevUpload, "LogReceiver/savelog"),
                 "clientInfo=%7B%22uid%22%3A%2213800138000%22%2C%22sign%22%3A%22f00dfeed%22%7D",
                 "application/x-www-form-urlencoded");
    client->Post(rolePath(Role::Feedback, "feedback/VClientFeedBack"), R"({"docName":1,"list":[{"token":"tok-888"}]})",
                 "application/json");

    auto log = server->requests();
    ASSERT_EQ(log.size(), 4u);
    // The in-memory log keeps the unmasked value for the tests.
    EXPECT_EQ(log[0].param("k"), "s3cretPw");

    std::ifstream in(logFile);
    // Reads the whole log file into one string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto remote = client->Get("/_sandbox/requests");
    ASSERT_TRUE(remote);
    // Both the file's text and the control endpoint's body are searched for every secret value.
    for (const std::string& dump : {text, remote->body}) {
        for (const char* secret : {"s3cretPw", "482913", "a1b2c3", "tok-777", "f00dfeed", "tok-888"})
            EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
        EXPECT_NE(dump.find("13800138000"), std::string::npos);
        EXPECT_NE(dump.find("docName"), std::string::npos);
    }
}

// A request that arrives while a test waits is seen by waitForRequests.
TEST_F(SandboxTest, WaitForRequestsSeesARequestFromAnotherThread)
{
    // The request is sent from another thread while the main thread is already waiting.
    std::thread sender([this] {
        httplib::Client other("127.0.0.1", port);
        other.Get(rolePath(Role::Push, "register") + "?method=put");
    });
    // Polls for a push record with method=put, with 20 as the time limit. The sender is joined
    // only after the wait, so the request can arrive during it.
    bool seen = server->waitForRequests(
        [](const RequestRecord& r) { return r.role == "push" && r.param("method") == "put"; }, 1, 20);
    sender.join();
    EXPECT_TRUE(seen);
}

TEST(SandboxServer, StartFailsOnBrokenContent)
{
    testsupport::TempHome home;
    // A truncated launch.json makes start return -1, with an error that names the file, and leaves
    // the server not running.
    sandboxtest::writeFile(home.path() + "/content/launch.json", "{\"date\": ");
    sandbox::Server::Options options;
    options.contentDir = home.path() + "/content";
    sandbox::Server server(options);
    EXPECT_EQ(server.start(0), -1);
    EXPECT_NE(server.error().find("launch.json"), std::string::npos);
    EXPECT_FALSE(server.isRunning());

    sandbox::Server::Options missing;
    missing.contentDir = home.path() + "/nowhere";
    sandbox::Server none(missing);
    // A content folder that does not exist also makes start fail.
    EXPECT_EQ(none.start(0), -1);
}

TEST(SandboxServer, StopsAndStartsAgain)
{
    sandbox::Server server;
    // start(0) asks for any free port and returns the port it got, or -1 on failure.
    int port = server.start(0);
    ASSERT_GT(port, 0) << server.error();
    server.stop();
    EXPECT_FALSE(server.isRunning());
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    // After stop, a connection to the old port fails within the 1-second connection timeout.
    EXPECT_FALSE(client.Get("/api/api/launchApp"));
    // The same Server object can be started again. port() gives the new port, which may differ
    // from the first one.
    ASSERT_GT(server.start(0), 0);
    EXPECT_EQ(httplib::Client("127.0.0.1", server.port()).Get("/api/api/launchApp")->status, 200);
}
