// The standard row: its strip, texts, colours, tags, pictures and full-row button.
#include <cmath>
#include <vector>

#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/TZLabel.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVVideoInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/Pictures.h"

namespace {

// Profiles each layout test runs under; only the first has a pixel width of 1242, so
// normalCellTestLarge is true only there.
const char* kNormalCellTestProfiles[] = {"1242x2208", "750x1334", "640x1136"};

// Reads the profile set by the latest useProfile, so call it only after that; tests take from it
// the small text size, the text caps, the duration padding and the title gap.
bool normalCellTestLarge()
{
    return base::DeviceProfile::current().pixelWidth == 1242;
}

// Width of a one-line text under the fixed metrics, rounded up.
double normalCellTestTextWidth(const std::string& text, double size)
{
    // The measurer and font are read at call time, so expected widths follow whichever profile is
    // active when this runs.
    return std::ceil(ui::TextMeasurer::current().singleLineSize(text, ui::Font::system(size)).width);
}

// Fixture over CellsTest, whose helpers (useProfile, key, item, channel, fetchedAgo, frameIn,
// layOut) the tests below rely on.
class NormalCellTest : public CellsTest {
protected:
    std::shared_ptr<OrvelNormalCell> makeRow()
    {
        // Each case gets its own row from here, so no text, hidden flag or colour carries over
        // unless a test rebinds the same row on purpose.
        auto row =
            std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, OrvelNormalCell::kReuseIdentifier);
        return row;
    }

    // Binds through the feed binder with the separator flag false, then lays the row out at the
    // NormalCell_height key; without the layout pass the frames the tests read would not reflect
    // the binding.
    void bind(OrvelNormalCell& row, const std::shared_ptr<base::Object>& model,
              const std::shared_ptr<OVChannelInfo>& menu = nullptr)
    {
        row.setCellObjectModel(model, menu, false);
        layOut(row, key("NormalCell_height"));
    }
};

