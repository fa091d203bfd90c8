// The big-picture, three-picture and banner rows: one information line each, bound from
// feed items; then what each of them has of its own.
#include <cmath>
#include <vector>

#include "app/cells/OrvelBannerCell.h"
#include "app/cells/OrvelBigPicCell.h"
#include "app/cells/OrvelPhotosCell.h"
#include "app/model/OVGrayList.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/Pictures.h"

namespace {

// The three screen classes that the per-profile tests run through. large() and small() tell them
// apart by pixel width, and any other width counts as the middle class.
const char* kProfiles[] = {"1242x2208", "750x1334", "640x1136"};

// True only on the 1242-pixel-wide profile. Expected fonts, caps and heights switch on it.
bool large()
{
    return base::DeviceProfile::current().pixelWidth == 1242;
}

// True only on the 640-pixel-wide profile. Here it only picks the update label's 79-point cap.
bool small()
{
    return base::DeviceProfile::current().pixelWidth == 640;
}

// Width of a single line under CellsTest's fixed measurer, rounded up to a whole point, which is
// how the rows size their labels. For example, "ab" at 11 points is 2 × 5.5 = 11, and "标题" at 12
// points is 24.
double textWidth(const std::string& text, double size)
{
    return std::ceil(ui::TextMeasurer::current().singleLineSize(text, ui::Font::system(size)).width);
}

// What differs between the three rows' information lines.
struct BigPic {
    using Row = OrvelBigPicCell;
    // The height key the row is laid out at. nameCap is the most width the name label may take,
    // and tagHeight is the tag's frame height. picture is the view checked for frame and
    // placeholder, and both placeholders are compared through testsupport::artwork.
    static constexpr const char* heightKey = "BigPicCell_height";
    static double nameCap() { return large() ? 102 : 93; }
    static double tagHeight() { return large() ? 12 : 11.5; }
    static ui::ImageView& picture(Row& row) { return *row.picImgView; }
    static constexpr const char* placeholder = "home_pic_default";
    static constexpr const char* iconPlaceholder = "home_pgc_default";
};
// Same caps and tag height as the big-picture row. The first of its three pictures stands in for
// "the picture".
struct Photos {
    using Row = OrvelPhotosCell;
    static constexpr const char* heightKey = "PhotosCell_height";
    static double nameCap() { return large() ? 102 : 93; }
    static double tagHeight() { return large() ? 12 : 11.5; }
    static ui::ImageView& picture(Row& row) { return *row.firstImageView; }
    static constexpr const char* placeholder = "home_normal_default";
    static constexpr const char* iconPlaceholder = "home_pgc_default";
};
// A smaller name cap (84 or 78) and a 12-point tag on every screen class. The banner placeholder
// serves both the picture and the icon.
struct Banner {
    using Row = OrvelBannerCell;
    static constexpr const char* heightKey = "BannerCell_height";
    static double nameCap() { return large() ? 84 : 78; }
    static double tagHeight() { return 12; }
    static ui::ImageView& picture(Row& row) { return *row.picImgView; }
    static constexpr const char* placeholder = "home_banner_default";
    static constexpr const char* iconPlaceholder = "home_banner_default";
};

// Typed fixture: Kind supplies the row class and its numbers, so each TYPED_TEST below runs once
// per Kind.
template <class Kind> class InfoLineRowTest : public CellsTest {
protected:
    using Row = typename Kind::Row;
    // Builds a fresh row and binds it before laying it out at the current profile's width and the
    // kind's height. Frames therefore reflect the binding. menu is the channel the row shows in,
    // and hideLine is passed straight to the binding.
    std::shared_ptr<Row> bound(const std::shared_ptr<base::Object>& model,
                               const std::shared_ptr<OVChannelInfo>& menu = nullptr, bool hideLine = false)
    {
        auto row = std::make_shared<Row>(ui::TableViewCellStyle::Default, Row::kReuseIdentifier);
        row->setCellObjectModel(model, menu, hideLine);
        layOut(*row, key(Kind::heightKey));
        return row;
    }
};

using Kinds = ::testing::Types<BigPic, Photos, Banner>;
// Registers BigPic, Photos and Banner as the three instantiations.
TYPED_TEST_SUITE(InfoLineRowTest, Kinds);

// The line chains to the nearest shown item, on each screen class; a live tag takes the
// icon's place; long names are cut at the row's cap and the rest follows the cut width.
TYPED_TEST(InfoLineRowTest, LineChainsToTheNearestShownItem)
{
    // shown lists the item ids expected visible. afterIcon says the icon is shown and the chain
    // starts past it rather than in its place.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> fields;
        const char* shown; // 'L' live tag, 'N' name, 'C' count, 'T' time, 'G' tag
        bool afterIcon;
    };
    // A fetch time 60 seconds ahead (fetchedAgo(-60)) leaves no time item, as the "a tag alone"
    // and "a long name" cases show. A live item hides name and icon and gains 'L' and a tag. Ten
    // Chinese characters at 11 points measure 110 and are cut to the cap (93 on the 750 profile).
    const std::vector<Case> cases = {
        {"everything", {{"we_name", "城市漫游者"}, {"meb_playTime", "8919"}, {"tag", "热门"}}, "NCTG", true},
        {"a live item",
         {{"meb_clickType", "adin"},
          {"meb_liveStatus", "1"},
          {"memberType", "live"},
          {"we_name", "城市漫游者"},
          {"meb_onlineNo", "23456"}},
         "LCTG",
         false},
        {"no name, no live tag", {{"meb_playTime", "8919"}}, "CT", false},
        {"a tag alone", {{"tag", "热门"}, {"requestDateTime", fetchedAgo(-60)}}, "G", false},
        {"a long name",
         {{"we_name", "一二三四五六七八九十"}, {"meb_playTime", "12"}, {"requestDateTime", fetchedAgo(-60)}},
         "NC",
         true},
    };
    // h is each item's frame height, font the size used to measure its text, and p the gap between
    // neighbouring shown items.
    for (const char* profile : kProfiles) {
        this->useProfile(profile);
        const double h = large() ? 12 : 11.5;
        const double font = large() ? 12 : 11;
        const double p = this->key("Common_padding_offset");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(profile) + ": " + c.name);
            // Every item starts with a title and a fetch time 90 seconds old, so its time label
            // has text unless a case overrides requestDateTime.
            auto info = this->item({{"title", "标题"}, {"requestDateTime", fetchedAgo(90)}});
            for (const auto& [field, value] : c.fields)
                info->setString(field, value);
            auto row = this->bound(info);
            const ui::Rect icon = this->frameIn(*row->iconImageView, *row);
            EXPECT_EQ(row->iconImageView->isHidden(), !c.afterIcon);
            struct Item {
                char id;
                ui::View* view;
                double width;
                double height;
            };
            // Chain order. Each width is the measured text clipped at that item's cap: count 84 or
            // 78, time 79 on small else 84. The tag is a fixed 22 wide.
            const std::vector<Item> items = {
                {'L', row->liveTagLabel.get(), this->key("LiveTag_width"), h},
                {'N', row->subTitleLabel.get(),
                 std::min(textWidth(row->subTitleLabel->text(), font), TypeParam::nameCap()), h},
                {'C', row->playNumberLabel.get(),
                 std::min(textWidth(row->playNumberLabel->text(), font), large() ? 84.0 : 78.0), h},
                {'T', row->updateLabel.get(),
                 std::min(textWidth(row->updateLabel->text(), font), small() ? 79.0 : 84.0), h},
                {'G', row->tagLabel.get(), 22, TypeParam::tagHeight()},
            };
            // First item's x: one gap past the icon when the icon shows, else the icon's own x.
            double x = c.afterIcon ? icon.maxX() + p : icon.x();
            // Hidden items are skipped without advancing x, so each shown item begins p past the
            // last shown one's right edge. All shown items share the icon's vertical centre.
            for (const auto& it : items) {
                const bool shown = std::string(c.shown).find(it.id) != std::string::npos;
                EXPECT_EQ(it.view->isHidden(), !shown) << it.id;
                if (!shown)
                    continue;
                const ui::Rect f = this->frameIn(*it.view, *row);
                EXPECT_NEAR(f.x(), x, 1e-6) << it.id;
                EXPECT_NEAR(f.width(), it.width, 1e-6) << it.id;
                EXPECT_NEAR(f.height(), it.height, 1e-6) << it.id;
                EXPECT_NEAR(f.midY(), icon.midY(), 1e-6) << it.id;
                x = f.maxX() + p;
            }
            // Live texts: the online count 23456 is shown as "2.3万人在线", and the tag reads "直播"
            // without a tag field.
            if (std::string(c.name) == "a live item") {
                EXPECT_EQ(row->liveTagLabel->text(), "直播中");
                EXPECT_EQ(row->playNumberLabel->text(), "2.3万人在线");
                EXPECT_EQ(row->tagLabel->text(), "直播");
            }
        }
    }
}

