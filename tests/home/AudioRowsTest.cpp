// The programme rows of the audio channel and the headers of their cards.
#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/TZLabel.h"
#include "app/home/FMHomeCell.h"
#include "app/home/FMHomeHeaderView.h"
#include "app/home/FMHomeHeaderViewDelegate.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVGrayList.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"

namespace {

// Points found by the layout solver, to a millionth.
#define EXPECT_NEAR_PT(a, b) EXPECT_NEAR(a, b, 1e-6)

double s(double v)
{
    return FMHomeCell::s(v);
}

class AudioRowsTest : public CellsTest {
protected:
    static std::shared_ptr<FMResourceInfo> programme(std::initializer_list<std::pair<const char*, std::string>> fields)
    {
        auto info = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
        for (const auto& [name, value] : fields)
            info->setString(name, value);
        return info;
    }

    std::shared_ptr<FMHomeCell> bound(const std::shared_ptr<FMResourceInfo>& info, bool last = false)
    {
        auto row = std::make_shared<FMHomeCell>(ui::TableViewCellStyle::Default, FMHomeCell::kReuseIdentifier);
        row->setContentWithModel(info, channel("30", "fm"), last);
        layOut(*row, s(372));
        return row;
    }

    static std::shared_ptr<FMRecommendBody> card(const std::string& title)
    {
        auto body = OrvelDB::context().create<FMRecommendBody>(FMRecommendBody::kEntityName);
        body->setCardTitle(title);
        return body;
    }
};

// Texts of a programme: the duration as minutes and seconds (hours from an hour on,
// "00:00" without one), the listen count in ten-thousands (hidden without one), the
// separator hidden on a card's last row, the title grey once opened in the channel.
TEST_F(AudioRowsTest, ProgrammeTexts)
{
    OVGrayList::saveGrayWithInfoId("p-seen", "30");
    struct Case {
        const char* name;
        std::string id, duration, listens;
        bool last;
        std::string time, count; // "" count: hidden
        bool grey;
    };
    const Case cases[] = {
        {"a minute", "p1", "65", "12300", false, "01:05", "1.2万次播放", false},
        {"an hour", "p2", "3725", "9999", true, "01:02:05", "9999次播放", false},
        {"no duration nor count", "p3", "", "", false, "00:00", "", false},
        {"opened before", "p-seen", "5", "1", false, "00:05", "1次播放", true},
    };
    auto row = std::make_shared<FMHomeCell>(ui::TableViewCellStyle::Default, FMHomeCell::kReuseIdentifier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row->setContentWithModel(programme({{"source_id", c.id},
                                            {"title", "晨间新闻"},
                                            {"programName", "早安中国"},
                                            {"duration", c.duration},
                                            {"listenNumShow", c.listens}}),
                                 channel("30", "fm"), c.last);
        EXPECT_EQ(row->timeLabel->text(), c.time);
        EXPECT_EQ(row->playNumLabel->isHidden(), c.count.empty());
        if (!c.count.empty()) {
            EXPECT_EQ(row->playNumLabel->text(), c.count);
        }
        EXPECT_EQ(row->lineView->isHidden(), c.last);
        EXPECT_EQ(row->titleLabel->textColor(),
                  c.grey ? ui::Color::rgba255(160, 160, 160) : ui::Color::rgba255(38, 38, 38));
    }
    // no programme: empty texts, no count, "00:00" and the placeholder
    row->setContentWithModel(nullptr, channel("30", "fm"), false);
    EXPECT_EQ(row->titleLabel->text(), "");
    EXPECT_EQ(row->subTitleLabel->text(), "");
    EXPECT_TRUE(row->playNumLabel->isHidden());
    EXPECT_EQ(row->timeLabel->text(), "00:00");
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->audioImageView), "");
}

