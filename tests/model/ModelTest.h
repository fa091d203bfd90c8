#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "app/foundation/AppState.h"
#include "platform/base/Json.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/DownloadManagerContext.h"
#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/store/Store.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "tests/support/AppServices.h"
#include "tests/support/TestEnv.h"

// A fresh home with an empty "orvelDB.sqlite", the manual clock, a 750×1334 phone with
// its layout table, fixed text metrics and no download manager.
class ModelTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        measurer = std::make_unique<ui::ScopedTextMeasurer>(std::make_shared<ui::FixedTextMeasurer>());
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
        useProfile("750x1334");
        DownloadManagerContext::setCurrent(nullptr);
        ASSERT_TRUE(store = testsupport::openStore());
    }

    void TearDown() override
    {
        testsupport::closeStore(store);
        DownloadManagerContext::setCurrent(nullptr);
        DeviceInfo::setLoginUserIdSource(nullptr);
        AppState::setCurrent(nullptr);
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        base::Settings::standard().reset();
        measurer.reset();
        AppTest::TearDown();
    }

    // Switches the phone (and the layout table made for it).
    void useProfile(const std::string& mode, const std::string& machine = "")
    {
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        if (!machine.empty())
            profile.machine = machine;
        base::DeviceProfile::setCurrent(profile);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    }

    // Closes and opens the store again: what the file holds.
    void reopen()
    {
        testsupport::closeStore(store);
        ASSERT_TRUE(store = testsupport::openStore());
    }

    store::Context& ctx() { return OrvelDB::context(); }
    base::Settings& settings() { return base::Settings::standard(); }

    std::shared_ptr<AppState> state;
    std::shared_ptr<store::Store> store;
    std::unique_ptr<ui::ScopedTextMeasurer> measurer;
};

// Title line counts worked out apart from the model, for the 750×1334 phone under the fixed
// metrics: the list font is 17 points and every wide character is as wide as the font.
namespace titlelines {

inline std::string wideTitle(int characters)
{
    std::string title;
    for (int i = 0; i < characters; ++i)
        title += "题";
    return title;
}

// Titles are measured in a box of the width rounded up and one point more.
inline int perLine(double width)
{
    return static_cast<int>((std::ceil(width) + 1) / 17);
}

inline int count(int characters, double width)
{
    return (characters + perLine(width) - 1) / perLine(width);
}

// A title beside the row's picture, and one across the row.
inline double besidePicture()
{
    return 375 - 13 - 2 * OrvelLayoutSize::sizeForKey("Common_left_offset")
        - OrvelLayoutSize::sizeForKey("NormalCell_pic_width");
}

inline double acrossTheRow()
{
    return 375 - 2 * OrvelLayoutSize::sizeForKey("Common_left_offset");
}

} // namespace titlelines

inline base::Value json(const char* text)
{
    return *base::parseJson(text);
}