// Fixed frames: the title above the picture, the icon above the rule, the rule along the
// bottom; the fonts by screen class.
TYPED_TEST(InfoLineRowTest, TitlePictureAndRule)
{
    // Fixed geometry, checked on each screen class for a row bound with a title only.
    for (const char* profile : kProfiles) {
        SCOPED_TRACE(profile);
        this->useProfile(profile);
        auto row = this->bound(this->item({{"title", "标题"}}));
        const double height = this->key(TypeParam::heightKey);
        const double left = this->key("Common_left_offset");
        const ui::Rect picture = this->frameIn(TypeParam::picture(*row), *row);
        EXPECT_NEAR(picture.x(), left, 1e-6);
        // The picture's bottom sits Common_bottom_offset above the row's bottom edge.
        EXPECT_NEAR(picture.maxY(), height - this->key("Common_bottom_offset"), 1e-6);
        const ui::Rect title = this->frameIn(*row->titleLabel, *row);
        EXPECT_NEAR(title.y(), 0, 1e-6);
        EXPECT_NEAR(title.x(), left, 1e-6);
        EXPECT_NEAR(title.maxX(), row->bounds().width() - left, 1e-6);
        // The title runs from the row's top down to the picture's top, between both margins.
        EXPECT_NEAR(title.maxY(), picture.y(), 1e-6);
        const ui::Rect rule = this->frameIn(*row->lineView, *row);
        // An exact compare: the rule is half a point high on every screen class.
        EXPECT_EQ(rule.height(), 0.5);
        EXPECT_NEAR(rule.maxY(), height, 1e-6);
        EXPECT_NEAR(rule.x(), left, 1e-6);
        const ui::Rect icon = this->frameIn(*row->iconImageView, *row);
        EXPECT_NEAR(icon.maxY(), rule.y() - this->key("Home_big_bottom_offset"), 1e-6);
        EXPECT_NEAR(icon.width(), this->key("User_icon_size"), 1e-6);
        // The icon is drawn round: its corner radius is half its width.
        EXPECT_NEAR(row->iconImageView->cornerRadius(), icon.width() / 2, 1e-6);
        EXPECT_EQ(row->titleLabel->numberOfLines(), 2);
        EXPECT_EQ(row->titleLabel->font().pointSize(), large() ? 18 : small() ? 16 : 17);
        EXPECT_EQ(row->subTitleLabel->font().pointSize(), large() ? 12 : 11);
        EXPECT_EQ(row->tagLabel->font().pointSize(), 9);
        EXPECT_EQ(row->subTitleLabel->textColor(), ui::Color::rgba255(153, 153, 153));
        EXPECT_EQ(row->liveTagLabel->backgroundColor(), ui::Color::rgba255(245, 67, 67));
        EXPECT_EQ(row->tagLabel->borderColor(), ui::Color::rgba255(231, 31, 25));
    }
}

