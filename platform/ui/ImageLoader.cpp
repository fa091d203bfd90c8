/*
 * Downloads images by URL into an ImageCache and binds them to views. load answers from memory
 * when it can, refuses non-web URLs and URLs that failed within kRetryAfter, and otherwise joins
 * or starts one Download per cache folder and URL. A fresh Download asks the cache first, then
 * fetches over the network, decodes off the main thread, stores the bytes and calls every waiter
 * whose token is still live. Tokens let waiters drop out, and a network task no one waits for is
 * cancelled. bindView keeps per-view slots with a generation number, so only the latest URL bound
 * to a slot is applied.
 */
#include "platform/ui/ImageLoader.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// Shared by all loaders and read as each request starts, so a change affects later downloads only.
std::atomic<double> g_timeout{15};

constexpr const char* kSlots = "ui.imageLoader.slots";

// What a view was last asked to show, per slot (image, a button state's image...).
struct Slot {
    // Bumped by each bind or cancel of the slot; a result carrying an older number is ignored.
    uint64_t generation = 0;
    std::string url;
    // The load in flight for this slot, reset when its result lands.
    std::shared_ptr<ImageLoader::Token> token;
};
using Slots = std::map<std::string, Slot>;

std::shared_ptr<Slots> slotsOf(View& view)
{
    // The slot map is created and attached on first use.
    auto slots = view.attachmentOr<std::shared_ptr<Slots>>(kSlots, nullptr);
    if (!slots) {
        slots = std::make_shared<Slots>();
        view.setAttachment(kSlots, slots);
    }
    return slots;
}

bool isWebUrl(const std::string& url)
{
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    return starts("http://") || starts("https://");
}

PixelBound screenBound()
{
    Size px = Screen::main().pixelSize();
    // Screen pixel size, at least 1x1 each way, used when no bound is given.
    return {std::max(1, static_cast<int>(px.width)), std::max(1, static_cast<int>(px.height))};
}

std::string stateSlot(const char* kind, unsigned state)
{
    // Example: kind "buttonImage" with state 2 gives "buttonImage.2".
    return std::string(kind) + "." + std::to_string(state);
}

} // namespace

void ImageLoader::Token::cancel()
{
    // Idempotent; a token still attached to a loader is also taken off its download's waiters.
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_loader)
        m_loader->dropWaiter(m_key, this);
    m_loader = nullptr;
}

ImageLoader& ImageLoader::shared()
{
    static ImageLoader* loader = new ImageLoader(); // lives as long as the process
    return *loader;
}

ImageLoader::ImageLoader(std::shared_ptr<ImageCache> cache)
    : m_cache(std::move(cache))
    , m_session(std::make_unique<net::Session>())
{
    m_observer = base::NotificationCenter::defaultCenter().addObserver(
        this, kMemoryWarningNotification, nullptr, [this](const base::Notification&) {
            // Hops to the main queue and checks alive, because the loader may be gone by the time
            // the block runs.
            base::dispatch::onMain([this, alive = m_alive.observer()] {
                if (alive)
                    cancelAll();
            });
        });
}

ImageLoader::~ImageLoader()
{
    // alive ends first, so blocks already queued see it and do nothing.
    m_alive.end();
    base::NotificationCenter::defaultCenter().removeObserver(m_observer);
    cancelAll();
}

std::shared_ptr<ImageCache> ImageLoader::cache() const
{
    // Without a cache of its own the loader uses the shared one.
    return m_cache ? m_cache : ImageCache::shared();
}

double ImageLoader::downloadTimeout()
{
    return g_timeout.load();
}

void ImageLoader::setDownloadTimeout(double seconds)
{
    // Non-positive values are ignored.
    if (seconds > 0)
        g_timeout.store(seconds);
}

PixelBound ImageLoader::boundFor(const View& view)
{
    const Screen& screen = Screen::main();
    Size size = view.bounds().size;
    // Example: a 100x50 view at scale 2 gives 200x100; a view under 1 point either way falls back
    // to the screen bound.
    if (size.width >= 1 && size.height >= 1) {
        double s = screen.scale();
        return {static_cast<int>(std::ceil(size.width * s)), static_cast<int>(std::ceil(size.height * s))};
    }
    return screenBound();
}

