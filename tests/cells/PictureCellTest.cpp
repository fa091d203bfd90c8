// The picture-channel row: its bar, its tap areas, the player it hosts and its
// lights-off masks.
#include <cmath>
#include <vector>

#include "app/cells/PictureCellDelegate.h"
#include "platform/base/Json.h"
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/model/OVGrayList.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/Pictures.h"

namespace {

// Screen profiles that each layout test walks through. pictureCellTestLarge treats the first as
// the large class, which gets bigger fonts and a wider name cap.
const char* kPictureCellTestProfiles[] = {"1242x2208", "750x1334", "640x1136"};

// True only on the 1242-pixel-wide profile. It is the one profile of the three where the bar text
// is 12 points instead of 11 and the title is 18.
bool pictureCellTestLarge()
{
    return base::DeviceProfile::current().pixelWidth == 1242;
}

double pictureCellTestTextWidth(const std::string& text, double size)
{
    // Width of the text on a single line in the system font at that size, rounded up to a whole
    // point. The bar labels are expected to be exactly this wide.
    return std::ceil(ui::TextMeasurer::current().singleLineSize(text, ui::Font::system(size)).width);
}

// Delegate that records the tag of each button the row reports, in tap order, so a test can
// compare the whole sequence at once.
struct Taps : PictureCellDelegate {
    std::vector<long> tags;
    void pictureCellClick(ui::Button& button, RuradUdadiPictureCell&) override { tags.push_back(button.tag()); }
};

class PictureCellTest : public CellsTest {
protected:
    // A fresh row made with the picture cell's reuse identifier, with no model bound yet.
    std::shared_ptr<RuradUdadiPictureCell> makeRow()
    {
        return std::make_shared<RuradUdadiPictureCell>(ui::TableViewCellStyle::Default,
                                                       RuradUdadiPictureCell::kReuseIdentifier);
    }

    // Binds a new row to an item with these fields in picture channel "21", at the given row of
    // section 0 with the rule shown. It then lays the row out at the VideoPicCell_height key so
    // frames can be read.
    std::shared_ptr<RuradUdadiPictureCell> bound(std::initializer_list<std::pair<const char*, std::string>> fields,
                                                 int row = 0)
    {
        auto cell = makeRow();
        cell->setCellObjectModel(item(fields), channel("21", "picture"), false, ui::IndexPath(0, row));
        layOut(*cell, key("VideoPicCell_height"));
        return cell;
    }

    // Writes the "closelight" setting that the rows read. With it off, the mask tests expect no
    // mask to change.
    void lightsOff(bool on) { base::Settings::standard().setBool("closelight", on); }
    void post(const char* name, int row = -1)
    {
        // A negative row posts an empty value. Any other row number is sent as the payload, which
        // the rows compare with their own row number.
        base::NotificationCenter::defaultCenter().post(name, nullptr, row < 0 ? base::Value() : base::Value(row));
    }
};

// Texts and hidden flags of the bar for the items the channel sends.
TEST_F(PictureCellTest, BarShowsWhatTheItemHas)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> fields;
        const char* selfMedia; // nullptr: icon, name and button hidden
        // nullptr here means the plays label is expected hidden and empty.
        const char* plays;
        const char* comments;
        bool commentIcon;
        const char* duration;
    };
    // Worked cases: 123456 plays give "12.3万次播放" and 20000000 comments show as "999.9万". A
    // duration of 59 gives "00:59" and 3600 gives "01:00:00". Zero plays give the suffix alone.
    const std::vector<Case> cases = {
        {"everything",
         {{"we_name", "城市漫游者"}, {"meb_playTime", "8919"}, {"meb_commentNo", "37"}, {"meb_duration", "59"}},
         "城市漫游者",
         "8919次播放",
         "37",
         true,
         "00:59"},
        {"a VR video has no comments",
         {{"memberType", "vrvideo"}, {"meb_commentNo", "37"}},
         nullptr,
         nullptr,
         nullptr,
         false,
         nullptr},
        {"no comments keeps the icon",
         {{"meb_commentNo", "0"}, {"meb_duration", "3600"}},
         nullptr,
         nullptr,
         nullptr,
         true,
         "01:00:00"},
        {"no plays", {{"meb_playTime", "0"}}, nullptr, "次播放", nullptr, true, nullptr},
        {"many plays",
         {{"meb_playTime", "123456"}, {"meb_commentNo", "20000000"}},
         nullptr,
         "12.3万次播放",
         "999.9万",
         true,
         nullptr},
    };
    // Each case binds a new row at row 4 with no channel. The title is set first and the case's
    // fields are set on top of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = makeRow();
        auto info = item({{"title", "标题"}});
        for (const auto& [field, value] : c.fields)
            info->setString(field, value);
        cell->setCellObjectModel(info, nullptr, false, ui::IndexPath(0, 4));
        EXPECT_EQ(cell->indexPath.row, 4);
        EXPECT_EQ(cell->titleLabel->text(), "标题");
        // A label expected to be empty must also be hidden. One expected to have text must be
        // shown with exactly that text.
        auto check = [](const ui::Label& label, const char* text) {
            EXPECT_EQ(label.isHidden(), text == nullptr);
            EXPECT_EQ(label.text(), text ? text : "");
        };
        check(*cell->subTitleLabel, c.selfMedia);
        EXPECT_EQ(cell->iconImageView->isHidden(), c.selfMedia == nullptr);
        EXPECT_EQ(cell->userButton->isHidden(), c.selfMedia == nullptr);
        check(*cell->playNumberLabel, c.plays);
        // The comment count's text is only compared when one is expected. The "no comments" case
        // hides the count but keeps its icon and button.
        EXPECT_EQ(cell->commNoLabel->isHidden(), c.comments == nullptr);
        if (c.comments) {
            EXPECT_EQ(cell->commNoLabel->text(), c.comments);
        }
        EXPECT_EQ(cell->comNoImgView->isHidden(), !c.commentIcon);
        EXPECT_EQ(cell->commButton->isHidden(), !c.commentIcon);
        check(*cell->timeLabel, c.duration);
    }
}

