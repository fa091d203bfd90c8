// The title and abstract view: its subtitle, its height without a view, the arrow's turns
// and the identity rule.
#include <cmath>
#include <numbers>

#include "app/playing/OVVodDescribeView.h"
#include "app/playing/OVVodTableHeadView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/playing/PlayingTest.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Fixed metrics, except that one marked text measures the set width on one line.
class WidthMeasurer : public ui::FixedTextMeasurer {
public:
    ui::TextLayoutResult layout(const ui::AttributedString& text, const ui::TextAttributes& defaults,
                                const ui::TextLayoutOptions& options) const override
    {
        ui::TextLayoutResult r = FixedTextMeasurer::layout(text, defaults, options);
        if (text.text() == "marked")
            r.size.width = width;
        return r;
    }
    double width = 0;
};

class DescribeViewTest : public PlayingTest {
protected:
    // The arrow picture's rotation, as cosine and sine.
    static void expectTurnedTo(const OVVodDescribeView& view, double radians)
    {
        const ui::AffineTransform& t = view.stretchButton->strentImgView->transform();
        EXPECT_NEAR(t.a, std::cos(radians), 1e-9);
        EXPECT_NEAR(t.b, std::sin(radians), 1e-9);
    }
};

TEST_F(DescribeViewTest, SubtitleJoinsAbstractAndReadableDate)
{
    struct Case {
        const char* abstract;
        std::optional<std::string> date;
        const char* subtitle;
    };
    const Case cases[] = {
        {"海岛图书馆", "2026-11-03 08:30:00", "海岛图书馆\n\n2026年11月03日发布"},
        {"海岛图书馆", "2026/11/03 08:30:00.250", "海岛图书馆\n\n2026年11月03日发布"},
        {"海岛图书馆", "三号", "海岛图书馆"},
        {"海岛图书馆", std::nullopt, "海岛图书馆"},
        {"", "2026-11-03 08:30:00", "2026年11月03日发布"},
        {"", "not a date", ""},
        {"", std::nullopt, ""},
        // blanks are an abstract
        {"  ", std::nullopt, "  "},
    };
    for (const Case& c : cases) {
        auto info = video({{"abstractDesc", c.abstract}});
        if (c.date)
            info->setCreateDate(*c.date);
        EXPECT_EQ(OVVodDescribeView::subTitleText(*info), c.subtitle) << c.abstract << " / " << c.date.value_or("-");
    }
}

TEST_F(DescribeViewTest, TitleTakesTwoLinesOnlyWhenWiderThanItsRoom)
{
    auto widths = std::make_shared<WidthMeasurer>();
    ui::ScopedTextMeasurer scoped(widths);
    for (const char* mode : {"750x1334", "1242x2208", "640x1136"}) {
        useProfile(mode);
        const double v = key("player_view_newVicSpace");
        const double room = screenWidth() - key("player_strbt_wd") - key("player_view_newhorSpace");
        const double ft = OVVodDescribeView::titleFontSize();
        const double oneLine = std::ceil(1.2 * ft);
        auto info = video({{"title", "marked"}, {"abstractDesc", "abstract"}, {"createDate", "2026-11-03 08:30:00"}});

        widths->width = std::floor(room);
        EXPECT_DOUBLE_EQ(OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, false), v + oneLine) << mode;
        widths->width = std::floor(room) + 1;
        EXPECT_DOUBLE_EQ(OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, false), v + 2 * ft + 7) << mode;
        // three lines' worth still counts two
        widths->width = 3 * room;
        EXPECT_DOUBLE_EQ(OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, false), v + 2 * ft + 7) << mode;

        // expanded adds the gap and the wrapped subtitle; collapsed ignores the abstract
        const double h = key("player_view_newhorSpace");
        const double fs = OVVodDescribeView::subTitleFontSize();
        const double subtitle = std::ceil(3 * 1.2 * fs); // the abstract, a blank line, the date
        EXPECT_DOUBLE_EQ(OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, true),
                         v + 2 * ft + 7 + h + subtitle)
            << mode;
        info->setAbstractDesc("");
        info->setCreateDate("");
        EXPECT_DOUBLE_EQ(OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, false), v + 2 * ft + 7) << mode;
    }
}

TEST_F(DescribeViewTest, HeightMethodAgreesWithTheLaidOutView)
{
    const std::string longTitle(40, 'x'); // 40 × 8.5 points: two lines
    for (const std::string& title : {std::string("short"), longTitle}) {
        for (bool stretch : {false, true}) {
            auto info = video({{"title", title},
                               {"abstractDesc", "一段摘要，足够长以便换行，再长一些再长一些再长一些。"},
                               {"createDate", "2026-11-03 08:30:00"}});
            auto view = std::make_shared<OVVodDescribeView>();
            view->setVideoInfo(info);
            view->setIsStretch(stretch);
            const double height = OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, stretch);
            layOut(*view, height);
            const ui::Label& last = stretch ? *view->subTitleLabel : *view->titlelabel;
            EXPECT_FALSE(last.isHidden());
            // the label heights are not rounded up, the measured ones are
            EXPECT_NEAR(last.frame().maxY(), height, 1.0) << title << " " << stretch;
            EXPECT_LE(last.frame().maxY(), height) << title << " " << stretch;
        }
    }
}

TEST_F(DescribeViewTest, ArrowTurnsHalfATurnPerChangeAndAdvancesOnlyWhenATurnEnds)
{
    auto view = std::make_shared<OVVodDescribeView>();
    view->setVideoInfo(video({{"title", "t"}}));
    EXPECT_DOUBLE_EQ(view->stretchButton->angle(), kPi);

    // expand, collapse, expand: π, 2π, π
    const double turns[] = {kPi, 2 * kPi, kPi};
    for (int k = 0; k < 3; ++k) {
        view->setIsStretch(k % 2 == 0);
        expectTurnedTo(*view, turns[k]);
        EXPECT_EQ(view->subTitleLabel->isHidden(), k % 2 == 1);
        advance(0.2);
    }
    EXPECT_DOUBLE_EQ(view->stretchButton->angle(), 2 * kPi);

    // the same state again neither turns nor lays out
    view->setIsStretch(true);
    advance(0.2);
    EXPECT_DOUBLE_EQ(view->stretchButton->angle(), 2 * kPi);

    // a second change before the first turn ends turns to the same angle again
    view->setIsStretch(false);
    view->setIsStretch(true);
    expectTurnedTo(*view, 2 * kPi);
    advance(0.2);
    EXPECT_DOUBLE_EQ(view->stretchButton->angle(), 2 * kPi);
}

TEST_F(DescribeViewTest, SameVideoObjectChangesNothing)
{
    auto info = video({{"title", "第一版"}});
    auto head = std::make_shared<OVVodTableHeadView>();
    head->setVideoInfo(info);
    head->descrebeView->setIsStretch(true);
    info->setTitle("第二版");
    head->setVideoInfo(info);
    EXPECT_EQ(head->descrebeView->titlelabel->text(), "第一版");
    EXPECT_TRUE(head->descrebeView->isStretch());

    // an equal but different object is shown, collapsed
    auto copy = video({{"title", "第二版"}});
    head->setVideoInfo(copy);
    EXPECT_EQ(head->descrebeView->titlelabel->text(), "第二版");
    EXPECT_FALSE(head->descrebeView->isStretch());
}

} // namespace
