// The feed's ad rows: what each shows of its ad, where, and how their lights-off masks
// follow the list.
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "app/cells/OrvelADBannerCell.h"
#include "platform/base/Json.h"
#include "app/cells/OrvelADBigPicCell.h"
#include "app/cells/OrvelADNormalCell.h"
#include "app/cells/OrvelADPhotosCell.h"
#include "app/cells/RuradUdadiADCell.h"
#include "app/foundation/TZLabel.h"
#include "app/model/ADNormalInfo.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"

// The ads below name only the fields they need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Points found by the layout solver, to a millionth.
#define EXPECT_POINTS(a, b) EXPECT_NEAR(a, b, 1e-6)

struct AdFields {
    std::string text, kkrand, iconText, vdescription, showType, loadingUrl, imageURL;
    std::optional<std::string> photos;
    bool showIcon = false;
};

std::shared_ptr<ADNormalInfo> makeAd(const AdFields& f)
{
    auto ad = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
    ad->setText(f.text);
    ad->setKkrand(f.kkrand);
    ad->setIconText(f.iconText);
    ad->setVdescription(f.vdescription);
    ad->setShowType(f.showType);
    ad->setLoadingUrl(f.loadingUrl);
    ad->setImageURL(f.imageURL);
    if (f.photos)
        ad->setPhotos(*f.photos);
    ad->setShowIcon(f.showIcon);
    return ad;
}

double screenWidth()
{
    return base::DeviceProfile::current().pointWidth;
}

// One ad row kind, driven the same way for the cases every ad row shares.
struct AdRow {
    const char* name;
    std::function<std::shared_ptr<FeedAdCell>()> make;
    std::function<void(FeedAdCell&, const std::shared_ptr<ADNormalInfo>&)> bind;
    std::function<ui::Label&(FeedAdCell&)> tag;
    std::function<ui::Label&(FeedAdCell&)> description; // nullptr: the row shows none
    const char* heightKey; // nullptr: the large ad's height with its strip
};

template <class Row> std::shared_ptr<FeedAdCell> make()
{
    return std::make_shared<Row>(ui::TableViewCellStyle::Default, Row::kReuseIdentifier);
}

const std::vector<AdRow>& adRows()
{
    static const std::vector<AdRow> rows = {
        {"large", make<RuradUdadiADCell>,
         [](FeedAdCell& r, const std::shared_ptr<ADNormalInfo>& ad) {
             static_cast<RuradUdadiADCell&>(r).setContentWithAdInfo(ad, false, 0);
         },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<RuradUdadiADCell&>(r).typeNameLabel; }, nullptr,
         nullptr},
        {"normal", make<OrvelADNormalCell>,
         [](FeedAdCell& r, const std::shared_ptr<ADNormalInfo>& ad) {
             static_cast<OrvelADNormalCell&>(r).setContentWithAdInfo(ad, false);
         },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADNormalCell&>(r).tagLabel; },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADNormalCell&>(r).subTitleLabel; },
         "NormalCell_height"},
        {"banner", make<OrvelADBannerCell>,
         [](FeedAdCell& r, const std::shared_ptr<ADNormalInfo>& ad) {
             static_cast<OrvelADBannerCell&>(r).setContentWithAdInfo(ad, false, 0);
         },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADBannerCell&>(r).typeNameLabel; },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADBannerCell&>(r).subTitleLabel; },
         "BannerCell_height"},
        {"photos", make<OrvelADPhotosCell>,
         [](FeedAdCell& r, const std::shared_ptr<ADNormalInfo>& ad) {
             static_cast<OrvelADPhotosCell&>(r).setContentWithAdInfo(ad, false);
         },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADPhotosCell&>(r).tagLabel; },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADPhotosCell&>(r).subTitleLabel; },
         "PhotosCell_height"},
        {"big picture", make<OrvelADBigPicCell>,
         [](FeedAdCell& r, const std::shared_ptr<ADNormalInfo>& ad) {
             static_cast<OrvelADBigPicCell&>(r).setContentWithAdInfo(ad, false);
         },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADBigPicCell&>(r).tagLabel; },
         [](FeedAdCell& r) -> ui::Label& { return *static_cast<OrvelADBigPicCell&>(r).subTitleLabel; },
         "BigPicCell_height"},
    };
    return rows;
}

class AdRowsTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        services::UrlOpener::shared().reset();
    }
    void TearDown() override
    {
        services::UrlOpener::shared().reset();
        CellsTest::TearDown();
    }

    static double heightOf(const AdRow& kind) { return kind.heightKey ? key(kind.heightKey) : 117; }

    std::shared_ptr<FeedAdCell> bound(const AdRow& kind, const AdFields& fields)
    {
        auto row = kind.make();
        kind.bind(*row, makeAd(fields));
        layOut(*row, heightOf(kind));
        return row;
    }

    void lightsOff(bool on) { base::Settings::standard().setBool("closelight", on); }
    static void post(const char* name) { base::NotificationCenter::defaultCenter().post(name, nullptr, {}); }
};

// The large ad: a strip only when there is a title or a secondary text; the title takes
// the left half beside a secondary text, else the strip between both margins; the
// picture sits 9 points in from either side, under the strip or at the row's top; the
// separator spans the row in a picture channel and is inset elsewhere.
TEST_F(AdRowsTest, LargeAdStripPictureAndSeparator)
{
    struct Case {
        const char* name;
        const char* profile;
        std::string text, kkrand;
        bool picture;
        double height;
    };
    const Case cases[] = {
        {"no title", "750x1334", "", "", false, 93},
        {"title alone", "750x1334", "夏季新品", "", false, 117},
        {"secondary text alone", "750x1334", "", "1.2万人看过", false, 117},
        {"both, picture channel", "1242x2208", "夏季新品", "1.2万人看过", true, 127},
        {"both, small phone", "640x1136", "夏季新品", "1.2万人看过", false, 103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useProfile(c.profile);
        const bool large = std::string(c.profile) == "1242x2208";
        const double W = screenWidth();
        const double L = key("Common_left_offset");
        const double strip = large ? 35 : (std::string(c.profile) == "750x1334" ? 34 : 32);
        auto row =
            std::make_shared<RuradUdadiADCell>(ui::TableViewCellStyle::Default, RuradUdadiADCell::kReuseIdentifier);
        layOut(*row, c.height); // a row the table already sized, as on reuse
        row->setIsPicture(c.picture);
        row->setContentWithAdInfo(makeAd({.text = c.text, .kkrand = c.kkrand}), false, 0);
        layOut(*row, c.height);

        const bool titled = !c.text.empty() || !c.kkrand.empty();
        EXPECT_EQ(row->contentStripView->isHidden(), !titled);
        EXPECT_EQ(row->subTitleLabel->isHidden(), c.kkrand.empty());
        const double line = c.picture ? key("BigPicCell_line_height") : (large ? 1.0 / 3 : 0.5);
        const double inset = c.picture ? 0 : L;
        expectSameRect(frameIn(*row->lineView, *row), ui::Rect(inset, c.height - line, W - 2 * inset, line));
        const double top = titled ? strip : 0;
        expectSameRect(frameIn(*row->adImageView, *row), ui::Rect(9, top, W - 18, c.height - line - 10.5 - top));
        if (titled) {
            const ui::Rect title = frameIn(*row->titleLabel, *row);
            EXPECT_POINTS(title.x(), L);
            EXPECT_POINTS(title.width(), c.kkrand.empty() ? W - 2 * L : W / 2 - L);
            if (!c.kkrand.empty()) {
                EXPECT_POINTS(frameIn(*row->subTitleLabel, *row).maxX(), W - L);
            }
        }
    }
}

// The channel kind is read at binding: a change afterwards shows at the next binding.
TEST_F(AdRowsTest, LargeAdTakesTheChannelKindAtItsNextBinding)
{
    auto row = std::make_shared<RuradUdadiADCell>(ui::TableViewCellStyle::Default, RuradUdadiADCell::kReuseIdentifier);
    auto ad = makeAd({.text = "夏季新品"});
    row->setContentWithAdInfo(ad, false, 0);
    row->setIsPicture(true);
    layOut(*row, 117);
    EXPECT_POINTS(frameIn(*row->lineView, *row).x(), key("Common_left_offset"));
    row->setContentWithAdInfo(ad, false, 0);
    layOut(*row, 117);
    EXPECT_POINTS(frameIn(*row->lineView, *row).x(), 0);
    EXPECT_POINTS(frameIn(*row->lineView, *row).height(), key("BigPicCell_line_height"));
}

// Every ad row: a tag with its text; with an empty text the tag goes and its text is
// cleared; without the tag flag the tag goes but keeps the text it had.
TEST_F(AdRowsTest, TagRuleOnEveryAdRow)
{
    for (const auto& kind : adRows()) {
        SCOPED_TRACE(kind.name);
        auto row = kind.make();
        kind.bind(*row, makeAd({.text = "t", .iconText = "广告", .showIcon = true}));
        EXPECT_FALSE(kind.tag(*row).isHidden());
        EXPECT_EQ(kind.tag(*row).text(), "广告");
        kind.bind(*row, makeAd({.text = "t", .iconText = "推广", .showIcon = false}));
        EXPECT_TRUE(kind.tag(*row).isHidden());
        EXPECT_EQ(kind.tag(*row).text(), "广告");
        kind.bind(*row, makeAd({.text = "t", .iconText = "", .showIcon = true}));
        EXPECT_TRUE(kind.tag(*row).isHidden());
        EXPECT_EQ(kind.tag(*row).text(), "");
    }
}

// A description is as wide as its text up to the row's cap, and the tag follows its
// (cut) right edge; without a description the description hides, empties, and the tag
// takes its place.
TEST_F(AdRowsTest, DescriptionCapsAndTheTagAfterIt)
{
    struct Case {
        const char* row;
        const char* profile;
        double cap;
    };
    const Case cases[] = {
        {"banner", "1242x2208", 350},    {"banner", "750x1334", 300},  {"banner", "640x1136", 280},
        {"photos", "750x1334", 300},     {"photos", "640x1136", 280},  {"big picture", "1242x2208", 102},
        {"big picture", "750x1334", 93}, {"normal", "1242x2208", 102}, {"normal", "640x1136", 93},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.profile);
        useProfile(c.profile);
        const AdRow* kind = nullptr;
        for (const auto& k : adRows())
            if (std::string(k.name) == c.row)
                kind = &k;
        ASSERT_TRUE(kind);
        const double P = key("Common_padding_offset");
        std::string description;
        for (int k = 0; k < 40; ++k)
            description += "描";
        auto row = bound(*kind, {.text = "t", .iconText = "广告", .vdescription = description, .showIcon = true});
        ui::Label& text = kind->description(*row);
        ui::Label& tag = kind->tag(*row);
        EXPECT_POINTS(text.frame().width(), c.cap);
        EXPECT_POINTS(tag.frame().x(), text.frame().maxX() + P);

        // a short one is as wide as its text: two Latin characters at half the font size each
        kind->bind(*row, makeAd({.text = "t", .iconText = "广告", .vdescription = "ab", .showIcon = true}));
        layOut(*row, heightOf(*kind));
        EXPECT_POINTS(text.frame().width(), std::ceil(text.font().pointSize()));

        kind->bind(*row, makeAd({.text = "t", .iconText = "广告", .showIcon = true}));
        layOut(*row, heightOf(*kind));
        EXPECT_TRUE(text.isHidden());
        EXPECT_EQ(text.text(), "");
        EXPECT_POINTS(tag.frame().x(), key("Common_left_offset"));
    }
}

