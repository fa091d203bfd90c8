// The row gallery: every row kind bound to the sandbox's home lists, pictures loaded
// from the sandbox, drawn on both phones for a look by eye.
#include <filesystem>
#include <map>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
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
#include "app/foundation/TZLabel.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "sandbox/Server.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/AppServices.h"
#include "tests/support/Pictures.h"

namespace {

// The sandbox's pictures: a card colour for each of p01..p12 and h01..h06, as SetUp draws them.
ui::Color cardColor(int k)
{
    // Distinct colours for k from 1 to 12, for example k=1 gives (55,99,188) and k=12 gives
    // (220,198,56). Every channel stays within 0..255 over that range, and look matches drawn
    // pixels against these colours.
    return ui::Color::rgba255(40 + 15 * k, 90 + 9 * k, 200 - 12 * k);
}
// Head colours for k from 1 to 6, for example k=1 gives (195,120,85) and k=6 gives (70,120,210).
ui::Color headColor(int k)
{
    return ui::Color::rgba255(220 - 25 * k, 120, 60 + 25 * k);
}

// Pictures for the sandbox's media folder: a coloured card with its name.
void writePicture(const std::string& path, double width, double height, const ui::Color& color)
{
    // Draws a view of the picture's size in the given colour, with the file's stem centred in
    // white bold at a quarter of the height. It creates the folders, then saves the view at scale
    // 1.
    auto card = std::make_shared<ui::View>(ui::Rect(0, 0, width, height));
    card->setBackgroundColor(color);
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, width, height));
    label->setText(std::filesystem::path(path).stem().string());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::boldSystem(height / 4));
    card->addSubview(label);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A failing ASSERT here only returns from this helper. The failure is recorded and SetUp
    // carries on with the next picture.
    ASSERT_TRUE(ui::snapshot(*card, path, 1)) << path;
}

class RowGalleryTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        // The sandbox dates its items by the real day; the rows read them a day later.
        clock->setNow(base::RealClock().now() + 86400);
        // All pictures go under the home folder's media directory, which the sandbox is then
        // pointed at.
        const std::string media = home->path() + "/media";
        // the content's item pictures are the titled scenes; the rows made here use p01-p12
        for (int k = 1; k <= 12; ++k) {
            for (const char* pattern : {"/pic/p%02d.jpg", "/pic/scene%02d.jpg"}) {
                char name[32];
                // Example: k=3 writes /pic/p03.jpg and /pic/scene03.jpg, both 320 by 180 in card
                // colour 3.
                std::snprintf(name, sizeof name, pattern, k);
                writePicture(media + name, 320, 180, cardColor(k));
            }
        }
        // and every item's own picture, pic/v/001.jpg onwards, in the same twelve colours
        for (int n = 1; n <= 400; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "/pic/v/%03d.jpg", n);
            // Colours cycle through the twelve cards. n=13 gives (13-1)%12+1 = 1, the same colour
            // as 001.jpg.
            writePicture(media + name, 320, 180, cardColor((n - 1) % 12 + 1));
        }
        for (int k = 1; k <= 6; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "/pic/h%02d.jpg", k);
            // Head pictures are 60 by 60, in the six head colours.
            writePicture(media + name, 60, 60, headColor(k));
        }
        sandbox::Server::Options options;
        options.mediaDir = media;
        // The sandbox serves that folder. SetUp stops if it fails to start, since every row
        // picture comes from it.
        ASSERT_TRUE(server = testsupport::startSandbox(options));
    }

    void TearDown() override
    {
        // Stops the sandbox before the base teardown, the reverse of the order in SetUp.
        testsupport::stopSandbox(server);
        CellsTest::TearDown();
    }

    // The first page of a channel, as the home feed loads it.
    std::map<std::string, std::shared_ptr<OVHomeInfo>> load(const std::string& channelId, const std::string& showType)
    {
        // Requests offset 0 of the channel with the given show type. It keeps each entry that
        // carries an info, keyed by infoId so a later duplicate replaces an earlier one, and
        // blocks until the callback has run.
        std::map<std::string, std::shared_ptr<OVHomeInfo>> items;
        bool done = false;
        auto task = CommonNetwork::requestHomeDataWithId(
            channelId, 0, showType, "", false,
            [&](OVHomeList body, OVHomeInfoList, std::optional<std::string> failure) {
                EXPECT_FALSE(failure) << *failure;
                for (const auto& entry : body)
                    if (entry.info)
                        items[entry.info->infoId()] = entry.info;
                done = true;
            });
        // If the wait fails, whatever arrived is returned, possibly nothing. The caller's ASSERT
        // on known ids catches that case.
        EXPECT_TRUE(waitFor([&] { return done; }));
        return items;
    }

    // Kept for the whole test. Its baseUrl builds the ad picture URLs.
    std::unique_ptr<sandbox::Server> server;
};

