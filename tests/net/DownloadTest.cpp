/*
 * Runs net::Session downloads against a local test server and checks the ResumeData encoding used
 * to continue them. Journal records each callback of a download task in order, along with what it
 * carried. Each test can then check the event order, byte counts, error and resume data. The tests
 * cover atomic writes to a destination, resuming a cut transfer with Range and If-Range, pause
 * versus plain cancel, and servers that ignore or refuse a range. They also cover partial files
 * that already hold the whole body, and links at the partial file or at the tmp folder. The
 * ResumeData tests check round trips, the older plist layout, and that a temp file name is cut
 * down to its last component.
 */
#include "tests/net/NetFixture.h"

#include "platform/base/AppHome.h"
#include "platform/net/ResumeData.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using nettest::NetTest;
using nettest::patternBody;

namespace {

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a download task reported, in order.
struct Journal {
    std::vector<std::string> events;
    // These start values mean "no call yet": lastTotal -1 also gates the single "data" event, and
    // resumedAt stays -1 when a task starts over.
    int64_t lastTotal = -1;
    // It starts at -2, so a check against 1000 fails if no write was ever reported.
    int64_t lastExpected = -2;
    int64_t resumedAt = -1;
    std::string finishedBody;
    std::optional<net::Error> error;
    std::optional<std::string> resumeData;
    bool completed = false;

    net::DownloadTask::Callbacks callbacks()
    {
        net::DownloadTask::Callbacks c;
        c.didResume = [this](int64_t offset, int64_t) {
            resumedAt = offset;
            events.push_back("resume");
        };
        c.didReceiveResponse = [this](const net::Response& response) {
            events.push_back("response " + std::to_string(response.status));
        };
        c.didWriteData = [this](int64_t, int64_t total, int64_t expected) {
            // Only the first write adds "data", so the event list has one entry per kind however
            // many chunks arrive.
            if (lastTotal < 0)
                events.push_back("data");
            lastTotal = total;
            lastExpected = expected;
        };
        c.didFinishDownloading = [this](const std::string& location, const net::Response&) {
            // The finished file is read while the callback runs, and its content is kept for the
            // body check.
            finishedBody = readFile(location);
            events.push_back("finish");
        };
        c.didComplete = [this](const net::Response&, const std::optional<net::Error>& e,
                               const std::optional<std::string>& data) {
            error = e;
            resumeData = data;
            completed = true;
            events.push_back("complete");
        };
        return c;
    }
};

} // namespace