// The layout follows the texts: a long title stops at two lines' room, a wide programme
// name is cut at s(426) with the count s(18) after it, the duration hugs the picture's
// corner and the separator runs along the row's bottom.
TEST_F(AudioRowsTest, ProgrammeLayout)
{
    for (const char* profile : {"1242x2208", "750x1334", "640x1136"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        std::string longTitle, longName;
        for (int k = 0; k < 60; ++k)
            longTitle += "题";
        for (int k = 0; k < 40; ++k)
            longName += "名";
        auto row = bound(programme({{"title", longTitle},
                                    {"programName", longName},
                                    {"duration", "65"},
                                    {"listenNumShow", "12300"},
                                    {"img370_370", "http://127.0.0.1:9/p.jpg"}}));
        const double fs = row->subTitleLabel->font().pointSize();
        const ui::Rect picture = row->audioImageView->frame();
        EXPECT_EQ(picture, ui::Rect(s(30), s(51), s(270), s(270)));
        EXPECT_EQ(ui::ImageLoader::currentUrl(*row->audioImageView), "http://127.0.0.1:9/p.jpg");

        const ui::Rect title = row->titleLabel->frame();
        EXPECT_NEAR_PT(title.x(), picture.maxX() + s(30));
        EXPECT_NEAR_PT(title.y(), picture.y());
        EXPECT_NEAR_PT(title.height(), s(270) - s(30) - fs);
        EXPECT_LE(title.maxX(), std::min(base::DeviceProfile::current().pointWidth, 9999.0) - s(30) + 1e-9);

        const ui::Rect name = row->subTitleLabel->frame();
        EXPECT_NEAR_PT(name.x(), title.x());
        EXPECT_NEAR_PT(name.width(), s(426));
        EXPECT_NEAR_PT(name.maxY(), picture.maxY());
        EXPECT_NEAR_PT(row->playNumLabel->frame().x(), name.maxX() + s(18));

        const ui::Rect time = row->timeLabel->frame();
        EXPECT_NEAR_PT(time.maxX(), picture.maxX());
        EXPECT_NEAR_PT(time.maxY(), picture.maxY());
        const double ft = row->timeLabel->font().pointSize();
        EXPECT_NEAR_PT(time.height(), ft + 2);
        const bool large = base::DeviceProfile::current().pixelWidth == 1242;
        EXPECT_NEAR_PT(time.width(),
                       GeneralUtils::getTextSizeWithFont(row->timeLabel->font(), 1e9, ft, "01:05").width
                           + (large ? 4 : 2));

        const ui::Rect line = frameIn(*row->lineView, *row);
        EXPECT_NEAR_PT(line.maxY(), s(372));
        EXPECT_NEAR_PT(line.height(), large ? 0.3 : 0.5);
        EXPECT_NEAR_PT(line.x(), s(30));
    }
}

// Binding only asks for a constraint pass: the sizes follow the last texts bound.
TEST_F(AudioRowsTest, RebindingResizesAtTheNextLayout)
{
    auto row = bound(programme({{"programName", "早安中国早安中国"}}));
    row->setContentWithModel(programme({{"programName", "ab"}}), nullptr, false);
    EXPECT_TRUE(row->needsUpdateConstraints());
    layOut(*row, s(372));
    EXPECT_NEAR_PT(row->subTitleLabel->frame().width(), std::ceil(row->subTitleLabel->font().pointSize()));
}

struct ColumnTaps : FMHomeHeaderViewDelegate {
    std::vector<std::shared_ptr<FMRecommendBody>> cards;
    void recommendColumnClick(const std::shared_ptr<FMRecommendBody>& card) override { cards.push_back(card); }
};

// Card titles wider than half the header less 9 points are cut, without an ellipsis,
// just before the first start that reaches that width; narrower ones stand whole; a
// cut title always fits, however short.
TEST_F(AudioRowsTest, CardTitleShortening)
{
    // at 17 points a Chinese character is 17 points wide, a Latin one 8.5; widths round up
    auto title = [](int n) {
        std::string text;
        for (int k = 0; k < n; ++k)
            text += "音";
        return text;
    };
    struct Case {
        const char* name;
        double headerWidth;
        std::string cardTitle;
        std::string shown;
    };
    const Case cases[] = {
        {"fits", 375, title(10), title(10)},
        {"long", 375, title(20), title(10)}, // the limit is 178.5: 11 characters reach 187
        {"a start as wide as the limit", 376, std::string(30, 'a'), std::string(20, 'a')}, // 21 reach 179
        {"a title as wide as the limit", 376, std::string(21, 'a'), std::string(21, 'a')},
        {"short but wide", 100, title(6), title(2)}, // limit 41: 3 characters reach 51
        {"very narrow", 30, title(3), ""}, // limit 6: not even one character fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = std::make_shared<FMHomeHeaderView>(ui::Rect(0, 0, c.headerWidth, s(180)));
        header->setContentWithfmRecommendBody(card(c.cardTitle));
        EXPECT_EQ(header->groupNamelabel->text(), c.shown);
        const double width = GeneralUtils::getTextSizeWithFont(header->groupNamelabel->font(), 1e9, 18, c.shown).width;
        EXPECT_LE(width, c.headerWidth / 2 - 9);
    }
}

// "更多" at the right; its tap area ends at the label's right edge, at least 50 points
// wide, and tells the delegate the card; no card, no call; a gone delegate, no call.
TEST_F(AudioRowsTest, MoreButton)
{
    ui::HeadlessHost host;
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 200));
    host.setRootView(page);
    auto header = std::make_shared<FMHomeHeaderView>(ui::Rect(0, 0, 375, s(180)));
    page->addSubview(header);
    auto taps = std::make_shared<ColumnTaps>();
    header->delegate = taps;
    auto body = card("每日必听");
    header->setContentWithfmRecommendBody(body);
    page->layoutIfNeeded();

    EXPECT_EQ(header->columnNamelabel->text(), "更多");
    const ui::Rect more = header->columnNamelabel->frame();
    const ui::Rect button = header->columnButton->frame();
    EXPECT_NEAR_PT(more.maxX(), 375 - s(30));
    EXPECT_NEAR_PT(button.maxX(), more.maxX());
    EXPECT_NEAR_PT(button.width(), 50); // "更多" is 28 points wide at 14 points
    host.tap({button.maxX() - 45, s(180) / 2});
    host.tap({button.x() - 5, s(180) / 2});
    ASSERT_EQ(taps->cards.size(), 1u);
    EXPECT_EQ(taps->cards[0], body);

    taps.reset();
    host.tap({button.maxX() - 2, s(180) / 2}); // the delegate is gone
}

} // namespace