// The grey rule, the separator flag, the tag rule, counts, placeholders and an object of
// another class.
TYPED_TEST(InfoLineRowTest, BindingRules)
{
    // Title colours of an unseen and a greyed item.
    const ui::Color normal = ui::Color::rgba255(38, 38, 38);
    const ui::Color grey = ui::Color::rgba255(160, 160, 160);
    // Marks item "i1" grey in channel "20". Only a row bound with that channel as its menu greys
    // the title; another channel or no menu keeps the normal colour.
    OVGrayList::saveGrayWithInfoId("i1", "20");
    struct Grey {
        std::shared_ptr<OVChannelInfo> menu;
        ui::Color color;
    };
    for (const auto& c : {Grey{this->channel("20"), grey}, Grey{this->channel("21"), normal}, Grey{nullptr, normal}}) {
        auto row = this->bound(this->item({{"infoId", "i1"}}), c.menu);
        EXPECT_EQ(row->titleLabel->textColor(), c.color);
    }

    struct Tag {
        const char* memberType;
        const char* showType;
        const char* shown;
    };
    // A VR item shows no tag inside a "vr" channel but "VR" in a mixed one, and a focus item shows
    // "专辑". A plain video hides the tag and empties its text.
    for (const auto& c : {Tag{"vrvideo", "vr", nullptr}, Tag{"vrvideo", "mix", "VR"}, Tag{"focus", "mix", "专辑"},
                          Tag{"video", "mix", nullptr}}) {
        SCOPED_TRACE(std::string(c.memberType) + " in " + c.showType);
        auto row = this->bound(this->item({{"memberType", c.memberType}}), this->channel("9", c.showType));
        EXPECT_EQ(row->tagLabel->isHidden(), c.shown == nullptr);
        EXPECT_EQ(row->tagLabel->text(), c.shown ? c.shown : "");
    }

    // A play count of "0" still shows, as the bare suffix "次播放". hideLine=true hides the rule.
    // Without imageList or a head picture, both views keep their placeholders and no address
    // reaches the loader.
    auto row = this->bound(this->item({{"meb_playTime", "0"}, {"we_name", "台"}}), nullptr, true);
    EXPECT_EQ(row->playNumberLabel->text(), "次播放");
    EXPECT_FALSE(row->playNumberLabel->isHidden());
    EXPECT_TRUE(row->lineView->isHidden());
    EXPECT_EQ(TypeParam::picture(*row).image(), testsupport::artwork(TypeParam::placeholder));
    EXPECT_EQ(ui::ImageLoader::currentUrl(TypeParam::picture(*row)), "");
    EXPECT_EQ(row->iconImageView->image(), testsupport::artwork(TypeParam::iconPlaceholder));

    // An object that is not a feed item leaves the earlier count text in place, but the separator
    // flag still applies, so the rule shows again.
    row->setCellObjectModel(std::make_shared<base::Object>(), nullptr, false);
    EXPECT_EQ(row->playNumberLabel->text(), "次播放");
    EXPECT_FALSE(row->lineView->isHidden());

    // a live tag hides the name whatever the item's name
    row->setCellObjectModel(this->item({{"meb_clickType", "adin"}, {"meb_liveStatus", "2"}, {"we_name", "台"}}),
                            nullptr, false);
    // Live status "2" labels the tag "回顾" in grey instead of the live colours.
    EXPECT_EQ(row->liveTagLabel->text(), "回顾");
    EXPECT_EQ(row->liveTagLabel->textColor(), ui::Color::rgba255(153, 153, 153));
    EXPECT_TRUE(row->subTitleLabel->isHidden());
    EXPECT_TRUE(row->iconImageView->isHidden());
    // and an empty count hides and empties the label
    EXPECT_TRUE(row->playNumberLabel->isHidden());
    // The count hides and is cleared rather than keeping the text of the previous binding.
    EXPECT_EQ(row->playNumberLabel->text(), "");
}

