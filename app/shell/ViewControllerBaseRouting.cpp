// The routing half of every screen: feed items, ads, topics, self-media accounts, history
// and search rows and audio items to their screens; push messages, links and system-search
// results from the entry notices; the store sheet.
#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/services/SearchIndex.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ViewControllerBase {

namespace {

using RouterScreens::Kind;

// Attachment key of the screen's single waiting entry notice; removeNoti and a successful retry
// clear it.
constexpr const char* kPendingEntry = "pendingEntry";
// Event type sent to the action log each time the floating audio entry reopens a player.
constexpr long kAudioEntryEvent = 10;

// ---- the three screen-opening steps ----

void push(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& target)
{
    // Route screens use the navigation controller's own animated push, so the one-push-per-tap
    // guard of from-top pushes does not apply to them.
    pushViewController(screen, target, false);
}

template <class Interface> std::pair<std::shared_ptr<ui::ViewController>, Interface*> screenOf(Kind kind)
{
    // The second member is null when the new screen does not implement the interface; every caller
    // then returns without showing anything.
    auto screen = RouterScreens::make(kind);
    return {screen, dynamic_cast<Interface*>(screen.get())};
}

void presentFull(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& player)
{
    // The player gets its own navigation controller and is presented modally: from the screen's
    // navigation controller when there is one, else from the screen.
    auto nav = std::make_shared<OVNavController>(player);
    if (auto own = screen.navigationController())
        own->presentViewController(nav, true, [] {});
    else
        screen.presentViewController(nav, true, [] {});
}

template <class Object>
void full(ui::ViewController& screen, long style, const Object& item, const std::optional<std::string>& guid)
{
    // Style, object and guid are all set before the player is presented.
    auto [player, fullPlayer] = screenOf<FullPlayerScreen>(Kind::FullPlayer);
    if (!fullPlayer)
        return;
    fullPlayer->setStyle(style);
    fullPlayer->setPlayObject(item);
    fullPlayer->setGuid(guid);
    presentFull(screen, player);
}

TabRootScreen* liveScreen()
{
    auto app = AppDelegate::shared();
    // Null when the tab bar is not built yet or its live root does not implement TabRootScreen.
    if (!app->tabViewController)
        return nullptr;
    return dynamic_cast<TabRootScreen*>(app->tabViewController->liveViewController.get());
}

void live(long mode, const std::string& channelId)
{
    auto app = AppDelegate::shared();
    if (auto screen = liveScreen()) {
        // The source mode and channel are set before the switch, so the live tab already has them
        // when it appears. The switch happens even when there is no live screen to set.
        screen->setLiveFrom(mode);
        screen->setLiveChannelId(channelId);
    }
    if (app->tabViewController)
        app->tabViewController->jumpToLiveNavigationController();
}

// The live tab selects a channel: at once when it shows, else by switching to it.
void playLiveChannel(TabRootScreen* screen)
{
    auto app = AppDelegate::shared();
    if (!app->tabViewController)
        return;
    // When the live tab is already showing, nothing switches, so the screen is told to play
    // directly; from any other tab only the tab switches.
    if (app->tabViewController->curentTabbarIndex == OVTabBarViewController::Live) {
        if (screen)
            screen->livePlayWhenLiveFromPush();
    } else {
        app->tabViewController->jumpToLiveNavigationController();
    }
}

template <class Object> void vod(ui::ViewController& screen, const Object& item)
{
    auto [player, vod] = screenOf<VodPlayerScreen>(Kind::VodPlayer);
    if (!vod)
        return;
    vod->prepareVodPlayInfo(item);
    push(screen, player);
}

template <class Object> void topic(ui::ViewController& screen, const Object& item)
{
    auto [player, topic] = screenOf<TopicPlayerScreen>(Kind::TopicPlayer);
    if (!topic)
        return;
    topic->preparePlayTopicVideInfo(item);
    push(screen, player);
}

template <class Object> void webPage(ui::ViewController& screen, const Object& model, bool hidesBottomBar)
{
    auto [page, web] = screenOf<WebPageScreen>(Kind::WebPage);
    if (!web)
        return;
    // Only ever sets the flag; false leaves the screen's own setting.
    if (hidesBottomBar)
        page->setHidesBottomBarWhenPushed(true);
    web->setContentModel(model);
    push(screen, page);
}

void weMedia(ui::ViewController& screen, const std::string& weMediaId, bool setAgain)
{
    auto [page, account] = screenOf<WeMediaScreen>(Kind::WeMedia);
    if (!account)
        return;
    account->initWithWeMediaId(weMediaId);
    // With setAgain the id is also given through the setter after init. Feed rows pass false; a
    // row's author and links pass true.
    if (setAgain)
        account->setWeMediaId(weMediaId);
    push(screen, page);
}

void fmPlayer(ui::ViewController& screen, const std::shared_ptr<base::Object>& model)
{
    auto [page, fm] = screenOf<FMPlayerScreen>(Kind::FMPlayer);
    if (!fm)
        return;
    fm->setFromType(0);
    fm->setModel(model);
    push(screen, page);
}

// A value of an entry notice's dictionary as text ("" when missing).
std::string text(const base::Value& dic, const char* key)
{
    // Non-object payloads and missing keys both give an empty string.
    return dic.is_object() ? base::getString(dic, key) : std::string();
}

// The message text of a push payload: "aps" → "alert" as text, or its non-empty "body".
std::string pushText(const base::Value& payload)
{
    // Example: {"aps":{"alert":{"body":"Hi"}}} gives "Hi", {"aps":{"alert":"Hi"}} gives "Hi", and
    // an alert of any other type gives "".
    const base::Value* aps = payload.is_object() ? base::find(payload, "aps") : nullptr;
    const base::Value* alert = aps && aps->is_object() ? base::find(*aps, "alert") : nullptr;
    if (!alert)
        return "";
    if (alert->is_string())
        return alert->get<std::string>();
    if (alert->is_object())
        return base::getString(*alert, "body");
    return "";
}

// A stream or page address from outside: kept when it is a web address, else empty.
std::string webOrEmpty(const std::string& url)
{
    // Streams from a push keep only http or https addresses; anything else is passed on as an
    // empty url.
    return isWebAddress(url) ? url : std::string();
}

// The live channel a push names: its number or short name, or the title itself.
std::string liveChannelTitle(const std::string& id)
{
    // Example: "12" and "zixun" both become "info"; any id not listed is looked up as the title
    // itself.
    if (id == "11" || id == "zhongwen")
        return "chinese";
    if (id == "12" || id == "zixun")
        return "info";
    if (id == "13")
        return "hongkong";
    return id;
}

// ---- the entry notices ----

enum class Entry { Push, Link, Spotlight };

// The notice is held by value, so it outlives the notification center's call.
struct PendingEntry {
    Entry kind;
    base::Notification notification;
};

void parse(ui::ViewController& screen, Entry kind, const base::Notification& n)
{
    switch (kind) {
    // Pushes are always parsed with the from-push flag set, and parseRemotePushNoti ignores that
    // flag.
    case Entry::Push: parseRemotePushNoti(screen, n, true); break;
    case Entry::Link: parseLaunchAppFromH5(screen, n); break;
    case Entry::Spotlight: parseSpotlightActionWith(screen, n); break;
    }
}

void retryPending(std::weak_ptr<base::Object> weak)
{
    // One retry every 0.3 seconds. The chain ends when the screen is freed or its slot is empty,
    // and re-arms itself while the screen is not shown.
    base::dispatch::after(kEntryRetrySeconds, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        auto& screen = static_cast<ui::ViewController&>(*self);
        // The notice read here is the newest one stored, because handle replaces the slot's
        // content without restarting the chain.
        auto pending = screen.attachmentOr(kPendingEntry, std::shared_ptr<PendingEntry>());
        if (!pending)
            return;
        if (!isViewShow(screen)) {
            retryPending(weak);
            return;
        }
        // The slot is emptied before parsing, so the notice opens only once.
        screen.setAttachment(kPendingEntry, std::shared_ptr<PendingEntry>());
        parse(screen, pending->kind, pending->notification);
    });
}