TEST_F(NetTest, DownloadToFileIsAtomic)
{
    net::Session session;
    std::string destination = base::AppHome::caches() + "/Video/clip.mp4";
    std::optional<net::Error> error;
    bool done = false;
    // The destination's folder under caches is given directly; no temp file may remain once the
    // callback has fired.
    session.download(net::Request::get(server.url("/file")), destination, [&](const net::Response& r, const auto& e) {
        error = e;
        done = true;
        EXPECT_EQ(r.status, 200);
    });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(readFile(destination), patternBody());
    EXPECT_EQ(tmpFileCount(), 0u);

    // A transfer cut short, or a 404, leaves nothing behind: no destination, no partial file.
    for (std::string path : {"/cut", "/status/404"}) {
        // Each path is tried with the same session against a fresh target name.
        SCOPED_TRACE(path);
        std::string target = base::AppHome::caches() + "/Video/other.mp4";
        done = false;
        session.download(net::Request::get(server.url(path)), target, [&](const auto&, const auto& e) {
            error = e;
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(error);
        // The cut transfer reports NetworkConnectionLost and the 404 reports BadServerResponse;
        // neither creates the target.
        EXPECT_EQ(error->code, path == "/cut" ? net::Error::NetworkConnectionLost : net::Error::BadServerResponse);
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_EQ(tmpFileCount(), 0u);
    }
}

TEST_F(NetTest, CutDownloadResumesWithRange)
{
    net::Session session;
    Journal first;
    auto task = session.downloadTask(net::Request::get(server.url("/cut")), first.callbacks());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return first.completed; }));
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->code, net::Error::NetworkConnectionLost);
    ASSERT_TRUE(first.resumeData);
    auto data = net::ResumeData::decode(*first.resumeData);
    ASSERT_TRUE(data);
    // /cut stops after 400 bytes of the 1000-byte pattern and sends the tag "v1". The temp file
    // named in the resume data holds exactly those 400 bytes.
    EXPECT_EQ(data->bytesReceived, 400);
    EXPECT_EQ(data->entityTag, "\"v1\"");
    EXPECT_EQ(readFile(data->tempFilePath()), patternBody().substr(0, 400));

    // The same bytes from the server that serves ranges: only the rest is fetched.
    data->url = server.url("/file");
    Journal second;
    // The url now points at /file, which serves ranges. The second task sends Range bytes=400-
    // with If-Range "v1", gets a 206 and reports resuming at 400 with totals of 1000.
    auto resumed = session.downloadTask(data->encode(), second.callbacks());
    resumed->resume();
    ASSERT_TRUE(waitFor([&] { return second.completed; }));
    ASSERT_FALSE(second.error) << second.error->message;
    EXPECT_EQ(second.finishedBody, patternBody());
    EXPECT_EQ(second.resumedAt, 400);
    EXPECT_EQ(second.lastTotal, 1000);
    EXPECT_EQ(second.lastExpected, 1000);
    // the headers are told before the first bytes
    EXPECT_EQ(second.events, (std::vector<std::string>{"resume", "response 206", "data", "finish", "complete"}));
    auto seen = server.seen();
    EXPECT_EQ(seen.back().header("Range"), "bytes=400-");
    EXPECT_EQ(seen.back().header("If-Range"), "\"v1\"");
    EXPECT_EQ(tmpFileCount(), 0u);
}

TEST_F(NetTest, ALinkOrASecondNamePlantedAtThePartialFileIsNeverWrittenThrough)
{
    net::Session session;
    Journal first;
    auto task = session.downloadTask(net::Request::get(server.url("/cut")), first.callbacks());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return first.completed; }));
    ASSERT_TRUE(first.resumeData);
    auto data = net::ResumeData::decode(*first.resumeData);
    ASSERT_TRUE(data);
    data->url = server.url("/file");
    // This is the path the second task would append to if it resumed.
    std::string partial = data->tempFilePath();

    std::string outsideFolder = base::AppHome::root() + "/../outside-" + std::to_string(getpid());
    std::filesystem::create_directories(outsideFolder);
    std::string outside = outsideFolder + "/precious";
    const std::string precious(600, 'p'); // longer than the partial file, as a resume would expect
    auto plantLink = [&] { return symlink(outside.c_str(), partial.c_str()) == 0; };
    auto plantHardLink = [&] { return link(outside.c_str(), partial.c_str()) == 0; };
    // Each pass puts a link at the partial file's name, first a symbolic link and then a hard
    // link, to a file outside the app folder. The resume must start over in its own file, leaving
    // resumedAt at -1 and the outside file's 600 bytes unchanged.
    for (const auto& plant : {std::function<bool()>(plantLink), std::function<bool()>(plantHardLink)}) {
        {
            // The outside file is rewritten before each pass, so both passes start from the same
            // 600 bytes.
            std::ofstream(outside, std::ios::binary) << precious;
        }
        ::unlink(partial.c_str());
        // symlink and link fail if the name exists, so the partial file or the previous pass's
        // link is unlinked first.
        ASSERT_TRUE(plant());

        Journal second;
        auto resumed = session.downloadTask(data->encode(), second.callbacks());
        resumed->resume();
        ASSERT_TRUE(waitFor([&] { return second.completed; }));
        ASSERT_FALSE(second.error) << second.error->message;
        // started over in a file of its own
        EXPECT_EQ(second.finishedBody, patternBody());
        EXPECT_EQ(second.resumedAt, -1);
        EXPECT_EQ(readFile(outside), precious);
        EXPECT_EQ(tmpFileCount(), 0u);
    }
    std::filesystem::remove_all(outsideFolder);
}

