// Home lists and channels: one page of a home channel, and the video channel lists.
#include <deque>
#include <map>

#include "app/api/CommonNetwork.h"
#include "app/api/CommonNetworkDelegate.h"
#include "app/api/NetFailure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Strings.h"

namespace {

struct RefreshKind {
    const char* operation;
    const char* pageSize;
};

// 0 first load, 1 pull-down (6 items on a mixed channel), 2 more items.
std::optional<RefreshKind> refreshKind(unsigned refreshType, bool mix)
{
    switch (refreshType) {
    case 0: return RefreshKind{"default", "20"};
    case 1: return RefreshKind{"down", mix ? "6" : "20"};
    case 2: return RefreshKind{"up", "20"};
    default: return std::nullopt;
    }
}

OVHomeList entriesOf(const OVHomeInfoList& rows)
{
    OVHomeList list;
    list.reserve(rows.size());
    for (const auto& row : rows)
        list.push_back(OVHomeListEntry{row});
    return list;
}

void deliverHome(OVHomeList body, OVHomeInfoList header, const std::string& channelId, unsigned refreshType,
                 const CommonNetwork::HomeDataBlock& block)
{
    if (block) {
        if (!header.empty() || !body.empty())
            block(std::move(body), std::move(header), std::nullopt);
        else
            block({}, {}, NetFailure::NullError);
    }

    if (refreshType != 2 && channelId == "20" && base::compareVersions(DeviceInfo::GetSystemVersion(), "9.0") >= 0)
        CommonNetwork::delegate()->addSearchItemsArray();
}

// ---- Long pages ----
// A page asks for at most 20 items. A longer list (a body or a header) is turned into rows
// without holding the screen still: its titles are counted on the shared pool (laying text
// out is most of an import's work), then the rows are made and saved a slice a turn of the
// main loop, and the delivery follows in a turn of its own. Each turn ends on a short timer,
// so the loop draws a frame before the next. The rows come out as an import at once gives
// them.
constexpr size_t kMostItemsAtOnce = 20;
// The most items a turn makes into rows, and the time after which it stops early. A turn's
// rows are saved while they are still few: past a few hundred unsaved rows the store takes
// a large block of memory for the batch, whose first touch can take longer than a frame.
// The time is the system clock's, like every timer's: under a test's manual clock, which
// stands still within a turn, each turn makes its full count of rows whatever the machine's
// load, so the parts a page is imported in are the same every run.
constexpr size_t kRowsPerTurn = 200;
constexpr double kTurnBudget = 0.004;
constexpr double kTurnGap = 0.005;

void nextTurn(std::function<void()> fn)
{
    base::dispatch::after(kTurnGap, std::move(fn));
}

// The reply's lists are let go on the pool: freeing thousands of items is work too.
void releaseOnPool(std::shared_ptr<const base::Value> value)
{
    if (value && value.use_count() == 1)
        base::dispatch::global([value = std::move(value)]() mutable { value.reset(); });
}

// Replies of one channel are imported in the order they arrive: while a long page of a
// channel is on its way into rows, the channel's later replies (and failures) wait for it.
// Main thread only.
struct ChannelImports {
    std::weak_ptr<void> running; // the long page being imported
    std::deque<std::function<void()>> waiting;
};
std::map<std::string, ChannelImports>& channelImports()
{
    static std::map<std::string, ChannelImports> imports;
    return imports;
}

// Runs `work` now, or after the long page of the channel being imported.
void inChannelOrder(const std::string& channelId, std::function<void()> work)
{
    auto& imports = channelImports();
    auto it = imports.find(channelId);
    if (it != imports.end()) {
        if (!it->second.running.expired()) {
            it->second.waiting.push_back(std::move(work));
            return;
        }
        // an import dropped with the loop's work (the loop was reset) leaves nothing to wait for
        imports.erase(it);
    }
    work();
}

void startedLongPage(const std::string& channelId, const std::shared_ptr<void>& page)
{
    channelImports()[channelId].running = page;
}

// The long page of the channel is delivered: what waited for it runs, in order, until one
// of them starts a long page again.
void finishedLongPage(const std::string& channelId)
{
    auto& imports = channelImports();
    for (;;) {
        auto it = imports.find(channelId);
        if (it == imports.end())
            return;
        if (it->second.waiting.empty()) {
            imports.erase(it);
            return;
        }
        auto work = std::move(it->second.waiting.front());
        it->second.waiting.pop_front();
        it->second.running.reset();
        work();
        it = imports.find(channelId);
        if (it != imports.end() && !it->second.running.expired())
            return;
    }
}

// One long list into rows, in turns; `done` gets the import, every item imported and saved.
class LongListImport : public std::enable_shared_from_this<LongListImport> {
public:
    using Done = std::function<void(std::shared_ptr<OVHomeInfo::PageImport>)>;

