/*
 * These tests run ImageLoader and ImageCache against ImageServer, a local HTTP server that counts
 * requests per path. It serves known pictures, broken bodies, a 404, an oversized body and a reply
 * that blocks until released. A view asked to load a URL shows the placeholder at once, then the
 * picture once the load completes, which the tests await with waitFor. The shared loader's cache
 * keeps images in memory and on disk. The tests check sharing of one fetch among views,
 * cancellation when views rebind, a rest period before a failed address is asked again, memory and
 * disk budgets, and decoding large pictures at the size shown.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/Digest.h"
#include "platform/base/Files.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/base/DeviceProfile.h"
#include "tests/support/TestEnv.h"
#include "tests/ui/ImageTestSupport.h"

using namespace ui;
using imagetest::Rgba;

namespace {

// Opaque ARGB words the served PNGs decode to.
constexpr uint32_t kRedPixel = 0xFFFF0000u;
constexpr uint32_t kBluePixel = 0xFF0000FFu;
constexpr uint32_t kGreenPixel = 0xFF00FF00u;

// A picture server on a free loopback port; "/slow.png" waits until released.
class ImageServer {
public:
    // Registers every handler, binds a free loopback port and listens on its own thread. It spins
    // until the server runs, so url() is usable once construction returns.
    ImageServer()
    {
        auto png = [](Rgba c) { return imagetest::png(8, 8, c); };
        serve("/red.png", png({255, 0, 0, 255}));
        serve("/blue.png", png({0, 0, 255, 255}));
        std::string full = png({1, 2, 3, 255});
        serve("/truncated.png", full.substr(0, full.size() / 2));
        serve("/empty.png", "");
        serve("/text.png", "<html>not a picture</html>");
        serve("/anim.gif", imagetest::gif(4, 4, {{255, 0, 0, 255}, {0, 255, 0, 255}}, {10, 20}), "image/gif");
        // 19 million pixels of one colour: small on the wire, 77 MB decoded whole
        m_server.Get("/huge.jpg", [this](const httplib::Request&, httplib::Response& res) {
            count("/huge.jpg");
            // Static, so the large JPEG is encoded once and reused by every later request in the
            // process.
            static const std::string huge = imagetest::jpeg(4400, 4400, {200, 40, 40, 255});
            res.set_content(huge, "image/jpeg");
        });
        // over the 20 MB a picture may have
        m_server.Get("/toolarge.jpg", [this](const httplib::Request&, httplib::Response& res) {
            count("/toolarge.jpg");
            // 30 MiB of filler, over the size a picture may have.
            res.set_content(std::string(30u << 20, 'x'), "image/jpeg");
        });
        m_server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/slow.png");
            std::unique_lock<std::mutex> lock(m_mutex);
            // The wait releases m_mutex while blocked, so count() and requests() keep working
            // until release() sets the flag.
            m_cond.wait(lock, [this] { return m_released; });
            res.set_content(imagetest::png(8, 8, {0, 255, 0, 255}), "image/png");
        });
        m_server.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/missing.png");
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        // one request a connection: stopping the server then waits for no idle keep-alive
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ImageServer()
    {
        // The blocked /slow.png handler must be released first, or stopping the server and joining
        // its thread could wait on it.
        release();
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int requests(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // operator[] inserts 0, so a path never asked gives 0.
        return m_counts[path];
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cond.notify_all();
    }

private:
    void serve(const std::string& path, std::string body, const char* type = "image/png")
    {
        // Path, body and type are captured by value, so each handler keeps its own reply after
        // serve returns.
        m_server.Get(path, [this, path, body, type](const httplib::Request&, httplib::Response& res) {
            count(path);
            res.set_content(body, type);
        });
    }
    void count(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[path];
    }
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_released = false;
    std::map<std::string, int> m_counts;
};

class ImageLoaderTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Failures remembered from an earlier test would otherwise suppress requests in this one.
        ImageLoader::shared().forgetFailures();
        server = std::make_unique<ImageServer>();
    }
    void TearDown() override
    {
        // Loads are cancelled before the server is destroyed.
        ImageLoader::shared().cancelAll();
        server.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<ImageServer> server;
    std::shared_ptr<Image> placeholder = Image::fromColor(Color::white(0.9), {8, 8});
};

} // namespace

TEST_F(ImageLoaderTest, PlaceholderThenImageKeptInBothCaches)
{
    auto view = View::make<ImageView>(Rect(0, 0, 40, 40));
    std::string url = server->url("/red.png");
    int calls = 0;
    // The completion runs once, with the image, no error and fromCache false on a first download.
    ImageLoader::setImage(*view, url, placeholder, [&](auto img, const auto& error, bool fromCache) {
        ++calls;
        EXPECT_TRUE(img);
        EXPECT_FALSE(error);
        EXPECT_FALSE(fromCache);
    });
    // The placeholder is set synchronously and the URL recorded before anything is fetched.
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(ImageLoader::currentUrl(*view), url);
    ASSERT_TRUE(waitFor([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->pixel(4, 4), kRedPixel);
    EXPECT_EQ(calls, 1);

    auto cache = ImageLoader::shared().cache();
    EXPECT_TRUE(cache->memoryContains(url));
    cache->flush();
    EXPECT_TRUE(cache->diskContains(url));
    // the file is named by the digest of the address, inside the cache's folder
    std::string path = cache->pathForKey(url);
    EXPECT_EQ(path, cache->folder() + "/" + base::md5Hex(url));
    EXPECT_TRUE(base::fs::isInside(cache->folder(), path));
    // A key with ".." is hashed like any other, so its file stays inside the cache's folder.
    EXPECT_EQ(cache->pathForKey("../../x"), cache->folder() + "/" + base::md5Hex("../../x"));
}

TEST_F(ImageLoaderTest, CacheHitsNeedNoRequest)
{
    std::string url = server->url("/red.png");
    auto first = View::make<ImageView>();
    ImageLoader::setImage(*first, url, placeholder);
    ASSERT_TRUE(waitFor([&] { return first->image() != placeholder; }));
    ASSERT_EQ(server->requests("/red.png"), 1);

    // from memory: at once
    auto second = View::make<ImageView>();
    bool fromCache = false;
    // A memory hit completes synchronously, handing back the very object the first view got and
    // reporting fromCache.
    ImageLoader::setImage(*second, url, placeholder, [&](auto, const auto&, bool cached) { fromCache = cached; });
    EXPECT_EQ(second->image(), first->image());
    EXPECT_TRUE(fromCache);

    // a memory warning empties the memory part; the disk still has it
    ImageLoader::shared().cache()->flush();
    base::NotificationCenter::defaultCenter().post(kMemoryWarningNotification);
    EXPECT_EQ(ImageLoader::shared().cache()->memoryCount(), 0u);
    auto third = View::make<ImageView>();
    ImageLoader::setImage(*third, url, placeholder);
    ASSERT_TRUE(waitFor([&] { return third->image() != placeholder; }));
    EXPECT_EQ(third->image()->pixel(1, 1), kRedPixel);
    // The third view is served from disk, so the request count stays 1.
    EXPECT_EQ(server->requests("/red.png"), 1);

    // removed from both, it is fetched again
    bool removed = false;
    // Passing true removes the entry from disk as well as memory; the callback reports when that
    // has finished.
    ImageLoader::shared().cache()->remove(url, true, [&] { removed = true; });
    ASSERT_TRUE(waitFor([&] { return removed; }));
    EXPECT_FALSE(ImageLoader::shared().cache()->diskContains(url));
    auto fourth = View::make<ImageView>();
    ImageLoader::setImage(*fourth, url, placeholder);
    ASSERT_TRUE(waitFor([&] { return fourth->image() != placeholder; }));
    EXPECT_EQ(server->requests("/red.png"), 2);
}

TEST_F(ImageLoaderTest, ALaterUrlWinsOverAnEarlierSlowOne)
{
    std::string slow = server->url("/slow.png");
    auto view = View::make<ImageView>();
    // Holding the slow URL on a second view keeps the download alive after view switches to
    // another address.
    auto other = View::make<ImageView>(); // keeps the slow download going
    ImageLoader::setImage(*other, slow, placeholder);
    ImageLoader::setImage(*view, slow, placeholder);
    ASSERT_TRUE(waitFor([&] { return server->requests("/slow.png") == 1; }));

    ImageLoader::setImage(*view, server->url("/blue.png"), placeholder);
    EXPECT_EQ(ImageLoader::currentUrl(*view), server->url("/blue.png"));
    ASSERT_TRUE(waitFor([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->pixel(0, 0), kBluePixel);

    server->release();
    ASSERT_TRUE(waitFor([&] { return other->image() != placeholder; }));
    EXPECT_EQ(other->image()->pixel(0, 0), kGreenPixel);
    // The slow picture went only to other; view, rebound to blue, kept blue.
    EXPECT_EQ(view->image()->pixel(0, 0), kBluePixel); // the late picture did not land here
    EXPECT_EQ(server->requests("/slow.png"), 1); // one download served both waiters
}

TEST_F(ImageLoaderTest, BadRepliesLeaveThePlaceholder)
{
    // Each bad reply ends in one completion with an error and no image. The placeholder stays and
    // nothing is cached in memory or on disk.
    for (const char* path : {"/truncated.png", "/empty.png", "/text.png", "/missing.png"}) {
        SCOPED_TRACE(path);
        auto view = View::make<ImageView>();
        bool finished = false;
        std::optional<net::Error> failure;
        ImageLoader::setImage(*view, server->url(path), placeholder, [&](auto img, const auto& error, bool) {
            finished = true;
            failure = error;
            EXPECT_FALSE(img);
        });
        ASSERT_TRUE(waitFor([&] { return finished; }));
        EXPECT_TRUE(failure);
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_FALSE(ImageLoader::shared().cache()->memoryContains(server->url(path)));
        ImageLoader::shared().cache()->flush();
        EXPECT_FALSE(ImageLoader::shared().cache()->diskContains(server->url(path)));
    }
    // not an http address at all
    auto view = View::make<ImageView>();
    bool finished = false;
    // A non-http address fails with an error, and no request is made to the server.
    ImageLoader::setImage(*view, "file:///etc/passwd", placeholder, [&](auto, const auto& error, bool) {
        finished = true;
        EXPECT_TRUE(error);
    });
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(ImageLoaderTest, ButtonsAndAnimatedPictures)
{
    auto button = View::make<Button>(Rect(0, 0, 30, 30));
    // Only the selected state's image is set, first to the placeholder and then to the picture;
    // the normal state stays empty.
    ImageLoader::setImage(*button, server->url("/red.png"), ControlStateSelected, placeholder);
    EXPECT_EQ(button->imageForState(ControlStateSelected), placeholder);
    ASSERT_TRUE(waitFor([&] { return button->imageForState(ControlStateSelected) != placeholder; }));
    EXPECT_EQ(button->imageForState(ControlStateSelected)->pixel(0, 0), kRedPixel);
    EXPECT_EQ(button->imageForState(ControlStateNormal), nullptr);

    auto gif = View::make<ImageView>();
    ImageLoader::setImage(*gif, server->url("/anim.gif"), placeholder);
    ASSERT_TRUE(waitFor([&] { return gif->image() != placeholder; }));
    ASSERT_TRUE(gif->image()->isAnimated());
    EXPECT_EQ(gif->image()->frames().size(), 2u);
    // An animated GIF is shown animating once loaded.
    EXPECT_TRUE(gif->isAnimating());
}

TEST_F(ImageLoaderTest, MemoryBudgetDropsTheLeastRecentlyUsed)
{
    // The memory budget is 3 x 8 x 8 x 4 = 768 bytes, room for three 256-byte images; disk gets 1
    // MiB.
    auto cache = std::make_shared<ImageCache>(home->path() + "/lru", 3 * 8 * 8 * 4, 1 << 20);
    auto img = [] { return Image::fromColor(Color::black(), {8, 8}); }; // 256 bytes each
    cache->store("a", img(), {}, false);
    cache->store("b", img(), {}, false);
    cache->store("c", img(), {}, false);
    // Reading "a" makes "b" the least recently used, so storing "d" evicts "b".
    EXPECT_TRUE(cache->imageFromMemory("a")); // now the most recent
    cache->store("d", img(), {}, false);
    EXPECT_TRUE(cache->memoryContains("a"));
    EXPECT_FALSE(cache->memoryContains("b"));
    EXPECT_TRUE(cache->memoryContains("d"));
    EXPECT_EQ(cache->memoryCost(), 3u * 256);
    // 100 x 100 x 4 = 40,000 bytes exceeds the whole budget, so it is not kept and the three
    // others stay.
    cache->store("huge", Image::fromColor(Color::black(), {100, 100}), {}, false);
    EXPECT_FALSE(cache->memoryContains("huge"));
    EXPECT_EQ(cache->memoryCount(), 3u);
}

TEST_F(ImageLoaderTest, DiskBudgetDropsTheOldestFiles)
{
    // With a 2500-byte disk budget, three 1000-byte files total 3000, so the oldest, "one", is
    // removed.
    auto cache = std::make_shared<ImageCache>(home->path() + "/trim", 1 << 20, 2500);
    std::string kilobyte(1000, 'x');
    for (const char* key : {"one", "two", "three"}) {
        cache->store(key, nullptr, kilobyte);
        cache->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // distinct file times
    }
    EXPECT_FALSE(cache->diskContains("one"));
    EXPECT_TRUE(cache->diskContains("two"));
    EXPECT_TRUE(cache->diskContains("three"));
    EXPECT_LE(cache->diskSize(), 2500u);

    // a separate cache on a folder of the caches directory, as the launch pictures use
    auto launch = ImageCache::inCaches("noDelete");
    ASSERT_TRUE(launch);
    EXPECT_EQ(ImageCache::inCaches("noDelete"), launch);
    EXPECT_EQ(ImageCache::inCaches("../escape"), nullptr);
    launch->store("http://example.invalid/ad.png", Image::fromColor(Color::rgb(0xFF0000), {2, 2}));
    launch->flush();
    launch->clearMemory();
    auto back = launch->imageFromDisk("http://example.invalid/ad.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixel(0, 0), kRedPixel);
    // false limits the removal to memory, so the file stays on disk until removeFromDisk.
    launch->remove("http://example.invalid/ad.png", false);
    launch->flush();
    EXPECT_TRUE(launch->diskContains("http://example.invalid/ad.png")); // memory only
    launch->removeFromDisk("http://example.invalid/ad.png");
    launch->flush();
    EXPECT_FALSE(launch->diskContains("http://example.invalid/ad.png"));
}

// Twenty rows showing one 4400 x 4400 picture hold one decoded copy, no larger than a row
// needs; a full-screen view of it later decodes the stored file again, larger, without a
// request.
TEST_F(ImageLoaderTest, LargePicturesAreDecodedToTheSizeShownOnce)
{
    const base::DeviceProfile before = Screen::main().profile();
    // At this profile's scale 2, a 375 x 211 point row needs 750 x 422 pixels. Restore puts the
    // previous profile back when the test leaves, however it leaves.
    Screen::main().setProfile(*base::DeviceProfile::named("750x1334"));
    struct Restore {
        base::DeviceProfile profile;
        ~Restore() { Screen::main().setProfile(profile); }
    } restore{before};
    std::string url = server->url("/huge.jpg");
    std::vector<std::shared_ptr<ImageView>> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(View::make<ImageView>(Rect(0, 0, 375, 211)));
        ImageLoader::setImage(*rows.back(), url, placeholder);
    }
    // decoding 19 million pixels can take many seconds on a loaded machine: the ceilings
    // guard against a hang only
    ASSERT_TRUE(waitFor(
        [&] { return std::all_of(rows.begin(), rows.end(), [&](auto& v) { return v->image() != placeholder; }); },
        120));
    // Twenty views asking for one URL make one request.
    EXPECT_EQ(server->requests("/huge.jpg"), 1);
    auto shown = rows.front()->image();
    EXPECT_EQ(shown->sourcePixelWidth(), 4400);
    EXPECT_EQ(shown->pixelWidth(), 750); // covers 750 x 422 pixels at scale 2
    EXPECT_EQ(shown->pixelHeight(), 750);
    size_t held = 0;
    for (auto& v : rows) {
        // Every row shows pixels from one owner, so only the first row's cost is counted.
        EXPECT_EQ(v->image()->pixelOwner(), shown->pixelOwner());
        if (v == rows.front())
            held += v->image()->byteCost();
    }
    // The first row's copy plus the cache's memory cost stay under 200 MiB.
    EXPECT_LT(held + ImageLoader::shared().cache()->memoryCost(), 200u << 20);
    EXPECT_TRUE(ImageLoader::shared().cache()->memoryContains(url));

    // a view with no size yet asks for the screen's size
    auto full = View::make<ImageView>();
    ImageLoader::setImage(*full, url, placeholder);
    ASSERT_TRUE(waitFor([&] { return full->image() != placeholder; }, 120));
    EXPECT_EQ(full->image()->pixelWidth(), 1334);
    // The larger decode reads the stored file, so no second request is made.
    EXPECT_EQ(server->requests("/huge.jpg"), 1);
    // the larger copy is the one kept, and it serves the rows too
    auto again = View::make<ImageView>(Rect(0, 0, 375, 211));
    ImageLoader::setImage(*again, url, placeholder);
    // The later row gets the full-screen copy synchronously from memory rather than a smaller one.
    EXPECT_EQ(again->image()->pixelOwner(), full->image()->pixelOwner());
}

// A refused or failed address is not asked again for a while, however many views ask.
TEST_F(ImageLoaderTest, FailedAddressesRestForAWhile)
{
    for (const char* path : {"/toolarge.jpg", "/missing.png", "/text.png"}) {
        SCOPED_TRACE(path);
        std::string url = server->url(path);
        int failures = 0;
        std::vector<std::shared_ptr<ImageView>> views;
        // Sixty views ask for the same failing URL. The loop waits after the first failure, so the
        // other fifty-nine ask during the rest and fail without a request.
        for (int i = 0; i < 60; ++i) {
            views.push_back(View::make<ImageView>(Rect(0, 0, 40, 40)));
            ImageLoader::setImage(*views.back(), url, placeholder, [&](auto img, const auto& error, bool) {
                EXPECT_FALSE(img);
                EXPECT_TRUE(error);
                ++failures;
            });
            if (i == 0) {
                ASSERT_TRUE(waitFor([&] { return failures == 1; }));
            }
        }
        ASSERT_TRUE(waitFor([&] { return failures == 60; }));
        EXPECT_EQ(server->requests(path), 1);
        for (auto& v : views)
            EXPECT_EQ(v->image(), placeholder);

        // Past kRetryAfter the address may be asked again, making a second request.
        advance(ImageLoader::kRetryAfter + 1);
        auto later = View::make<ImageView>(Rect(0, 0, 40, 40));
        bool done = false;
        ImageLoader::setImage(*later, url, placeholder, [&](auto, const auto&, bool) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(server->requests(path), 2);
    }
}

// Views asking for one refused address at once share one fetch, also when a view is given the
// same address again while it runs (a row bound anew) or a view goes away; a second
// appearance within the rest asks for nothing.
TEST_F(ImageLoaderTest, ViewsAskingAtOnceShareOneFetch)
{
    for (const char* path : {"/toolarge.jpg", "/missing.png"}) {
        SCOPED_TRACE(path);
        const std::string url = server->url(path);
        int failures = 0;
        auto count = [&](auto img, const auto& error, bool) {
            EXPECT_FALSE(img);
            EXPECT_TRUE(error);
            ++failures;
        };
        std::vector<std::shared_ptr<ImageView>> views;
        for (int i = 0; i < 10; ++i) {
            views.push_back(View::make<ImageView>(Rect(0, 0, 40, 40)));
            ImageLoader::setImage(*views.back(), url, placeholder, count);
        }
        // every view bound again before anything came back, and one of them gone
        for (auto& v : views)
            ImageLoader::setImage(*v, url, placeholder, count);
        ImageLoader::cancelLoad(*views.back());
        views.pop_back();
        // The cancelled view gets no completion, so nine of ten complete.
        ASSERT_TRUE(waitFor([&] { return failures == 9; }));
        EXPECT_EQ(server->requests(path), 1);

        // Within half the rest period, ten new views fail without a request, bringing the failures
        // to 19.
        advance(ImageLoader::kRetryAfter / 2);
        for (int i = 0; i < 10; ++i) {
            views.push_back(View::make<ImageView>(Rect(0, 0, 40, 40)));
            ImageLoader::setImage(*views.back(), url, placeholder, count);
        }
        ASSERT_TRUE(waitFor([&] { return failures == 19; }));
        EXPECT_EQ(server->requests(path), 1);
        for (auto& v : views)
            EXPECT_EQ(v->image(), placeholder);
    }
}

// A download keeps running while its one view is bound to the same address again, or let go
// and bound again in the same turn (a row reused for the same item); one that no one asks
// for again stops.
TEST_F(ImageLoaderTest, ARowBoundAgainKeepsItsDownload)
{
    const std::string slow = server->url("/slow.png");
    auto view = View::make<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImage(*view, slow, placeholder);
    ASSERT_TRUE(waitFor([&] { return server->requests("/slow.png") == 1; }));
    // Rebinding to the same URL, then cancelling and binding again in one turn, leaves the running
    // download in place.
    ImageLoader::setImage(*view, slow, placeholder);
    ImageLoader::cancelLoad(*view);
    ImageLoader::setImage(*view, slow, placeholder);
    // Advancing a tenth of a second lets the turn end, and one download is still pending.
    advance(0.1); // the turn after
    EXPECT_EQ(ImageLoader::shared().pendingDownloads(), 1u);
    server->release();
    ASSERT_TRUE(waitFor([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->pixel(0, 0), kGreenPixel);
    EXPECT_EQ(server->requests("/slow.png"), 1);

    auto other = View::make<ImageView>(Rect(0, 0, 40, 40));
    // Bound, then cancelled with no one asking again, the download stops and nothing stays
    // pending.
    ImageLoader::setImage(*other, server->url("/missing.png"), placeholder);
    ImageLoader::cancelLoad(*other);
    ASSERT_TRUE(waitFor([&] { return ImageLoader::shared().pendingDownloads() == 0; }));
}