TEST_F(NetTest, ADownloadNeverWritesThroughALinkedTmpFolder)
{
    const std::string tmp = base::AppHome::tmp();
    const std::string outsideFolder = base::AppHome::root() + "/../outside-tmp-" + std::to_string(getpid());
    std::filesystem::create_directories(outsideFolder);
    std::filesystem::remove_all(tmp);
    // tmp is replaced by a link to a folder outside the app. The download must fail with
    // CannotCreateFile and leave that folder empty.
    std::filesystem::create_directory_symlink(outsideFolder, tmp);

    net::Session session;
    Journal journal;
    auto task = session.downloadTask(net::Request::get(server.url("/file")), journal.callbacks());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return journal.completed; }));
    ASSERT_TRUE(journal.error);
    EXPECT_EQ(journal.error->code, net::Error::CannotCreateFile);
    EXPECT_TRUE(std::filesystem::is_empty(outsideFolder));

    std::filesystem::remove(tmp);
    std::filesystem::remove_all(outsideFolder);
    Journal again;
    auto next = session.downloadTask(net::Request::get(server.url("/file")), again.callbacks());
    next->resume();
    ASSERT_TRUE(waitFor([&] { return again.completed; }));
    // Once the link is removed, the same session completes the next download normally.
    EXPECT_FALSE(again.error);
    EXPECT_EQ(again.finishedBody, patternBody());
}

TEST_F(NetTest, PauseProducesResumeDataAndTheDownloadContinues)
{
    net::Session session;
    Journal first;
    std::optional<std::string> paused;
    bool pauseAnswered = false;
    auto task = session.downloadTask(net::Request::get(server.url("/slow")), first.callbacks());
    task->resume();
    // /slow has sent 400 of its 1000 bytes when the pause is asked for.
    ASSERT_TRUE(waitFor([&] { return first.lastTotal == 400; }));
    EXPECT_EQ(first.lastExpected, 1000);
    ASSERT_TRUE(task->currentResumeData());
    // The resume data is handed over before didComplete. The completion then reports Cancelled
    // with the same data, and one temp file stays for the resume.
    task->cancelByProducingResumeData([&](const std::optional<std::string>& data) {
        paused = data;
        pauseAnswered = true;
        EXPECT_FALSE(first.completed); // the data comes before the completion
    });
    ASSERT_TRUE(waitFor([&] { return first.completed; }));
    ASSERT_TRUE(pauseAnswered);
    ASSERT_TRUE(paused);
    EXPECT_EQ(first.error->code, net::Error::Cancelled);
    EXPECT_EQ(first.resumeData, paused);
    EXPECT_EQ(tmpFileCount(), 1u);
    server.release();

    Journal second;
    session.downloadTask(*paused, second.callbacks())->resume();
    ASSERT_TRUE(waitFor([&] { return second.completed; }));
    ASSERT_FALSE(second.error) << second.error->message;
    EXPECT_EQ(second.finishedBody, patternBody());
    // The paused task's data continues from byte 400 rather than starting over.
    EXPECT_EQ(second.resumedAt, 400);
}

TEST_F(NetTest, PlainCancelDropsThePartialFile)
{
    net::Session session;
    Journal journal;
    auto task = session.downloadTask(net::Request::get(server.url("/slow")), journal.callbacks());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return journal.lastTotal == 400; }));
    // A plain cancel gives no resume data. The temp file count is polled because its removal may
    // finish after the completion callback.
    task->cancel();
    ASSERT_TRUE(waitFor([&] { return journal.completed; }));
    EXPECT_EQ(journal.error->code, net::Error::Cancelled);
    EXPECT_FALSE(journal.resumeData);
    ASSERT_TRUE(waitFor([&] { return tmpFileCount() == 0; }));
}