    static void start(std::shared_ptr<const base::Value> items, bool mix, int refreshType, std::string channelId,
                      std::string showType, bool isHeader, Done done)
    {
        auto self = std::shared_ptr<LongListImport>(new LongListImport(
            std::move(items), mix, refreshType, std::move(channelId), std::move(showType), isHeader, std::move(done)));
        base::dispatch::global([self] {
            auto counted = std::make_shared<const OVHomeInfo::PageImport::CountedTitles>(
                OVHomeInfo::PageImport::countTitles(*self->m_items, self->m_showType));
            base::dispatch::main([self, counted] { self->makeRows(counted); });
        });
    }

private:
    LongListImport(std::shared_ptr<const base::Value> items, bool mix, int refreshType, std::string channelId,
                   std::string showType, bool isHeader, Done done)
        : m_items(std::move(items))
        , m_mix(mix)
        , m_refreshType(refreshType)
        , m_channelId(std::move(channelId))
        , m_showType(std::move(showType))
        , m_isHeader(isHeader)
        , m_done(std::move(done))
    {
    }

    static bool overBudget(const base::Clock& clock, double start) { return clock.monotonic() - start >= kTurnBudget; }

    void makeRows(std::shared_ptr<const OVHomeInfo::PageImport::CountedTitles> counted)
    {
        m_page = std::make_shared<OVHomeInfo::PageImport>(m_mix, m_refreshType, m_channelId, m_showType, m_isHeader);
        m_page->useCountedTitles(std::move(counted));
        m_page->stampOnImport();
        importTurn();
    }

    // Rows until the turn's time is spent, then the save of them (saving thousands of rows
    // at once would be a long turn of its own).
    void importTurn()
    {
        const auto clock = base::Clock::currentShared();
        const double start = clock->monotonic();
        const size_t end = std::min(m_items->size(), m_next + kRowsPerTurn);
        while (m_next < end) {
            m_page->importItems(*m_items, m_next, m_next + 1);
            ++m_next;
            if (overBudget(*clock, start))
                break;
        }
        OrvelDB::save();
        auto self = shared_from_this();
        if (m_next < m_items->size()) {
            nextTurn([self] { self->importTurn(); });
            return;
        }
        releaseOnPool(std::move(m_items));
        nextTurn([self] { self->m_done(std::move(self->m_page)); });
    }

    std::shared_ptr<const base::Value> m_items;
    bool m_mix;
    int m_refreshType;
    std::string m_channelId;
    std::string m_showType;
    bool m_isHeader;
    Done m_done;
    std::shared_ptr<OVHomeInfo::PageImport> m_page;
    size_t m_next = 0;
};

bool isLong(const std::shared_ptr<const base::Value>& list)
{
    return list && list->is_array() && list->size() > kMostItemsAtOnce;
}

// A home page's reply on its way into rows.
struct HomeReply {
    std::string channelId;
    unsigned refreshType = 0;
    std::string showType;
    CommonNetwork::HomeDataBlock block;
    bool usable = false;
    std::shared_ptr<const base::Value> bodyList; // the reply's lists, taken out of it
    std::shared_ptr<const base::Value> headerList;
    OVHomeList body;