// The normal ad row: "下载应用" for app ads, after the last shown strip item; its
// button covers the title's width from the description down and opens the download
// address when it is a web or store address.
TEST_F(AdRowsTest, NormalAdDownload)
{
    struct Case {
        const char* name;
        AdFields ad;
        bool label, button;
        const char* after; // "tag", "description" or "" for the left margin
        std::vector<std::string> opened;
    };
    const std::string url = "https://dl.example.com/app?id=7";
    const std::vector<Case> cases = {
        {"app ad",
         {.iconText = "广告", .vdescription = "好玩", .showType = "app", .loadingUrl = url, .showIcon = true},
         true,
         true,
         "tag",
         {url}},
        {"store link",
         {.showType = "app", .loadingUrl = "itms-apps://apps.example/id1"},
         true,
         true,
         "",
         {"itms-apps://apps.example/id1"}},
        {"no tag",
         {.iconText = "", .vdescription = "好玩", .showType = "app", .loadingUrl = url, .showIcon = true},
         true,
         true,
         "description",
         {url}},
        {"no address", {.vdescription = "好玩", .showType = "app"}, true, false, "description", {}},
        {"picture ad", {.vdescription = "好玩", .showType = "img", .loadingUrl = url}, false, false, "description", {}},
        {"script address", {.showType = "app", .loadingUrl = "javascript:alert(1)"}, true, true, "", {}},
        {"local file", {.showType = "app", .loadingUrl = "file:///etc/passwd"}, true, true, "", {}},
        {"another app", {.showType = "app", .loadingUrl = "weixin://dl/x"}, true, true, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services::UrlOpener::shared().reset();
        services::UrlOpener::shared().registerScheme("weixin");
        ui::HeadlessHost host;
        auto page = std::make_shared<ui::View>();
        host.setRootView(page);
        AdFields fields = c.ad;
        fields.text = "一款很好玩的游戏";
        auto row =
            std::make_shared<OrvelADNormalCell>(ui::TableViewCellStyle::Default, OrvelADNormalCell::kReuseIdentifier);
        row->setContentWithAdInfo(makeAd(fields), false);
        layOut(*row, key("NormalCell_height"));
        page->addSubview(row);

        EXPECT_EQ(row->downloadLabel->isHidden(), !c.label);
        EXPECT_EQ(row->downLoadButton->isHidden(), !c.button);
        EXPECT_EQ(row->downloadLabel->text(), "下载应用");
        const double P = key("Common_padding_offset");
        const ui::Rect label = row->downloadLabel->frame();
        const std::string after = c.after;
        const double expectedX = after == "tag" ? row->tagLabel->frame().maxX() + P
            : after == "description"            ? row->subTitleLabel->frame().maxX() + P
                                                : key("Common_left_offset");
        EXPECT_POINTS(label.x(), expectedX);
        const ui::Rect title = frameIn(*row->titleLabel, *row);
        const ui::Rect button = frameIn(*row->downLoadButton, *row);
        EXPECT_POINTS(button.x(), title.x());
        EXPECT_POINTS(button.maxX(), title.maxX());
        EXPECT_POINTS(button.y(), frameIn(*row->subTitleLabel, *row).y());
        EXPECT_POINTS(button.maxY(), key("NormalCell_height"));

        host.tap({title.x() + 2, button.maxY() - 1});
        const ui::Rect picture = frameIn(*row->picImgView, *row);
        host.tap({picture.midX(), picture.midY()});
        EXPECT_EQ(services::UrlOpener::shared().openedURLs(), c.opened);
    }
}

// The three pictures: the first three addresses of the list, placeholders for the rest.
TEST_F(AdRowsTest, PhotosAdPictures)
{
    struct Case {
        std::optional<std::string> photos;
        std::vector<std::string> loads;
    };
    const Case cases[] = {
        {std::nullopt, {"", "", ""}},
        {"", {"", "", ""}},
        {"http://127.0.0.1:9/a.jpg|||http://127.0.0.1:9/b.jpg",
         {"http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/b.jpg", ""}},
        {"http://127.0.0.1:9/a.jpg|||http://127.0.0.1:9/b.jpg|||http://127.0.0.1:9/c.jpg|||http://127.0.0.1:9/d.jpg",
         {"http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/b.jpg", "http://127.0.0.1:9/c.jpg"}},
        {"http://127.0.0.1:9/e.jpg", {"http://127.0.0.1:9/e.jpg", "", ""}},
    };
    // one row bound in turn, as on reuse: nothing of an earlier ad stays
    auto row =
        std::make_shared<OrvelADPhotosCell>(ui::TableViewCellStyle::Default, OrvelADPhotosCell::kReuseIdentifier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos.value_or("(none)"));
        row->setContentWithAdInfo(makeAd({.text = "t", .photos = c.photos}), false);
        const std::shared_ptr<ui::ImageView> views[] = {row->firstImageView, row->secondImageView, row->thridImageView};
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(ui::ImageLoader::currentUrl(*views[k]), c.loads[k]) << k;
    }
}