// The strip runs from the icon's left edge: each shown item starts P right of the nearest
// shown item before it, hidden ones take no room, capped texts move the rest by their cap.
TEST_F(NormalCellTest, StripChainsToTheNearestShownItem)
{
    // Used by the case whose name is cut at its cap; the std::min in the expected width gives the
    // cap whenever the measured text is wider.
    const std::string longName = "一二三四五六七八九十";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> fields;
        // the shown strip items from left to right: 'L' live tag, 'N' name, 'C' count, 'T' time, 'G' tag
        const char* shown;
        bool afterIcon; // the first item starts after the icon
    };
    // Each case's shown string lists the expected strip items in order; any item missing from it
    // must be hidden, and afterIcon also fixes whether the icon itself is visible.
    const std::vector<Case> cases = {
        {"everything",
         {{"we_name", "城市漫游者"}, {"meb_playTime", "8919"}, {"memberType", "advert"}, {"tag", "热门"}},
         "NCTG",
         true},
        {"no name: the count starts at the icon's edge",
         {{"meb_playTime", "8919"}, {"memberType", "advert"}, {"tag", "广告"}},
         "CTG",
         false},
        {"a live tag in the icon's place",
         {{"meb_clickType", "adin"},
          {"meb_liveStatus", "1"},
          {"memberType", "live"},
          {"we_name", "城市漫游者"},
          {"meb_onlineNo", "12890"}},
         "LCTG",
         false},
        {"an unknown live status leaves the icon",
         {{"meb_clickType", "adin"}, {"meb_liveStatus", "3"}, {"we_name", "台"}},
         "N",
         true},
        {"a tag alone", {{"tag", "热门"}}, "G", false},
        {"a long name is cut at its cap", {{"we_name", longName}, {"meb_playTime", "12"}}, "NC", true},
    };
    for (const char* profile : kNormalCellTestProfiles) {
        useProfile(profile);
        // The small text size, 12 points on the large profile and 11 elsewhere; it is both the
        // expected height of each text item and the size used to measure its width.
        const double s = normalCellTestLarge() ? 12 : 11;
        const double p = key("Common_padding_offset");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(profile) + ": " + c.name);
            auto row = makeRow();
            // Every case starts from a titled item fetched 90 seconds ago; its own fields are then
            // added or overwrite these.
            auto info = item({{"title", "标题"}, {"requestDateTime", fetchedAgo(90)}});
            for (const auto& [field, value] : c.fields)
                info->setString(field, value);
            bind(*row, info);

            const ui::Rect icon = frameIn(*row->iconImageView, *row);
            // The icon is visible exactly when the first item follows it; in the no-name, live and
            // tag-only cases it is hidden and the strip starts at its left edge.
            EXPECT_EQ(row->iconImageView->isHidden(), !c.afterIcon);
            struct Item {
                char id;
                ui::View* view;
                double width;
            };
            // Expected widths in strip order: the live tag a fixed key, the name, count and time
            // measured at size s but capped (102, 84, 52 on the large profile; 93, 78, 49
            // otherwise), and the tag a fixed 22.
            const std::vector<Item> items = {
                {'L', row->liveTagLabel.get(), key("LiveTag_width")},
                {'N', row->subTitleLabel.get(),
                 std::min(normalCellTestTextWidth(row->subTitleLabel->text(), s),
                          normalCellTestLarge() ? 102.0 : 93.0)},
                {'C', row->playNumberLabel.get(),
                 std::min(normalCellTestTextWidth(row->playNumberLabel->text(), s),
                          normalCellTestLarge() ? 84.0 : 78.0)},
                {'T', row->updateLabel.get(),
                 std::min(normalCellTestTextWidth(row->updateLabel->text(), s), normalCellTestLarge() ? 52.0 : 49.0)},
                {'G', row->tagLabel.get(), 22},
            };
            // Running left edge. Example for "everything": the name starts at icon.maxX() + p, the
            // count at the name's maxX() + p, and so on; a hidden item leaves x where it was.
            double x = c.afterIcon ? icon.maxX() + p : icon.x();
            for (const auto& it : items) {
                const bool shown = std::string(c.shown).find(it.id) != std::string::npos;
                EXPECT_EQ(it.view->isHidden(), !shown) << it.id;
                if (!shown)
                    continue;
                const ui::Rect f = frameIn(*it.view, *row);
                // Each shown item is also centred on the icon vertically, and is s high except the
                // tag at 12.
                EXPECT_NEAR(f.x(), x, 1e-6) << it.id;
                EXPECT_NEAR(f.width(), it.width, 1e-6) << it.id;
                EXPECT_NEAR(f.midY(), icon.midY(), 1e-6) << it.id;
                EXPECT_NEAR(f.height(), it.id == 'G' ? 12 : s, 1e-6) << it.id;
                // Chaining from the laid-out frame rather than the expected width keeps one wrong
                // width from shifting every later expectation.
                x = f.maxX() + p;
            }
        }
    }
}