using BigPicRowTest = InfoLineRowTest<BigPic>;
using PhotosRowTest = InfoLineRowTest<Photos>;
using BannerRowTest = InfoLineRowTest<Banner>;

// The duration badge sits in the picture's lower right corner, the text plus 2 points
// (4 on a large screen) wide and the line height plus 2 high; without a duration both go.
TEST_F(BigPicRowTest, DurationBadge)
{
    // Checked on each screen class, with a one-hour duration and one picture address.
    for (const char* profile : kProfiles) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        auto row = bound(item({{"meb_duration", "3600"}, {"imageList", "http://127.0.0.1:9/a.jpg"}}));
        // 3600 seconds formatted as hours, minutes and seconds, two digits each.
        EXPECT_EQ(row->timeLabel->text(), "01:00:00");
        const ui::Rect picture = frameIn(*row->picImgView, *row);
        const ui::Rect badge = frameIn(*row->timeLabel, *row);
        EXPECT_NEAR(picture.height(), key("BigPicCell_pic_height"), 1e-6);
        EXPECT_NEAR(badge.maxX(), picture.maxX(), 1e-6);
        EXPECT_NEAR(badge.maxY(), picture.maxY(), 1e-6);
        // The badge width is the text plus 2 points of padding, or 4 on a large screen. For
        // example, "ab"-style measuring at 11 points gives text width + 2.
        EXPECT_NEAR(badge.width(), textWidth("01:00:00", large() ? 12 : 11) + (large() ? 4 : 2), 1e-6);
        EXPECT_NEAR(badge.height(), (large() ? 12 : 11.5) + 2, 1e-6);
        // The background view shares the badge's frame exactly.
        expectSameRect(frameIn(*row->timeBgView, *row), badge);
        EXPECT_EQ(ui::ImageLoader::currentUrl(*row->picImgView), "http://127.0.0.1:9/a.jpg");
        // Rebinding the same row with an empty duration hides both badge views.
        row->setCellObjectModel(item({{"meb_duration", ""}}), nullptr, false);
        EXPECT_TRUE(row->timeLabel->isHidden());
        EXPECT_TRUE(row->timeBgView->isHidden());
    }
}

