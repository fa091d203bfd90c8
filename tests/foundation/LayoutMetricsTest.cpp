/*
 * Tests OrvelLayoutSize: its values per screen class, the fallback for screens with no named mode,
 * exact key matching, and the integrity of its catalogue. It also checks lookup through the
 * AppState holder and the GeneralUtils scaling helpers. kMetrics lists expected points for sample
 * keys on four screen classes. The profile helpers build named or hand-made screens for
 * constructing tables directly.
 */
#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/base/DeviceProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// An unknown mode records a test failure but still returns a default profile, so the test goes on.
base::DeviceProfile profile(const std::string& mode)
{
    auto p = base::DeviceProfile::named(mode);
    EXPECT_TRUE(p.has_value()) << mode;
    return p.value_or(base::DeviceProfile{});
}

// Starts from the "none" profile and replaces only the pixel and point sizes.
base::DeviceProfile wideTwoTimes()
{
    // A taller phone whose mode is none of the three named ones: 828×1792, 414×896 points.
    base::DeviceProfile p = profile("none");
    p.pixelWidth = 828;
    p.pixelHeight = 1792;
    p.pointWidth = 414;
    p.pointHeight = 896;
    return p;
}

struct MetricCase {
    const char* key;
    double threeTimes, twoTimes, zoomed, small;
};

// Points per screen class: 1242×2208, 750×1334, 1125×2001 (zoomed), 640×1136.
const MetricCase kMetrics[] = {
    {"Player_nav_height", 46, 41.6667, 41.6667, 35.5556},
    {"Sub_orvelcell_height", 166, 151, 151, 129},
    {"VideoPicCell_height", 337, 306, 306, 261},
    {"search_item_verticalspace", 6.5, 5.8877, 5.8877, 5.0242},
    {"OVPlayer_titleTop", 11.3333, 17, 17, 17},
    {"Sub_orvelcell_subView_padding", 44, 39.8551, 39.8551, 31.5097},
    {"LiveTag_width", 35, 33.7029, 33.7029, 31.0531},
    {"Share_height", 14, 15.1812, 15.1812, 13.8213},
    {"Share_cellHeight", 90, 84, 84, 73},
    {"OVPlayer_timeRight", 0, 0, 0, 0},
    {"Share_vlineSpace_landspace", 0, 0, 0, 0},
};

TEST(LayoutMetrics, ValuesPerScreenClass)
{
    OrvelLayoutSize three(profile("1242x2208"));
    OrvelLayoutSize two(profile("750x1334"));
    OrvelLayoutSize zoomed(profile("1125x2001"));
    OrvelLayoutSize small(profile("640x1136"));
    for (const MetricCase& c : kMetrics) {
        SCOPED_TRACE(c.key);
        // Expected values are written to four decimals, hence the 1e-3 tolerance.
        EXPECT_NEAR(three.getSizeForKey(c.key), c.threeTimes, 1e-3);
        EXPECT_NEAR(two.getSizeForKey(c.key), c.twoTimes, 1e-3);
        EXPECT_NEAR(zoomed.getSizeForKey(c.key), c.zoomed, 1e-3);
        EXPECT_NEAR(small.getSizeForKey(c.key), c.small, 1e-3);
    }
    // A round-up row already whole stays as it is.
    EXPECT_EQ(three.getSizeForKey("Sub_orvelcell_height"), 166.0);
}

TEST(LayoutMetrics, TallerModeTakesTwoTimesScaleAndLastColumnOffsets)
{
    OrvelLayoutSize tall(wideTwoTimes());
    // This screen gives different values from the 750x1334 column, for example 46 here against
    // 41.6667.
    EXPECT_NEAR(tall.getSizeForKey("Player_nav_height"), 46, 1e-9);
    EXPECT_NEAR(tall.getSizeForKey("Share_height"), 17, 1e-9);
    EXPECT_NEAR(tall.getSizeForKey("Sub_orvelcell_subView_padding"), 41.5, 1e-9);

    // A screen that reports no mode at all is treated the same way.
    base::DeviceProfile noMode = wideTwoTimes();
    // Zero pixel sizes give the same result as the unnamed mode.
    noMode.pixelWidth = 0;
    noMode.pixelHeight = 0;
    OrvelLayoutSize none(noMode);
    EXPECT_NEAR(none.getSizeForKey("Share_height"), 17, 1e-9);
}