    bool mix() const { return showType == "mix"; }
};

// The header list (not on a mixed channel), then the delivery; `then` runs once delivered.
void finishHome(const std::shared_ptr<HomeReply>& reply, const std::function<void()>& then)
{
    const HomeReply& r = *reply;
    OVHomeInfoList header;
    if (!r.mix()) {
        if (!r.usable || r.refreshType == 2) {
            header = OVHomeInfo::getHeaderListWithChannelId(r.channelId, r.showType);
        } else if (isLong(r.headerList)) {
            LongListImport::start(std::move(reply->headerList), false, static_cast<int>(r.refreshType), r.channelId,
                                  r.showType, true, [reply, then](std::shared_ptr<OVHomeInfo::PageImport> page) {
                                      OVHomeInfoList header = page->finishOther();
                                      nextTurn([reply, then, header = std::move(header)]() mutable {
                                          deliverHome(std::move(reply->body), std::move(header), reply->channelId,
                                                      reply->refreshType, reply->block);
                                          then();
                                      });
                                  });
            return;
        } else if (r.headerList && !r.headerList->empty()) {
            header = OVHomeInfo::saveOtherInfo(*r.headerList, static_cast<int>(r.refreshType), r.channelId, r.showType,
                                               true);
        }
    }
    deliverHome(std::move(reply->body), std::move(header), r.channelId, r.refreshType, r.block);
    then();
}

void importHome(const std::shared_ptr<HomeReply>& reply)
{
    const HomeReply& r = *reply;
    const bool importBody = r.bodyList && !r.bodyList->empty() && (r.mix() || r.usable);
    if ((importBody && isLong(r.bodyList)) || isLong(r.headerList)) {
        // the channel waits for this page until it is delivered
        startedLongPage(r.channelId, reply);
        auto delivered = [channelId = r.channelId] { finishedLongPage(channelId); };
        if (!importBody) {
            reply->body = entriesOf(OVHomeInfo::getBodyListWithChannelId(r.channelId, r.showType));
            finishHome(reply, delivered);
            return;
        }
        LongListImport::start(std::move(reply->bodyList), r.mix(), static_cast<int>(r.refreshType), r.channelId,
                              r.showType, false, [reply, delivered](std::shared_ptr<OVHomeInfo::PageImport> page) {
                                  reply->body = reply->mix() ? page->finishMix() : entriesOf(page->finishOther());
                                  nextTurn([reply, delivered] { finishHome(reply, delivered); });
                              });
        return;
    }

    if (r.mix())
        reply->body = importBody
            ? OVHomeInfo::saveMixInfo(*r.bodyList, static_cast<int>(r.refreshType), r.channelId, r.showType, false)
            : entriesOf(OVHomeInfo::getBodyListWithChannelId(r.channelId, r.showType));
    else if (importBody)
        reply->body = entriesOf(
            OVHomeInfo::saveOtherInfo(*r.bodyList, static_cast<int>(r.refreshType), r.channelId, r.showType, false));
    else
        reply->body = entriesOf(OVHomeInfo::getBodyListWithChannelId(r.channelId, r.showType));
    finishHome(reply, [] {});
}

// Takes the lists out of the reply (a long one is not copied) and imports them in the
// channel's order.
void handleHomeReply(std::optional<base::Value> reply, const std::string& channelId, unsigned refreshType,
                     const std::string& showType, const CommonNetwork::HomeDataBlock& block)
{
    auto home = std::make_shared<HomeReply>();
    home->channelId = channelId;
    home->refreshType = refreshType;
    home->showType = showType;
    home->block = block;
    home->usable = CommonNetwork::isUsableDictionary(reply);
    if (home->usable) {
        auto take = [&](const char* key) -> std::shared_ptr<const base::Value> {
            if (!base::getArray(*reply, key))
                return nullptr;
            return std::make_shared<const base::Value>(std::move((*reply)[key]));
        };
        home->bodyList = take("bodyList");
        home->headerList = home->mix() ? nullptr : take("header");
    }
    const bool usable = home->usable;
    // the time is read at once, the rows in the channel's order
    auto systemTime = usable && refreshType != 2 ? base::find(*reply, "systemTime") : nullptr;
    std::optional<std::string> time;
    if (systemTime && (systemTime->is_string() || systemTime->is_number()))
        time = base::asString(*systemTime);
    inChannelOrder(channelId, [home, time] {
        // The server time of a first load or pull-down comes back as the next pull-down's
        // "requireTime"; a pull-up leaves it alone.
        if (time)
            GeneralUtils::saveMixSystime(*time, home->channelId);
        importHome(home);
    });
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestHomeDataWithId(const std::string& channelId, unsigned refreshType,
                                                                const std::string& showType, const std::string& lastId,
                                                                bool /*isRetry*/, HomeDataBlock block)
{
    auto kind = refreshKind(refreshType, showType == "mix");
    if (channelId.empty() || !kind) {
        if (block)
            block({}, {}, NetFailure::NullError);
        return nullptr;
    }

    net::Params params{
        {"channelId", channelId},
        {"adapterNo", adapterNo()},
        {"platformType", "iPhone"},
        {"isNotModified", "1"},
        {"protocol", "1.0.1"},
        {"deviceId", DeviceInfo::GetUserKey()},
        {"userId", DeviceInfo::GetLoginUserId()},
        {"pageSize", kind->pageSize},
        {"operation", kind->operation},
    };
    if (refreshType == 0)
        params.emplace_back("requireTime", "");
    else if (refreshType == 1)
        params.emplace_back("requireTime", GeneralUtils::getMixSystimeWithChannelId(channelId));
    else
        params.emplace_back("positionId", lastId);

    const std::string url = ApiHosts::url(HostRole::Api, "api/homePageList");
    auto manager = shareInstance()->networkSession(url);
    manager->requestSerializer.timeoutInterval = scaledTimeout(kHomeListTimeout);
    return manager->GETTakingReply(
        url, params,
        [channelId, refreshType, showType, block](net::Response&& response) {
            handleHomeReply(std::move(response.json), channelId, refreshType, showType, block);
        },
        [channelId, block](const net::Error& error) {
            // the stored rows are not handed back on a failure
            inChannelOrder(channelId, [block, cancelled = error.isCancelled()] {
                if (block)
                    block({}, {}, cancelled ? NetFailure::RequestCancel : NetFailure::RequestError);
            });
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestOVChannelInfoIsRecommend(
    bool isRecommend, const std::optional<std::string>& positionId, const std::optional<std::string>& pid,
    std::function<void(std::vector<std::shared_ptr<OVChannelInfo>>)> block)
{
    net::Params params{
        {"adapterNo", adapterNo()},
        {"recommendNo", isRecommend ? "3,2" : "1"},
        {"platformType", "iPhone"},
        {"protocol", "1.0.1"},
    };
    if (!isRecommend)
        params.emplace_back("pageSize", "20");
    if (pid)
        params.emplace_back("pid", *pid);
    if (positionId)
        params.emplace_back("positionId", *positionId);

    return GET(
        HostRole::Api, "api/channelInfo", std::move(params),
        [isRecommend, block](const std::optional<base::Value>& reply) {
            OVChannelInfoList channels;
            if (reply && reply->is_object()) {
                if (const base::Value* list = base::find(*reply, "channelInfo"))
                    channels = OVChannelInfo::saveOvChannelInfo(*list, isRecommend);
            }
            if (block)
                block(std::move(channels));
        },
        [block](const net::Error&) {
            if (block)
                block({});
        });
}
