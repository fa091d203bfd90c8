// The desktop media panel service on a private session bus: the picture's address and
// what counts as one, the steps a list's ends close (and the commands they then ignore),
// and what the service falls back to when the now-playing information goes.
#include "tests/media/MediaTestSupport.h"
#include "platform/base/Json.h"

#include "platform/media/MediaNames.h"
#include "platform/media/MprisService.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "tests/support/SessionBus.h"

using namespace media;

namespace {

class MprisServiceTest : public mediatest::MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        bus = std::make_unique<testsupport::SessionBus>();
        ASSERT_TRUE(bus->running());
        MprisService::shared().stop();
        ASSERT_TRUE(MprisService::shared().start());
        RemoteCommandCenter::shared().reset();
        RemoteCommandCenter::shared().beginReceivingRemoteControlEvents();
        RemoteCommandCenter::shared().becomeFirstResponder(this, [](const RemoteControlEvent&) {});
        base::Value info = base::Value::object();
        info[MediaItemPropertyTitle] = "早间新闻";
        NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::move(info));
    }
    void TearDown() override
    {
        MprisService::shared().setTrackPlace("", true, true);
        MprisService::shared().stop();
        NowPlayingInfoCenter::defaultCenter().reset();
        RemoteCommandCenter::shared().reset();
        bus.reset();
        MediaTest::TearDown();
    }

    static std::string property(const std::string& name)
    {
        return testsupport::SessionBus::playerProperty(name, MprisService::kDefaultBusName);
    }
    static std::string call(const std::string& method)
    {
        return testsupport::SessionBus::playerCall(method, MprisService::kDefaultBusName);
    }
    // The step commands that reached the remote command centre.
    static std::vector<std::string> steps()
    {
        std::vector<std::string> out;
        for (const auto& line : RemoteCommandCenter::shared().journal())
            if (line.find("/104") != std::string::npos || line.find("/105") != std::string::npos)
                out.push_back(line);
        return out;
    }

    std::unique_ptr<testsupport::SessionBus> bus;
};

} // namespace

// Only an http or https address goes out as the picture; anything else shows none.
TEST_F(MprisServiceTest, OnlyAWebAddressIsShownAsThePicture)
{
    struct Case {
        std::string url;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:9/pic/s01.png", true},
        {"https://img.example.com/logo.jpg?w=370", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://a b/c.png", false},
        {"http://host/\x01.png", false},
        {std::string("http://host/") + "\xff\xfe" + ".png", false},
        {"http://host/" + std::string(5000, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 40));
        MprisService::shared().setTrackPlace(c.url, true, true);
        const std::string metadata = property("Metadata");
        EXPECT_NE(metadata.find("'xesam:title': <'早间新闻'>"), std::string::npos) << metadata;
        if (c.shown)
            EXPECT_NE(metadata.find("'mpris:artUrl': <'" + c.url + "'>"), std::string::npos) << metadata;
        else
            EXPECT_EQ(metadata.find("mpris:artUrl"), std::string::npos) << metadata;
    }
}

// At a list's end the panel offers no step that way, and a step sent anyway is ignored;
// the other way still goes.
TEST_F(MprisServiceTest, AClosedStepIsNotOfferedAndIgnored)
{
    EXPECT_EQ(property("CanGoNext"), "(<true>,)\n");
    EXPECT_EQ(property("CanGoPrevious"), "(<true>,)\n");

    MprisService::shared().setTrackPlace("", false, true);
    EXPECT_EQ(property("CanGoNext"), "(<false>,)\n");
    EXPECT_EQ(property("CanGoPrevious"), "(<true>,)\n");
    EXPECT_EQ(call("Next"), "()\n");
    EXPECT_TRUE(steps().empty());
    call("Previous");
    EXPECT_EQ(steps(), std::vector<std::string>{"event 2/105"});

    MprisService::shared().setTrackPlace("", true, false);
    call("Previous");
    call("Next");
    EXPECT_EQ(steps(), (std::vector<std::string>{"event 2/105", "event 2/104"}));

    // Not receiving remote commands: no step is offered at all.
    RemoteCommandCenter::shared().endReceivingRemoteControlEvents();
    EXPECT_EQ(property("CanGoNext"), "(<false>,)\n");
}

// When what played goes, so does its picture and its place in a list; a title that is not
// UTF-8 shows as empty instead of breaking the reply.
TEST_F(MprisServiceTest, ClearedInformationForgetsThePlaceAndBadTextShowsEmpty)
{
    MprisService::shared().setTrackPlace("http://127.0.0.1:9/pic/s01.png", false, false);
    NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::nullopt);
    EXPECT_EQ(MprisService::shared().artUrl(), "");
    EXPECT_EQ(property("CanGoNext"), "(<true>,)\n");
    EXPECT_EQ(property("CanGoPrevious"), "(<true>,)\n");
    EXPECT_EQ(property("Metadata"), "(<@a{sv} {}>,)\n");

    base::Value info = base::Value::object();
    info[MediaItemPropertyTitle] = std::string("bad \xc3\x28 text");
    NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::move(info));
    EXPECT_NE(property("Metadata").find("'xesam:title': <''>"), std::string::npos) << property("Metadata");
}
