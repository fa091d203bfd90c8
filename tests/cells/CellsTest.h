#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/store/Store.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/View.h"
#include "tests/support/AppServices.h"
#include "tests/support/TestEnv.h"

// Records the taps on lights-off masks that the application hands to the playing list.
class RecordingAppState : public AppState {
public:
    void showPlayerControlView() override { ++controlToggles; }
    int controlToggles = 0;
};

// A fresh home with an empty "orvelDB.sqlite", the manual clock, fixed text metrics
// (a Latin character half the font size wide, a Chinese one the whole size) and a
// 750×1334 phone with its layout table.
class CellsTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        state = std::make_shared<RecordingAppState>();
        AppState::setCurrent(state);
        useProfile("750x1334");
        ASSERT_TRUE(store = testsupport::openStore());
    }

    void TearDown() override
    {
        testsupport::closeStore(store);
        AppState::setCurrent(nullptr);
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode)
    {
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        base::DeviceProfile::setCurrent(profile);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    }

    static double key(const char* name) { return OrvelLayoutSize::sizeForKey(name); }

    // A feed item with the given fields.
    static std::shared_ptr<OVHomeInfo> item(std::initializer_list<std::pair<const char*, std::string>> fields)
    {
        auto info = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
        for (const auto& [name, value] : fields)
            info->setString(name, value);
        return info;
    }

    static std::shared_ptr<OVChannelInfo> channel(const std::string& id, const std::string& showType = "mix")
    {
        auto info = OrvelDB::context().create<OVChannelInfo>(OVChannelInfo::kEntityName);
        info->setChannelId(id);
        info->setShowType(showType);
        return info;
    }

    // Lays the row out at the screen's width and the height.
    static void layOut(ui::View& row, double height)
    {
        row.setFrame(ui::Rect(0, 0, base::DeviceProfile::current().pointWidth, height));
        row.layoutIfNeeded();
    }

    // A view's frame in the row's coordinates.
    static ui::Rect frameIn(const ui::View& view, const ui::View& row)
    {
        return view.convertRectTo(view.bounds(), &row);
    }

    std::shared_ptr<RecordingAppState> state;
    std::shared_ptr<store::Store> store;
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};

// Frames found by the layout solver, compared to a millionth of a point.
inline void expectSameRect(const ui::Rect& a, const ui::Rect& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-6);
    EXPECT_NEAR(a.y(), b.y(), 1e-6);
    EXPECT_NEAR(a.width(), b.width(), 1e-6);
    EXPECT_NEAR(a.height(), b.height(), 1e-6);
}

// Milliseconds since 1970, as the store writes a fetch time, for `seconds` ago.
inline std::string fetchedAgo(double seconds)
{
    return std::to_string((base::Clock::current().now() - seconds) * 1000);
}
