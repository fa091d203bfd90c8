// What scripts/deliver hands to the running application: files of the system inbox
// taken in order, and each kind of delivery reaching its handling.
#include "tests/shell/RouterShellTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/services/SystemInbox.h"

using namespace shelltest;

namespace {

// Deliveries are written as files into the app home's inbox, which the system inbox reads in
// take().
class DeliveryTest : public RouterShellTest {
protected:
    // Where scripts/deliver puts a delivery: tmp/inbox in the app home, whatever the current folder.
    static std::string inbox() { return base::AppHome::root() + "/tmp/inbox"; }

    void put(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(inbox());
        // Written atomically, so a delivery appears whole under its final name.
        ASSERT_TRUE(base::fs::writeFileAtomic(base::fs::join(inbox(), name), text));
    }
};

TEST_F(DeliveryTest, TheInboxHandsOverWholeDeliveriesOnceInOrder)
{
    // Only 1.json and 2.json are handed over, in name order. An array, broken JSON, a dot-name
    // still being written, a non-.json name and a file over kMaxBytes are all left out.
    put("2.json", R"({"url": "ruradUdadiPlayer://video/G2/sf"})");
    put("1.json", R"({"push": {"type": "video", "id": "v1"}})");
    put("3.json", "[1, 2]");
    put("4.json", "{broken");
    put(".5.json", R"({"url": "being written"})");
    put("6.txt", R"({"url": "not a delivery"})");
    put("7.json", std::string(services::SystemInbox::kMaxBytes + 1, ' '));
    auto taken = services::SystemInbox::take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0]["push"]["id"], "v1");
    EXPECT_EQ(taken[1]["url"], "ruradUdadiPlayer://video/G2/sf");
    // what was read, good or not, is gone; files still being written wait
    EXPECT_TRUE(services::SystemInbox::take().empty());
    EXPECT_TRUE(base::fs::readFile(base::fs::join(inbox(), ".5.json")));
}

TEST_F(DeliveryTest, EachKindReachesItsHandling)
{
    // With the app as the notifications' delegate, a plain push shows alert 2014 after a second.
    services::UserNotifications::shared().setDelegate(app);
    EXPECT_TRUE(app->handleSystemDelivery(base::Value{{"push", {{"type", "video"}, {"id", "v1"}}}}));
    advance(1.0);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->tag(), 2014);

    // A push marked as the user's response, with the app in the background, opens the video
    // directly with "from" set to push.
    EXPECT_TRUE(
        app->handleSystemDelivery(base::Value{{"push", {{"type", "video"}, {"id", "v2"}}}, {"delivery", "response"}}));
    app->isAppRunningInBack = true;
    advance(1.6);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"v2\",\"from\":\"push\"}");
    app->isAppRunningInBack = false;

    EXPECT_TRUE(app->handleSystemDelivery(base::Value{{"url", "ruradUdadiPlayer://weMedia/W1/sf"}}));
    EXPECT_EQ(outcome(), "push wemedia: initWithWeMediaId W1; setWeMediaId W1");
    // A web link's type and id query fields become a video play from h5.
    EXPECT_TRUE(app->handleSystemDelivery(
        base::Value{{"activity", {{"webpageURL", "https://v.example/s?type=video&id=G3&kind=sf"}}}}));
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"G3\",\"from\":\"h5\"}");

    // Unknown keys, and a push that is not an object, are refused.
    EXPECT_FALSE(app->handleSystemDelivery(base::Value{{"mail", "x"}}));
    EXPECT_FALSE(app->handleSystemDelivery(base::Value{{"push", "not an object"}}));
}

} // namespace