TEST_F(NetTest, ResumeDataWithoutItsPartialFileStartsOverAndBadDataFails)
{
    net::Session session;
    net::ResumeData data;
    data.url = server.url("/file");
    // The data claims 500 bytes in a temp file that does not exist. The task starts over with no
    // Range header, and resumedAt stays -1.
    data.tempFileName = "Download_gone.tmp";
    data.bytesReceived = 500;
    data.entityTag = "\"v1\"";
    Journal journal;
    session.downloadTask(data.encode(), journal.callbacks())->resume();
    ASSERT_TRUE(waitFor([&] { return journal.completed; }));
    ASSERT_FALSE(journal.error);
    EXPECT_EQ(journal.finishedBody, patternBody());
    EXPECT_EQ(journal.resumedAt, -1);
    EXPECT_FALSE(server.seen().back().hasHeader("Range"));

    Journal bad;
    // Text that is not resume data fails with UnsupportedUrl instead of starting any request.
    session.downloadTask("not resume data", bad.callbacks())->resume();
    ASSERT_TRUE(waitFor([&] { return bad.completed; }));
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code, net::Error::UnsupportedUrl);
}

TEST_F(NetTest, ServerThatIgnoresOrRefusesTheRangeStartsTheFileOver)
{
    net::Session session;
    // A stale 400-byte file of 'x' is offered for resuming each time. Either way the finished body
    // must be the pattern, not a mix with the stale bytes.
    for (std::string path : {"/norange", "/range416"}) {
        SCOPED_TRACE(path);
        net::ResumeData data;
        data.url = server.url(path);
        data.tempFileName = "Download_stale.tmp";
        data.entityTag = "\"v1\"";
        {
            std::ofstream stale(data.tempFilePath(), std::ios::binary);
            stale << std::string(400, 'x');
        }
        size_t before = server.seenCount();
        Journal journal;
        session.downloadTask(data.encode(), journal.callbacks())->resume();
        ASSERT_TRUE(waitFor([&] { return journal.completed; }));
        ASSERT_FALSE(journal.error) << journal.error->message;
        EXPECT_EQ(journal.finishedBody, patternBody());
        EXPECT_EQ(journal.lastTotal, 1000);
        auto seen = server.seen();
        // /norange answers the ranged request with the full body, so there is one request and a
        // resume at offset 0. /range416 refuses with 416 and is asked again, so there are two
        // requests, the second without Range.
        ASSERT_EQ(seen.size(), before + (path == "/norange" ? 1 : 2));
        EXPECT_EQ(seen[before].header("Range"), "bytes=400-");
        EXPECT_FALSE(seen.back().hasHeader("Range") && path == "/range416");
        if (path == "/norange") {
            EXPECT_EQ(journal.resumedAt, 0);
        }
        EXPECT_EQ(tmpFileCount(), 0u);
    }
}

TEST(ResumeDataTest, RoundTripsAndNeverNamesAFileOutsideTmp)
{
    net::ResumeData data;
    // The url and tag hold characters that must be escaped in the encoded text, so the round trip
    // checks the escaping.
    data.url = "http://127.0.0.1/a?b=1&c=<2>";
    data.tempFileName = "Download_1.tmp";
    data.bytesReceived = 1234;
    data.entityTag = "\"e&t\"";
    data.lastModified = "Tue, 14 Nov 2023 22:13:20 GMT";
    std::string text = data.encode();
    EXPECT_NE(text.find("<key>NSURLSessionResumeInfoTempFileName</key>"), std::string::npos);
    auto back = net::ResumeData::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->url, data.url);
    EXPECT_EQ(back->tempFileName, data.tempFileName);
    EXPECT_EQ(back->bytesReceived, 1234);
    EXPECT_EQ(back->entityTag, data.entityTag);
    EXPECT_EQ(back->lastModified, data.lastModified);

    // Only the last path component survives decoding, so "../../etc/passwd" becomes "passwd". A
    // name of ".." alone leaves nothing and is rejected.
    data.tempFileName = "../../etc/passwd";
    back = net::ResumeData::decode(data.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tempFileName, "passwd");
    data.tempFileName = "..";
    EXPECT_FALSE(net::ResumeData::decode(data.encode()));
    // Empty text, a plist without the expected keys, and non-text bytes all fail to decode.
    EXPECT_FALSE(net::ResumeData::decode(""));
    EXPECT_FALSE(net::ResumeData::decode("<plist><dict><key>x</key></dict></plist>"));
    EXPECT_FALSE(net::ResumeData::decode("\x01\x02 binary"));
}

