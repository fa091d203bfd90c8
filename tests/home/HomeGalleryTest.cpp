// The small home views drawn on both phones for a look by eye: the menu bar's end over
// channel titles, the self-media strip of a column channel and an audio card.
#include <filesystem>

#include "app/foundation/OVHorizontalView.h"
#include "app/foundation/OVHorizontalViewDelegate.h"
#include "app/foundation/OVScrollContentView.h"
#include "app/home/FMHomeCell.h"
#include "app/home/FMHomeHeaderView.h"
#include "app/home/OVChNavMaskView.h"
#include "app/home/OVHomeWeMediaView.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMResourceInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/AppServices.h"

namespace {

using HomeGalleryTest = CellsTest;

// Supplies the self-media strip with six account names, one item per name, each 70 points wide.
struct Accounts : OVHorizontalViewDelegate {
    std::vector<std::string> names = {"城市漫游者", "美食日记", "科技前沿", "旅行家", "萌宠星球", "财经速递"};
    uint64_t numberOfHorizontalScroll() override { return names.size(); }
    // The item height comes from the layout key "Home_weMediaItem_hegith", so it follows the
    // current device profile.
    ui::Size horizontalContentViewSizeWitIndex(int) override
    {
        return {kItemWidth, OrvelLayoutSize::sizeForKey("Home_weMediaItem_hegith")};
    }
    // Only the name is handed over; the first argument is left empty.
    void horizontalContentView(OVScrollContentView& view, int index) override { view.setContent("", names[index]); }
    static constexpr double kItemWidth = 70;
};

// For each phone profile, one view stacks the menu bar, the strip, an audio card header and three
// audio rows top to bottom, then is drawn to a snapshot file.
TEST_F(HomeGalleryTest, SmallHomeViewsOnBothPhones)
{
    // Pango measures the text so the snapshots show true text widths.
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const auto profile = base::DeviceProfile::current();
        const double W = profile.pointWidth;
        auto page = std::make_shared<ui::View>();
        // sized once all is in: the card header (which follows its table's size) keeps its own
        page->setAutoresizesSubviews(false);
        page->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        double y = 0;

        // the menu bar: channel titles running under the bar's end, the red dot on
        auto bar = std::make_shared<ui::View>(ui::Rect(0, y, W, 44));
        bar->setBackgroundColor(ui::Color::white());
        // Titles start 12 points in, 52 points apart, so the seventh ends at 12 + 7 × 52 = 376,
        // reaching under the end view at W - 62.
        double x = 12;
        for (const char* name : {"推荐", "热点", "娱乐", "体育", "科技", "财经", "旅游"}) {
            auto title = std::make_shared<ui::Label>(ui::Rect(x, 0, 52, 44));
            title->setText(name);
            title->setFont(ui::Font::system(16));
            title->setTextColor(ui::Color::rgba255(38, 38, 38));
            bar->addSubview(title);
            x += 52;
        }
        // The end view is added after the titles, so it is placed over the ones that reach it.
        auto end = std::make_shared<OVChNavMaskView>(ui::Rect(W - 62, 0, 62, 44));
        end->showChanelUpdateRedDotViewOrNot(true);
        bar->addSubview(end);
        page->addSubview(bar);
        // Each block moves y down by its height plus an 8-point gap.
        y += 44 + 8;

        auto accounts = std::make_shared<Accounts>();
        const double column = key("Column_height");
        auto strip = std::make_shared<OVHomeWeMediaView>(ui::Rect(0, y, W, column), accounts);
        // The strip asks the delegate for its items now; the check below expects one item per
        // account name.
        strip->horizontalView->reloadHorizontalView();
        page->addSubview(strip);
        y += column + 8;

        auto card = OrvelDB::context().create<FMRecommendBody>(FMRecommendBody::kEntityName);
        card->setCardTitle("每日必听：早间新闻、午间财经和晚间故事精选合集");
        // The header's height, FMHomeCell::s(180), is the same amount y moves down by after it.
        auto header = std::make_shared<FMHomeHeaderView>(ui::Rect(0, y, W, FMHomeCell::s(180)));
        header->setContentWithfmRecommendBody(card);
        page->addSubview(header);
        y += FMHomeCell::s(180);
        struct Programme {
            const char* title;
            const char* name;
            const char* duration;
            const char* listens;
        };
        // The second programme has a long title and name; the third has no duration or listen
        // count.
        const Programme programmes[] = {
            {"清晨七点：一天的新闻从这里开始", "早安新闻", "1325", "123456"},
            {"一位老船长讲述他在海上漂泊四十年间遇到的那些人和那些风暴的故事", "夜航故事会，每晚十点与你相约", "3725",
             "9800"},
            {"财经快评", "午间财经", "", ""},
        };
        for (size_t k = 0; k < 3; ++k) {
            auto info = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
            info->setTitle(programmes[k].title);
            info->setProgramName(programmes[k].name);
            info->setDuration(programmes[k].duration);
            info->setListenNumShow(programmes[k].listens);
            auto row = std::make_shared<FMHomeCell>(ui::TableViewCellStyle::Default, FMHomeCell::kReuseIdentifier);
            // The last argument is true only for the third row.
            row->setContentWithModel(info, channel("30", "fm"), k == 2);
            row->setFrame(ui::Rect(0, y, W, FMHomeCell::s(372)));
            page->addSubview(row);
            y += FMHomeCell::s(372);
        }

        // The frame is set only once every subview is in, to the total height y reached, because
        // autoresizing is off.
        page->setFrame(ui::Rect(0, 0, W, y));
        page->layoutIfNeeded();
        // The red dot turned on at the bar's end must still show after layout.
        EXPECT_FALSE(end->redDotView()->isHidden());
        EXPECT_EQ(strip->horizontalView->itemCount(), accounts->names.size());
        EXPECT_TRUE(
            ui::snapshot(*page, testsupport::snapshotFile(std::string("home-small-views-") + mode), profile.scale));
    }
}

} // namespace
