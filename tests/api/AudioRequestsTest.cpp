// The audio home, a column's programme pages, a programme's audio pages and a column's details.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/api/NetFailure.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"

using namespace apitest;

namespace {

constexpr const char* kHomePath = "fm/read/fmd/video/index.html";
constexpr const char* kColumnsPath = "fm/read/fmd/video/ios/getProgramList_v1.html";
constexpr const char* kAudiosPath = "fm/read/fmd/video/ios/getProgramAudioList_v1.html";

std::string detailsPath(const std::string& pid)
{
    return "fm/read/fmd/video/ios/" + pid + "/getProgramDetails_v1.html";
}

// Dereferences the parse result without a check, so it is only given well-formed literals; a bad
// literal would fail before any test runs.
base::Value json(const char* text)
{
    return *base::parseJson(text);
}

// What one audio callback received: rows (or nothing), the failure text, the count.
struct AudioResult {
    int calls = 0;
    // For the home this is banners plus cards, for details 1 or 0, and for the lists the size of
    // the rows alternative.
    size_t rows = 0;
    std::optional<std::string> failure;
    int64_t count = 0;
};

enum class AudioRequest { Home, Columns, Audios, Details };

class AudioRequestsTest : public ApiStoreTest {
protected:
    // Starts one request, optionally cancels it at once, waits for its task and drains the main
    // loop, then returns what the single callback saw; parameters are ignored for the home
    // request.
    AudioResult run(AudioRequest which, const base::Value& parameters, bool cancel = false)
    {
        auto result = std::make_shared<AudioResult>();
        // The generic lambda fits both requestFMColumnList and requestFMDetailList, whose results
        // are variants with a string failure alternative; anything else is read as the rows at
        // index 0.
        auto list = [result](const auto& rowsOrFailure, int64_t count) {
            ++result->calls;
            result->count = count;
            if (const auto* failure = std::get_if<std::string>(&rowsOrFailure))
                result->failure = *failure;
            else
                result->rows = std::get<0>(rowsOrFailure).size();
        };
        // The task can be null, because details with an unusable programme id call back at once
        // and start nothing (see ProgrammeIdStaysOneSegment), so waiting is guarded.
        std::shared_ptr<net::Task> task;
        switch (which) {
        case AudioRequest::Home:
            task = CommonNetwork::requestRecommendFM(
                nullptr, 0,
                [result](FMRecommendBodyList body, FMRecommendHeaderList header, std::optional<std::string> failure) {
                    ++result->calls;
                    result->rows = body.size() + header.size();
                    result->failure = failure;
                });
            break;
        case AudioRequest::Columns: task = CommonNetwork::requestFMColumnList(parameters, list); break;
        case AudioRequest::Audios: task = CommonNetwork::requestFMDetailList(parameters, list); break;
        case AudioRequest::Details:
            task = CommonNetwork::requestFMColumnInfo(parameters, [result](std::shared_ptr<FMColumnInfo> info) {
                ++result->calls;
                result->rows = info ? 1 : 0;
            });
            break;
        }
        if (task) {
            // The cancel comes before the main loop runs; the Cancel test adds a 2 s delay so the
            // reply cannot arrive first.
            if (cancel)
                task->cancel();
            EXPECT_TRUE(waitForTask(task));
        }
        // Drained after completion so that a callback posted after the task finishes still lands
        // before the count is checked.
        base::RunLoop::main().drain();
        EXPECT_EQ(result->calls, 1);
        return *result;
    }

    // Counts stored column rows by entity name, which shows whether a page replaced or added to
    // what was stored.
    size_t storedColumns() { return OrvelDB::context().count(FMColumnList::kEntityName); }
};

// Two pages of the same column "n1"; all values are strings here, unlike the numeric pagenum in
// WhatTheSandboxSees.
const base::Value kColumnPage1 = json(R"({"cid": "n1", "pagenum": "1", "listtype": "1"})");
const base::Value kColumnPage2 = json(R"({"cid": "n1", "pagenum": "2", "listtype": "1"})");
const base::Value kAudioPage1 = json(R"({"pid": "p101", "pagenum": "1", "listorder": "desc"})");
const base::Value kDetails = json(R"({"pid": "p101"})");

} // namespace