// The banner ad's count text: hidden without one, the title then spanning both margins;
// shown at the top right, the title stopping half the inner width from the right edge.
TEST_F(AdRowsTest, BannerAdCountText)
{
    for (const char* profile : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        const double W = screenWidth();
        const double L = key("Common_left_offset");
        const double H = (W - 2 * L) / 2;
        const AdRow& kind = adRows()[2];
        auto row = bound(kind, {.text = "夏季新品上市"});
        auto& banner = static_cast<OrvelADBannerCell&>(*row);
        EXPECT_TRUE(banner.kkNumBerLabel->isHidden());
        EXPECT_POINTS(banner.titleLabel->frame().maxX(), W - L);
        EXPECT_POINTS(banner.titleLabel->frame().maxY(), banner.adImageView->frame().y());

        kind.bind(banner, makeAd({.text = "夏季新品上市", .kkrand = "12"}));
        layOut(banner, key("BannerCell_height"));
        EXPECT_FALSE(banner.kkNumBerLabel->isHidden());
        EXPECT_EQ(banner.kkNumBerLabel->text(), "12");
        EXPECT_EQ(banner.kkNumBerLabel->textAlignment(), ui::TextAlignment::Right);
        EXPECT_POINTS(banner.titleLabel->frame().maxX(), W - H);
        EXPECT_POINTS(banner.kkNumBerLabel->frame().x(), H);
        EXPECT_POINTS(banner.kkNumBerLabel->frame().maxX(), W - L);
        // no description: the tag starts at the picture's left edge, under the picture
        kind.bind(banner, makeAd({.iconText = "广告", .showIcon = true}));
        layOut(banner, key("BannerCell_height"));
        EXPECT_POINTS(banner.typeNameLabel->frame().x(), banner.adImageView->frame().x());
        EXPECT_POINTS(banner.typeNameLabel->frame().y(),
                      banner.adImageView->frame().maxY() + key("BannerCell_sub_top_offset"));
    }
}

