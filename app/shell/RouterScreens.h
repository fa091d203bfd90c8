#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"

namespace ui {
class Label;
class View;
} // namespace ui

// The screens the item router opens belong to the subsystems above the shell. Each
// answers one of these interfaces; the subsystem installs its maker at start-up. Until it
// does, the router opens a stand-in that shows what it was asked to show.
// A dictionary argument is an open item: "type", "videoId", "url", "title", "from".

// The on-demand player.
class VodPlayerScreen {
public:
    virtual ~VodPlayerScreen() = default;
    virtual void prepareVodPlayInfo(const std::shared_ptr<base::Object>& item) = 0;
    virtual void prepareVodPlayInfo(const base::Value& openItem) = 0;
    // Takes over a list player that already plays the play context's item.
    virtual void prepareVodPlayWithPlayerView(const std::shared_ptr<ui::View>& playerView) = 0;
    virtual void setIsScrollComment(bool scroll) = 0;
    virtual void goOnPlayAudioFromAudioEnterInVodPlayer() = 0;
};

// The topic player.
class TopicPlayerScreen {
public:
    virtual ~TopicPlayerScreen() = default;
    virtual void preparePlayTopicVideInfo(const std::shared_ptr<base::Object>& item) = 0;
    virtual void preparePlayTopicVideInfo(const base::Value& openItem) = 0;
    virtual void goOnPlayAudioFromAudioEnterInTopicPlayer() = 0;
};

// The full-screen player, shown as the root of a presented navigation controller.
class FullPlayerScreen {
public:
    enum Style : long { VRLive = 0, VRVideo = 1, Live = 2, DownLoad = 3 };
    virtual ~FullPlayerScreen() = default;
    virtual void setStyle(long style) = 0;
    virtual void setPlayObject(const std::shared_ptr<base::Object>& item) = 0;
    virtual void setPlayObject(const base::Value& openItem) = 0;
    // The guid whose video information the screen requests first; nothing when the play
    // object suffices.
    virtual void setGuid(const std::optional<std::string>& guid) = 0;
    virtual void setIsFromAudioEnter(bool fromEntry) = 0;
};

// The in-application browser: a feed ad, an in-application ad row, or {"url", "id"}.
class WebPageScreen {
public:
    virtual ~WebPageScreen() = default;
    virtual void setContentModel(const std::shared_ptr<base::Object>& model) = 0;
    virtual void setContentModel(const base::Value& dictionary) = 0;
};

// The text message page.
class TextInfoScreen {
public:
    virtual ~TextInfoScreen() = default;
    virtual void setMainText(const std::string& text) = 0;
};

// A self-media account's page, and the page of all self-media channels.
class WeMediaScreen {
public:
    virtual ~WeMediaScreen() = default;
    // Makes the page for the account (and asks for its newest videos).
    virtual void initWithWeMediaId(const std::string& weMediaId) = 0;
    virtual void setWeMediaId(const std::string& weMediaId) = 0;
};
class AllSubScreen {
public:
    virtual ~AllSubScreen() = default;
    virtual void setWeMediaChannelId(const std::string& channelId) = 0;
};

// The audio programme page and an audio column's programme list.
class FMPlayerScreen {
public:
    virtual ~FMPlayerScreen() = default;
    virtual void setModel(const std::shared_ptr<base::Object>& model) = 0;
    // 0: opened from a list.
    virtual void setFromType(long fromType) = 0;
    virtual void setIsFromEnterance(bool fromEntry) = 0;
};
class FMColumnListScreen {
public:
    virtual ~FMColumnListScreen() = default;
    virtual void setBodyModel(const std::shared_ptr<base::Object>& body) = 0;
    virtual void setChannelId(const std::string& channelId) = 0;
};

// What the router reads and writes of the process-wide play context (the player
// installs it).
class RouterPlayContext {
public:
    virtual ~RouterPlayContext() = default;
    virtual std::shared_ptr<base::Object> playVideo() const = 0;
    virtual void setPlayVideo(const std::shared_ptr<base::Object>& item) = 0;
    virtual void setLogChannelId(const std::string& channelId) = 0;
    // The shown list becomes the play list, at the item's place in it.
    virtual void playFromTableInfos(const std::shared_ptr<base::Object>& item) = 0;
};

