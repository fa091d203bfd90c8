// The application delegate's other entries: links of the application's own scheme,
// universal links, system-search results, and the system search index of home videos.
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVHomeInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Strings.h"
#include "platform/base/UrlCoding.h"
#include "platform/net/Session.h"
#include "platform/services/SearchIndex.h"
#include "platform/services/UserNotifications.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

// The two accepted schemes are compared exactly as written, so any other letter case is treated as
// a foreign link.
constexpr const char* kOwnScheme = "ruradUdadiPlayer";
constexpr const char* kOwnSchemeLower = "orvelvideoplayer";
constexpr const char* kSearchDomain = "Orvel.SpotlightSearch";
constexpr const char* kSearchContentType = "orvelSearch";
// Delays in seconds for dispatch::after: before launchSpotlight runs at the tab root, and before
// pushSpotlightResource opens the result.
constexpr double kSpotlightAtTabRoot = 0.5;
constexpr double kSpotlightOpen = 1.0;
// Ids and guids of a link are short plain texts.
constexpr size_t kMaxIdLength = 128;
// Each thumbnail request is given this timeout, in the unit of the request's timeout field.
constexpr double kThumbnailTimeout = 10;

// The parts of a link: scheme as written, host, the path split at "/" (percent escapes
// decoded; nothing for a broken escape) and the query.
struct LinkParts {
    std::string scheme;
    std::string host;
    std::optional<std::vector<std::string>> components;
    std::string query;
};

LinkParts splitLink(const std::string& url)
{
    LinkParts parts;
    const size_t colon = url.find(':');
    // Without a colon every part stays empty and components stays unset. launchFromOutSet then
    // sees an empty scheme and treats the link as foreign.
    if (colon == std::string::npos)
        return parts;
    parts.scheme = url.substr(0, colon);
    std::string rest = url.substr(colon + 1);
    // The fragment is cut first, so a "#" after the "?" never lands in the query.
    if (const size_t hash = rest.find('#'); hash != std::string::npos)
        rest.erase(hash);
    if (const size_t mark = rest.find('?'); mark != std::string::npos) {
        parts.query = rest.substr(mark + 1);
        rest.erase(mark);
    }
    // A host is taken only when "//" follows the scheme. Otherwise the host is empty and the whole
    // rest is the path.
    if (rest.rfind("//", 0) == 0) {
        rest.erase(0, 2);
        const size_t slash = rest.find('/');
        parts.host = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash);
    }
    std::vector<std::string> components;
    for (const std::string& piece : base::split(rest, "/")) {
        auto decoded = base::urlDecode(piece);
        // One undecodable piece leaves components unset, and launchFromOutSet answers that with
        // false.
        if (!decoded)
            return parts;
        components.push_back(*decoded);
    }
    parts.components = std::move(components);
    return parts;
}

// An id, guid or topic id of a link: a short text without separators or control bytes.
bool isPlainId(const std::string& id)
{
    // Empty ids and ids over 128 bytes are rejected, as are control bytes, DEL and the link
    // separators. Bytes at 0x80 and above pass, so UTF-8 text is accepted.
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '?' || c == '#')
            return false;
    return true;
}

std::string recordedSource(const std::string& source)
{
    // Only this one source name is renamed for the record; every other source is kept as it is.
    return source == "orvelNewsApp" ? "newsapp" : source;
}

void enteredFromOutside()
{
    // Marks the entry as coming from outside for both the page log and the launch log.
    // sendLaunchApp later reads and clears launchAppType.
    OVLogsObject::shareObject()->refPageIDType = 2;
    LogStatistics::launchAppType = 2;
}

// What the index rebuild needs of a stored row, read on the main thread.
struct IndexedRow {
    std::string infoId;
    std::string title;
    std::string description;
    std::string imageUrl;
};

