#include "platform/ui/ImageLoader.h"

#include <atomic>
#include <set>

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace ui {

namespace {

std::atomic<double> g_timeout{15};

constexpr const char* kSlots = "ui.imageLoader.slots";

// What a view was last asked to show, per slot (image, a button state's image...).
struct Slot {
    uint64_t generation = 0;
    std::string url;
    std::shared_ptr<ImageLoader::Token> token;
};
using Slots = std::map<std::string, Slot>;

std::shared_ptr<Slots> slotsOf(View& view)
{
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

std::string stateSlot(const char* kind, unsigned state)
{
    return std::string(kind) + "." + std::to_string(state);
}

} // namespace

void ImageLoader::Token::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_loader)
        m_loader->dropWaiter(m_url, this);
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
            base::dispatch::onMain([this, alive = m_alive.observer()] {
                if (alive)
                    cancelAll();
            });
        });
}

ImageLoader::~ImageLoader()
{
    m_alive.end();
    base::NotificationCenter::defaultCenter().removeObserver(m_observer);
    cancelAll();
}

std::shared_ptr<ImageCache> ImageLoader::cache() const
{
    return m_cache ? m_cache : ImageCache::shared();
}

double ImageLoader::downloadTimeout()
{
    return g_timeout.load();
}

void ImageLoader::setDownloadTimeout(double seconds)
{
    if (seconds > 0)
        g_timeout.store(seconds);
}

std::shared_ptr<ImageLoader::Token> ImageLoader::load(const std::string& url, Completion done,
                                                      std::shared_ptr<ImageCache> into)
{
    auto token = std::make_shared<Token>();
    token->m_url = url;
    auto target = into ? into : cache();
    if (!isWebUrl(url)) {
        token->m_cancelled = true;
        if (done)
            base::dispatch::main([done, url] {
                done(nullptr, net::Error::make(net::Error::UnsupportedUrl, "not an image address", url), false);
            });
        return token;
    }
    if (auto img = target->imageFromMemory(url)) {
        token->m_cancelled = true; // nothing left to wait for
        if (done)
            done(img, std::nullopt, true);
        return token;
    }
    token->m_loader = this;
    std::weak_ptr<Token> weak = token;
    target->query(url, [this, alive = m_alive.observer(), weak, url, done, target](std::shared_ptr<Image> img) {
        auto t = weak.lock();
        if (!alive || !t || t->m_cancelled)
            return;
        if (img) {
            t->m_cancelled = true;
            t->m_loader = nullptr;
            if (done)
                done(img, std::nullopt, true);
            return;
        }
        Download& d = m_downloads[url];
        d.waiters.push_back({weak, done, target});
        if (!d.task && !d.decoding)
            startDownload(url);
    });
    return token;
}

void ImageLoader::startDownload(const std::string& url)
{
    net::Request request = net::Request::get(url);
    request.timeout = downloadTimeout();
    request.maxReplyBytes = net::limits::kMaxPictureBytes;
    auto alive = m_alive.observer();
    auto holder = std::make_shared<std::weak_ptr<net::Task>>();
    // The reply is taken over, so a large picture is held once, not copied for decoding.
    auto task = m_session->dataTaskTakingReply(
        request, [this, alive, url, holder](net::Response&& response, const std::optional<net::Error>& error) {
            if (!alive)
                return;
            auto it = m_downloads.find(url);
            // a newer download of the same URL is not this one's business
            if (it == m_downloads.end() || !it->second.task || it->second.task != holder->lock())
                return;
            if (error || !response.isSuccess() || response.body.empty()) {
                net::Error e = error ? *error
                                     : net::Error::make(response.body.empty() && response.isSuccess()
                                                            ? net::Error::CannotDecodeContentData
                                                            : net::Error::BadServerResponse,
                                                        "no image in the reply", url);
                e.status = response.status;
                finish(url, nullptr, {}, e);
                return;
            }
            it->second.task.reset();
            it->second.decoding = true;
            std::string bytes = std::move(response.body);
            base::dispatch::global([this, alive, url, bytes = std::move(bytes)]() mutable {
                auto img = Image::decode(bytes);
                base::dispatch::main([this, alive, url, img, bytes = std::move(bytes)]() mutable {
                    if (!alive)
                        return;
                    std::optional<net::Error> e;
                    if (!img)
                        e = net::Error::make(net::Error::CannotDecodeContentData, "the reply is not a picture", url);
                    finish(url, img, std::move(bytes), e);
                });
            });
        });
    *holder = task;
    m_downloads[url].task = task;
    task->resume();
}

void ImageLoader::finish(const std::string& url, std::shared_ptr<Image> image, std::string bytes,
                         const std::optional<net::Error>& error)
{
    auto it = m_downloads.find(url);
    if (it == m_downloads.end())
        return;
    Download d = std::move(it->second);
    m_downloads.erase(it);
    if (image) {
        std::set<ImageCache*> stored;
        for (const auto& w : d.waiters)
            if (w.cache && stored.insert(w.cache.get()).second)
                w.cache->store(url, image, bytes);
    }
    for (auto& w : d.waiters) {
        auto t = w.token.lock();
        if (!t || t->m_cancelled)
            continue;
        t->m_cancelled = true;
        t->m_loader = nullptr;
        if (w.done)
            w.done(image, error, false);
    }
}

void ImageLoader::dropWaiter(const std::string& url, const Token* token)
{
    auto it = m_downloads.find(url);
    if (it == m_downloads.end())
        return;
    auto& waiters = it->second.waiters;
    std::erase_if(waiters, [token](const Waiter& w) {
        auto t = w.token.lock();
        return !t || t.get() == token;
    });
    if (waiters.empty() && it->second.task) {
        auto task = it->second.task;
        m_downloads.erase(it);
        task->cancel();
    }
}

void ImageLoader::cancelAll()
{
    auto downloads = std::move(m_downloads);
    m_downloads.clear();
    for (auto& [url, d] : downloads) {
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
    if (slot.token)
        slot.token->cancel();
    slot.token.reset();
    uint64_t generation = ++slot.generation;
    slot.url = url;
    if (url.empty()) {
        if (done)
            base::dispatch::main(
                [done] { done(nullptr, net::Error::make(net::Error::BadUrl, "no image address"), false); });
        return;
    }
    std::weak_ptr<base::Object> weakView = view.weak_from_this();
    std::string name = slotName;
    auto token = shared().load(url,
                               [weakView, name, generation, apply, done](
                                   std::shared_ptr<Image> img, const std::optional<net::Error>& error, bool fromCache) {
                                   auto object = weakView.lock();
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
                               });
    // a memory hit has already landed and cleared the slot's token
    if (!token->isCancelled() && (*slots)[slotName].generation == generation)
        (*slots)[slotName].token = token;
}

void ImageLoader::setImage(ImageView& view, const std::string& url, std::shared_ptr<Image> placeholder, Completion done)
{
    view.setImage(std::move(placeholder));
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
    auto found = slots->find("image");
    return found == slots->end() ? "" : found->second.url;
}

} // namespace ui