// Texts and hidden flags of each binder, for each model class it takes.
TEST_F(NormalCellTest, EachBinderShowsItsModel)
{
    // Sets each listed string field on any model object and returns the same pointer, so models
    // can be built inline.
    auto withFields = [](auto object, std::initializer_list<std::pair<const char*, std::string>> fields) {
        for (const auto& [field, value] : fields)
            object->setString(field, value);
        return object;
    };
    auto& ctx = OrvelDB::context();
    // The model classes are created through the store context by entity name; the search result is
    // plain data built directly.
    auto topic = withFields(ctx.create<OVHomeTopicInfo>(OVHomeTopicInfo::kEntityName),
                            {{"title", "专题"},
                             {"we_name", "澜屿"},
                             {"updateDate", "2023-11-12 08:00:00"},
                             {"memberType", "cmpptopic"},
                             {"tag", "热"}});
    auto video = withFields(ctx.create<OVVideoInfo>(OVVideoInfo::kEntityName),
                            {{"title", ""}, {"name", "视频名"}, {"we_name", "澜屿"}, {"playTime", "12345"}});
    // The duration is set through its setter in seconds; 59 seconds is expected as "00:59".
    video->setDuration(59);
    auto weMedia = withFields(ctx.create<OVHomeWeMediaBodyInfo>(OVHomeWeMediaBodyInfo::kEntityName),
                              {{"title", "自媒体"},
                               {"weMediaName", "号"},
                               {"memberType", "liveroom"},
                               {"meb_playTime", "23456"},
                               {"meb_duration", "3600"}});
    // Search fields are plain text: the duration "02:03" is shown as given, the empty medianame
    // leaves name and icon hidden, and 9999 gets the play-count suffix.
    auto search = std::make_shared<OVSearchVideo>();
    search->title = "搜索";
    search->medianame = "";
    search->playTime = "9999";
    search->duration = "02:03";
    // Default-constructed search result; every text is expected empty, so every checked label must
    // be hidden.
    auto searchWithout = std::make_shared<OVSearchVideo>();

    // An empty string means the label must be hidden; a time of "-" means the time label is not
    // checked.
    struct Expect {
        std::string title;
        std::string name; // "" hidden
        std::string count;
        std::string time;
        std::string duration;
        std::string tag;
    };
    struct Case {
        const char* name;
        std::function<void(OrvelNormalCell&)> bind;
        Expect expect;
    };
    const std::vector<Case> cases = {
        {"feed item",
         [&](OrvelNormalCell& r) {
             // A video kind shows no fetch time and no kind tag; meb_duration 3599 gives "59:59",
             // one second under the hour format.
             r.setCellObjectModel(item({{"title", "新闻"},
                                        {"we_name", "台"},
                                        {"memberType", "video"},
                                        {"meb_playTime", "9999"},
                                        {"meb_duration", "3599"},
                                        {"requestDateTime", fetchedAgo(30)}}),
                                  nullptr, false);
         },
         {"新闻", "台", "9999次播放", "", "59:59", ""}},
        {"topic item",
         [&](OrvelNormalCell& r) { r.setCellObjectModel(topic, nullptr, false); },
         {"专题", "澜屿", "", "11-12", "", "热"}},
        {"video: the name stands in for an empty title",
         [&](OrvelNormalCell& r) { r.setCellObjectModel(video, nullptr, false); },
         {"视频名", "澜屿", "1.2万次播放", "", "00:59", ""}},
        {"self-media video of a live room",
         [&](OrvelNormalCell& r) { r.setCellObjectModel(weMedia, nullptr, false); },
         {"自媒体", "号", "2.3万人在线", "", "01:00:00", "直播"}},
        {"topic-list video",
         [&](OrvelNormalCell& r) { r.setTopicObjectModel(video); },
         {"视频名", "澜屿", "1.2万次播放", "-", "00:59", ""}},
        {"search result, duration as given",
         [&](OrvelNormalCell& r) { r.setSearchVideoModel(search); },
         {"搜索", "", "9999次播放", "-", "02:03", ""}},
        {"search result without anything",
         [&](OrvelNormalCell& r) { r.setSearchVideoModel(searchWithout); },
         {"", "", "", "-", "", ""}},
    };
    // A fresh row per case, so each hidden flag comes from a single binding.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = makeRow();
        c.bind(*row);
        EXPECT_EQ(row->titleLabel->text(), c.expect.title);
        // A label with expected text must be visible and show exactly that text; an empty
        // expectation only requires it hidden.
        auto check = [](const ui::Label& label, const std::string& text) {
            EXPECT_EQ(label.isHidden(), text.empty()) << text;
            if (!text.empty()) {
                EXPECT_EQ(label.text(), text);
            }
        };
        check(*row->subTitleLabel, c.expect.name);
        // The icon follows the name: hidden whenever no name is shown.
        EXPECT_EQ(row->iconImageView->isHidden(), c.expect.name.empty());
        check(*row->playNumberLabel, c.expect.count);
        // The duration label and its dark box are hidden and shown together.
        check(*row->timeLabel, c.expect.duration);
        EXPECT_EQ(row->timeBgView->isHidden(), c.expect.duration.empty());
        check(*row->tagLabel, c.expect.tag);
        // None of these bindings sets both meb_clickType adin and a meb_liveStatus, so the live
        // tag stays hidden in every case.
        EXPECT_TRUE(row->liveTagLabel->isHidden());
        // the topic-list and search binders leave the time text as it was
        if (c.expect.time != "-") {
            check(*row->updateLabel, c.expect.time);
        }
    }
}