std::string fetchThumbnail(const std::string& url)
{
    // Anything that is not a web address, or any error or unsuccessful reply, yields an empty
    // string. The reply is capped at the index's thumbnail size.
    if (!ViewControllerBase::isWebAddress(url))
        return "";
    net::Request request = net::Request::get(url);
    request.timeout = kThumbnailTimeout;
    request.maxReplyBytes = services::SearchIndex::kMaxThumbnailBytes;
    // sendSync blocks, so this runs on a global queue through addSearchItemsArray.
    net::Session::Result result = net::Session().sendSync(std::move(request));
    if (result.error || !result.response.isSuccess())
        return "";
    return result.response.body;
}

void indexRows(std::vector<IndexedRow> rows)
{
    std::vector<services::SearchableItem> items;
    // Each row becomes one item keyed by its info id. A failed thumbnail leaves thumbnailData
    // empty, but the item is still indexed. The completion ignores any error.
    for (const auto& row : rows) {
        services::SearchableItem item;
        item.uniqueIdentifier = row.infoId;
        item.domainIdentifier = kSearchDomain;
        item.contentType = kSearchContentType;
        item.title = row.title;
        item.contentDescription = row.description;
        item.thumbnailData = fetchThumbnail(row.imageUrl);
        items.push_back(std::move(item));
    }
    services::SearchIndex::defaultIndex().indexSearchableItems(items, [](const std::string&) {});
}

} // namespace

bool AppDelegate::openURL(const std::string& url, const std::optional<std::string>&)
{
    // The second argument is ignored and no source is passed, so a foreign link records an empty
    // launchAppID.
    return launchFromOutSet(url, std::nullopt);
}

bool AppDelegate::launchFromOutSet(const std::string& url, const std::optional<std::string>& source)
{
    // This runs before the scheme check, so every link, own or foreign, is logged as an outside
    // entry.
    enteredFromOutside();
    LinkParts link = splitLink(url);
    if (link.scheme != kOwnScheme && link.scheme != kOwnSchemeLower) {
        LogStatistics::launchAppID = source && !source->empty() ? base::toLower(*source) : "";
        return true;
    }
    LogStatistics::launchAppID = "h5";
    // Own-scheme links return false only for a broken escape or an id that fails the checks below.
    // Too few components, a missing part or an unknown host returns true and posts nothing.
    if (!link.components) {
        // A broken escape: the link names nothing readable.
        return false;
    }
    const std::vector<std::string>& parts = *link.components;
    if (parts.size() < 2)
        return true;
    const std::string& kind = link.host;
    // Component n of the link, when it has one.
    auto part = [&](size_t n) -> std::optional<std::string> {
        return n < parts.size() ? std::optional<std::string>(parts[n]) : std::nullopt;
    };
    std::optional<std::string> source2;
    base::Value dic;
    // For these kinds, component 1 is the guid and component 2 the source. launchAppID is set from
    // the source before the id check, so a rejected guid still records its source.
    if (kind == "video" || kind == "live" || kind == "vrlive") {
        auto guid = part(1);
        source2 = part(2);
        if (!guid || !source2)
            return true;
        LogStatistics::launchAppID = recordedSource(*source2);
        if (!isPlainId(*guid))
            return false;
        dic = {{"type", kind}, {"GUID", *guid}};
        if (kind == "vrlive") {
            // "vrURL=" is searched anywhere in the query. Everything after its six characters is
            // taken as the stream, undecoded, including any later parameters.
            const size_t at = link.query.find("vrURL=");
            if (at == std::string::npos)
                return false;
            // Only a web address is played.
            const std::string stream = link.query.substr(at + 6);
            if (!ViewControllerBase::isWebAddress(stream))
                return false;
            dic["url"] = stream;
        }
    } else if (kind == "special" || kind == "focus" || kind == "lianbo") {
        auto id = part(1);
        auto guid = part(2);
        source2 = part(3);
        if (!id || !guid || !source2)
            return true;
        LogStatistics::launchAppID = recordedSource(*source2);
        if (!isPlainId(*id) || !isPlainId(*guid))
            return false;
        dic = {{"type", kind}, {"id", *id}, {"GUID", *guid}};
    } else if (kind == "weMedia" || kind == "wemedia") {
        auto id = part(1);
        source2 = part(2);
        if (!id || !source2)
            return true;
        LogStatistics::launchAppID = recordedSource(*source2);
        if (!isPlainId(*id))
            return false;
        dic = {{"type", kind}, {"id", *id}};
    } else {
        return true;
    }
    // The last accepted dictionary is kept in openUrlDic as well as posted.
    openUrlDic = dic;
    base::NotificationCenter::defaultCenter().post(ViewControllerBase::kLaunchAppFromURLNotification, nullptr, dic);
    return true;
}

