// What each kind of content gives the browser: address, share picture, id and titles.
#include "tests/webpages/WebPagesTest.h"

#include "app/model/ADNormalInfo.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OVNewsObject.h"
#include "app/webpages/WebContentSource.h"
#include "platform/base/Json.h"

using namespace webpagestest;

namespace {

// An empty fixture: every test here runs with WebPagesTest's setup and teardown and nothing more.
class ContentSourceTest : public WebPagesTest { };

// Builds a model with the object set and no value, so resolve and titles read it as an object; the
// value overload below does the reverse, so each case's model carries exactly one source.
WebContentModel of(const std::shared_ptr<base::Object>& object)
{
    return WebContentModel{object, std::nullopt};
}

// Used for push payloads and arrays: the object is null and the value carries the content.
WebContentModel of(const base::Value& value)
{
    return WebContentModel{nullptr, value};
}

} // namespace

TEST_F(ContentSourceTest, EveryKind)
{
    auto live = row<OVLiveRecommendInfo>();
    live->setUrl("http://l.test/live");
    live->setImage("http://l.test/live.jpg");
    live->setChannelId("ch9");
    live->setTitle("直播推荐");
    auto ad = row<ADNormalInfo>();
    ad->setActionURL("http://a.test/ad");
    ad->setImageURL("http://a.test/ad.jpg");
    ad->setAdId("ad7");
    ad->setText("广告文字");
    auto launch = row<LaunchADInfo>();
    launch->setClickUrl("http://a.test/launch");
    launch->setImage("http://a.test/launch.jpg");
    launch->setAdId("la1");
    auto video = row<ADVideoInfo>();
    video->setClick("http://a.test/preroll");
    video->setAdId("pv1");
    auto item = row<OVHomeInfo>();
    item->setMeb_clickUrl("http://f.test/item");
    item->setMeb_image("");
    item->setImageList("http://f.test/1.jpg|||http://f.test/2.jpg");
    item->setMeb_guid("g5");
    item->setTitle("网页条目");
    auto news = std::make_shared<OVNewsObject>();
    news->newsUrl = "http://n.test/article";
    news->newsTitle = "新闻标题";
    // The alert is a plain string here, so bar and web titles are "推送文字", while the page title
    // stays empty.
    const base::Value push{{"url", "http://p.test/push"}, {"id", "p3"}, {"aps", {{"alert", "推送文字"}}}};

    // Image and id are optional so that a case can require them to be absent, not merely empty.
    struct Case {
        const char* name;
        WebContentModel model;
        std::string url;
        std::optional<std::string> image;
        std::optional<std::string> id;
        std::string barTitle;
        std::string webTitle;
        std::string pageTitle;
    };
    // Arrays take three shapes: a text pair gives its second element as the address and its first
    // as the bar and web title; dictionaries give the first one's url and no titles; numbers give
    // nothing.
    const std::vector<Case> cases{
        {"live", of(live), "http://l.test/live", "http://l.test/live.jpg", "ch9", "直播推荐", "直播推荐", "直播推荐"},
        {"push", of(push), "http://p.test/push", std::nullopt, "p3", "推送文字", "推送文字", ""},
        {"feed ad", of(ad), "http://a.test/ad", "http://a.test/ad.jpg", "ad7", "广告文字", "广告文字", "广告文字"},
        {"launch ad", of(launch), "http://a.test/launch", "http://a.test/launch.jpg", "la1", "", "", ""},
        {"pre-roll", of(video), "http://a.test/preroll", std::nullopt, "pv1", "", "", ""},
        {"feed item", of(item), "http://f.test/item", "http://f.test/1.jpg", "g5", "网页条目", "网页条目", "网页条目"},
        {"pair", of(base::Value::array({"游戏", "http://g.test/game"})), "http://g.test/game", std::nullopt,
         std::nullopt, "游戏", "游戏", ""},
        {"news", of(news), "http://n.test/article", std::nullopt, std::nullopt, "", "新闻标题", "新闻标题"},
        {"other", of(std::make_shared<base::Object>()), "", std::nullopt, std::nullopt, "", "", ""},
        // A topic's extension list: the first dictionary's address, no titles.
        {"dictionaries", of(base::Value::array({base::Value{{"url", "http://t.test/ext"}, {"title", "专题"}}})),
         "http://t.test/ext", std::nullopt, std::nullopt, "", "", ""},
        {"numbers", of(base::Value::array({1, 2})), "", std::nullopt, std::nullopt, "", "", ""},
    };
    for (const auto& c : cases) {
        // Failures inside the loop carry the case name, so a mismatch shows which kind broke.
        SCOPED_TRACE(c.name);
        const WebContentAddress address = WebContentSource::resolve(c.model);
        EXPECT_EQ(address.requestUrl, c.url);
        EXPECT_EQ(address.webImage, c.image);
        EXPECT_EQ(address.adId, c.id);
        // No kind in the table expects a silent ping, so the flag is checked once for all.
        EXPECT_FALSE(address.silentPing);
        const WebContentTitles titles = WebContentSource::titles(c.model);
        EXPECT_EQ(titles.barTitle, c.barTitle);
        EXPECT_EQ(titles.webTitle, c.webTitle);
        EXPECT_EQ(titles.pageTitle, c.pageTitle);
    }

    // A feed item with its own picture shares that one.
    item->setMeb_image("http://f.test/own.jpg");
    // The same item, now with its own picture, which wins over the image list.
    EXPECT_EQ(WebContentSource::resolve(of(item)).webImage, "http://f.test/own.jpg");
}

// A push alert as a dictionary shows its non-empty body; without one, or with one that is
// empty or not text, nothing; as a string, the string.
TEST_F(ContentSourceTest, PushAlertTitles)
{
    // Each pair holds the aps value placed in a push and the bar title expected from it; the last
    // gives aps as a bare string, which has no alert to read.
    const std::vector<std::pair<base::Value, std::string>> cases{
        {base::Value{{"alert", {{"body", "正文"}, {"title", "标题"}}}}, "正文"},
        {base::Value{{"alert", {{"title", "标题"}}}}, ""},
        {base::Value{{"alert", {{"body", ""}}}}, ""},
        {base::Value{{"alert", {{"body", 5}}}}, ""},
        {base::Value{{"alert", "一句话"}}, "一句话"},
        {base::Value{{"alert", 3}}, ""},
        {base::Value("aps"), ""},
    };
    for (const auto& [aps, title] : cases) {
        // These cases have no name, so the JSON of aps labels any failure.
        SCOPED_TRACE(base::toJson(aps));
        // The address is fixed and there is no id, so only aps varies and only the bar title can
        // differ between cases.
        const base::Value push{{"url", "http://p.test/"}, {"aps", aps}};
        EXPECT_EQ(WebContentSource::titles(of(push)).barTitle, title);
    }
}