// Counts, fetch times by kind and durations as the feed binder writes them.
TEST_F(NormalCellTest, CountsTimesAndDurations)
{
    struct Case {
        std::vector<std::pair<const char*, std::string>> fields;
        const char* count; // nullptr: hidden
        const char* time;
        const char* duration;
    };
    // Examples: 9999 is shown as is, 12345 as 1.2 in units of ten thousand, 123456789 at the 999.9
    // cap, "0" as the suffix alone, and an empty count hides the label; a live kind counts
    // meb_onlineNo with its own suffix instead of meb_playTime.
    const std::vector<Case> cases = {
        {{{"meb_playTime", "9999"}}, "9999次播放", nullptr, nullptr},
        {{{"meb_playTime", "12345"}}, "1.2万次播放", nullptr, nullptr},
        {{{"meb_playTime", "123456789"}}, "999.9万次播放", nullptr, nullptr},
        {{{"meb_playTime", "0"}}, "次播放", nullptr, nullptr},
        {{{"meb_playTime", ""}, {"meb_duration", "59"}}, nullptr, nullptr, "00:59"},
        {{{"meb_duration", "3600"}}, nullptr, nullptr, "01:00:00"},
        {{{"memberType", "live"}, {"meb_onlineNo", "23456"}, {"meb_playTime", "1"}}, "2.3万人在线", "1分钟前", nullptr},
        {{{"memberType", "video"}}, nullptr, nullptr, nullptr},
        {{{"memberType", "advert"}, {"requestDateTime", fetchedAgo(30)}}, nullptr, "1分钟内", nullptr},
        {{{"memberType", "adapp"}, {"requestDateTime", fetchedAgo(5 * 3600)}}, nullptr, "5小时前", nullptr},
        {{{"memberType", "adnew"}, {"requestDateTime", fetchedAgo(2 * 86400)}}, nullptr, "11-13", nullptr},
        {{{"memberType", "advert"}, {"requestDateTime", fetchedAgo(-60)}}, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto row = makeRow();
        // The base item has only a fetch 90 seconds old, so the time depends on the kind: none for
        // no kind or video, "1分钟前" for live, minutes, hours or a date for the ad kinds, hidden for
        // a fetch in the future.
        auto info = item({{"requestDateTime", fetchedAgo(90)}});
        std::string trace;
        for (const auto& [field, value] : c.fields) {
            info->setString(field, value);
            // The trace lists the case's fields so a failure names its inputs.
            trace += std::string(field) + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        bind(*row, info);
        // A null expectation requires the label hidden; otherwise it must show the exact text.
        EXPECT_EQ(row->playNumberLabel->isHidden(), c.count == nullptr);
        if (c.count) {
            EXPECT_EQ(row->playNumberLabel->text(), c.count);
        }
        EXPECT_EQ(row->updateLabel->isHidden(), c.time == nullptr);
        if (c.time) {
            EXPECT_EQ(row->updateLabel->text(), c.time);
        }
        // Durations under an hour are minutes and seconds; 3600 seconds gains an hours part as
        // "01:00:00".
        EXPECT_EQ(row->timeLabel->isHidden(), c.duration == nullptr);
        if (c.duration) {
            EXPECT_EQ(row->timeLabel->text(), c.duration);
        }
    }
}

// The duration and its dark box sit flush in the picture's lower right corner, as wide
// as the text plus 2 points (4 on a normalCellTestLarge screen) and the small size plus 2 high.
TEST_F(NormalCellTest, DurationBoxHugsThePictureCorner)
{
    for (const char* profile : kNormalCellTestProfiles) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        auto row = makeRow();
        // A one-hour duration makes the time label show "01:00:00", the longest format in these
        // tests.
        bind(*row, item({{"meb_duration", "3600"}}));
        const double s = normalCellTestLarge() ? 12 : 11;
        const ui::Rect picture = frameIn(*row->picImgView, *row);
        const ui::Rect time = frameIn(*row->timeLabel, *row);
        // The picture has a fixed key width and its right edge is inset by Common_left_offset from
        // the row's right edge.
        EXPECT_NEAR(picture.width(), key("NormalCell_pic_width"), 1e-6);
        EXPECT_NEAR(picture.maxX(), row->bounds().width() - key("Common_left_offset"), 1e-6);
        EXPECT_NEAR(time.maxX(), picture.maxX(), 1e-6);
        EXPECT_NEAR(time.maxY(), picture.maxY(), 1e-6);
        // Example: on the 750x1334 profile s is 11, so the box is the measured text plus 2 wide
        // and 13 high.
        EXPECT_NEAR(time.width(), normalCellTestTextWidth("01:00:00", s) + (normalCellTestLarge() ? 4 : 2), 1e-6);
        EXPECT_NEAR(time.height(), s + 2, 1e-6);
        // The box covers exactly the label's rect, black at half alpha behind the text.
        expectSameRect(frameIn(*row->timeBgView, *row), time);
        EXPECT_EQ(row->timeBgView->backgroundColor(), ui::Color::black());
        EXPECT_EQ(row->timeBgView->alpha(), 0.5);
        // the title fills the picture's height left of it
        const ui::Rect title = frameIn(*row->titleLabel, *row);
        EXPECT_NEAR(title.y(), picture.y(), 1e-6);
        EXPECT_NEAR(title.maxY(), picture.maxY(), 1e-6);
        // The gap between title and picture is a key on the large profile but a fixed 13 on the
        // others.
        EXPECT_NEAR(picture.x() - title.maxX(), normalCellTestLarge() ? key("NormalCell_title_padding") : 13, 1e-6);
        EXPECT_EQ(row->titleLabel->numberOfLines(), 3);
        EXPECT_EQ(row->titleLabel->verticalAlignment(), TZLabel::VerticalAlignmentTop);
        // Title size steps down by profile: 18, 17, then 16 points.
        EXPECT_EQ(row->titleLabel->font().pointSize(),
                  profile == std::string("1242x2208")      ? 18
                      : profile == std::string("750x1334") ? 17
                                                           : 16);
    }
}

// The tag: the item's own, else its kind's unless a VR item sits in a VR channel; red text
// and frame after every feed binding; a topic without a tag of its own shows none.
TEST_F(NormalCellTest, TagRule)
{
    struct Case {
        const char* memberType;
        const char* tag;
        const char* showType;
        const char* shown; // nullptr: hidden
    };
    // Examples: vrvideo in a vr channel shows nothing but "VR" in a mix one; live keeps its kind
    // tag in a vr channel; a plain video without its own tag shows none; an own tag wins even in a
    // vr channel.
    const Case cases[] = {
        {"vrvideo", "", "vr", nullptr},  {"vrvideo", "", "mix", "VR"},  {"vrlive", "", "mix", "VR"},
        {"live", "", "vr", "直播"},      {"lianbo", "", "mix", "专辑"}, {"video", "", "mix", nullptr},
        {"video", "热门", "vr", "热门"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.memberType) + " in " + c.showType);
        auto row = makeRow();
        // Channel "9" with the case's show type decides whether a VR kind's tag is suppressed.
        bind(*row, item({{"memberType", c.memberType}, {"tag", c.tag}}), channel("9", c.showType));
        EXPECT_EQ(row->tagLabel->isHidden(), c.shown == nullptr);
        if (c.shown) {
            EXPECT_EQ(row->tagLabel->text(), c.shown);
        }
        // The red colour is checked in every case, including those where the tag is hidden.
        EXPECT_EQ(row->tagLabel->textColor(), ui::Color::rgba255(245, 67, 67));
        EXPECT_EQ(row->tagLabel->borderColor(), ui::Color::rgba255(245, 67, 67));
    }
    // A topic with a live kind but no tag of its own must show no tag, unlike a feed item of the
    // same kind.
    auto topic = OrvelDB::context().create<OVHomeTopicInfo>(OVHomeTopicInfo::kEntityName);
    topic->setMemberType("live");
    auto row = makeRow();
    row->setCellObjectModel(topic, channel("9"), false);
    EXPECT_TRUE(row->tagLabel->isHidden());
}

