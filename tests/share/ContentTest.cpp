// What a share carries for each kind of item, web page and text.
#include "tests/share/ShareTest.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVVideoInfo.h"

using namespace sharetest;

namespace {

// Signature that Weibo texts end with, right after the page address.
constexpr const char* kSig = " （分享自@澜屿视频客户端）";

class ContentTest : public ShareTest {
protected:
    // Builds a home item with a fixed page address and we_name. That we_name is the keyword every
    // home case expects.
    std::shared_ptr<OVHomeInfo> home(const std::string& memberType, const std::string& title,
                                     const std::string& name = "", const std::string& image = "",
                                     const std::string& imageList = "")
    {
        auto h = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
        h->setMemberType(memberType);
        h->setTitle(title);
        h->setMeb_name(name);
        h->setMeb_image(image);
        h->setImageList(imageList);
        h->setMeb_mUrl("http://v.lanyu.tv/play?id=7");
        h->setWe_name("lanyu");
        return h;
    }

    // The panel outputs after preparation: shareContent, shareUrl, shareMoreUrl, shareImagePath
    // and the three intelligent fields, in that order.
    struct Prepared {
        std::string text, page, link, picture, keyword, title, type;
    };

    // The panel is made once and reused. isFromPicture makes prepareForCurrenPlayVideo use
    // sharePictureVideo instead of the playing item, and the flag is checked to be cleared
    // afterwards.
    Prepared prepare(LogItem item, unsigned platform)
    {
        if (!panel)
            makePanel(1, nullptr);
        panel->platform = platform;
        panel->isFromPicture = true;
        panel->sharePictureVideo = std::move(item);
        panel->prepareForCurrenPlayVideo();
        return Prepared{panel->shareContent,   panel->shareUrl,           panel->shareMoreUrl,
                        panel->shareImagePath, panel->intelligentKeyWord, panel->intelligentTitle,
                        panel->intelligentType};
    }
};

} // namespace