// Path, method and query: no query for the home (whatever its arguments) and the
// details, whose programme id goes into the path; the caller's dictionaries as they stand.
TEST_F(AudioRequestsTest, WhatTheSandboxSees)
{
    struct Case {
        AudioRequest which;
        base::Value parameters;
        std::string path;
        std::string query;
    };
    // The Audios case passes pagenum as the number 3 and expects "pagenum=3", and a numeric pid
    // 102 becomes the segment "102", so numbers are sent as their decimal text.
    const std::vector<Case> cases = {
        {AudioRequest::Home, base::Value(), kHomePath, ""},
        {AudioRequest::Columns, kColumnPage2, kColumnsPath, "cid=n1&pagenum=2&listtype=1"},
        {AudioRequest::Audios, json(R"({"pid": "p101", "pagenum": 3, "listorder": "desc"})"), kAudiosPath,
         "pid=p101&pagenum=3&listorder=desc"},
        {AudioRequest::Details, kDetails, detailsPath("p101"), ""},
        {AudioRequest::Details, json(R"({"pid": 102})"), detailsPath("102"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + "?" + c.query);
        // Cleared per case so that the single-request check counts only the request made by this
        // case.
        server->clearRequests();
        run(c.which, c.parameters);
        ASSERT_EQ(server->requests().size(), 1u);
        auto request = server->requests()[0];
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(queryText(request), c.query);
    }
}

// The audio home stores banners and cards; a column's first page replaces the stored
// columns and a later one adds to them; audio pages name every resource after the
// programme's first episode; details come back stored.
TEST_F(AudioRequestsTest, GoodReplies)
{
    // The home reply gives 3 banners and 3 cards, so the callback's rows are 3 + 3 = 6.
    auto home = run(AudioRequest::Home, base::Value());
    EXPECT_FALSE(home.failure);
    EXPECT_EQ(FMRecommendHeader::getFMRecommendHeader().size(), 3u);
    auto cards = FMRecommendBody::getFMRecommendBodyInfos();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(home.rows, 6u);

    // The first page holds 10 rows of a total count of 12, so the second page holds the remaining
    // 2 and 10 + 2 = 12 are stored.
    auto first = run(AudioRequest::Columns, kColumnPage1);
    EXPECT_EQ(first.rows, 10u);
    EXPECT_EQ(first.count, 12);
    auto second = run(AudioRequest::Columns, kColumnPage2);
    EXPECT_EQ(second.rows, 2u);
    EXPECT_EQ(storedColumns(), 12u);
    run(AudioRequest::Columns, kColumnPage1);
    EXPECT_EQ(storedColumns(), 10u) << "a first page replaces";

    std::vector<std::shared_ptr<FMResourceInfo>> audios;
    // std::get<0> throws if the failure alternative arrives; a good reply gives 10 rows and a
    // total of 14.
    auto task = CommonNetwork::requestFMDetailList(kAudioPage1, [&](CommonNetwork::FMDetailListResult r, int64_t n) {
        EXPECT_EQ(n, 14);
        audios = std::get<0>(r);
    });
    ASSERT_TRUE(waitForTask(task));
    ASSERT_EQ(audios.size(), 10u);
    // With listorder "desc" and 14 episodes, the first row is episode 014.
    EXPECT_EQ(audios[0]->source_id(), "p101_014") << "newest first";
    EXPECT_EQ(audios[9]->firstName(), audios[0]->title());
    ASSERT_TRUE(audios[0]->getMP3FMFileInfo());
    EXPECT_TRUE(audios[0]->getMP3FMFileInfo()->filePath().ends_with(".mp3"));

    std::shared_ptr<FMColumnInfo> details;
    task = CommonNetwork::requestFMColumnInfo(kDetails, [&](std::shared_ptr<FMColumnInfo> d) { details = d; });
    ASSERT_TRUE(waitForTask(task));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->columnInfo_id(), "p101");
    EXPECT_EQ(details->programName(), "早安澜屿");
}

// What each callback gets for each kind of reply; stored audio rows stay through them.
TEST_F(AudioRequestsTest, Outcomes)
{
    // Seeds the store with 3 banners, 3 cards and 10 columns; every case below checks that these
    // counts survive, whatever the reply.
    run(AudioRequest::Home, base::Value());
    run(AudioRequest::Columns, kColumnPage1);
    // Replies that parse but lack the expected lists give NullError, while malformed JSON, a 500
    // and a time-out give RequestError.
    const auto null = std::optional<std::string>(NetFailure::NullError);
    const auto error = std::optional<std::string>(NetFailure::RequestError);
    struct Case {
        Outcome outcome;
        std::string body; // for a wrong shape
        std::optional<std::string> listFailure;
        std::optional<std::string> homeFailure;
        bool usable;
    };
    // Both dictionary cases parse but carry no usable lists, so they fail the same way as a bare
    // array.
    const std::vector<Case> cases = {
        {Outcome::Good, "", std::nullopt, std::nullopt, true},
        {Outcome::WrongShape, "[]", null, null, false},
        {Outcome::EmptyObject, "", null, null, false},
        // a dictionary without its lists, or with lists of another kind
        {Outcome::WrongShape, R"({"data": {"count": 3, "reListCount": 3}, "header": [], "body": []})", null, null,
         false},
        {Outcome::WrongShape, R"({"data": {"reList": "x", "list": {}}, "header": "x", "body": {}})", null, null, false},
        {Outcome::Malformed, "", error, error, false},
        {Outcome::Status500, "", error, error, false},
        {Outcome::Timeout, "", error, error, false},
    };
    const std::vector<std::pair<AudioRequest, std::string>> requests = {{AudioRequest::Home, kHomePath},
                                                                        {AudioRequest::Columns, kColumnsPath},
                                                                        {AudioRequest::Audios, kAudiosPath},
                                                                        {AudioRequest::Details, detailsPath("p101")}};
    // Each of the 8 cases runs against each of the 4 requests, which makes 32 runs; Good installs
    // no fault.
    for (const auto& [which, path] : requests) {
        for (const auto& c : cases) {
            SCOPED_TRACE(path + ": " + outcomeName(c.outcome) + " " + c.body);
            applyOutcome(sandbox::rolePath(sandbox::Role::Api, path), c.outcome, c.body);
            // The home gets kDetails from this chain, but run never passes parameters to the home
            // request.
            auto parameters = which == AudioRequest::Columns ? kColumnPage1
                : which == AudioRequest::Audios              ? kAudioPage1
                                                             : kDetails;
            auto result = run(which, parameters);
            // The details callback carries no failure text, only the info or null, so only its row
            // count is checked.
            if (which == AudioRequest::Details) {
                EXPECT_EQ(result.rows, c.usable ? 1u : 0u);
            } else {
                EXPECT_EQ(result.failure, which == AudioRequest::Home ? c.homeFailure : c.listFailure);
                EXPECT_EQ(result.rows > 0, c.usable);
            }
            EXPECT_EQ(FMRecommendHeader::getFMRecommendHeader().size(), 3u);
            EXPECT_EQ(FMRecommendBody::getFMRecommendBodyInfos().size(), 3u);
            EXPECT_EQ(storedColumns(), 10u);
            // Faults stay on a path until cleared, and a time-out case leaves every client
            // time-out cut to a fiftieth, so both are reset before the next case.
            server->clearFaults();
            CommonNetwork::setTimeoutScale(1);
        }
    }
}