std::shared_ptr<ImageLoader::Token> ImageLoader::load(const std::string& url, Completion done,
                                                      std::shared_ptr<ImageCache> into, PixelBound bound)
{
    // A token is returned on every path; one already cancelled means nothing is pending.
    auto token = std::make_shared<Token>();
    token->m_url = url;
    auto target = into ? into : cache();
    if (bound.isNone())
        bound = screenBound();
    if (!isWebUrl(url)) {
        token->m_cancelled = true;
        if (done)
            base::dispatch::main([done, url] {
                done(nullptr, net::Error::make(net::Error::UnsupportedUrl, "not an image address", url), false);
            });
        return token;
    }
    // Unlike every other path, a memory hit calls done synchronously, before load returns.
    if (auto img = target->imageFromMemory(url, bound)) {
        token->m_cancelled = true; // nothing left to wait for
        if (done)
            done(img, std::nullopt, true);
        return token;
    }
    if (auto failed = m_failures.find(url); failed != m_failures.end()) {
        // A failure younger than kRetryAfter replays its stored error; an older one is erased and
        // the URL tried again.
        if (base::Clock::current().monotonic() - failed->second.at < kRetryAfter) {
            token->m_cancelled = true;
            if (done)
                base::dispatch::main([done, error = failed->second.error] { done(nullptr, error, false); });
            return token;
        }
        m_failures.erase(failed);
    }
    // The folder is part of the key, so the same URL loaded into two caches is two downloads.
    std::string key = target->folder() + "\n" + url;
    token->m_key = key;
    token->m_loader = this;
    Download& d = m_downloads[key];
    // operator[] creates a default Download; it counts as fresh unless a query, task or decoding
    // is active.
    const bool fresh = !d.querying && !d.task && !d.decoding;
    d.url = url;
    d.cache = target;
    d.waiters.push_back({token, std::move(done)});
    // The bound grows to the largest asked for, so one decode serves every waiter: 200x100 and
    // 150x300 give 200x300.
    d.bound = {std::max(d.bound.width, bound.width), std::max(d.bound.height, bound.height)};
    if (fresh) {
        d.querying = true;
        target->query(
            url,
            [this, alive = m_alive.observer(), key](std::shared_ptr<Image> img) {
                if (!alive)
                    return;
                auto it = m_downloads.find(key);
                // A download finished or cancelled while the cache was queried is left alone.
                if (it == m_downloads.end() || !it->second.querying)
                    return;
                it->second.querying = false;
                // A cache hit finishes with fromCache true, so nothing is stored again.
                if (img)
                    finish(key, img, {}, std::nullopt, true);
                else
                    startDownload(key);
            },
            d.bound);
    }
    return token;
}

void ImageLoader::startDownload(const std::string& key)
{
    auto found = m_downloads.find(key);
    if (found == m_downloads.end())
        return;
    const std::string url = found->second.url;
    net::Request request = net::Request::get(url);
    request.timeout = downloadTimeout();
    request.maxReplyBytes = net::limits::kMaxPictureBytes;
    auto alive = m_alive.observer();
    // Filled after the task is made, so the callback can compare itself with the Download's
    // current task without owning it.
    auto holder = std::make_shared<std::weak_ptr<net::Task>>();
    // The reply is taken over, so a large picture is held once, not copied for decoding.
    auto task = m_session->dataTaskTakingReply(
        request, [this, alive, key, url, holder](net::Response&& response, const std::optional<net::Error>& error) {
            if (!alive)
                return;
            auto it = m_downloads.find(key);
            // a newer download of the same URL is not this one's business
            if (it == m_downloads.end() || !it->second.task || it->second.task != holder->lock())
                return;
            // A transport error is kept as is; a success with an empty body becomes
            // CannotDecodeContentData and any other status BadServerResponse. The status is copied
            // in either case.
            if (error || !response.isSuccess() || response.body.empty()) {
                net::Error e = error ? *error
                                     : net::Error::make(response.body.empty() && response.isSuccess()
                                                            ? net::Error::CannotDecodeContentData
                                                            : net::Error::BadServerResponse,
                                                        "no image in the reply", url);
                e.status = response.status;
                finish(key, nullptr, {}, e, false);
                return;
            }
            // With the task cleared and decoding set, dropWaiter no longer cancels it and load
            // does not start another.
            it->second.task.reset();
            it->second.decoding = true;
            std::string bytes = std::move(response.body);
            PixelBound bound = it->second.bound;
            // Decoding runs on a global queue; the bytes move on to finish so the original reply
            // is written to disk.
            base::dispatch::global([this, alive, key, url, bound, bytes = std::move(bytes)]() mutable {
                auto img = ImageDecoder::decode(bytes, 1, bound);
                base::dispatch::main([this, alive, key, url, img, bytes = std::move(bytes)]() mutable {
                    if (!alive)
                        return;
                    std::optional<net::Error> e;
                    if (!img)
                        e = net::Error::make(net::Error::CannotDecodeContentData, "the reply is not a picture", url);
                    finish(key, img, std::move(bytes), e, false);
                });
            });
        });
    *holder = task;
    found->second.task = task;
    task->resume();
}