// The bar closes up around what is hidden, on each screen class.
TEST_F(PictureCellTest, BarClosesUpAroundHiddenElements)
{
    for (const char* profile : kPictureCellTestProfiles) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        // Bar text size: 12 points on the large profile and 11 on the others.
        const double small = pictureCellTestLarge() ? 12 : 11;
        const double comSize = key("VideoPicCell_com_size");
        const std::string longName = "一二三四五六七八九十";

        // The ten-character name is longer than the cap on every profile, so the name label must
        // come out exactly at the cap.
        auto full = bound({{"we_name", longName}, {"meb_playTime", "8919"}, {"meb_commentNo", "37"}});
        const ui::Rect icon = frameIn(*full->iconImageView, *full);
        const ui::Rect share = frameIn(*full->shareImgView, *full);
        const ui::Rect name = frameIn(*full->subTitleLabel, *full);
        // Name width cap: 122 points on the large profile and 120 on the others.
        const double cap = pictureCellTestLarge() ? 122 : 120;
        EXPECT_NEAR(name.x(), icon.maxX() + key("VideoPicCell_offset"), 1e-6);
        EXPECT_NEAR(name.width(), cap, 1e-6) << "cut at the cap";
        EXPECT_NEAR(name.height(), profile == std::string("640x1136") ? 15 : 14, 1e-6);
        EXPECT_NEAR(name.midY(), icon.midY(), 1e-6);
        const ui::Rect comments = frameIn(*full->commNoLabel, *full);
        // The right side of the bar is built leftwards from the share icon. The count ends comSize
        // before the share icon, the comment icon ends one padding before the count, and the plays
        // end comSize before the comment icon.
        EXPECT_NEAR(comments.maxX(), share.x() - comSize, 1e-6);
        EXPECT_NEAR(comments.width(), pictureCellTestTextWidth("37", small), 1e-6);
        EXPECT_NEAR(comments.midY(), icon.midY() - 1, 1e-6);
        const ui::Rect commentIcon = frameIn(*full->comNoImgView, *full);
        EXPECT_NEAR(commentIcon.maxX(), comments.x() - key("Common_padding_offset"), 1e-6);
        const ui::Rect plays = frameIn(*full->playNumberLabel, *full);
        EXPECT_NEAR(plays.maxX(), commentIcon.x() - comSize, 1e-6);
        EXPECT_NEAR(plays.width(), pictureCellTestTextWidth("8919次播放", small), 1e-6);
        // The self-media button starts at the row's left edge and spans icon, gap and capped name.
        // Its width is therefore cap plus icon size plus offset, whatever the name's real length.
        const ui::Rect user = frameIn(*full->userButton, *full);
        EXPECT_NEAR(user.x(), 0, 1e-6);
        EXPECT_NEAR(user.width(), cap + key("VideoPicCell_UseIcon_size") + key("VideoPicCell_offset"), 1e-6);
        // The tap areas tile the bar without gaps, left to right: user button, detail area,
        // comment button, share button.
        EXPECT_NEAR(frameIn(*full->spaceButton, *full).x(), user.maxX(), 1e-6);
        EXPECT_NEAR(frameIn(*full->spaceButton, *full).maxX(), frameIn(*full->commButton, *full).x(), 1e-6);
        EXPECT_NEAR(frameIn(*full->commButton, *full).maxX(), frameIn(*full->shareButton, *full).x(), 1e-6);
        EXPECT_NEAR(frameIn(*full->commButton, *full).x(), commentIcon.x(), 1e-6);

        // no comment count: the icon moves to the share icon
        auto noCount = bound({{"meb_commentNo", "0"}, {"meb_playTime", "5"}});
        // With a count of "0" the count label is hidden, and the comment icon ends one icon
        // padding before the share icon.
        EXPECT_NEAR(frameIn(*noCount->comNoImgView, *noCount).maxX(), share.x() - key("Home_bigVideoCell_icon_padding"),
                    1e-6);
        // a VR video: the count ends next to the share icon
        auto vr = bound({{"memberType", "vrvideo"}, {"meb_playTime", "5"}});
        EXPECT_NEAR(frameIn(*vr->playNumberLabel, *vr).maxX(), share.x() - comSize, 1e-6);
        // no self-media: the detail area starts at the row's left edge
        EXPECT_NEAR(frameIn(*vr->spaceButton, *vr).x(), 0, 1e-6);
        // Without self-media, the detail area also starts directly below the picture's tap button.
        EXPECT_NEAR(frameIn(*vr->spaceButton, *vr).y(), frameIn(*vr->cellButton, *vr).maxY(), 1e-6);
    }
}