std::optional<std::string> AppDelegate::universalLinkTarget(const std::string& webpageURL)
{
    // The address is decoded once. If decoding fails, the raw address is parsed instead.
    const std::string decoded = base::urlDecode(webpageURL).value_or(webpageURL);
    auto params = GeneralUtils::getParameterOfUrl(decoded);
    if (!params)
        return std::nullopt;
    const std::string type = base::getString(*params, "type");
    const std::string id = base::getString(*params, "id");
    const std::string kind = base::getString(*params, "kind");
    // All three parameters are required. Without them continueUserActivity returns true and opens
    // nothing.
    if (type.empty() || id.empty() || kind.empty())
        return std::nullopt;
    // Each piece goes in escaped, so a "/", "?" or "#" inside one cannot reshape the link.
    auto piece = [](const std::string& text) { return base::urlEncode(text); };
    const std::string head = std::string(kOwnScheme) + "://";
    const size_t bars = id.find("|||");
    if (bars == std::string::npos)
        return head + piece(type) + "/" + piece(id) + "/" + piece(kind);
    const std::string first = id.substr(0, bars);
    const std::string last = id.substr(bars + 3);
    if (base::contains(last, "vrURL"))
        return head + piece(type) + "/" + piece(first) + "/" + piece(kind) + "?" + last;
    return head + piece(type) + "/" + piece(first) + "/" + piece(last) + "/" + piece(kind);
}

bool AppDelegate::continueUserActivity(const std::string& webpageURL, const base::Value& userInfo)
{
    // A non-empty web address means a universal link. An empty one means a system-search result
    // carried in userInfo.
    if (!webpageURL.empty()) {
        auto target = universalLinkTarget(webpageURL);
        if (!target)
            return true;
        return launchFromOutSet(*target, std::nullopt);
    }
    // The user info is stored because launchSpotlight and pushSpotlightResource read it later.
    remoteNotiUserInfo = userInfo;
    enteredFromOutside();
    LogStatistics::launchAppID = "opensearch";
    auto tabs = tabViewController ? getCurrentTabController() : nullptr;
    // The open is scheduled only when the tab controller is the window's root. The weak pointer
    // means a delegate released before the delay fires is skipped.
    if (window && tabs && window->rootViewController() == std::static_pointer_cast<ui::ViewController>(tabs)) {
        std::weak_ptr<base::Object> weak = weak_from_this();
        base::dispatch::after(kSpotlightAtTabRoot, [weak] {
            if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
                self->launchSpotlight();
        });
    } else {
        // The launch-ad screen opens it when it hands over to the tab root.
        isHaveSpotLight = false;
    }
    return true;
}

void AppDelegate::launchSpotlight()
{
    // Info that is not an object returns before isHaveSpotLight is touched.
    if (!remoteNotiUserInfo.is_object())
        return;
    const std::string id = base::getString(remoteNotiUserInfo, services::SearchIndex::kActivityIdentifierKey);
    // The flag is set even when the id is empty or isLaunch is true, in which case nothing is
    // logged or opened.
    isHaveSpotLight = true;
    if (id.empty() || isLaunch)
        return;
    // The search is logged at once, and the result opens kSpotlightOpen seconds later.
    LogStatistics::sendLogWithOpenSearch(id);
    std::weak_ptr<base::Object> weak = weak_from_this();
    base::dispatch::after(kSpotlightOpen, [weak] {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->pushSpotlightResource(nullptr);
    });
}

