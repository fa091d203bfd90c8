// The channel editors' views drawn on both phones for a look by eye: the home order view
// as it opens, in edit mode, with a tile held and with nothing left to recommend, and the
// news order view.
#include "app/channels/ChannelsGallery.h"
#include "platform/ui/Renderer.h"
#include "tests/channels/ChannelsTest.h"
#include "tests/support/AppServices.h"

namespace {

using ChannelGalleryTest = ChannelsTest;

TEST_F(ChannelGalleryTest, OrderViewsOnBothPhones)
{
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        onPhone(mode);
        const double scale = base::DeviceProfile::current().scale;
        auto shot = [&](const std::string& name) {
            host->settle();
            EXPECT_TRUE(ui::snapshot(*root, testsupport::snapshotFile("channels-" + name + "-" + mode), scale));
        };

        showOrderView(ChannelsGallery::sampleOwnChannels(), ChannelsGallery::sampleRecommendedChannels());
        shot("order");
        view->editAction();
        shot("order-editing");
        host->touchDown(ownTile(4));
        host->advance(0.6);
        host->touchMove(ownTile(2));
        shot("order-held");
        host->touchUp(ownTile(2));
        settleAnimations();

        auto all = ChannelsGallery::sampleOwnChannels();
        auto more = ChannelsGallery::sampleRecommendedChannels();
        all.insert(all.end(), more.begin(), more.end());
        showOrderView(all, {});
        shot("order-none-to-recommend");
        EXPECT_FALSE(view->moreItemView()->isHidden());

        showNewsView(ChannelsGallery::sampleNewsChannels());
        shot("news");
        newsView->editAction();
        shot("news-editing");
    }
}

} // namespace