// Shown: at once. Else the newest notice waits in the screen's one slot.
void handle(ui::ViewController& screen, Entry kind, const base::Notification& n)
{
    if (isViewShow(screen)) {
        parse(screen, kind, n);
        return;
    }
    // Read before the overwrite, so only the first notice of a wait starts a retry chain and later
    // ones just replace it. Example: a push and then a link arrive while the screen is hidden; the
    // link opens once the screen shows, and the push never does.
    const bool waiting = screen.attachmentOr(kPendingEntry, std::shared_ptr<PendingEntry>()) != nullptr;
    screen.setAttachment(kPendingEntry, std::make_shared<PendingEntry>(PendingEntry{kind, n}));
    if (!waiting)
        retryPending(screen.weak_from_this());
}

// The same three names registerNoti observes, used by removeNoti.
const char* const kEntryNames[] = {kPushNotification, kSpotlightNotification, kLaunchAppFromURLNotification};

// The screen's own answer when it has one, else the default handling.
base::NotificationCenter::Handler entryHandler(ui::ViewController& screen, Entry kind)
{
    std::weak_ptr<base::Object> weak = screen.weak_from_this();
    // Weak capture, so a freed screen ignores the notice. The screen's EntryObserver method runs
    // first; only a false return, or no EntryObserver at all, falls through to the default
    // handling.
    return [weak, kind](const base::Notification& n) {
        auto self = weak.lock();
        if (!self)
            return;
        auto* own = dynamic_cast<EntryObserver*>(self.get());
        bool taken = false;
        if (own) {
            switch (kind) {
            case Entry::Push: taken = own->handleRemotePushNoti(n); break;
            case Entry::Link: taken = own->launchAppFromH5(n); break;
            case Entry::Spotlight: taken = own->handleSpotlightNoti(n); break;
            }
        }
        if (!taken)
            handle(static_cast<ui::ViewController&>(*self), kind, n);
    };
}

