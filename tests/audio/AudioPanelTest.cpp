// The audio programme page as a desktop media panel sees and drives it on a private
// session bus: the programme's title, the column's logo, the steps closed at the list's
// ends, and Next and Previous playing the neighbour and moving the playing row.
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioInstall.h"
#include "app/audio/OVFMAudioViewController.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMResourceInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/playing/FMAudioParts.h"
#include "app/playing/OVFMPlayerViewController.h"
#include "app/shell/OVNavController.h"
#include "platform/media/MprisService.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"
#include "tests/support/SessionBus.h"

namespace {

class AudioPanelTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        bus = std::make_unique<testsupport::SessionBus>();
        ASSERT_TRUE(bus->running());
        media::MprisService::shared().stop();
        ASSERT_TRUE(media::MprisService::shared().start());
        AudioInstall::install();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        startSandbox();
    }

    void TearDown() override
    {
        if (page && page->hasPlayerView())
            page->playerView()->deallocObject();
        OVAudioPlayerManager::shareObject()->stop();
        media::MprisService::shared().stop();
        page.reset();
        nav.reset();
        host.reset();
        bus.reset();
        FMAudioParts::install({}, {});
        VodScreenTest::TearDown();
    }

    static std::string property(const std::string& name)
    {
        return testsupport::SessionBus::playerProperty(name, media::MprisService::kDefaultBusName);
    }
    static void call(const std::string& method)
    {
        testsupport::SessionBus::playerCall(method, media::MprisService::kDefaultBusName);
    }

    // The programme's page on the window, its list and column answered and its first
    // programme playing.
    void openPlaying(const std::string& programId)
    {
        auto resource = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
        resource->setProgramId(programId);
        page = ui::ViewController::make<OVFMPlayerViewController>();
        page->setModel(resource);
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
        ASSERT_TRUE(runUntil([&] { return !page->isRequesting() && page->fmColumnInfo; }, 30));
        ASSERT_TRUE(runUntil([&] { return OVAudioPlayerManager::shareObject()->isAudioPlaying(); }, 30));
    }

    // The row shown as playing, and the programme the play context plays, as list indexes.
    long playingRow() const
    {
        return std::dynamic_pointer_cast<OVFMAudioViewController>(page->audioViewController())->playingIndex;
    }
    long playedIndex() const
    {
        for (size_t i = 0; i < page->audioList.size(); ++i)
            if (context->playVideo == page->audioList[i])
                return static_cast<long>(i);
        return -1;
    }
    // Steps the clock until the audio player plays the programme at `index` again.
    bool playsIndex(long index)
    {
        return runUntil([&] { return playedIndex() == index && OVAudioPlayerManager::shareObject()->isAudioPlaying(); },
                        10);
    }

    std::unique_ptr<testsupport::SessionBus> bus;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVFMPlayerViewController> page;
};

} // namespace

TEST_F(AudioPanelTest, ThePanelFollowsTheProgrammeList)
{
    openPlaying("p101");
    ASSERT_EQ(page->audioList.size(), 10u);
    ASSERT_EQ(playedIndex(), 0);
    const std::string metadata = property("Metadata");
    EXPECT_NE(metadata.find("'xesam:title': <'" + page->audioList[0]->title() + "'>"), std::string::npos) << metadata;
    ASSERT_FALSE(page->fmColumnInfo->programLogo().empty());
    EXPECT_NE(metadata.find("'mpris:artUrl': <'" + page->fmColumnInfo->programLogo() + "'>"), std::string::npos)
        << metadata;
    EXPECT_EQ(property("CanGoPrevious"), "(<false>,)\n");
    EXPECT_EQ(property("CanGoNext"), "(<true>,)\n");

    // Next from the panel plays the second programme and the list's playing row follows.
    call("Next");
    ASSERT_TRUE(playsIndex(1));
    EXPECT_EQ(playingRow(), 1);
    EXPECT_NE(property("Metadata").find("'xesam:title': <'" + page->audioList[1]->title() + "'>"), std::string::npos);
    EXPECT_EQ(property("CanGoPrevious"), "(<true>,)\n");

    // At the last programme there is no Next: one sent anyway changes nothing.
    page->changeFMPlayInfoForIndex(9);
    ASSERT_TRUE(playsIndex(9));
    EXPECT_EQ(property("CanGoNext"), "(<false>,)\n");
    call("Next");
    advance(1);
    EXPECT_EQ(playedIndex(), 9);
    EXPECT_EQ(playingRow(), 9);

    // Previous goes back one, row and all.
    call("Previous");
    ASSERT_TRUE(playsIndex(8));
    EXPECT_EQ(playingRow(), 8);
    EXPECT_EQ(property("CanGoNext"), "(<true>,)\n");
}