void ImageLoader::finish(const std::string& key, std::shared_ptr<Image> image, std::string bytes,
                         const std::optional<net::Error>& error, bool fromCache)
{
    auto it = m_downloads.find(key);
    if (it == m_downloads.end())
        return;
    // Moved out and erased before any callback, so a waiter calling load again for this URL starts
    // a new Download instead of joining this finished one.
    Download d = std::move(it->second);
    m_downloads.erase(it);
    // Only network results are stored; cache hits are already there.
    if (image && !fromCache && d.cache)
        d.cache->store(d.url, image, bytes);
    // A cancelled download is no failure of the address.
    if (!image && error && !error->isCancelled())
        m_failures[d.url] = {base::Clock::current().monotonic(), *error};
    for (auto& w : d.waiters) {
        auto t = w.token.lock();
        if (!t || t->m_cancelled)
            continue;
        // Marked and detached before its callback, so cancel called from inside done does nothing.
        t->m_cancelled = true;
        t->m_loader = nullptr;
        if (w.done)
            w.done(image, error, fromCache);
    }
}

void ImageLoader::dropWaiter(const std::string& key, const Token* token)
{
    auto it = m_downloads.find(key);
    if (it == m_downloads.end())
        return;
    auto& waiters = it->second.waiters;
    // Also drops waiters whose tokens have expired.
    std::erase_if(waiters, [token](const Waiter& w) {
        auto t = w.token.lock();
        return !t || t.get() == token;
    });
    // A disk read or a decoding runs on; a download no one waits for stops, unless someone
    // asks for it again before the loop turns (a row let go and bound again to the same
    // picture), so that it is neither cut nor started over.
    if (waiters.empty() && it->second.task)
        base::dispatch::main([this, alive = m_alive.observer(), key, task = it->second.task] {
            if (!alive)
                return;
            auto found = m_downloads.find(key);
            if (found == m_downloads.end() || found->second.task != task)
                return;
            std::erase_if(found->second.waiters, [](const Waiter& w) { return w.token.expired(); });
            if (!found->second.waiters.empty())
                return;
            // Erased before cancel, so the cancelled task's callback finds no entry and records no
            // failure.
            m_downloads.erase(found);
            task->cancel();
        });
}

void ImageLoader::cancelAll()
{
    // Moved out first so anything re-entered during cancellation sees an empty map. Waiters are
    // detached without their callbacks being called.
    auto downloads = std::move(m_downloads);
    m_downloads.clear();
    for (auto& [key, d] : downloads) {
        for (auto& w : d.waiters)
            if (auto t = w.token.lock()) {
                t->m_cancelled = true;
                t->m_loader = nullptr;
            }
        if (d.task)
            d.task->cancel();
    }
}