TEST(ResumeDataTest, ReadsEarlierResumeFilesAndKeepsDataWhenAValidatorCannotBeWritten)
{
    // As earlier versions wrote it: with a DOCTYPE, the validators after the byte count.
    const std::string earlier = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n<dict>\n"
                                "\t<key>NSURLSessionDownloadURL</key>\n\t<string>http://h/a?b=1&amp;c=2</string>\n"
                                "\t<key>NSURLSessionResumeInfoTempFileName</key>\n\t<string>Download_7.tmp</string>\n"
                                "\t<key>NSURLSessionResumeBytesReceived</key>\n\t<integer>99</integer>\n"
                                "\t<key>NSURLSessionResumeEntityTag</key>\n\t<string>\"v1\"</string>\n"
                                "</dict>\n</plist>\n";
    auto back = net::ResumeData::decode(earlier);
    ASSERT_TRUE(back);
    // The &amp; in the stored url is unescaped back to &.
    EXPECT_EQ(back->url, "http://h/a?b=1&c=2");
    EXPECT_EQ(back->tempFileName, "Download_7.tmp");
    EXPECT_EQ(back->bytesReceived, 99);
    // With only an entity tag stored, validator() returns that tag.
    EXPECT_EQ(back->validator(), "\"v1\"");

    // A server's validator that is not UTF-8 is dropped; the rest still resumes.
    back->entityTag = "\"\xff\xfe\"";
    // Encoding drops the tag that is not UTF-8; the decoded copy keeps the name and byte count and
    // has an empty validator.
    auto again = net::ResumeData::decode(back->encode());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->tempFileName, "Download_7.tmp");
    EXPECT_EQ(again->bytesReceived, 99);
    EXPECT_EQ(again->validator(), "");
}

// A partial file that already holds the whole resource (the process ended between the last
// byte and the finish): the server's 416 for the range past its end finishes the download
// with that file; a partial file of another size starts over.
TEST_F(NetTest, AWholePartialFileFinishesOnTheServersRefusal)
{
    net::Session session;
    // With all 1000 bytes held, one request for bytes=1000- gets a 416 and the held file finishes.
    // With 999 bytes of 'x', the request for bytes=999- is followed by a full second request.
    for (size_t held : {size_t(1000), size_t(999)}) {
        SCOPED_TRACE(held);
        net::ResumeData data;
        data.url = server.url("/whole416");
        data.tempFileName = "Download_whole.tmp";
        {
            std::ofstream partial(data.tempFilePath(), std::ios::binary);
            partial << (held == 1000 ? patternBody() : std::string(held, 'x'));
        }
        size_t before = server.seenCount();
        Journal journal;
        session.downloadTask(data.encode(), journal.callbacks())->resume();
        ASSERT_TRUE(waitFor([&] { return journal.completed; }));
        ASSERT_FALSE(journal.error) << journal.error->message;
        EXPECT_EQ(journal.finishedBody, patternBody());
        auto seen = server.seen();
        ASSERT_EQ(seen.size(), before + (held == 1000 ? 1 : 2));
        EXPECT_EQ(seen[before].header("Range"), "bytes=" + std::to_string(held) + "-");
        EXPECT_EQ(tmpFileCount(), 0u);
    }
}