// The store sheet's delegate: the screen that showed it.
class StoreSheetDelegate : public services::StoreProductViewControllerDelegate {
public:
    // Holds the showing screen weakly, so the sheet does not keep it alive.
    explicit StoreSheetDelegate(std::weak_ptr<base::Object> screen)
        : m_screen(std::move(screen))
    {
    }
    void productViewControllerDidFinish(services::StoreProductViewController& sheet) override
    {
        // While the screen is still alive, the shared finish path dismisses the sheet and clears
        // the application delegate's reference.
        if (auto screen = m_screen.lock())
            ViewControllerBase::productViewControllerDidFinish(static_cast<ui::ViewController&>(*screen), sheet);
        else
            ViewControllerBase::productViewControllerDidFinish(sheet, sheet);
    }

private:
    std::weak_ptr<base::Object> m_screen;
};

void routeHomeInfo(ui::ViewController& screen, const std::shared_ptr<OVHomeInfo>& item)
{
    // Routes on the row's member type; a type not listed below opens nothing.
    const std::string kind = item->memberType();
    if (kind == "video") {
        vod(screen, std::shared_ptr<base::Object>(item));
    } else if (kind == "live") {
        // A live row without a guid opens nothing; one with a guid switches to the live tab with
        // source mode 1.
        if (!item->meb_guid().empty())
            live(1, item->meb_guid());
    } else if (kind == "vrlive") {
        full(screen, FullPlayerScreen::VRLive, std::shared_ptr<base::Object>(item), std::nullopt);
    } else if (kind == "vrvideo") {
        full(screen, FullPlayerScreen::VRVideo, std::shared_ptr<base::Object>(item), std::nullopt);
    } else if (kind == "liveroom") {
        full(screen, FullPlayerScreen::Live, std::shared_ptr<base::Object>(item), std::nullopt);
    } else if (kind == "focus" || kind == "lianbo" || kind == "cmpptopic") {
        topic(screen, std::shared_ptr<base::Object>(item));
    } else if (kind == "advert") {
        // The page or address of the ad opens only when it is a web address.
        if (item->meb_clickType() == "adin") {
            // In-app ads open the in-app web page only for http or https addresses.
            if (isWebAddress(item->meb_clickUrl()))
                webPage(screen, std::shared_ptr<base::Object>(item), false);
        } else if (!item->meb_clickUrl().empty() && services::UrlOpener::shared().canOpenURL(item->meb_clickUrl())) {
            openURLInSystem(item->meb_clickUrl());
        }
    } else if (kind == "adnew") {
        // Another application's own address is not handed over: its store page shows.
        const std::string scheme = item->meb_appScheme();
        // Only an http or https scheme that the system can open is followed. Everything else,
        // including an app's own scheme, falls to the store sheet, which itself needs an app id.
        if (isWebAddress(scheme) && services::UrlOpener::shared().canOpenURL(scheme))
            openURLInSystem(scheme);
        else
            adAppOpenStore(screen, item);
    } else if (kind == "adapp") {
        adAppOpenStore(screen, item);
    }
}

} // namespace