// The fixed frame: a title over the picture area, the bar, the rule, and the masks.
TEST_F(PictureCellTest, PictureAreaTitleBarAndRule)
{
    for (const char* profile : kPictureCellTestProfiles) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        auto cell = bound({{"meb_duration", "59"}});
        const double height = key("VideoPicCell_height");
        // The picture area spans the full row width at the picture height key and ends
        // BigPicCell_pic_bottom_offset above the row's bottom. The picture, its tap button and
        // both player layers share exactly this rect.
        const ui::Rect area = frameIn(*cell->cellContentView, *cell);
        EXPECT_NEAR(area.x(), 0, 1e-6);
        EXPECT_NEAR(area.width(), cell->bounds().width(), 1e-6);
        EXPECT_NEAR(area.height(), key("BigVideoPicCell_pic_height"), 1e-6);
        EXPECT_NEAR(area.maxY(), height - key("BigPicCell_pic_bottom_offset"), 1e-6);
        expectSameRect(frameIn(*cell->picImgView, *cell), area);
        expectSameRect(frameIn(*cell->cellButton, *cell), area);
        expectSameRect(frameIn(*cell->playBlackView, *cell), area);
        expectSameRect(frameIn(*cell->maskPlayView, *cell), area);
        const ui::Rect play = frameIn(*cell->playImgView, *cell);
        EXPECT_NEAR(play.midX(), area.midX(), 1e-6);
        EXPECT_NEAR(play.midY(), area.midY(), 1e-6);
        EXPECT_NEAR(play.width(), key("VideoPicCell_play_height"), 1e-6);
        const ui::Rect shadow = frameIn(*cell->bottomImageView, *cell);
        EXPECT_NEAR(shadow.maxY(), area.maxY(), 1e-6);
        EXPECT_NEAR(shadow.height(), key("Shadow_video_bottom_height"), 1e-6);
        // The duration sits inside the picture's lower right corner, one offset up from the bottom
        // and one left margin in from the right.
        const ui::Rect time = frameIn(*cell->timeLabel, *cell);
        EXPECT_NEAR(time.maxY(), area.maxY() - key("VideoPicCell_offset"), 1e-6);
        EXPECT_NEAR(time.maxX(), area.maxX() - key("Common_left_offset"), 1e-6);

        // Only the title sits above the picture. It starts at the row's top and ends where the
        // picture begins, and its tap area matches it exactly.
        const ui::Rect title = frameIn(*cell->titleLabel, *cell);
        EXPECT_NEAR(title.y(), 0, 1e-6);
        EXPECT_NEAR(title.maxY(), area.y(), 1e-6);
        expectSameRect(frameIn(*cell->topSpaceButton, *cell), title);
        const ui::Rect rule = frameIn(*cell->lineView, *cell);
        EXPECT_NEAR(rule.height(), key("BigPicCell_line_height"), 1e-6);
        EXPECT_NEAR(rule.maxY(), height, 1e-6);
        EXPECT_EQ(cell->lineView->backgroundColor(), ui::Color::rgba255(238, 238, 238));
        // The bar fills the gap between the picture's bottom and the rule's top, and the
        // self-media icon is centred in it vertically.
        const ui::Rect bar = frameIn(*cell->bgView, *cell);
        EXPECT_NEAR(bar.y(), area.maxY(), 1e-6);
        EXPECT_EQ(bar.maxY(), rule.y());
        EXPECT_NEAR(frameIn(*cell->iconImageView, *cell).midY(), bar.midY(), 1e-6);
        // The row mask reaches 10 points past both the top and the bottom. Because the row clips
        // to its bounds, it still covers only the row.
        const ui::Rect mask = frameIn(*cell->maskView, *cell);
        EXPECT_NEAR(mask.y(), -10, 1e-6);
        EXPECT_NEAR(mask.maxY(), height + 10, 1e-6);
        EXPECT_TRUE(cell->clipsToBounds());
        // Title size is 18 on the large profile, 17 on 750x1334 and 16 on 640x1136.
        EXPECT_EQ(cell->titleLabel->font().pointSize(),
                  pictureCellTestLarge()                   ? 18
                      : profile == std::string("750x1334") ? 17
                                                           : 16);
        EXPECT_EQ(cell->titleLabel->numberOfLines(), 2);
    }
}