// The grey title of a seen item belongs to its channel; focus paints it red; the
// separator follows the flag of each binding.
TEST_F(NormalCellTest, GreyTitleFocusAndSeparator)
{
    const ui::Color normal = ui::Color::rgba255(38, 38, 38);
    const ui::Color grey = ui::Color::rgba255(160, 160, 160);
    // Marks info id i1 as seen in channel "20"; the item stays normal in channel "21" and with no
    // channel at all.
    OVGrayList::saveGrayWithInfoId("i1", "20");
    auto topic = OrvelDB::context().create<OVHomeTopicInfo>(OVHomeTopicInfo::kEntityName);
    // The topic's id is matched against the grey list the same way as a feed item's infoId.
    topic->setTopicId("i1");
    struct Case {
        std::shared_ptr<base::Object> model;
        std::shared_ptr<OVChannelInfo> menu;
        ui::Color color;
    };
    const Case cases[] = {
        {item({{"infoId", "i1"}}), channel("20"), grey},
        {item({{"infoId", "i1"}}), channel("21"), normal},
        {item({{"infoId", "i1"}}), nullptr, normal},
        {topic, channel("20"), grey},
    };
    // One row is reused, so each binding must set the title colour both ways: grey, then back to
    // normal, then grey again.
    auto row = makeRow();
    for (const auto& c : cases) {
        row->setCellObjectModel(c.model, c.menu, false);
        EXPECT_EQ(row->titleLabel->textColor(), c.color);
    }
    // Focus turns the title red; clearing it gives the normal colour, not the grey of the last
    // binding.
    row->setIsFocus(true);
    EXPECT_EQ(row->titleLabel->textColor(), ui::Color::rgba255(245, 67, 67));
    row->setIsFocus(false);
    EXPECT_EQ(row->titleLabel->textColor(), normal);

    // The third argument hides the separator when true; the next binding shows it again.
    row->setCellObjectModel(item({}), nullptr, true);
    EXPECT_TRUE(row->lineView->isHidden());
    row->setCellObjectModel(item({}), nullptr, false);
    EXPECT_FALSE(row->lineView->isHidden());
    EXPECT_EQ(row->lineView->backgroundColor(), ui::Color::rgba255(226, 226, 226));
}