// A cancel: the home says so; the lists report a failure; the details nothing.
TEST_F(AudioRequestsTest, Cancel)
{
    struct Case {
        AudioRequest which;
        std::string path;
        base::Value parameters;
        std::optional<std::string> failure;
    };
    // The home reports RequestCancel, the lists report RequestError, and details leave failure
    // unset because their callback never sets it.
    const std::vector<Case> cases = {
        {AudioRequest::Home, kHomePath, base::Value(), NetFailure::RequestCancel},
        {AudioRequest::Columns, kColumnsPath, kColumnPage1, NetFailure::RequestError},
        {AudioRequest::Audios, kAudiosPath, kAudioPage1, NetFailure::RequestError},
        {AudioRequest::Details, detailsPath("p101"), kDetails, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The reply is held 2 s so that the cancel in run takes effect before any reply.
        server->setFault(sandbox::rolePath(sandbox::Role::Api, c.path), sandbox::Fault{.delay = 2});
        auto result = run(c.which, c.parameters, true);
        EXPECT_EQ(result.rows, 0u);
        EXPECT_EQ(result.failure, c.failure);
    }
}

// The programme id is one path segment: characters that would reshape the address are
// percent-encoded, and ids that name a folder (or none) send nothing.
TEST_F(AudioRequestsTest, ProgrammeIdStaysOneSegment)
{
    struct Case {
        const char* parameters;
        std::optional<std::string> url; // the address asked for, below the API host
    };
    // The characters '/', '?' and '#' are escaped as %2F, %3F and %23; once its slashes are
    // escaped, "../../api/launchApp" is a single segment, while ".", "..", an empty id, a
    // non-string id, no id and non-dictionary parameters are refused.
    const std::vector<Case> cases = {
        {R"({"pid": "a/b?c#d"})", "fm/read/fmd/video/ios/a%2Fb%3Fc%23d/getProgramDetails_v1.html"},
        {R"({"pid": "../../api/launchApp"})",
         "fm/read/fmd/video/ios/..%2F..%2Fapi%2FlaunchApp/getProgramDetails_v1.html"},
        {R"({"pid": ".."})", std::nullopt},
        {R"({"pid": "."})", std::nullopt},
        {R"({"pid": ""})", std::nullopt},
        {R"({"pid": ["p101"]})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        std::vector<std::shared_ptr<FMColumnInfo>> calls;
        auto task = CommonNetwork::requestFMColumnInfo(json(c.parameters),
                                                       [&](std::shared_ptr<FMColumnInfo> d) { calls.push_back(d); });
        // A refused id gives no task and a synchronous callback with null.
        if (!c.url) {
            EXPECT_FALSE(task);
            ASSERT_EQ(calls.size(), 1u) << "called back at once";
            EXPECT_FALSE(calls[0]);
            continue;
        }
        ASSERT_TRUE(task);
        // Compares the whole address built for the Api host role, so the escaping can be checked
        // exactly.
        EXPECT_EQ(task->originalRequest().url, ApiHosts::url(HostRole::Api, *c.url));
        ASSERT_TRUE(waitForTask(task));
        ASSERT_EQ(calls.size(), 1u);
        // Accepted ids still give the callback null.
        EXPECT_FALSE(calls[0]);
    }
    // No case reached api/launchApp, so an escaped id never left its segment.
    EXPECT_TRUE(seen(sandbox::Role::Api, "api/launchApp").empty());
}