void AppDelegate::pushSpotlightResource(const std::shared_ptr<base::Object>& object)
{
    base::NotificationCenter::defaultCenter().post(ui::kKeyboardWillHideNotification);
    // The info is copied now, so a later continueUserActivity cannot change what this post
    // carries.
    const base::Value info = remoteNotiUserInfo;
    afterClosingStoreSheet([object, info] {
        base::NotificationCenter::defaultCenter().post(ViewControllerBase::kSpotlightNotification, object, info);
    });
}

void AppDelegate::afterClosingStoreSheet(std::function<void()> post)
{
    // With no store sheet the post runs at once. Otherwise it runs in the dismissal completion,
    // which also clears storeProductVC; the post still runs even if the delegate has been
    // released.
    auto sheet = std::dynamic_pointer_cast<ui::ViewController>(storeProductVC);
    if (!sheet) {
        post();
        return;
    }
    std::weak_ptr<base::Object> weak = weak_from_this();
    sheet->dismissViewController(true, [weak, post] {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->storeProductVC.reset();
        post();
    });
}

bool AppDelegate::handleSystemDelivery(const base::Value& delivery)
{
    // Checks "push", then "url", then "activity", and the first match wins. It returns false for a
    // non-object or when none of them matches.
    if (!delivery.is_object())
        return false;
    if (const base::Value* payload = base::find(delivery, "push"); payload && payload->is_object()) {
        const std::string how = base::getString(delivery, "delivery");
        // Example: a delivery with no "delivery" key while the app runs in the background counts
        // as a tapped response. In the foreground it counts as a foreground delivery.
        const bool tapped = how == "response" || (how.empty() && isAppRunningInBack);
        services::UserNotifications::shared().deliverRemoteNotification(
            *payload,
            tapped ? services::UserNotifications::Delivery::Response
                   : services::UserNotifications::Delivery::Foreground);
        return true;
    }
    if (const base::Value* url = base::find(delivery, "url"); url && url->is_string()) {
        // openURL passes no source along.
        openURL(url->get<std::string>());
        return true;
    }
    if (const base::Value* activity = base::find(delivery, "activity"); activity && activity->is_object()) {
        const base::Value* info = base::find(*activity, "userInfo");
        // A missing userInfo is passed as a default-constructed Value.
        continueUserActivity(base::getString(*activity, "webpageURL"), info ? *info : base::Value());
        return true;
    }
    return false;
}

void AppDelegate::addSearchItemsArray()
{
    // All indexed items are deleted first. The rows are then read on the main thread, and
    // thumbnails are fetched and indexed on a global queue. If no row qualifies, the index is left
    // empty.
    base::dispatch::global([] {
        services::SearchIndex::defaultIndex().deleteAllSearchableItems([](const std::string&) {
            // The stored rows are read on the main thread, the pictures fetched in the background.
            base::dispatch::main([] {
                std::vector<IndexedRow> rows;
                for (const auto& row : OVHomeInfo::getOVHomeSpotlightArray()) {
                    // Rows without a title are skipped.
                    if (row->title().empty())
                        continue;
                    // Only the first image of the list is used. An empty or unreadable list gives
                    // an empty address, which fetchThumbnail turns into no thumbnail.
                    auto images = GeneralUtils::stringChangeToArray(row->imageList());
                    rows.push_back({row->infoId(), row->title(), row->abstractDesc(),
                                    images && !images->empty() ? images->front() : ""});
                }
                if (rows.empty())
                    return;
                base::dispatch::global([rows = std::move(rows)]() mutable { indexRows(std::move(rows)); });
            });
        });
    });
}