bool isWebAddress(const std::string& url)
{
    const std::string scheme = services::UrlOpener::schemeOf(url);
    if (scheme != "http" && scheme != "https")
        return false;
    // a host must follow "scheme://"
    const size_t slashes = scheme.size() + 1;
    return url.compare(slashes, 2, "//") == 0 && url.size() > slashes + 2 && url[slashes + 2] != '/';
}

bool openURLInSystem(const std::string& url)
{
    // Non-web addresses are refused here before the opener sees them.
    if (!isWebAddress(url))
        return false;
    // Older systems and newer ones open the same way here.
    return services::UrlOpener::shared().openURL(url, [](bool) {});
}

void parseAndResponseActionWith(ui::ViewController& screen, const std::shared_ptr<base::Object>& item)
{
    // The casts run in this order and the first type that matches wins; an item of none of these
    // types opens nothing.
    if (!item)
        return;
    auto app = AppDelegate::shared();
    if (auto row = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
        routeHomeInfo(screen, row);
    } else if (auto row = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(item)) {
        // A self-media row opens the full player only for VR video, using the row's guid;
        // everything else goes to the on-demand player.
        if (row->memberType() == "vrvideo")
            full(screen, FullPlayerScreen::VRVideo, item, row->meb_guid());
        else
            vod(screen, item);
    } else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item)) {
        // The click report and the ad count are sent whenever an ad is tapped, whether or not a
        // page then opens.
        CommonNetwork::sendAsynClickAdobject(ad);
        ADCount::saveAdCount(ad->adId(), ADCount::kInfo, "", 0, true);
        if (isWebAddress(ad->actionURL()))
            webPage(screen, item, false);
    } else if (std::dynamic_pointer_cast<OVHomeTopicInfo>(item)) {
        topic(screen, item);
    } else if (auto account = std::dynamic_pointer_cast<OVHomeWeMediaInfo>(item)) {
        weMedia(screen, account->weMediaID(), false);
    } else if (auto account = std::dynamic_pointer_cast<OVWeMediaInfo>(item)) {
        weMedia(screen, account->weMediaID(), false);
    } else if (auto row = std::dynamic_pointer_cast<OVSccVideoInfo>(item)) {
        if (row->memberType() == "vrvideo") {
            full(screen, FullPlayerScreen::VRVideo, item, row->guid());
        } else if (row->isFM()) {
            // Unlike fmPlayer, this route leaves the FM player's source type unset.
            auto [page, fm] = screenOf<FMPlayerScreen>(Kind::FMPlayer);
            if (fm) {
                fm->setModel(item);
                push(screen, page);
            }
        } else {
            vod(screen, item);
        }
    } else if (auto result = std::dynamic_pointer_cast<OVSearchVideo>(item)) {
        // Every "v_" in the document id is removed to make the guid: "v_123" becomes "123".
        if (result->memberType == "vrvideo")
            full(screen, FullPlayerScreen::VRVideo, item, base::replaceAll(result->documentid, "v_", ""));
        else
            vod(screen, item);
    } else if (std::dynamic_pointer_cast<FMResourceInfo>(item)) {
        fmPlayer(screen, item);
    } else if (auto header = std::dynamic_pointer_cast<FMRecommendHeader>(item)) {
        // A header opens the FM player on its own resource, not on the header itself.
        fmPlayer(screen, header->headerResourceInfo());
    } else if (std::dynamic_pointer_cast<FMRecommendBody>(item)) {
        auto [page, column] = screenOf<FMColumnListScreen>(Kind::FMColumnList);
        if (column) {
            column->setBodyModel(item);
            // The column list gets the application delegate's current channel id.
            column->setChannelId(app->echannelId);
            push(screen, page);
        }
    }
}

