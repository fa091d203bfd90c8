#include "app/shell/RouterScreens.h"

#include <array>

#include "app/model/ADNormalInfo.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVVideoInfo.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace RouterScreens {

namespace {

// One slot per Kind value, from VodPlayer at 0 to SearchStart at 10. Slots are indexed by the
// enum's underlying value, so a new Kind needs this count raised.
constexpr size_t kKinds = 11;

std::array<Maker, kKinds>& makers()
{
    // Value-initialised, so every slot starts as an empty maker.
    static std::array<Maker, kKinds> all;
    return all;
}

std::shared_ptr<RouterPlayContext>& installedPlayContext()
{
    // Null until setPlayContext runs; playContext returns it unchanged, so callers can receive
    // null.
    static std::shared_ptr<RouterPlayContext> context;
    return context;
}

const char* heading(Kind kind)
{
    switch (kind) {
    case Kind::VodPlayer: return "视频";
    case Kind::TopicPlayer: return "专题";
    case Kind::FullPlayer: return "全屏播放";
    case Kind::WebPage: return "网页";
    case Kind::TextInfo: return "澜屿快讯";
    case Kind::WeMedia: return "自媒体";
    case Kind::AllSub: return "全部";
    case Kind::FMPlayer: return "音频";
    case Kind::FMColumnList: return "音频栏目";
    case Kind::Live: return "直播";
    case Kind::SearchStart: return "搜索";
    }
    return "";
}

} // namespace

void setMaker(Kind kind, Maker maker)
{
    makers()[static_cast<size_t>(kind)] = std::move(maker);
}

std::shared_ptr<ui::ViewController> make(Kind kind)
{
    if (const auto& maker = makers()[static_cast<size_t>(kind)])
        if (auto screen = maker())
            return screen;
    return ui::ViewController::make<RouterStandInScreen>(kind, heading(kind));
}

void setPlayContext(std::shared_ptr<RouterPlayContext> context)
{
    installedPlayContext() = std::move(context);
}

std::shared_ptr<RouterPlayContext> playContext()
{
    return installedPlayContext();
}

std::shared_ptr<ui::ViewController> makeLiveStandIn()
{
    return ui::ViewController::make<RouterLiveStandInScreen>();
}

} // namespace RouterScreens

RouterStandInScreen::RouterStandInScreen(RouterScreens::Kind kind, std::string heading)
    : m_kind(kind)
    , m_heading(std::move(heading))
{
    // The heading serves as the navigation title and, once viewDidLoad runs, as the large label.
    setTitle(m_heading);
}

RouterStandInScreen::~RouterStandInScreen() = default;

std::string RouterStandInScreen::describe(const std::shared_ptr<base::Object>& item)
{
    // Null prints as "nil", and an object of none of the listed classes prints as "object".
    if (!item)
        return "nil";
    // The casts are tried in this order and the first success wins, so a class that derives from a
    // later one must stay above it.
    if (auto o = std::dynamic_pointer_cast<OVHomeInfo>(item))
        return "OVHomeInfo " + o->meb_guid();
    if (auto o = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(item))
        return "OVHomeWeMediaBodyInfo " + o->meb_guid();
    if (auto o = std::dynamic_pointer_cast<ADNormalInfo>(item))
        return "ADNormalInfo " + o->adId();
    if (auto o = std::dynamic_pointer_cast<OVHomeTopicInfo>(item))
        return "OVHomeTopicInfo " + o->topicId();
    if (auto o = std::dynamic_pointer_cast<OVSccVideoInfo>(item))
        return "OVSccVideoInfo " + o->guid();
    if (auto o = std::dynamic_pointer_cast<OVSearchVideo>(item))
        return "OVSearchVideo " + o->documentid;
    if (auto o = std::dynamic_pointer_cast<OVVideoInfo>(item))
        return "OVVideoInfo " + o->guid();
    if (auto o = std::dynamic_pointer_cast<FMResourceInfo>(item))
        return "FMResourceInfo " + o->title();
    // This class is named without an id.
    if (std::dynamic_pointer_cast<FMRecommendBody>(item))
        return "FMRecommendBody";
    if (auto o = std::dynamic_pointer_cast<OVLiveChannelInfo>(item))
        return "OVLiveChannelInfo " + o->channelId();
    return "object";
}

void RouterStandInScreen::note(const std::string& call, const std::string& argument)
{
    // An empty argument leaves just the call name. For example, note("setStyle", "2") stores
    // "setStyle 2", while note("livePlayWhenLiveFromPush", "") stores the name alone.
    m_calls.push_back(argument.empty() ? call : call + " " + argument);
    showCalls();
}

void RouterStandInScreen::showCalls()
{
    // Calls noted before the view loads stay in m_calls and are shown once viewDidLoad builds the
    // label.
    if (!m_detail)
        return;
    std::string text;
    for (const auto& line : m_calls)
        text += line + "\n";
    m_detail->setText(text);
    // the list starts under the heading, however long it is
    ui::Rect frame = m_detail->frame();
    // The width stays the screen width minus 40. The height becomes what the joined lines need,
    // capped at 10000, so each refresh grows or shrinks the label.
    frame.size.height = m_detail->sizeThatFits(ui::Size(frame.size.width, 10000)).height;
    m_detail->setFrame(frame);
}

