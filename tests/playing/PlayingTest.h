#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/services/SharingClient.h"
#include "platform/store/Store.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/View.h"
#include "tests/support/TestEnv.h"

// A fresh home with an open store, the manual clock, fixed text metrics (a Latin
// character half the font size wide, a Chinese one the whole size, lines 1.2 sizes high),
// every sharing app installed, and a 750×1334 phone with its layout table.
class PlayingTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
        useProfile("750x1334");
        services::SharingClient::shared().reset();
        std::string error;
        store = OrvelDB::open(&error);
        ASSERT_TRUE(store) << error;
    }

    void TearDown() override
    {
        store.reset();
        store::Store::closeDefault();
        services::SharingClient::shared().reset();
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
    static double screenWidth() { return base::DeviceProfile::current().pointWidth; }

    // An unsaved video with the given text fields.
    static std::shared_ptr<OVVideoInfo> video(std::initializer_list<std::pair<const char*, std::string>> fields)
    {
        auto info = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
        for (const auto& [name, value] : fields)
            info->setString(name, value);
        return info;
    }

    // Lays a view out at the screen's width and the height.
    static void layOut(ui::View& view, double height)
    {
        view.setFrame(ui::Rect(0, 0, screenWidth(), height));
        view.layoutIfNeeded();
    }

    // A view's frame in another's coordinates.
    static ui::Rect frameIn(const ui::View& view, const ui::View& root)
    {
        return view.convertRectTo(view.bounds(), &root);
    }

    std::shared_ptr<AppState> state;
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