TEST_F(ContentTest, EachItemKind)
{
    const std::string page = "http://v.lanyu.tv/play?id=7";
    const std::string pic = "http://img.lanyu.cn/a.jpg";
    const std::string pic300 = "http://d.lanyu.cn/w300_h300/img.lanyu.cn/a.jpg";
    // The shared play item. Its liveTitle is used as the live channel's text and title, while the
    // channel's own title becomes the keyword.
    auto play = PlayItemInfo::shareObject();
    play->liveTitle = "Night";

    // The topic's page is its share address, then "#", then the guid. Its link puts the platform
    // suffix straight after that with "&".
    auto topic = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
    topic->setIsTopic(true);
    topic->setTopicShareURL("http://v.lanyu.tv/topic");
    topic->setGuid("g1");
    topic->setTitle("Topic");
    // The channel video's text and picture come from the play item's home fields set in the loop.
    // Its type comes from the topic type, and its own title goes unused.
    auto channelVideo = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
    channelVideo->setIsChannelVideo(true);
    channelVideo->setMUrl("http://v.lanyu.tv/v");
    channelVideo->setTitle("Own title");
    channelVideo->setTopicType("news");
    auto live = OrvelDB::context().create<OVLiveChannelInfo>(OVLiveChannelInfo::kEntityName);
    live->setMUrl("http://live.lanyu.tv/c1");
    live->setImg490_490(pic);
    live->setTitle("Channel 1");
    // The audio page is built from the source id and the programme id. Without a programme id
    // there is no page and no link.
    auto audio = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
    audio->setSource_id("s1");
    audio->setProgramId("p9");
    audio->setTitle("Talk");
    audio->setImg370_370(pic);
    auto audioWithoutId = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
    audioWithoutId->setSource_id("s1");
    audioWithoutId->setTitle("Talk");
    base::Value dic = {{"title", "Page"}, {"url", "http://w.lanyu.tv/x"}, {"image", pic}};

    struct Case {
        const char* name;
        LogItem item;
        // Going by the link suffixes expected: 0 is Weibo, 1 WeChat, 2 WeChat moments, 3 QQ, 4 QQ
        // zone and 5 Alipay.
        unsigned platform;
        Prepared expected;
    } cases[] = {
        {"live room: prefix in the text, not in the log",
         home("liveroom", "Evening news", "", pic),
         3,
         {"【直播】Evening news", page,
          page + "&t=" + GeneralUtils::urlEncodedString("【直播】Evening news")
              + "&p=http%3A%2F%2Fimg.lanyu.cn%2Fa.jpg&_share_vovo_qq",
          pic, "lanyu", "Evening news", "liveroom"}},
        {"vrvideo without title",
         home("vrvideo", "", "Alps", pic),
         4,
         {"【VR】Alps", page,
          page + "&t=" + GeneralUtils::urlEncodedString("【VR】Alps")
              + "&p=http%3A%2F%2Fimg.lanyu.cn%2Fa.jpg&_share_vovo_qzone",
          pic, "lanyu", "【VR】Alps", "vrvideo"}},
        {"special: no fallback to the name",
         home("special", "", "Name", pic),
         3,
         {"", page, page + "&t=&p=http%3A%2F%2Fimg.lanyu.cn%2Fa.jpg&_share_vovo_qq", pic, "lanyu", "", "special"}},
        {"video: first picture of the list, 300 × 300 for WeChat",
         home("video", "Hello world", "", "", pic + "|||http://img.lanyu.cn/b.jpg"),
         1,
         {"Hello world", page,
          page + "&t=Hello%20world&p=" + GeneralUtils::urlEncodedString(pic300) + "&_share_vovo_weixin", pic300,
          "lanyu", "Hello world", "video"}},
        {"video: a picture of another host has no WeChat copy",
         home("video", "Hi", "", "http://other.cn/a.jpg"),
         2,
         {"Hi", page, page + "&t=Hi&p=&_share_vovo_wxzone", "", "lanyu", "Hi", "video"}},
        {"weibo: text, page and signature",
         home("video", "Hi", "", pic),
         0,
         {"Hi" + page + kSig, page, page + "&t=Hi&p=http%3A%2F%2Fimg.lanyu.cn%2Fa.jpg&_share_vovo_weibo", pic, "lanyu",
          "Hi", "video"}},
        {"topic video",
         std::shared_ptr<base::Object>(topic),
         1,
         {"Topic", "http://v.lanyu.tv/topic#g1", "http://v.lanyu.tv/topic#g1&_share_vovo_weixin", "", "", "Topic",
          "video"}},
        {"channel video: the list's title and picture",
         std::shared_ptr<base::Object>(channelVideo),
         3,
         {"List title", "http://v.lanyu.tv/v",
          "http://v.lanyu.tv/v?t=List%20title&p=http%3A%2F%2Fimg.lanyu.cn%2Flist.jpg&_share_vovo_qq",
          "http://img.lanyu.cn/list.jpg", "", "List title", "news"}},
        {"live channel to QQ zone: no picture",
         std::shared_ptr<base::Object>(live),
         4,
         {"【直播】Night", "http://live.lanyu.tv/c1", "http://live.lanyu.tv/c1?_share_vovo_qzone", "", "Channel 1",
          "Night", "live"}},
        {"live channel to WeChat moments: the 300 × 300 copy",
         std::shared_ptr<base::Object>(live),
         2,
         {"【直播】Night", "http://live.lanyu.tv/c1", "http://live.lanyu.tv/c1?_share_vovo_wxzone", pic300, "Channel 1",
          "Night", "live"}},
        {"audio programme",
         std::shared_ptr<base::Object>(audio),
         5,
         {"Talk", "http://fm.lanyu.tv/play.php?aid=s1&s=alipay&pf=iphone&v=6.4.3&pid=p9&_share_vovo_zfb",
          "http://fm.lanyu.tv/play.php?aid=s1&s=alipay&pf=iphone&v=6.4.3&pid=p9&_share_vovo_zfb&_share_vovo_zfb", "",
          "", "Talk", "fm"}},
        {"audio programme without an id: no address",
         std::shared_ptr<base::Object>(audioWithoutId),
         1,
         {"Talk", "", "", "", "", "Talk", "fm"}},
        {"dictionary", dic, 3, {"Page", "http://w.lanyu.tv/x?_share_vovo_qq", "", pic, "", "", ""}},
        {"nothing", LogItem{}, 3, {"", "", "", "", "", "", ""}},
    };
    // The play item is shared by every case, so its home fields are set only for the channel video
    // case and cleared for all the others.
    play->homeTitle = "";
    play->homeImageUrl = "";
    for (auto& c : cases) {
        // rfind from position 0 is a starts-with test on the case name.
        if (std::string(c.name).rfind("channel video", 0) == 0) {
            play->homeTitle = "List title";
            play->homeImageUrl = "http://img.lanyu.cn/list.jpg";
        } else {
            play->homeTitle = play->homeImageUrl = "";
        }
        const Prepared p = prepare(c.item, c.platform);
        EXPECT_EQ(p.text, c.expected.text) << c.name;
        EXPECT_EQ(p.page, c.expected.page) << c.name;
        EXPECT_EQ(p.link, c.expected.link) << c.name;
        EXPECT_EQ(p.picture, c.expected.picture) << c.name;
        EXPECT_EQ(p.keyword, c.expected.keyword) << c.name;
        EXPECT_EQ(p.title, c.expected.title) << c.name;
        EXPECT_EQ(p.type, c.expected.type) << c.name;
        // The picture is a network image exactly when one is expected.
        EXPECT_EQ(panel->isNetImage, !c.expected.picture.empty()) << c.name;
    }
    // The picture row's item is taken once; then the playing item again.
    EXPECT_FALSE(panel->isFromPicture);
}

