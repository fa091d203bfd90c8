#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/AliveToken.h"
#include "platform/net/Error.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageCache.h"

namespace net {
class Session;
class Task;
} // namespace net

namespace ui {

class Button;
class ImageView;
class View;

// Loads images by URL: the memory cache, then the disk cache, then the network; what
// arrives is decoded off the main thread, kept in the cache and handed back on the main
// queue. Several requests for one URL share one disk read or download and one decoded copy.
// A picture is decoded no larger than the largest view asking for it needs (the screen's
// size when a view has none yet). A corrupt, truncated, empty or refused reply is an error
// (the view keeps its placeholder), never a crash, and the address is not asked again for
// kRetryAfter seconds.
class ImageLoader {
public:
    // image (or nothing), the error when there is none, and whether it came from a cache.
    using Completion =
        std::function<void(std::shared_ptr<Image> image, const std::optional<net::Error>& error, bool fromCache)>;

    // One caller's interest in a load; cancelling drops it (and the download when no one
    // else waits for it). The completion never runs after cancel().
    class Token {
    public:
        void cancel();
        bool isCancelled() const { return m_cancelled; }
        const std::string& url() const { return m_url; }

    private:
        friend class ImageLoader;
        std::string m_url;
        std::string m_key;
        bool m_cancelled = false;
        ImageLoader* m_loader = nullptr;
    };

    static constexpr double kRetryAfter = 60;

    static ImageLoader& shared();
    explicit ImageLoader(std::shared_ptr<ImageCache> cache = nullptr);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    std::shared_ptr<ImageCache> cache() const;

    // Seconds a download may go without progress, for every loader of the process
    // (default 15).
    static double downloadTimeout();
    static void setDownloadTimeout(double seconds);

    // Fetches into the cache (or into `cache` when given), decoded to cover `bound` (the
    // screen's pixel size when none). The completion runs on the main queue, at once for a
    // memory hit.
    std::shared_ptr<Token> load(const std::string& url, Completion done, std::shared_ptr<ImageCache> cache = nullptr,
                                PixelBound bound = {});
    // The pixel size a view needs its picture to cover: its own size at the screen's scale,
    // or the screen's when it has no size yet.
    static PixelBound boundFor(const View& view);
    // Forgets the addresses that failed (a test, or a network that came back).
    void forgetFailures() { m_failures.clear(); }
    // Cancels every pending load (a memory warning does this).
    void cancelAll();
    size_t pendingDownloads() const { return m_downloads.size(); }

    // Views: the placeholder at once, then the image of the URL unless the view has been
    // given another URL (or nothing) since. An empty URL leaves the placeholder.
    static void setImage(ImageView& view, const std::string& url, std::shared_ptr<Image> placeholder = nullptr,
                         Completion done = {});
    static void setImage(Button& button, const std::string& url, unsigned state,
                         std::shared_ptr<Image> placeholder = nullptr, Completion done = {});
    static void setBackgroundImage(Button& button, const std::string& url, unsigned state,
                                   std::shared_ptr<Image> placeholder = nullptr, Completion done = {});
    // Forgets the view's pending load.
    static void cancelLoad(View& view);
    // The URL the view was last given ("" when none).
    static std::string currentUrl(const View& view);

private:
    struct Waiter {
        std::weak_ptr<Token> token;
        Completion done;
    };
    // One address into one cache: its disk read, then its download and decoding.
    struct Download {
        std::string url;
        std::shared_ptr<ImageCache> cache;
        std::shared_ptr<net::Task> task;
        std::vector<Waiter> waiters;
        PixelBound bound;
        bool querying = false;
        bool decoding = false;
    };
    struct Failure {
        double at = 0;
        net::Error error;
    };
    void startDownload(const std::string& key);
    void finish(const std::string& key, std::shared_ptr<Image> image, std::string bytes,
                const std::optional<net::Error>& error, bool fromCache);
    void dropWaiter(const std::string& key, const Token* token);
    static void bindView(View& view, const std::string& url, std::function<void(std::shared_ptr<Image>)> apply,
                         Completion done, const char* slot);

    std::shared_ptr<ImageCache> m_cache;
    std::unique_ptr<net::Session> m_session;
    std::map<std::string, Download> m_downloads; // by cache folder and address
    std::map<std::string, Failure> m_failures; // by address
    base::AliveToken m_alive;
    uint64_t m_observer = 0;
};

} // namespace ui