// A row bound again shows nothing of its earlier item, and an object of another class
// leaves it as it was.
TEST_F(NormalCellTest, RebindingLeavesNothingBehind)
{
    auto row = makeRow();
    // Fills every strip item: clickType adin with liveStatus "0" yields the live tag's expected
    // text, and the live kind yields the kind tag.
    bind(*row,
         item({{"title", "甲"},
               {"we_name", "台"},
               {"meb_playTime", "5"},
               {"memberType", "live"},
               {"meb_onlineNo", "5"},
               {"meb_duration", "5"},
               {"meb_clickType", "adin"},
               {"meb_liveStatus", "0"},
               {"requestDateTime", fetchedAgo(10)}}));
    EXPECT_EQ(row->liveTagLabel->text(), "预告");
    EXPECT_EQ(row->tagLabel->text(), "直播");
    // Rebinding with only a title must hide every strip item, the picture's duration box included.
    bind(*row, item({{"title", "乙"}}));
    for (ui::View* view :
         {(ui::View*)row->liveTagLabel.get(), (ui::View*)row->subTitleLabel.get(), (ui::View*)row->iconImageView.get(),
          (ui::View*)row->playNumberLabel.get(), (ui::View*)row->updateLabel.get(), (ui::View*)row->timeLabel.get(),
          (ui::View*)row->timeBgView.get(), (ui::View*)row->tagLabel.get()})
        EXPECT_TRUE(view->isHidden());
    // With everything hidden the tag's frame falls back to the icon's left edge, the strip's
    // starting point.
    EXPECT_NEAR(frameIn(*row->tagLabel, *row).x(), frameIn(*row->iconImageView, *row).x(), 1e-6);

    // A search result passed to the feed binder changes no text, yet the separator flag still
    // applies.
    row->setCellObjectModel(std::make_shared<OVSearchVideo>(), nullptr, true);
    EXPECT_EQ(row->titleLabel->text(), "乙");
    EXPECT_TRUE(row->lineView->isHidden());
}