// Each area reports its tag; a row without a delegate does nothing.
TEST_F(PictureCellTest, AreasReportTheirTags)
{
    ui::HeadlessHost host;
    auto page = std::make_shared<ui::View>();
    host.setRootView(page);
    auto cell = bound({{"title", "标题"}, {"we_name", "城市漫游者"}, {"meb_commentNo", "37"}});
    page->addSubview(cell);
    // This tap comes before any delegate is set. It must record nothing and must not fail.
    host.tap({100, 10});
    auto taps = std::make_shared<Taps>();
    cell->delegate = taps;

    // Centre of a subview in the row's coordinates, used as a tap point.
    auto centre = [&](const std::shared_ptr<ui::View>& view) {
        const ui::Rect f = frameIn(*view, *cell);
        return ui::Point{f.midX(), f.midY()};
    };
    const ui::Rect bar = frameIn(*cell->bgView, *cell);
    host.tap(centre(cell->titleLabel));
    host.tap(centre(cell->cellContentView));
    host.tap(centre(cell->shareImgView));
    host.tap(centre(cell->comNoImgView));
    host.tap(centre(cell->iconImageView));
    host.tap({bar.midX(), bar.midY()});
    // Expected order of tags: title 104, picture area 103, share 100, comment icon 101, self-media
    // icon 102. The bar's centre reports 104, the same as the title.
    EXPECT_EQ(taps->tags, (std::vector<long>{104, 103, 100, 101, 102, 104}));
}

// While the lights are off the row mask covers the title and the bar: a tap there
// toggles the player's controls instead; the playing row's picture stays tappable.
TEST_F(PictureCellTest, DimmedRowTapsReachTheMasks)
{
    lightsOff(true);
    // Set before binding so the row comes up already dimmed, with both masks shown, as the checks
    // below confirm.
    state->isShowMaskView = true;
    ui::HeadlessHost host;
    auto page = std::make_shared<ui::View>();
    host.setRootView(page);
    auto cell = bound({{"title", "标题"}, {"we_name", "城市漫游者"}}, 3);
    EXPECT_TRUE(cell->isShowMaskView);
    EXPECT_FALSE(cell->maskView->isHidden());
    EXPECT_EQ(cell->maskView->alpha(), 0.9);
    EXPECT_FALSE(cell->maskPlayView->isHidden());
    page->addSubview(cell);
    auto taps = std::make_shared<Taps>();
    cell->delegate = taps;

    const ui::Rect title = frameIn(*cell->titleLabel, *cell);
    const ui::Rect area = frameIn(*cell->cellContentView, *cell);
    // Both taps land on masks. They toggle the player's controls (counted twice) and reach no
    // delegate.
    host.tap({title.midX(), title.midY()});
    host.tap({area.midX(), area.midY()});
    EXPECT_EQ(state->controlToggles, 2);
    EXPECT_TRUE(taps->tags.empty());
    EXPECT_FALSE(cell->maskView->isHidden()) << "a tap never lifts the mask";

    // The player post for row 3 fades out this row's picture mask. After the clock moves 0.35, a
    // tap on the picture reaches the picture area again and reports 103.
    post(RuradUdadiPictureCell::kPlayerMaskNotification, 3);
    host.advance(0.35);
    EXPECT_TRUE(cell->maskPlayView->isHidden());
    host.tap({area.midX(), area.midY()});
    EXPECT_EQ(taps->tags, std::vector<long>{103});
}