void parseAndResponseActionWith(ui::ViewController& screen, std::string_view text)
{
    // Only the exact "全部" text opens anything.
    if (text != "全部")
        return;
    auto [page, all] = screenOf<AllSubScreen>(Kind::AllSub);
    if (!all)
        return;
    all->setWeMediaChannelId("5");
    push(screen, page);
}

void showUserWeMediaAction(ui::ViewController& screen, const std::shared_ptr<base::Object>& item)
{
    // Only feed rows carry an author, so other items do nothing. The account page gets the id both
    // ways (setAgain true).
    if (auto row = std::dynamic_pointer_cast<OVHomeInfo>(item))
        weMedia(screen, row->we_id(), true);
}

void showVodPlayerActionNoGapPlay(ui::ViewController& screen, const std::shared_ptr<base::Object>& item,
                                  const std::shared_ptr<ui::View>& playerView, bool isComment)
{
    // Only feed rows are taken.
    if (!std::dynamic_pointer_cast<OVHomeInfo>(item))
        return;
    auto [page, vod] = screenOf<VodPlayerScreen>(Kind::VodPlayer);
    if (!vod)
        return;
    vod->setIsScrollComment(isComment);
    // The shared play context learns about the row before the player is prepared.
    if (auto context = RouterScreens::playContext())
        context->setPlayVideo(item);
    // With a player view, the list's running player is handed to the new screen; without one, the
    // screen prepares its own playback from the row.
    if (playerView)
        vod->prepareVodPlayWithPlayerView(playerView);
    else
        vod->prepareVodPlayInfo(item);
    push(screen, page);
}

void showPlayerPlayAuioFromAudioEnter(ui::ViewController& screen)
{
    // The log event and the from-entry flag are set even when nothing is playing and no screen
    // opens.
    OVLogsObject::sendActionLogEventType(kAudioEntryEvent);
    AppDelegate::shared()->isFromAudioEnter = true;
    auto context = RouterScreens::playContext();
    // With no play context, or nothing playing, item is null and matches none of the branches.
    auto item = context ? context->playVideo() : nullptr;
    if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item)) {
        // Topic videos resume in the topic player and others in the on-demand player; neither is
        // given the item.
        if (video->isTopic()) {
            auto [page, topic] = screenOf<TopicPlayerScreen>(Kind::TopicPlayer);
            if (topic) {
                topic->goOnPlayAudioFromAudioEnterInTopicPlayer();
                push(screen, page);
            }
        } else {
            auto [page, vod] = screenOf<VodPlayerScreen>(Kind::VodPlayer);
            if (vod) {
                vod->goOnPlayAudioFromAudioEnterInVodPlayer();
                push(screen, page);
            }
        }
    } else if (auto channel = std::dynamic_pointer_cast<OVLiveChannelInfo>(item)) {
        // A playing live channel switches to the live tab with source mode 3.
        live(3, channel->channelId());
    } else if (std::dynamic_pointer_cast<OVSccVideoInfo>(item)) {
        auto [player, fullPlayer] = screenOf<FullPlayerScreen>(Kind::FullPlayer);
        if (!fullPlayer)
            return;
        fullPlayer->setStyle(FullPlayerScreen::DownLoad);
        fullPlayer->setPlayObject(item);
        fullPlayer->setIsFromAudioEnter(true);
        fullPlayer->setGuid(std::nullopt);
        // context is non-null here, since item came from it.
        context->playFromTableInfos(item);
        presentFull(screen, player);
    } else if (std::dynamic_pointer_cast<FMResourceInfo>(item)) {
        auto [page, fm] = screenOf<FMPlayerScreen>(Kind::FMPlayer);
        if (fm) {
            fm->setIsFromEnterance(true);
            fm->setModel(item);
            push(screen, page);
        }
    }
}