TEST(LayoutMetrics, UnknownEmptyAndWrongCaseKeysGiveZero)
{
    OrvelLayoutSize table(profile("750x1334"));
    // Lookup is exact. Wrong case, a trailing space, an unknown key and the correct spelling of a
    // misspelt key all give 0.
    for (const char* key : {"", "player_nav_height", "Player_nav_height ", "Common_wemedia_nodata_height", "nope"})
        EXPECT_EQ(table.getSizeForKey(key), 0.0) << key;
    // Misspelt keys are kept exactly as the screens spell them.
    for (const char* key :
         {"Common_wemedia_nodata_hidth", "Home_weMediaItem_hegith", "Mine_subscirbe_texttop", "WeMeida_image_x",
          "Share_landspace_heigth", "search_wemedia_cellhegiht", "LiveHead_tventer_heigh"})
        EXPECT_GT(table.getSizeForKey(key), 0.0) << key;
}

TEST(LayoutMetrics, CatalogueHoldsEachKeyOnceAndEveryKeyIsFound)
{
    std::set<std::string> keys;
    int rounded = 0;
    // insert returns false for a key already seen, which flags a duplicate row. Each true roundUp
    // adds 1 to the count.
    for (const auto& row : OrvelLayoutSize::rows()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        rounded += row.roundUp;
    }
    EXPECT_EQ(keys.size(), 394u);
    EXPECT_EQ(rounded, 64);

    OrvelLayoutSize table(profile("640x1136"));
    // The built table holds one entry per catalogue row.
    EXPECT_EQ(table.sizeDic().size(), keys.size());
    for (const auto& row : OrvelLayoutSize::rows()) {
        double v = table.getSizeForKey(row.key);
        // Even on the smallest screen, round-up rows come out whole and positive base values stay
        // positive.
        if (row.roundUp) {
            EXPECT_EQ(v, std::ceil(v)) << row.key;
        }
        if (row.value > 0) {
            EXPECT_GT(v, 0) << row.key;
        }
    }
}

TEST(LayoutMetrics, LookupThroughTheStateHolderIsZeroUntilTheTableIsMade)
{
    // With no current state, or a state with no table, lookup gives 0.
    AppState::setCurrent(nullptr);
    EXPECT_EQ(OrvelLayoutSize::sizeForKey("Player_nav_height"), 0.0);
    auto state = std::make_shared<AppState>();
    AppState::setCurrent(state);
    EXPECT_EQ(OrvelLayoutSize::sizeForKey("Player_nav_height"), 0.0);
    base::DeviceProfile::setCurrent(profile("1242x2208"));
    // The default constructor reads the profile that is current at that moment.
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
    EXPECT_NEAR(OrvelLayoutSize::sizeForKey("Player_nav_height"), 46, 1e-9);
    // The table keeps the values of the screen it was made for.
    base::DeviceProfile::setCurrent(profile("640x1136"));
    EXPECT_NEAR(OrvelLayoutSize::sizeForKey("Player_nav_height"), 46, 1e-9);
    AppState::setCurrent(nullptr);
}

TEST(LayoutMetrics, ScalingRuleAndItsCompanions)
{
    base::DeviceProfile::setCurrent(profile("1242x2208"));
    // On three-times 138 gives 138 / 3 = 46. Passing 34 as the second argument gives 34 / 3.
    EXPECT_NEAR(GeneralUtils::autoSaleUIWithValue(138, 0, false), 46, 1e-9);
    EXPECT_NEAR(GeneralUtils::autoSaleUIWithValue(0, 34, false), 34.0 / 3, 1e-9);
    // The class form skips the three-times branch: min(3×414, 3×736) / 1242 × v / 3.
    EXPECT_NEAR(GeneralUtils::autoSaleUIWithValue(138, 0, false, nullptr), 46, 1e-9);
    base::DeviceProfile::setCurrent(profile("750x1334"));
    EXPECT_NEAR(GeneralUtils::autoSaleUIWithValue(138, 0, false), 41.6667, 1e-4);
    // With rounding on, 41.6667 becomes 42.
    EXPECT_EQ(GeneralUtils::autoSaleUIWithValue(138, 0, true), 42);

    struct {
        int kind;
        double expected;
    } kinds[] = {{5, 640.0 / 1242 * 138 / 2}, {6, 750.0 / 1242 * 138 / 2}, {7, 46}, {1, 0}};
    for (auto k : kinds)
        EXPECT_NEAR(GeneralUtils::autoSaleUIWithValueTest(138, 0, false, k.kind), k.expected, 1e-9) << k.kind;
    // Kind 9 with 34 as the second value gives half of it, 17.
    EXPECT_NEAR(GeneralUtils::autoSaleUIWithValueTest(0, 34, false, 9), 17, 1e-9);
}

} // namespace