void RouterStandInScreen::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    if (m_kind != RouterScreens::Kind::Live)
        addLeftBackBut();
    const ui::Rect bounds = ui::Screen::main().bounds();
    // The heading sits at y 90 with 20-point side margins. The detail label starts at y 140 with
    // zero height until showCalls sizes it.
    auto heading = std::make_shared<ui::Label>(ui::Rect(20, 90, bounds.size.width - 40, 40));
    heading->setText(m_heading);
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setFont(ui::Font::system(20));
    view()->addSubview(heading);
    m_detail = std::make_shared<ui::Label>(ui::Rect(20, 140, bounds.size.width - 40, 0));
    m_detail->setNumberOfLines(0);
    m_detail->setFont(ui::Font::system(14));
    m_detail->setTextColor(ui::Color(0.4, 0.4, 0.4, 1));
    view()->addSubview(m_detail);
    // Shows whatever was noted before the view loaded.
    showCalls();
}

// Replaces the inherited back action, so no login-cancel handler runs and no log event is sent
// from here.
void RouterStandInScreen::backAction()
{
    // Alone in a presented navigation controller (the full-screen player): close it.
    ViewControllerBase::backAction(*this);
}

void RouterStandInScreen::prepareVodPlayInfo(const std::shared_ptr<base::Object>& item)
{
    note("prepareVodPlayInfo", describe(item));
}
// Open items are recorded as their dump() text rather than through describe.
void RouterStandInScreen::prepareVodPlayInfo(const base::Value& openItem)
{
    note("prepareVodPlayInfo", openItem.dump());
}
void RouterStandInScreen::prepareVodPlayWithPlayerView(const std::shared_ptr<ui::View>& playerView)
{
    // Only whether a player view was passed is recorded.
    note("prepareVodPlayWithPlayerView", playerView ? "view" : "nil");
}
void RouterStandInScreen::setIsScrollComment(bool scroll)
{
    // Booleans are recorded as YES or NO.
    note("setIsScrollComment", scroll ? "YES" : "NO");
}
void RouterStandInScreen::goOnPlayAudioFromAudioEnterInVodPlayer()
{
    note("goOnPlayAudioFromAudioEnterInVodPlayer", "");
}
void RouterStandInScreen::preparePlayTopicVideInfo(const std::shared_ptr<base::Object>& item)
{
    note("preparePlayTopicVideInfo", describe(item));
}
void RouterStandInScreen::preparePlayTopicVideInfo(const base::Value& openItem)
{
    note("preparePlayTopicVideInfo", openItem.dump());
}
void RouterStandInScreen::goOnPlayAudioFromAudioEnterInTopicPlayer()
{
    note("goOnPlayAudioFromAudioEnterInTopicPlayer", "");
}
void RouterStandInScreen::setStyle(long style)
{
    note("setStyle", std::to_string(style));
}
void RouterStandInScreen::setPlayObject(const std::shared_ptr<base::Object>& item)
{
    note("setPlayObject", describe(item));
}
void RouterStandInScreen::setPlayObject(const base::Value& openItem)
{
    note("setPlayObject", openItem.dump());
}
void RouterStandInScreen::setGuid(const std::optional<std::string>& guid)
{
    // An absent guid records "nil". An empty guid records the call name alone, because note drops
    // an empty argument.
    note("setGuid", guid ? *guid : "nil");
}
void RouterStandInScreen::setIsFromAudioEnter(bool fromEntry)
{
    note("setIsFromAudioEnter", fromEntry ? "YES" : "NO");
}
void RouterStandInScreen::setContentModel(const std::shared_ptr<base::Object>& model)
{
    note("setContentModel", describe(model));
}
void RouterStandInScreen::setContentModel(const base::Value& dictionary)
{
    note("setContentModel", dictionary.dump());
}
void RouterStandInScreen::setMainText(const std::string& text)
{
    note("setMainText", text);
}
void RouterStandInScreen::initWithWeMediaId(const std::string& weMediaId)
{
    note("initWithWeMediaId", weMediaId);
}
void RouterStandInScreen::setWeMediaId(const std::string& weMediaId)
{
    note("setWeMediaId", weMediaId);
}
void RouterStandInScreen::setWeMediaChannelId(const std::string& channelId)
{
    note("setWeMediaChannelId", channelId);
}
void RouterStandInScreen::setModel(const std::shared_ptr<base::Object>& model)
{
    note("setModel", describe(model));
}
void RouterStandInScreen::setFromType(long fromType)
{
    note("setFromType", std::to_string(fromType));
}
void RouterStandInScreen::setIsFromEnterance(bool fromEntry)
{
    note("setIsFromEnterance", fromEntry ? "YES" : "NO");
}
void RouterStandInScreen::setBodyModel(const std::shared_ptr<base::Object>& body)
{
    note("setBodyModel", describe(body));
}
void RouterStandInScreen::setChannelId(const std::string& channelId)
{
    note("setChannelId", channelId);
}

void RouterStandInScreen::clearCalls()
{
    // The label is refreshed as well, so its height shrinks back to that of empty text.
    m_calls.clear();
    showCalls();
}

// Passing Kind::Live is what makes viewDidLoad skip the back arrow for the live tab.
RouterLiveStandInScreen::RouterLiveStandInScreen()
    : RouterStandInScreen(RouterScreens::Kind::Live, "直播")
{
}

void RouterLiveStandInScreen::setLiveFrom(long from)
{
    // The live calls go through the same note path, so they appear in the same list as any routed
    // calls.
    note("setLiveFrom", std::to_string(from));
}

void RouterLiveStandInScreen::setLiveChannelId(const std::string& channelId)
{
    note("setLiveChannelId", channelId);
}

void RouterLiveStandInScreen::livePlayWhenLiveFromPush()
{
    note("livePlayWhenLiveFromPush", "");
}