// Pictures: the first of the list is loaded; without a list the placeholder shows at once,
// and a load still running for an earlier item is forgotten.
TEST_F(NormalCellTest, PicturesAndPlaceholders)
{
    auto row = makeRow();
    // The list is split on "|||" and only its first entry is loaded into the picture; we_headPic
    // goes to the icon.
    bind(*row,
         item({{"imageList", "http://127.0.0.1:9/a.jpg|||http://127.0.0.1:9/b.jpg"},
               {"we_name", "台"},
               {"we_headPic", "http://127.0.0.1:9/h.jpg"}}));
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->picImgView), "http://127.0.0.1:9/a.jpg");
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->iconImageView), "http://127.0.0.1:9/h.jpg");
    // While loads run, each view shows its placeholder artwork.
    EXPECT_EQ(row->picImgView->image(), testsupport::artwork("home_normal_default"));
    EXPECT_EQ(row->iconImageView->image(), testsupport::artwork("home_pgc_default"));

    bind(*row, item({}));
    // An item without a list clears the picture's current URL and shows the placeholder at once,
    // so the earlier a.jpg load no longer belongs to this view.
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->picImgView), "");
    EXPECT_EQ(row->picImgView->image(), testsupport::artwork("home_normal_default"));
}

// The full-row button hands the bound item to the delegate; without one a tap does nothing.
TEST_F(NormalCellTest, FullRowButtonOpensTheItem)
{
    // Records every item the row hands over, in order.
    struct Delegate : OrvelNormalCellDelegate {
        std::vector<std::shared_ptr<base::Object>> opened;
        void showVodPlayerViewController(const std::shared_ptr<base::Object>& model) override
        {
            opened.push_back(model);
        }
    };
    ui::HeadlessHost host;
    auto row = makeRow();
    auto info = item({{"title", "甲"}});
    row->setCellObjectModel(info, nullptr, false);
    host.setRootView(row);
    // Tapped before any delegate is set: the exact count of one below shows that this tap opened
    // nothing.
    host.tap({100, 40});

    auto delegate = std::make_shared<Delegate>();
    // The delegate is set after binding, so the tap must read the bound item at tap time.
    row->delegate = delegate;
    host.tap({100, 40});
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_EQ(delegate->opened[0], info);
    // The full-row button takes touches exclusively.
    EXPECT_TRUE(row->cellButton->isExclusiveTouch());
}

} // namespace