// Every ad row's mask: it takes the lights-off state when built, follows the two
// notifications only with "closelight" on, stays up when a show cuts a fade-out short,
// covers the row and hands its taps to the playing list.
TEST_F(AdRowsTest, MasksOnEveryAdRow)
{
    for (const auto& kind : adRows()) {
        SCOPED_TRACE(kind.name);
        // built while the list is dark: dimmed at once, whatever the setting
        lightsOff(false);
        state->isShowMaskView = true;
        auto dark = bound(kind, {.text = "t"});
        EXPECT_FALSE(dark->maskView->isHidden());
        EXPECT_POINTS(dark->maskView->alpha(), 0.9);
        expectSameRect(frameIn(*dark->maskView, *dark), ui::Rect(0, -10, screenWidth(), heightOf(kind) + 20));

        state->isShowMaskView = false;
        auto row = bound(kind, {.text = "t"});
        EXPECT_TRUE(row->maskView->isHidden());
        post(FeedAdCell::kShowMaskNotification);
        advance(0.6);
        EXPECT_TRUE(row->maskView->isHidden()) << "setting off";

        lightsOff(true);
        post(FeedAdCell::kShowMaskNotification);
        advance(0.6);
        EXPECT_FALSE(row->maskView->isHidden());
        EXPECT_POINTS(row->maskView->alpha(), 0.9);

        post(FeedAdCell::kHideMaskNotification);
        advance(0.1);
        post(FeedAdCell::kShowMaskNotification);
        advance(0.6);
        EXPECT_FALSE(row->maskView->isHidden()) << "a show during the fade-out";
        EXPECT_TRUE(row->isShowMaskView);

        post(FeedAdCell::kHideMaskNotification);
        advance(0.3);
        EXPECT_TRUE(row->maskView->isHidden());
        EXPECT_POINTS(row->maskView->alpha(), 0);
        lightsOff(false);
    }
}

// The large ad row also mirrors the lights-off state at every binding; the others only
// when built.
TEST_F(AdRowsTest, OnlyTheLargeAdMirrorsTheMaskWhenBound)
{
    for (const auto& kind : adRows()) {
        SCOPED_TRACE(kind.name);
        state->isShowMaskView = false;
        auto row = bound(kind, {.text = "t"});
        state->isShowMaskView = true;
        kind.bind(*row, makeAd({.text = "t"}));
        EXPECT_EQ(row->maskView->isHidden(), std::string(kind.name) != "large");
    }
}

} // namespace