void ImageLoader::bindView(View& view, const std::string& url, std::function<void(std::shared_ptr<Image>)> apply,
                           Completion done, const char* slotName)
{
    auto slots = slotsOf(view);
    Slot& slot = (*slots)[slotName];
    // The slot's previous load is cancelled, and the generation bump makes any result of it that
    // still lands be ignored.
    if (slot.token)
        slot.token->cancel();
    slot.token.reset();
    uint64_t generation = ++slot.generation;
    slot.url = url;
    // An empty URL leaves the slot with no token and posts a BadUrl error.
    if (url.empty()) {
        if (done)
            base::dispatch::main(
                [done] { done(nullptr, net::Error::make(net::Error::BadUrl, "no image address"), false); });
        return;
    }
    std::weak_ptr<base::Object> weakView = view.weak_from_this();
    std::string name = slotName;
    PixelBound bound = boundFor(view);
    // Always goes through the shared loader into its default cache.
    auto token = shared().load(
        url,
        [weakView, name, generation, apply, done](std::shared_ptr<Image> img, const std::optional<net::Error>& error,
                                                  bool fromCache) {
            auto object = weakView.lock();
            // weak_from_this yields a base::Object, so the view type is recovered with
            // dynamic_cast.
            auto* v = dynamic_cast<View*>(object.get());
            if (!v)
                return;
            auto slots = slotsOf(*v);
            auto found = slots->find(name);
            // the view has been given another address since: this image is not for it
            if (found == slots->end() || found->second.generation != generation)
                return;
            found->second.token.reset();
            if (img)
                apply(img);
            if (done)
                done(img, error, fromCache);
        },
        nullptr, bound);
    // a memory hit has already landed and cleared the slot's token
    if (!token->isCancelled() && (*slots)[slotName].generation == generation)
        (*slots)[slotName].token = token;
}

void ImageLoader::setImage(ImageView& view, const std::string& url, std::shared_ptr<Image> placeholder, Completion done)
{
    // The placeholder shows at once; a memory hit replaces it before bindView returns.
    view.setImage(std::move(placeholder));
    // The raw pointer keeps the concrete type and is used only after the weak check finds the view
    // alive.
    ImageView* target = &view;
    std::weak_ptr<base::Object> weak = view.weak_from_this();
    bindView(
        view, url,
        [weak, target](std::shared_ptr<Image> img) {
            if (weak.lock())
                target->setImage(std::move(img));
        },
        std::move(done), "image");
}

void ImageLoader::setImage(Button& button, const std::string& url, unsigned state, std::shared_ptr<Image> placeholder,
                           Completion done)
{
    button.setImage(std::move(placeholder), state);
    Button* target = &button;
    std::weak_ptr<base::Object> weak = button.weak_from_this();
    // One slot per state, so images for different states load and cancel independently.
    std::string slot = stateSlot("buttonImage", state);
    bindView(
        button, url,
        [weak, target, state](std::shared_ptr<Image> img) {
            if (weak.lock())
                target->setImage(std::move(img), state);
        },
        std::move(done), slot.c_str());
}

void ImageLoader::setBackgroundImage(Button& button, const std::string& url, unsigned state,
                                     std::shared_ptr<Image> placeholder, Completion done)
{
    button.setBackgroundImage(std::move(placeholder), state);
    Button* target = &button;
    std::weak_ptr<base::Object> weak = button.weak_from_this();
    // Background slots use their own prefix, apart from the image slots of the same state.
    std::string slot = stateSlot("buttonBackground", state);
    bindView(
        button, url,
        [weak, target, state](std::shared_ptr<Image> img) {
            if (weak.lock())
                target->setBackgroundImage(std::move(img), state);
        },
        std::move(done), slot.c_str());
}

void ImageLoader::cancelLoad(View& view)
{
    auto slots = slotsOf(view);
    // Cancels every slot of the view, button states included.
    for (auto& [name, slot] : *slots) {
        if (slot.token)
            slot.token->cancel();
        slot.token.reset();
        ++slot.generation;
    }
}

std::string ImageLoader::currentUrl(const View& view)
{
    auto slots = view.attachmentOr<std::shared_ptr<Slots>>(kSlots, nullptr);
    if (!slots)
        return "";
    // Only the "image" slot, used by ImageView, is reported; it is the last URL bound there,
    // whether or not its load succeeded.
    auto found = slots->find("image");
    return found == slots->end() ? "" : found->second.url;
}

} // namespace ui