// Up to three pictures left to right, the placeholder where there is none (a longer list
// shows its first three); the tag text turns red at the first binding.
TEST_F(PhotosRowTest, ThreePicturesAndTheTagColour)
{
    // Four addresses; lists join them with "|||".
    const std::string a = "http://127.0.0.1:9/a.jpg", b = "http://127.0.0.1:9/b.jpg", c = "http://127.0.0.1:9/c.jpg",
                      d = "http://127.0.0.1:9/d.jpg";
    struct Case {
        std::optional<std::string> list;
        std::vector<std::string> loads;
    };
    const Case cases[] = {
        {std::nullopt, {"", "", ""}},
        {"", {"", "", ""}},
        {a, {a, "", ""}},
        {a + "|||" + b, {a, b, ""}},
        {a + "|||" + b + "|||" + c, {a, b, c}},
        {a + "|||" + b + "|||" + c + "|||" + d, {a, b, c}},
    };
    auto row = std::make_shared<OrvelPhotosCell>(ui::TableViewCellStyle::Default, OrvelPhotosCell::kReuseIdentifier);
    // The colour the tag is made with, before any binding.
    EXPECT_EQ(row->tagLabel->textColor(), ui::Color::rgba255(231, 31, 25));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.value_or("(none)"));
        auto info = item({{"memberType", "lianbo"}});
        if (c.list)
            info->setImageList(*c.list);
        row->setCellObjectModel(info, nullptr, false);
        const std::shared_ptr<ui::ImageView> views[] = {row->firstImageView, row->secondImageView, row->thridImageView};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ui::ImageLoader::currentUrl(*views[i]), c.loads[i]) << i;
            // Every view shows the normal placeholder whether or not an address was handed to the
            // loader.
            EXPECT_EQ(views[i]->image(), testsupport::artwork("home_normal_default")) << i;
        }
        EXPECT_EQ(row->tagLabel->text(), "专辑");
        // After binding, the tag takes the live red instead of its construction colour.
        EXPECT_EQ(row->tagLabel->textColor(), ui::Color::rgba255(245, 67, 67));
    }
    // Laid out once after the loop, so the frames below come from the last binding.
    layOut(*row, key("PhotosCell_height"));
    const ui::Rect left = frameIn(*row->firstImageView, *row), centre = frameIn(*row->secondImageView, *row),
                   right = frameIn(*row->thridImageView, *row);
    // The centre picture is centred on the row, the right one inset by the left margin, and all
    // three share a top with gaps between them.
    EXPECT_NEAR(centre.midX(), row->bounds().width() / 2, 1e-6);
    EXPECT_NEAR(right.maxX(), row->bounds().width() - key("Common_left_offset"), 1e-6);
    EXPECT_NEAR(left.y(), right.y(), 1e-6);
    EXPECT_NEAR(left.width(), key("PhotosCell_pic_width"), 1e-6);
    EXPECT_LT(left.maxX(), centre.x());
    EXPECT_LT(centre.maxX(), right.x());
}

// The banner's fonts come with its first binding; its picture keeps the placeholder of
// banners, its tag the colours it was made with.
TEST_F(BannerRowTest, FontsComeWithTheBinding)
{
    // The large profile, where the bound title font (18) differs from the label's own (17).
    useProfile("1242x2208");
    auto row = std::make_shared<OrvelBannerCell>(ui::TableViewCellStyle::Default, OrvelBannerCell::kReuseIdentifier);
    // Before binding, the title keeps the font the label was created with.
    EXPECT_EQ(row->titleLabel->font().pointSize(), 17) << "the label's own font until bound";
    row->setCellObjectModel(item({{"tag", "热门"}, {"we_name", "台"}, {"we_headPic", "http://127.0.0.1:9/h.jpg"}}),
                            nullptr, false);
    EXPECT_EQ(row->titleLabel->font().pointSize(), 18);
    EXPECT_EQ(row->updateLabel->font().pointSize(), 12);
    EXPECT_EQ(row->tagLabel->textColor(), ui::Color::rgba255(231, 31, 25));
    // The item's head picture address goes to the icon view.
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->iconImageView), "http://127.0.0.1:9/h.jpg");
    layOut(*row, key("BannerCell_height"));
    // The banner picture's height comes from BannerCell_pic_height on this profile.
    EXPECT_NEAR(frameIn(*row->picImgView, *row).height(), key("BannerCell_pic_height"), 1e-6);
}

} // namespace