namespace RouterScreens {

// Live only names the live tab's stand-in (the live screen is the tab's root).
enum class Kind {
    VodPlayer,
    TopicPlayer,
    FullPlayer,
    WebPage,
    TextInfo,
    WeMedia,
    AllSub,
    FMPlayer,
    FMColumnList,
    Live,
    // The search start page, opened by the home feed's, the subscribe tab's and the live
    // tab's search entries.
    SearchStart
};
using Maker = std::function<std::shared_ptr<ui::ViewController>()>;
// An empty maker puts the stand-in back.
void setMaker(Kind kind, Maker maker);
// The installed screen of the kind, else its stand-in.
std::shared_ptr<ui::ViewController> make(Kind kind);

void setPlayContext(std::shared_ptr<RouterPlayContext> context);
std::shared_ptr<RouterPlayContext> playContext();

// The live tab's stand-in root screen (the live subsystem installs its own).
std::shared_ptr<ui::ViewController> makeLiveStandIn();

} // namespace RouterScreens

// A stand-in for a screen not built yet: a titled white page that lists what it was asked
// to show, with a back button (closing it when presented).
class RouterStandInScreen : public OrvelBaseViewController,
                            public VodPlayerScreen,
                            public TopicPlayerScreen,
                            public FullPlayerScreen,
                            public WebPageScreen,
                            public TextInfoScreen,
                            public WeMediaScreen,
                            public AllSubScreen,
                            public FMPlayerScreen,
                            public FMColumnListScreen {
public:
    RouterStandInScreen(RouterScreens::Kind kind, std::string heading);
    ~RouterStandInScreen() override;

    RouterScreens::Kind kind() const { return m_kind; }
    // What the screen was asked, in order, as "call argument".
    const std::vector<std::string>& calls() const { return m_calls; }

    void prepareVodPlayInfo(const std::shared_ptr<base::Object>& item) override;
    void prepareVodPlayInfo(const base::Value& openItem) override;
    void prepareVodPlayWithPlayerView(const std::shared_ptr<ui::View>& playerView) override;
    void setIsScrollComment(bool scroll) override;
    void goOnPlayAudioFromAudioEnterInVodPlayer() override;
    void preparePlayTopicVideInfo(const std::shared_ptr<base::Object>& item) override;
    void preparePlayTopicVideInfo(const base::Value& openItem) override;
    void goOnPlayAudioFromAudioEnterInTopicPlayer() override;
    void setStyle(long style) override;
    void setPlayObject(const std::shared_ptr<base::Object>& item) override;
    void setPlayObject(const base::Value& openItem) override;
    void setGuid(const std::optional<std::string>& guid) override;
    void setIsFromAudioEnter(bool fromEntry) override;
    void setContentModel(const std::shared_ptr<base::Object>& model) override;
    void setContentModel(const base::Value& dictionary) override;
    void setMainText(const std::string& text) override;
    void initWithWeMediaId(const std::string& weMediaId) override;
    void setWeMediaId(const std::string& weMediaId) override;
    void setWeMediaChannelId(const std::string& channelId) override;
    void setModel(const std::shared_ptr<base::Object>& model) override;
    void setFromType(long fromType) override;
    void setIsFromEnterance(bool fromEntry) override;
    void setBodyModel(const std::shared_ptr<base::Object>& body) override;
    void setChannelId(const std::string& channelId) override;

    void viewDidLoad() override;
    void backAction() override;

    // A short name of a routed object: its class and its id ("OVHomeInfo g1").
    static std::string describe(const std::shared_ptr<base::Object>& item);
    void clearCalls();

protected:
    void note(const std::string& call, const std::string& argument);

private:
    void showCalls();

    RouterScreens::Kind m_kind;
    std::string m_heading;
    std::vector<std::string> m_calls;
    std::shared_ptr<ui::Label> m_detail;
};

// The live tab until the live subsystem installs its screen: it notes the channel it is
// asked to select and play.
class RouterLiveStandInScreen : public RouterStandInScreen, public TabRootScreen {
public:
    RouterLiveStandInScreen();
    void setLiveFrom(long from) override;
    void setLiveChannelId(const std::string& channelId) override;
    void livePlayWhenLiveFromPush() override;
};