void adAppOpenStore(ui::ViewController& screen, const std::shared_ptr<base::Object>& item)
{
    auto row = std::dynamic_pointer_cast<OVHomeInfo>(item);
    // Only feed rows with a non-empty app id open a sheet; anything else returns before the sheet
    // is made.
    const std::string appId = row ? row->meb_appId() : "";
    if (appId.empty())
        return;
    auto sheet = ui::ViewController::make<services::StoreProductViewController>();
    // The application delegate keeps the sheet until productViewControllerDidFinish clears it.
    AppDelegate::shared()->storeProductVC = sheet;
    auto delegate = std::make_shared<StoreSheetDelegate>(screen.weak_from_this());
    // The attachment gives the delegate an owner tied to the sheet.
    sheet->setAttachment("storeSheetDelegate", std::shared_ptr<services::StoreProductViewControllerDelegate>(delegate));
    sheet->delegate = delegate;
    // On system 8.0 and later, a 20-point strip as wide as the screen's shorter side is laid over
    // the top of the sheet's view.
    if (base::compareVersions(DeviceInfo::GetSystemVersion(), "8.0") >= 0) {
        const ui::Rect bounds = ui::Screen::main().bounds();
        auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, std::min(bounds.size.width, bounds.size.height), 20));
        strip->setBackgroundColor(ui::Color(249 / 255.0, 249 / 255.0, 249 / 255.0, 1));
        sheet->view()->addSubview(strip);
    }
    if (auto nav = screen.navigationController())
        nav->presentViewController(sheet, true, [] {});
    else
        screen.presentViewController(sheet, true, [] {});
    // The product loads after the sheet is presented, and its result is ignored.
    sheet->loadProductWithParameters(appId, [](bool, const std::string&) {});
}

void productViewControllerDidFinish(ui::ViewController& screen, services::StoreProductViewController& sheet)
{
    auto done = [] { AppDelegate::shared()->storeProductVC = nullptr; };
    // The sheet dismisses itself when something presents it; otherwise the screen dismisses what
    // it presented. Either way, the application delegate forgets the sheet once the dismissal
    // ends.
    if (sheet.presentingViewController())
        sheet.dismissViewController(true, done);
    else
        screen.dismissViewController(true, done);
}

void registerNoti(ui::ViewController& screen)
{
    // Removing first keeps each notice at one handler, and also drops any waiting notice.
    removeNoti(screen);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(&screen, kPushNotification, nullptr, entryHandler(screen, Entry::Push));
    center.addObserver(&screen, kSpotlightNotification, nullptr, entryHandler(screen, Entry::Spotlight));
    center.addObserver(&screen, kLaunchAppFromURLNotification, nullptr, entryHandler(screen, Entry::Link));
}

void removeNoti(ui::ViewController& screen)
{
    for (const char* name : kEntryNames)
        base::NotificationCenter::defaultCenter().removeObserver(&screen, name);
    // Emptying the slot ends any retry chain at its next tick.
    screen.setAttachment(kPendingEntry, std::shared_ptr<PendingEntry>());
}

void handleRemotePushNoti(ui::ViewController& screen, const base::Notification& notification)
{
    handle(screen, Entry::Push, notification);
}

void launchAppFromH5(ui::ViewController& screen, const base::Notification& notification)
{
    handle(screen, Entry::Link, notification);
}

void handleSpotlightNoti(ui::ViewController& screen, const base::Notification& notification)
{
    handle(screen, Entry::Spotlight, notification);
}