// The five notifications, with the lights-off setting on and off.
TEST_F(PictureCellTest, MasksFollowTheNotifications)
{
    struct Row {
        bool rowMask;
        double rowAlpha;
        bool pictureMask;
        double pictureAlpha;
    };
    // Row states: dark has both masks at 0.9, light has neither mask, and dimmedOnly masks the row
    // but leaves the picture clear.
    const Row dark{true, 0.9, true, 0.9};
    const Row light{false, 0, false, 0};
    const Row dimmedOnly{true, 0.9, false, 0};
    struct Case {
        const char* name;
        bool setting;
        Row start;
        std::vector<std::pair<const char*, int>> posts;
        Row playing; // the row at number 3
        Row other; // the row at number 5
    };
    // Example, "the playing row's picture stays bright": with the setting on, showMaskView dims
    // both rows. MaskView_Player with 3 then leaves row 3's picture clear and masks row 5's
    // picture. In "lights on", hiddenMaskView lifts the row masks but leaves the picture masks at
    // 0.9.
    const std::vector<Case> cases = {
        {"setting off: nothing moves", false, light, {{"showMaskView", -1}, {"MaskView_Player", 3}}, light, light},
        {"lights off", true, light, {{"showMaskView", -1}}, dimmedOnly, dimmedOnly},
        {"the playing row's picture stays bright",
         true,
         light,
         {{"showMaskView", -1}, {"MaskView_Player", 3}},
         dimmedOnly,
         dark},
        {"a second lights-off keeps the mask",
         true,
         dark,
         {{"showMaskView", -1}, {"Hidden_MaskView_Player_Auto", 3}},
         dimmedOnly,
         dark},
        {"every picture lights up", true, dark, {{"Hidden_MaskView_Player", -1}}, dimmedOnly, dimmedOnly},
        {"lights on", true, dark, {{"hiddenMaskView", -1}}, {false, 0, true, 0.9}, {false, 0, true, 0.9}},
        {"a fade-out cut short by lights off", true, dark, {{"hiddenMaskView", -1}, {"showMaskView", -1}}, dark, dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lightsOff(c.setting);
        // The start state is set before binding, so both rows begin with the case's start masks.
        state->isShowMaskView = c.start.rowMask;
        // Rows 3 and 5 are bound fresh for every case. 3 is the row number the player posts name.
        auto playing = bound({}, 3);
        auto other = bound({}, 5);
        for (const auto& [name, row] : c.posts)
            post(name, row);
        // Moves the clock past the mask animations before alpha and hidden flags are read.
        advance(0.6);
        for (auto [cell, expect] : {std::pair{playing, c.playing}, std::pair{other, c.other}}) {
            EXPECT_EQ(cell->maskView->isHidden(), !expect.rowMask);
            EXPECT_EQ(cell->isShowMaskView, expect.rowMask);
            EXPECT_DOUBLE_EQ(cell->maskView->alpha(), expect.rowAlpha);
            EXPECT_EQ(cell->maskPlayView->isHidden(), !expect.pictureMask);
            EXPECT_DOUBLE_EQ(cell->maskPlayView->alpha(), expect.pictureAlpha);
        }
    }
}

// Only the row number counts: a row of another section with the playing number reacts.
TEST_F(PictureCellTest, PlayingRowIsKnownByItsNumberAlone)
{
    lightsOff(true);
    auto cell = makeRow();
    // Section 2, row 3, no channel. The player post for row 3 still clears this row's picture
    // mask, because only the row number is compared.
    cell->setCellObjectModel(item({}), nullptr, false, ui::IndexPath(2, 3));
    post(RuradUdadiPictureCell::kShowMaskNotification);
    post(RuradUdadiPictureCell::kPlayerMaskNotification, 3);
    advance(0.6);
    EXPECT_TRUE(cell->maskPlayView->isHidden());
    // a row that is gone hears nothing
    cell.reset();
    post(RuradUdadiPictureCell::kPlayerMaskNotification, 4);
    EXPECT_EQ(base::NotificationCenter::defaultCenter().observerCount(RuradUdadiPictureCell::kPlayerMaskNotification),
              0u);
}

// The play area takes the player's view over the picture and gives it back.
TEST_F(PictureCellTest, HostsThePlayerView)
{
    auto cell = bound({{"title", "标题"}});
    // Removing a player when none is attached must leave the player layer empty.
    cell->removePlayerView();
    EXPECT_TRUE(cell->playBlackView->subviews().empty());

    auto player = std::make_shared<ui::View>();
    // Attach the player, hide the picture elements and the title, then lay out so the player gets
    // its frame. It must sit in the player layer and cover exactly the picture area, while the bar
    // stays visible.
    cell->setPlayerView(player);
    cell->hiddenElementView();
    cell->hiddenTitleView();
    cell->layoutIfNeeded();
    EXPECT_EQ(player->superview(), cell->playBlackView);
    expectSameRect(frameIn(*player, *cell), frameIn(*cell->cellContentView, *cell));
    EXPECT_TRUE(cell->cellContentView->isHidden());
    EXPECT_TRUE(cell->cellButton->isHidden());
    EXPECT_TRUE(cell->titleLabel->isHidden());
    EXPECT_FALSE(cell->bgView->isHidden());

    // Removing the player detaches it. showElementView then brings back the picture, its tap
    // button and the title.
    cell->removePlayerView();
    cell->showElementView();
    EXPECT_EQ(player->superview(), nullptr);
    EXPECT_TRUE(cell->playBlackView->subviews().empty());
    EXPECT_FALSE(cell->cellContentView->isHidden());
    EXPECT_FALSE(cell->cellButton->isHidden());
    EXPECT_FALSE(cell->titleLabel->isHidden());
}

// The grey title, the rule flag, the placeholders and an object of another class.
TEST_F(PictureCellTest, GreyTitlePicturesAndOtherObjects)
{
    // Puts info i1 on the grey list for channel "21". Bound there, its title is grey (160). Bound
    // again in channel "22", the same info gets the normal colour (38), so the list is checked per
    // channel.
    OVGrayList::saveGrayWithInfoId("i1", "21");
    auto cell = makeRow();
    cell->setCellObjectModel(item({{"infoId", "i1"}, {"title", "甲"}}), channel("21"), true, ui::IndexPath(0, 1));
    EXPECT_EQ(cell->titleLabel->textColor(), ui::Color::rgba255(160, 160, 160));
    // Passing true as the third argument hides the rule. Without an imageList, the picture keeps
    // its placeholder and no URL is requested.
    EXPECT_TRUE(cell->lineView->isHidden());
    EXPECT_EQ(cell->picImgView->image(), testsupport::artwork("home_pic_default"));
    EXPECT_EQ(ui::ImageLoader::currentUrl(*cell->picImgView), "");
    cell->setCellObjectModel(item({{"infoId", "i1"}, {"title", "乙"}, {"imageList", "http://127.0.0.1:9/a.jpg"}}),
                             channel("22"), false, ui::IndexPath(0, 2));
    EXPECT_EQ(cell->titleLabel->textColor(), ui::Color::rgba255(38, 38, 38));
    EXPECT_EQ(ui::ImageLoader::currentUrl(*cell->picImgView), "http://127.0.0.1:9/a.jpg");
    // The self-media icon keeps its placeholder when the item gives none.
    EXPECT_EQ(cell->iconImageView->image(), testsupport::artwork("home_pgc_default"));

    // An object that is not an item leaves the title and row number as the last item set them,
    // while the rule is still hidden by the true flag.
    cell->setCellObjectModel(std::make_shared<base::Object>(), nullptr, true, ui::IndexPath(0, 9));
    EXPECT_EQ(cell->titleLabel->text(), "乙");
    EXPECT_EQ(cell->indexPath.row, 2);
    EXPECT_TRUE(cell->lineView->isHidden());
}

} // namespace
