// The row adapter: which row class, reuse identifier and height every channel kind, item
// and ad show type gets, and when ad rows report their exposure.
#include <functional>
#include <set>
#include <typeindex>

#include "app/cells/OrvelADBannerCell.h"
#include "app/cells/OrvelADBigPicCell.h"
#include "app/cells/OrvelADNormalCell.h"
#include "app/cells/OrvelADPhotosCell.h"
#include "app/cells/OrvelBannerCell.h"
#include "app/cells/OrvelBigPicCell.h"
#include "app/cells/OrvelFlagCell.h"
#include "app/cells/OrvelNormalCell.h"
#include "app/cells/OrvelPhotosCell.h"
#include "app/cells/RuradUdadiADCell.h"
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/foundation/GeneralUtils.h"
#include "app/home/FMHomeCell.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "tests/home/HomeTest.h"

namespace {

// A page stand-in: the table, channel and list an adapter reads.
struct Source : HomePageAdapterDatasource {
    std::shared_ptr<const HomeList> list = std::make_shared<HomeList>();
    std::shared_ptr<OVChannelInfo> channel;
    // Rows are built against a plain 375 by 600 table with an empty weak delegate, so nothing in
    // the adapter can reach a real page.
    std::shared_ptr<OVTableView> table = OVTableView::initWithFrame(ui::Rect(0, 0, 375, 600), ui::TableViewStyle::Plain,
                                                                    std::weak_ptr<OVTableRequestDelegate>());
    // The page's reuse identifiers are registered on the table before any row is built, so the
    // adapter can get every row class the cases expect.
    Source() { HomeBaseViewController::registerCells(*table); }
    // Each override returns the field as it stands at call time, so a test steers the adapter just
    // by assigning list or channel.
    std::shared_ptr<const HomeList> homePageAdapterDataArray() override { return list; }
    std::shared_ptr<OVChannelInfo> homePageAdapterMenuInfo() override { return channel; }
    std::shared_ptr<OVTableView> homePageAdapterTableView() override { return table; }
};

// Builds an ad entry in the database context; lines is set as a plain field. An empty text means
// an untitled ad, and an empty kkrand means no count, which the height cases below depend on.
std::shared_ptr<ADNormalInfo> ad(const std::string& showType, int lines, const std::string& text = "",
                                 const std::string& kkrand = "")
{
    auto info = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
    info->setShowType(showType);
    info->setText(text);
    info->setKkrand(kkrand);
    info->lines = lines;
    return info;
}

class HomePageAdapterTest : public HomeTest { };

TEST_F(HomePageAdapterTest, RowClassReuseIdentifierAndHeightForEveryKind)
{
    // Each case gets a factory, not an entry, so the entry is built inside the loop after
    // useProfile has chosen that case's phone.
    auto pic = [](const char* showType, int lines) {
        return [=]() -> std::shared_ptr<base::Object> {
            auto info = item({{"showType", showType}, {"title", "标题"}});
            info->setLines(lines);
            return info;
        };
    };
    // The same deferral for ad entries; text and kkrand pass straight on to ad().
    auto adOf = [](const char* showType, int lines, const char* text = "", const char* kkrand = "") {
        return [=]() -> std::shared_ptr<base::Object> { return ad(showType, lines, text, kkrand); };
    };
    // A topic entry that has only a title; the topic channel shows it as a normal row.
    auto topic = []() -> std::shared_ptr<base::Object> {
        auto info = OrvelDB::context().create<OVHomeTopicInfo>(OVHomeTopicInfo::kEntityName);
        info->setTitle("专题");
        return info;
    };
    // The flag marker is one shared object, so it is used as it is rather than built per case.
    auto flag = []() { return HomeListFlag::shared(); };
    struct Case {
        const char* name;
        const char* channelType;
        const char* mode;
        std::function<std::shared_ptr<base::Object>()> entry;
        // Compared with the dynamic type of the built row, so a subclass of the expected class
        // fails.
        std::type_index row;
        const char* identifier;
        // a layout key, or points plus an optional key
        const char* heightKey;
        // Added to the key's value. For example, the titled large ad in the picture channel
        // expects 117 plus BigPicCell_line_height, while the untitled one expects 93 plus the same
        // key.
        double points;
    };
    // Fallbacks are pinned down here: an unknown item kind becomes a big picture row, an unknown
    // channel type shows picture rows, and a column channel shows normal rows even for "pic"
    // items.
    const std::vector<Case> cases = {
        {"marker", "mix", "750x1334", flag, typeid(OrvelFlagCell), "OrvelFlagCellIdentifier", "Flag_toast_height", 0},
        {"pic, 1 line", "mix", "750x1334", pic("pic", 1), typeid(OrvelBigPicCell), "OrvelBigPicCellIdentifier",
         "BigPicCell_height", 0},
        {"pic, 2 lines", "mix", "750x1334", pic("pic", 2), typeid(OrvelBigPicCell), "OrvelBigPicCellIdentifier",
         "BigPicCell_height_more", 0},
        {"banner", "mix", "750x1334", pic("banner", 2), typeid(OrvelBannerCell), "OrvelBannerCellIdentifier",
         "BannerCell_height_more", 0},
        {"three pictures", "mix", "750x1334", pic("topic", 1), typeid(OrvelPhotosCell), "OrvelPhotosCellIdentifier",
         "PhotosCell_height", 0},
        {"standard, 2 lines", "mix", "750x1334", pic("standard", 2), typeid(OrvelNormalCell),
         "OrvelNormalCellIdentifier", "NormalCell_height", 0},
        {"standard, 3 lines", "mix", "750x1334", pic("standard", 3), typeid(OrvelNormalCell),
         "OrvelNormalCellIdentifier", "NormalCell_height_more", 0},
        {"unknown item kind", "mix", "750x1334", pic("whatever", 1), typeid(OrvelBigPicCell),
         "OrvelBigPicCellIdentifier", "BigPicCell_height", 0},
        {"picture channel, 1 line", "picture", "750x1334", pic("pic", 1), typeid(RuradUdadiPictureCell),
         "RuradUdadiPictureCellIdentifier", "VideoPicCell_height", 0},
        {"picture channel, 2 lines", "picture", "750x1334", pic("pic", 2), typeid(RuradUdadiPictureCell),
         "RuradUdadiPictureCellIdentifier", "VideoPicCell_height_more", 0},
        {"vr like picture", "vr", "750x1334", pic("pic", 1), typeid(RuradUdadiPictureCell),
         "RuradUdadiPictureCellIdentifier", "VideoPicCell_height", 0},
        {"unknown channel like picture", "odd", "750x1334", pic("standard", 3), typeid(RuradUdadiPictureCell),
         "RuradUdadiPictureCellIdentifier", "VideoPicCell_height_more", 0},
        {"column channel", "column", "750x1334", pic("pic", 3), typeid(OrvelNormalCell), "OrvelNormalCellIdentifier",
         "NormalCell_height_more", 0},
        {"topic channel", "focus", "750x1334", topic, typeid(OrvelNormalCell), "OrvelNormalCellIdentifier",
         "NormalCell_height", 0},
        {"banner ad, 1 line", "mix", "750x1334", adOf("videolarge", 1), typeid(OrvelADBannerCell),
         "Orvel_AD_BannerCellIdentifier", "BannerCell_height", 0},
        {"normal ad, 2 lines", "picture", "750x1334", adOf("img", 2), typeid(OrvelADNormalCell),
         "Orvel_AD_NormalCellIdentifier", "NormalCell_height", 0},
        {"app ad, 3 lines", "mix", "750x1334", adOf("app", 3), typeid(OrvelADNormalCell),
         "Orvel_AD_NormalCellIdentifier", "NormalCell_height_more", 0},
        {"unknown ad kind", "focus", "750x1334", adOf("odd", 1), typeid(OrvelADNormalCell),
         "Orvel_AD_NormalCellIdentifier", "NormalCell_height", 0},
        {"big-picture ad", "mix", "750x1334", adOf("biglarge", 2), typeid(OrvelADBigPicCell),
         "Orvel_AD_BigPicCellIdentifier", "BigPicCell_height_more", 0},
        {"three-picture ad", "mix", "750x1334", adOf("photos", 1), typeid(OrvelADPhotosCell),
         "Orvel_AD_PhotosCellIdentifier", "PhotosCell_height", 0},
        {"large ad, picture, untitled", "picture", "750x1334", adOf("large", 1), typeid(RuradUdadiADCell),
         "Orvel_AD_VideoADCellIdentifier", "BigPicCell_line_height", 93},
        {"large ad, picture, titled", "picture", "750x1334", adOf("large", 1, "广告"), typeid(RuradUdadiADCell),
         "Orvel_AD_VideoADCellIdentifier", "BigPicCell_line_height", 117},
        {"large ad, count only keeps the title", "mix", "750x1334", adOf("large", 1, "", "3"), typeid(RuradUdadiADCell),
         "Orvel_AD_VideoADCellIdentifier", nullptr, 117},
        {"large ad, mixed, 1125x2001", "mix", "1125x2001", adOf("large", 1, "广告"), typeid(RuradUdadiADCell),
         "Orvel_AD_VideoADCellIdentifier", nullptr, 117},
        {"large ad, mixed, 1242x2208 untitled", "mix", "1242x2208", adOf("large", 1), typeid(RuradUdadiADCell),
         "Orvel_AD_VideoADCellIdentifier", nullptr, 102},
        {"large ad, other screen untitled", "mix", "640x1136", adOf("large", 1), typeid(RuradUdadiADCell),
         "Orvel_AD_VideoADCellIdentifier", nullptr, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen before the source and entry are made, so layout keys and row heights follow this
        // case's phone.
        useProfile(c.mode);
        // A new source and adapter for every case, so no row or height carries over from the case
        // before.
        auto source = std::make_shared<Source>();
        // The id stays "21" and only the channel type changes, so the row class depends on the
        // type and the entry alone.
        source->channel = channel("21", c.channelType);
        // Exactly one entry, which puts row (0, 1) just past the end of the list.
        source->list = std::make_shared<HomeList>(HomeList{c.entry()});
        auto adapter = std::make_shared<HomePageAdapter>();
        adapter->setDataSource(source);
        const ui::IndexPath first(0, 0);
        // The last argument is false, which builds the row off screen; the ad test below shows
        // that an off-screen build reports nothing.
        auto cell = adapter->getHomePageAdapterTableCell(false, first, false);
        ASSERT_TRUE(cell);
        EXPECT_EQ(std::type_index(typeid(*cell)), c.row);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        EXPECT_TRUE(cell->isExclusiveTouch());
        // Worked example for the count-only large ad: heightKey is nullptr, so the expected height
        // is 0 plus 117, which is 117.
        const double expected = c.points + (c.heightKey ? key(c.heightKey) : 0);
        // Keeps a case from passing when both the key and the points are zero.
        EXPECT_GT(expected, 0);
        EXPECT_DOUBLE_EQ(adapter->getHomePageAdapterCellHeight(first), expected);
        // beyond the list: no row, no height
        EXPECT_FALSE(adapter->getHomePageAdapterTableCell(false, ui::IndexPath(0, 1), false));
        // A row past the list gives a height of 0, not the last row's height.
        EXPECT_EQ(adapter->getHomePageAdapterCellHeight(ui::IndexPath(0, 1)), 0);
    }
}

// The audio channel: a section per card, a programme row per resource, the card's last
// row without its line, every row 372 design pixels high.
TEST_F(HomePageAdapterTest, AudioCardsGiveProgrammeRows)
{
    // One audio card holding two programmes; it becomes section 0, with one row per programme.
    auto card = OrvelDB::context().create<FMRecommendBody>(FMRecommendBody::kEntityName);
    std::vector<std::shared_ptr<FMResourceInfo>> programmes;
    for (const char* title : {"早间新闻", "午间财经"}) {
        auto p = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
        p->setTitle(title);
        programmes.push_back(p);
    }
    card->setBodyResourceList(programmes);
    auto source = std::make_shared<Source>();
    // The "fm" channel type is what switches the adapter to programme rows.
    source->channel = channel("23", "fm");
    // The second entry is no card, so it becomes section 1 and tests the unbound row.
    source->list = std::make_shared<HomeList>(HomeList{card, item({{"title", "not a card"}})});
    auto adapter = std::make_shared<HomePageAdapter>();
    adapter->setDataSource(source);
    for (int row : {0, 1}) {
        auto cell = std::dynamic_pointer_cast<FMHomeCell>(adapter->getHomePageAdapterTableCell(false, {0, row}, true));
        ASSERT_TRUE(cell);
        // Row 1 is the card's last programme, so only that row hides its line.
        EXPECT_EQ(cell->lineView->isHidden(), row == 1);
        // Every row has the same scaled height, whatever its programme or position.
        EXPECT_EQ(adapter->getHomePageAdapterCellHeight({0, row}), GeneralUtils::autoSaleUIWithValue(372, 0, true));
    }
    // a section whose entry is no card still gets a row, bound to nothing
    EXPECT_TRUE(std::dynamic_pointer_cast<FMHomeCell>(adapter->getHomePageAdapterTableCell(false, {1, 0}, true)));
    // There are two entries, so section 2 is past the list and gives no row.
    EXPECT_FALSE(adapter->getHomePageAdapterTableCell(false, {2, 0}, true));
}

// An ad row built off screen reports nothing; built twice on screen it sends its
// page-view addresses, counter and service impression twice, its exposure once.
TEST_F(HomePageAdapterTest, AdRowsReportOnlyOnScreenAndTheExposureOnce)
{
    // Every ping goes to the ad server, and its ev parameter names the event, so requests can
    // later be told apart by that parameter alone.
    auto ping = [&](const std::string& ev) { return server->baseUrl(sandbox::Role::Ad) + "/ping?ev=" + ev; };
    // A "videolarge" show type gives a banner ad row, as the cases table shows.
    auto banner = ad("videolarge", 1, "广告");
    banner->setAdId("ad7");
    banner->setAdPositionId("pos3");
    // The impression address gives the "exposure" ping; the page-view address below gives the
    // "view" ping.
    banner->setImpression(ping("exposure"));
    banner->setAdpvurl(ping("view"));
    auto source = std::make_shared<Source>();
    source->channel = channel("20", "mix");
    source->list = std::make_shared<HomeList>(HomeList{banner});
    auto adapter = std::make_shared<HomePageAdapter>();
    adapter->setDataSource(source);

    // An off-screen build must leave both the sent flag and the ad counter untouched.
    adapter->getHomePageAdapterTableCell(false, {0, 0}, false);
    EXPECT_FALSE(banner->isSended);
    EXPECT_FALSE(ADCount::getAdCountWithId("ad7", ADCount::kInfo));
    // Two on-screen builds of the same row; the sent flag makes sure only the first one sends the
    // exposure.
    adapter->getHomePageAdapterTableCell(false, {0, 0}, true);
    adapter->getHomePageAdapterTableCell(false, {0, 0}, true);
    EXPECT_TRUE(banner->isSended);
    auto count = ADCount::getAdCountWithId("ad7", ADCount::kInfo);
    ASSERT_TRUE(count);
    // The counter goes up once for each on-screen build, so two builds give 2.
    EXPECT_EQ(count->showNum(), 2);
    // A ping sent by hand, so the test expects four pings in all: one exposure, two views and this
    // closing ping.
    CommonNetwork::ADImpressions(ping("closing"));
    // Waits for four requests whose path is "ping"; 10 is passed as the last argument.
    ASSERT_TRUE(server->waitForRequests([](const sandbox::RequestRecord& r) { return r.path == "ping"; }, 4, 10));
    // A multiset, because arrival order is not fixed and duplicate views must be counted.
    std::multiset<std::string> events;
    for (const auto& r : server->requests(sandbox::Role::Ad, "ping"))
        events.insert(r.param("ev"));
    EXPECT_EQ(events, (std::multiset<std::string>{"exposure", "view", "view", "closing"}));
}

} // namespace