TEST_F(ContentTest, WebPagesAndTexts)
{
    // Only the web and text preparations run here, on a panel made once.
    makePanel(0, nullptr);
    struct Case {
        const char* name;
        base::Value dic;
        unsigned platform;
        std::string text, url;
    } cases[] = {
        {"title",
         {{"title", "标题"}, {"url", "http://w.lanyu.tv/a?x=1"}},
         1,
         "标题",
         "http://w.lanyu.tv/a?x=1&_share_vovo_weixin"},
        {"title to weibo",
         {{"title", "标题"}, {"url", "http://w.lanyu.tv/a"}},
         0,
         std::string("标题 http://w.lanyu.tv/a?_share_vovo_weibo") + kSig,
         "http://w.lanyu.tv/a?_share_vovo_weibo"},
        {"title holding an address",
         {{"title", "看这个 http://x.cn/p"}, {"url", "http://w.lanyu.tv/a"}},
         1,
         "看这个 ",
         "http://x.cn/p"},
        {"title holding an address to weibo",
         {{"title", "看这个 http://x.cn/p"}, {"url", "http://w.lanyu.tv/a"}},
         0,
         std::string("看这个 http://x.cn/p http://x.cn/p") + kSig,
         "http://x.cn/p"},
        {"no url", {{"title", "T"}}, 3, "T", " ?_share_vovo_qq"},
    };
    for (auto& c : cases) {
        panel->platform = c.platform;
        panel->setShareDic(c.dic);
        panel->prepareForWeb();
        EXPECT_EQ(panel->shareContent, c.text) << c.name;
        EXPECT_EQ(panel->shareUrl, c.url) << c.name;
        EXPECT_EQ(panel->intelligentType, "web") << c.name;
        // Web shares always count as network images, even when no picture is given.
        EXPECT_TRUE(panel->isNetImage) << c.name;
    }

    struct TextCase {
        const char* content;
        unsigned platform;
        std::string text, url;
    } texts[] = {
        {"快看 http://a.cn/x", 1, "快看 ", "http://a.cn/x"},
        {"快看 http://a.cn/x", 0, "快看 http://a.cn/x （分享自@澜屿视频客户端)", "http://a.cn/x"},
        // Without an address the whole text goes, with no link.
        {"只有文字", 1, "只有文字", ""},
    };
    for (auto& c : texts) {
        panel->platform = c.platform;
        // Text preparation reads content. An address inside it becomes the share URL.
        panel->content = c.content;
        panel->prepareForText();
        EXPECT_EQ(panel->shareContent, c.text) << c.content;
        EXPECT_EQ(panel->shareUrl, c.url) << c.content;
    }
}