testsupport::Rgb255 rgb255(const ui::Color& c)
{
    // Colour channels run from 0 to 1 and are rounded to the nearest value in 0..255, so 0.5 gives
    // 128.
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// How a picture from the sandbox is to look on the drawn page.
enum class Seen { Shown, Dimmed, Covered };

// A page of rows, stacked at the screen's width.
struct Page {
    // Root of the page. height is the running total of the heights of the rows added so far.
    std::shared_ptr<ui::View> view = std::make_shared<ui::View>();
    double height = 0;
    // Each picture paired with the placeholder image it must have replaced before the page is
    // drawn.
    std::vector<std::pair<std::shared_ptr<ui::ImageView>, std::shared_ptr<ui::Image>>> pictures;

    void add(const std::shared_ptr<ui::View>& row, double rowHeight)
    {
        // The row goes below the previous ones at the screen's point width. The total grows by the
        // row's height, which places the next row and later sizes the page.
        row->setFrame(ui::Rect(0, height, base::DeviceProfile::current().pointWidth, rowHeight));
        view->addSubview(row);
        height += rowHeight;
    }
    // Each picture with how it must look once drawn, and each checked title with its ink colour.
    std::vector<std::pair<std::shared_ptr<ui::ImageView>, Seen>> looks;
    std::vector<std::pair<std::shared_ptr<ui::Label>, ui::Color>> titles;

    // A picture that is to arrive from the sandbox in place of its placeholder.
    void expect(const std::shared_ptr<ui::ImageView>& picture, const char* placeholder, Seen seen = Seen::Shown)
    {
        // The placeholder is kept so loaded can compare the current image with it using ==.
        pictures.emplace_back(picture, testsupport::artwork(placeholder));
        looks.emplace_back(picture, seen);
    }
    // A title that is to be drawn in that colour, whole inside its row.
    void title(const std::shared_ptr<ui::Label>& label, const ui::Color& color) { titles.emplace_back(label, color); }
    bool loaded() const
    {
        // Not loaded while any picture still holds its placeholder or has no image at all.
        for (const auto& [picture, placeholder] : pictures)
            if (picture->image() == placeholder || !picture->image())
                return false;
        return true;
    }

    // Looks at the drawn page where a person would: each sandbox picture fills most of its
    // place (round heads and the card's name leave the rest) in its card colour (not the placeholder, not blank), or is
    // all but black under the lights-off mask; each title has its ink in its colour and lies inside its row and the
    // page.
    void look(double scale) const
    {
        auto drawn = ui::Renderer::renderToImage(*view, scale);
        ASSERT_TRUE(drawn);
        // The 18 colours a sandbox picture can have: twelve cards and six heads.
        std::vector<testsupport::Rgb255> cards;
        for (int k = 1; k <= 12; ++k)
            cards.push_back(rgb255(cardColor(k)));
        for (int k = 1; k <= 6; ++k)
            cards.push_back(rgb255(headColor(k)));
        int index = 0;
        for (const auto& [picture, seen] : looks) {
            SCOPED_TRACE("picture " + std::to_string(index++));
            const auto region = testsupport::pixelsOf(*drawn, picture->convertRectTo(picture->bounds(), view.get()));
            ASSERT_FALSE(region.empty());
            int card = 0, dark = 0, all = 0;
            // Samples every second pixel in both directions of the picture's place on the drawn
            // page. It counts pixels within 6 of any card colour and pixels whose brightest
            // channel is at most 40.
            for (int y = region.y0; y < region.y1; y += 2) {
                for (int x = region.x0; x < region.x1; x += 2) {
                    const auto p = testsupport::rgbAt(*drawn, x, y);
                    ++all;
                    card += std::any_of(cards.begin(), cards.end(), [&](auto c) { return testsupport::near(p, c, 6); });
                    dark += std::max({p.r, p.g, p.b}) <= 40;
                }
            }
            // Example: a region of 100 samples passes as Shown with 34 card pixels, and as Dimmed
            // with 91 dark ones. Covered pictures only need a place on the page.
            if (seen == Seen::Shown) {
                EXPECT_GT(card, all / 3) << "of " << all;
            } else if (seen == Seen::Dimmed) {
                EXPECT_GT(dark, all * 9 / 10) << "of " << all;
            }
        }
        for (const auto& [label, color] : titles) {
            SCOPED_TRACE(label->text());
            const ui::Rect place = label->convertRectTo(label->bounds(), view.get());
            // Ink is whatever differs from the white background. At least one ink pixel must
            // exist, and its strongest shade must be within 40 of the title colour.
            const auto ink = testsupport::inkIn(*drawn, testsupport::pixelsOf(*drawn, place), {255, 255, 255});
            EXPECT_GT(ink.count, 0);
            EXPECT_TRUE(testsupport::near(ink.strongest, rgb255(color), 40))
                << ink.strongest.r << "," << ink.strongest.g << "," << ink.strongest.b;
            // Walks up from the title to the row that is a direct subview of the page. The title
            // must lie vertically within that row and horizontally within the page.
            std::shared_ptr<ui::View> cell = label;
            while (cell->superview() && cell->superview() != view)
                cell = cell->superview();
            ASSERT_EQ(cell->superview(), view);
            const ui::Rect rowPlace = cell->frame();
            EXPECT_GE(place.minY(), rowPlace.minY());
            EXPECT_LE(place.maxY(), rowPlace.maxY());
            EXPECT_GE(place.minX(), 0);
            EXPECT_LE(place.maxX(), view->bounds().maxX());
        }
    }
};

TEST_F(RowGalleryTest, EveryRowKindOnBothPhones)
{
    // Uses real Pango text measuring for the whole test, so titles wrap and give the line counts
    // that the height keys depend on.
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const auto profile = base::DeviceProfile::current();
        auto mixed = load("20", "mix");
        auto pictures = load("21", "picture");
        auto vr = load("26", "vr");
        // Stops this profile if the sandbox did not send the ids checked here. operator[] below
        // returns a null pointer for any id missing from a map.
        ASSERT_TRUE(mixed.count("20_001") && mixed.count("20_017") && pictures.count("21_001") && vr.count("26_001"));
        auto mix = channel("20", "mix");
        // an unread title's colour
        const ui::Color titleInk = ui::Color::rgba255(38, 38, 38);
        // Picks the taller height key once the item's title lines reach from. For example, with
        // from 3 a two-line title gets NormalCell_height and a three-line one gets
        // NormalCell_height_more.
        auto twoLines = [](const std::shared_ptr<OVHomeInfo>& info, const char* one, const char* more, int from) {
            return key(info->lines() < from ? one : more);
        };

        Page feed;
        for (const char* id : {"20_001", "20_002"}) {
            auto row =
                std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, OrvelNormalCell::kReuseIdentifier);
            row->setCellObjectModel(mixed[id], mix, false);
            row->cellButton->setHidden(true);
            feed.add(row, twoLines(mixed[id], "NormalCell_height", "NormalCell_height_more", 3));
            feed.expect(row->picImgView, "home_normal_default");
            feed.expect(row->iconImageView, "home_pgc_default");
            feed.title(row->titleLabel, titleInk);
        }
        // A flag row with no model, drawn at the Flag_toast_height key.
        feed.add(std::make_shared<OrvelFlagCell>(ui::TableViewCellStyle::Default, OrvelFlagCell::kReuseIdentifier),
                 key("Flag_toast_height"));
        {
            auto row =
                std::make_shared<OrvelPhotosCell>(ui::TableViewCellStyle::Default, OrvelPhotosCell::kReuseIdentifier);
            row->setCellObjectModel(mixed["20_004"], mix, false);
            feed.add(row, twoLines(mixed["20_004"], "PhotosCell_height", "PhotosCell_height_more", 2));
            feed.title(row->titleLabel, titleInk);
            // Each of the three pictures must replace its placeholder.
            for (const auto& picture : {row->firstImageView, row->secondImageView, row->thridImageView})
                feed.expect(picture, "home_normal_default");
        }
        // a picture item, and a live one shown as an in-app live entry
        auto live = mixed["20_011"];
        live->setMeb_clickType("adin");
        for (const char* id : {"20_010", "20_011"}) {
            auto row =
                std::make_shared<OrvelBigPicCell>(ui::TableViewCellStyle::Default, OrvelBigPicCell::kReuseIdentifier);
            row->setCellObjectModel(mixed[id], mix, false);
            feed.add(row, twoLines(mixed[id], "BigPicCell_height", "BigPicCell_height_more", 2));
            feed.expect(row->picImgView, "home_pic_default");
            // Only the first big picture row's title is checked for colour.
            if (std::string(id) == "20_010")
                feed.title(row->titleLabel, titleInk);
        }
        for (const char* id : {"20_007", "20_017"}) {
            auto row =
                std::make_shared<OrvelBannerCell>(ui::TableViewCellStyle::Default, OrvelBannerCell::kReuseIdentifier);
            row->setCellObjectModel(mixed[id], mix, false);
            feed.add(row, twoLines(mixed[id], "BannerCell_height", "BannerCell_height_more", 2));
            feed.expect(row->picImgView, "home_banner_default");
            feed.title(row->titleLabel, titleInk);
        }

        Page picturePage;
        auto pictureChannel = channel("21", "picture");
        std::vector<std::shared_ptr<RuradUdadiPictureCell>> rows;
        // Items paired with their channels. The second row's item comes from VR channel 26 and is
        // bound with that channel.
        const std::pair<std::shared_ptr<OVHomeInfo>, std::shared_ptr<OVChannelInfo>> bound[] = {
            {pictures["21_001"], pictureChannel},
            {vr["26_001"], channel("26", "vr")},
            {pictures["21_002"], pictureChannel},
            {pictures["21_003"], pictureChannel}};
        for (const auto& [info, menu] : bound) {
            auto row = std::make_shared<RuradUdadiPictureCell>(ui::TableViewCellStyle::Default,
                                                               RuradUdadiPictureCell::kReuseIdentifier);
            // Row numbers 0 to 3 come from the number of rows made so far, the same count used
            // below to choose how each picture must look.
            row->setCellObjectModel(info, menu, false, ui::IndexPath(0, static_cast<int>(rows.size())));
            picturePage.add(row, twoLines(info, "VideoPicCell_height", "VideoPicCell_height_more", 2));
            // the third row plays under a player view, the fourth is dimmed (below)
            const Seen seen = rows.size() == 2 ? Seen::Covered : rows.size() == 3 ? Seen::Dimmed : Seen::Shown;
            picturePage.expect(row->picImgView, "home_pic_default", seen);
            if (seen == Seen::Shown)
                picturePage.title(row->titleLabel, titleInk);
            rows.push_back(row);
        }
        // the third row plays (a stand-in player view in its picture area) with the lights
        // off: its title and bar are dimmed, the fourth row wholly
        auto player = std::make_shared<ui::View>();
        player->setBackgroundColor(ui::Color::rgba255(20, 20, 20));
        auto playing = std::make_shared<ui::Label>();
        playing->setText("▶ 00:03 / 00:08");
        playing->setTextColor(ui::Color::white());
        playing->setTextAlignment(ui::TextAlignment::Center);
        player->addSubview(playing);
        // Puts the player into row 2's player layer and hides its picture elements, as in the
        // player test.
        rows[2]->setPlayerView(player);
        rows[2]->hiddenElementView();
        // Turned on before the mask calls. It stays on through the ads page and is turned off at
        // the end of the profile's loop.
        base::Settings::standard().setBool("closelight", true);
        // Row 2 gets only the row mask, so its player area stays uncovered. Row 3 also gets the
        // picture mask, which is why its picture must come out nearly black.
        rows[2]->showMaskWithAnimation();
        rows[3]->showMaskWithAnimation();
        rows[3]->showPlayerMaskWithAnimation();
        // Lets the mask animations finish before the ads are built.
        advance(0.6);

        // the ad rows, one of each kind, the last dimmed with the lights off
        Page ads;
        // Creates an ad info in OrvelDB's context with an icon text. An empty picture name,
        // checked by its first character, leaves imageURL unset.
        auto ad = [&](const char* showType, const char* title, const char* picture) {
            auto info = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
            info->setShowType(showType);
            info->setText(title);
            if (*picture)
                info->setImageURL(server->baseUrl() + "/media/pic/" + picture);
            info->setShowIcon(true);
            info->setIconText("广告");
            return info;
        };
        const bool large = profile.pixelWidth == 1242;
        {
            auto info = ad("large", "夏季新品限时特惠，立即抢购", "p05.jpg");
            info->setKkrand("1.2万人看过");
            auto row =
                std::make_shared<RuradUdadiADCell>(ui::TableViewCellStyle::Default, RuradUdadiADCell::kReuseIdentifier);
            row->setContentWithAdInfo(info, false, 0);
            // 127 points on the large profile and 117 on the other.
            ads.add(row, large ? 127 : 117);
            ads.expect(row->adImageView, "default_banner_bglogo");
            // untitled, in a picture channel: the picture from the top, a full-width rule
            auto untitled =
                std::make_shared<RuradUdadiADCell>(ui::TableViewCellStyle::Default, RuradUdadiADCell::kReuseIdentifier);
            untitled->setIsPicture(true);
            untitled->setContentWithAdInfo(ad("large", "", "p06.jpg"), false, 0);
            // The untitled row's height is 127-35+10 = 102 on the large profile and 117-34+10 = 93
            // on the other, plus the rule's height.
            ads.add(untitled, (large ? 127 - 35 + 10 : 117 - 34 + 10) + key("BigPicCell_line_height"));
            ads.expect(untitled->adImageView, "default_banner_bglogo");
        }
        for (const char* showType : {"app", "img"}) {
            const bool app = std::string(showType) == "app";
            auto info =
                ad(showType, app ? "一款画风清新的海岛经营游戏" : "一款画风清新的海岛经营游戏，和朋友一起建造你的小岛",
                   "p07.jpg");
            info->setVdescription(app ? "海岛物语" : "周末特惠，全场五折起，先到先得");
            info->setLoadingUrl("https://dl.example.com/island");
            auto row = std::make_shared<OrvelADNormalCell>(ui::TableViewCellStyle::Default,
                                                           OrvelADNormalCell::kReuseIdentifier);
            row->setContentWithAdInfo(info, false);
            // sized as the feed sizes it, by the title's lines beside the picture
            const int lines = TitleLineCount::count(info->text(), TitleLineCount::Layout::PictureBeside);
            // Three or more title lines take the taller height key.
            ads.add(row, key(lines >= 3 ? "NormalCell_height_more" : "NormalCell_height"));
            ads.expect(row->picImgView, "home_pic_default");
            ads.title(row->titleLabel, titleInk);
        }
        {
            auto info = ad("videolarge", "跟着镜头去旅行：海岛的清晨", "p08.jpg");
            info->setKkrand("12");
            info->setVdescription("旅行频道出品");
            auto row = std::make_shared<OrvelADBannerCell>(ui::TableViewCellStyle::Default,
                                                           OrvelADBannerCell::kReuseIdentifier);
            row->setContentWithAdInfo(info, false, 0);
            ads.add(row, key("BannerCell_height"));
            ads.expect(row->adImageView, "home_banner_default");
        }
        {
            auto info = ad("photos", "三款新色同时上市", "");
            const std::string base = server->baseUrl() + "/media/pic/";
            // Three picture URLs joined by "|||", expected in the three image views.
            info->setPhotos(base + "p09.jpg|||" + base + "p10.jpg|||" + base + "p11.jpg");
            info->setVdescription("新品速递");
            auto row = std::make_shared<OrvelADPhotosCell>(ui::TableViewCellStyle::Default,
                                                           OrvelADPhotosCell::kReuseIdentifier);
            row->setContentWithAdInfo(info, false);
            ads.add(row, key("PhotosCell_height"));
            for (const auto& picture : {row->firstImageView, row->secondImageView, row->thridImageView})
                ads.expect(picture, "home_normal_default");
            ads.title(row->titleLabel, titleInk);
        }
        // The same ad twice. The second shows its row mask, so its picture must be dimmed and its
        // title is left unchecked.
        for (bool dimmed : {false, true}) {
            auto info = ad("biglarge", "城市夜景航拍，带你看不一样的灯火", "p12.jpg");
            info->setVdescription("航拍中国合作推广");
            auto row = std::make_shared<OrvelADBigPicCell>(ui::TableViewCellStyle::Default,
                                                           OrvelADBigPicCell::kReuseIdentifier);
            row->setContentWithAdInfo(info, false);
            ads.add(row, key("BigPicCell_height"));
            ads.expect(row->picImgView, "home_pic_default", dimmed ? Seen::Dimmed : Seen::Shown);
            if (dimmed)
                row->showMaskView();
            else
                ads.title(row->titleLabel, titleInk);
        }
        // Lets the dimmed ad row's mask settle.
        advance(0.6);

        for (Page* page : {&feed, &picturePage, &ads}) {
            // Each page is framed at the screen width and its total height on a light grey ground,
            // then laid out so every row gets its frames.
            page->view->setFrame(ui::Rect(0, 0, profile.pointWidth, page->height));
            page->view->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
            page->view->layoutIfNeeded();
        }
        // The player's label is sized only after layout has given the player its frame in row 2.
        playing->setFrame(player->bounds());
        // Waits for every expected picture on all three pages to replace its placeholder, passing
        // 20 as waitFor's limit.
        EXPECT_TRUE(waitFor([&] { return feed.loaded() && picturePage.loaded() && ads.loaded(); }, 20));
        // Saves each page per profile at the device scale, for checking by eye, before the pixel
        // checks run.
        EXPECT_TRUE(
            ui::snapshot(*feed.view, testsupport::snapshotFile(std::string("cells-feed-") + mode), profile.scale));
        EXPECT_TRUE(ui::snapshot(*picturePage.view, testsupport::snapshotFile(std::string("cells-picture-") + mode),
                                 profile.scale));
        EXPECT_TRUE(
            ui::snapshot(*ads.view, testsupport::snapshotFile(std::string("cells-ads-") + mode), profile.scale));
        // Pixel checks of pictures and titles on each drawn page, at the same scale as the
        // snapshots.
        feed.look(profile.scale);
        picturePage.look(profile.scale);
        ads.look(profile.scale);
        // Lights back on, so the next profile and later tests do not start with the setting on.
        base::Settings::standard().setBool("closelight", false);
    }
}

} // namespace