void parseRemotePushNoti(ui::ViewController& screen, const base::Notification& notification, bool)
{
    const base::Value& payload = notification.userInfo;
    // Only the type is lowercased: "Video" routes like "video", while ids and urls are used as
    // sent.
    const std::string type = base::toLower(text(payload, "type"));
    const std::string id = text(payload, "id");
    const std::string url = text(payload, "url");
    const std::string message = pushText(payload);
    auto app = AppDelegate::shared();
    // The id is stored before routing, even for types that end in pushNotSupport.
    app->pushTagID = id;

    if (type == "live") {
        // An id that matches no channel leaves the live screen with an empty channel id.
        auto channel = OVLiveChannelInfo::findLiveChannelInfoByTitle(liveChannelTitle(id));
        if (auto context = RouterScreens::playContext())
            context->setLogChannelId("");
        auto screenOfLive = liveScreen();
        if (screenOfLive) {
            screenOfLive->setLiveFrom(2);
            screenOfLive->setLiveChannelId(channel ? channel->channelId() : "");
        }
        playLiveChannel(screenOfLive);
    } else if (type == "focus" || type == "lianbo" || type == "cmpptopic") {
        // Example: type "focus" with id "42" opens the topic player on {type focus, videoId 42,
        // from push}.
        topic(screen, base::Value{{"type", type}, {"videoId", id}, {"from", "push"}});
    } else if (type == "liveroom") {
        // A live room without an id opens nothing.
        if (!id.empty())
            full(screen, FullPlayerScreen::Live,
                 base::Value{{"type", "liveroom"},
                             {"videoId", id},
                             {"url", webOrEmpty(url)},
                             {"from", "push"},
                             {"title", message}},
                 std::nullopt);
    } else if (type == "video") {
        vod(screen, base::Value{{"type", "video"}, {"videoId", id}, {"from", "push"}});
    } else if (type == "vrlive") {
        // Low-end devices get the not-supported notice instead of the VR player.
        if (DeviceInfo::checkIsLowIPhone())
            app->pushNotSupport();
        else
            full(screen, FullPlayerScreen::VRLive,
                 base::Value{{"type", "vrlive"},
                             {"videoId", id},
                             {"url", webOrEmpty(url)},
                             {"from", "push"},
                             {"title", message}},
                 std::nullopt);
    } else if (type == "web") {
        // Only a web address reaches the browser.
        if (isWebAddress(url))
            webPage(screen, payload, true);
    } else if (type == "awaken") {
        app->awakenAlert(payload);
    } else if (type == "text") {
        // A text push with no message text opens nothing.
        if (!message.empty()) {
            auto [page, info] = screenOf<TextInfoScreen>(Kind::TextInfo);
            if (info) {
                page->setHidesBottomBarWhenPushed(true);
                info->setMainText(message);
                push(screen, page);
            }
        }
    } else {
        // Every other type, including an empty one, gets the not-supported notice.
        app->pushNotSupport();
    }
}

void parseLaunchAppFromH5(ui::ViewController& screen, const base::Notification& notification)
{
    const base::Value& link = notification.userInfo;
    // Link types are matched case-sensitively; only the self-media type is accepted in both
    // spellings.
    const std::string type = text(link, "type");
    const std::string guid = text(link, "GUID");
    const std::string id = text(link, "id");
    const std::string url = text(link, "url");
    if (type == "video") {
        // Videos and live channels take their id from "GUID", topics and accounts from "id".
        vod(screen, base::Value{{"type", type}, {"videoId", guid}, {"from", "h5"}});
    } else if (type == "live") {
        auto screenOfLive = liveScreen();
        // Unlike a push, a link sets no source mode on the live screen.
        if (screenOfLive)
            screenOfLive->setLiveChannelId(guid);
        playLiveChannel(screenOfLive);
    } else if (type == "vrlive") {
        // Low-end devices get the not-supported notice. Other devices also need a web address,
        // which is used as given; without one nothing opens.
        if (DeviceInfo::checkIsLowIPhone())
            AppDelegate::shared()->pushNotSupport();
        else if (isWebAddress(url))
            full(screen, FullPlayerScreen::VRLive,
                 base::Value{{"type", type}, {"videoId", guid}, {"url", url}, {"from", "h5"}}, std::nullopt);
    } else if (type == "special" || type == "focus" || type == "lianbo") {
        // Example: type "special" opens the topic player as "cmpptopic".
        topic(screen, base::Value{{"type", type == "special" ? "cmpptopic" : type}, {"videoId", id}});
    } else if (type == "weMedia" || type == "wemedia") {
        weMedia(screen, id, true);
    }
}

void parseSpotlightActionWith(ui::ViewController& screen, const base::Notification& notification)
{
    const std::string id = text(notification.userInfo, services::SearchIndex::kActivityIdentifierKey);
    // A result without an identifier, or whose row is no longer stored, opens nothing.
    if (id.empty())
        return;
    // The stored row is looked up by the identifier and opened in the on-demand player.
    if (auto row = OVHomeInfo::findOVHomeInfoWithInfoId(id))
        vod(screen, std::shared_ptr<base::Object>(row));
}

} // namespace ViewControllerBase
